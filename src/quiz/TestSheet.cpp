/*
 * Makes a printed test with its answer key from a category of the open library. PrepareTestSheet
 * reads the entries and refuses what cannot make a test, and DrawTestSheet picks the questions and
 * options. TestSheetPages lays the sheet out as lines of text, test pages first and key pages
 * after, and PrintTestSheet sends them to the printer. Numbering and the answer column are worked
 * out once for the whole sheet and shared by its blocks, so the texts line up from page to page.
 */
#include "quiz/TestSheet.h"

#include "base/AppState.h"
#include "base/Platform.h"
#include "base/TextRules.h"
#include "learn/WordList.h"
#include "library/Loaders.h"
#include "quiz/QuizRules.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace vb {

namespace {

constexpr qsizetype LineWidth = WordListLineWidth;

// The caption is left empty here; SheetCategories fills it in for the rows it returns.
SheetCategory categoryRow(const LibraryHeader& h, CategoryCommand command) {
    switch (command) {
    case CategoryCommand::Nouns:
        return {command, {}, QStringLiteral("Nouns"), h.NounCount, h.NounStart, false};
    case CategoryCommand::Verbs:
        return {command, {}, QStringLiteral("Verbs"), h.VerbCount, h.VerbStart, false};
    case CategoryCommand::Conjugation:
        return {command, {}, QStringLiteral("Verb Conjugation"), h.ConjCount, h.ConjStart, true};
    case CategoryCommand::Misc:
        return {command, {}, QStringLiteral("Misc. Vocabulary"), h.MiscCount, h.MiscStart, false};
    case CategoryCommand::Phrases:
        break;
    }
    return {CategoryCommand::Phrases,
            {},
            QStringLiteral("Phrases"),
            h.PhraseCount,
            h.PhraseStart,
            false};
}

QString blanks(qsizetype n) {
    // A negative width gives an empty string, so callers may pass a difference without checking
    // it.
    return QString(qMax<qsizetype>(0, n), QLatin1Char(' '));
}

// The numbers of a sheet stand right-aligned in the width of the largest.
struct Numbering {
    qsizetype width = 1;
    // The two extra places are the point and blank after the number. With 12 questions the width
    // is 2, so question 3 starts with " 3. " and its further lines are indented by 4.
    qsizetype indent() const { return width + 2; }
    QString prefix(int number) const {
        return QString::number(number).rightJustified(width) + QStringLiteral(". ");
    }
};

// A numbered text: its first piece after the number, the others below it.
QStringList numberedLines(const Numbering& n, int number, const QString& text) {
    // Callers take last() of the result, so they depend on WrapAtBlanks giving at least one piece.
    QStringList lines;
    const QStringList pieces = WrapAtBlanks(text, LineWidth - n.indent());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        lines.append((i == 0 ? n.prefix(number) : blanks(n.indent())) + pieces[i]);
    return lines;
}

QString optionLetter(qsizetype option) {
    // Option 0 gives "a) " and option 3 gives "d) ". The three characters are the 3 that
    // questionBlock takes off the line width and indents further lines by.
    return QString(QChar(static_cast<char16_t>(u'a' + option))) + QStringLiteral(") ");
}

// Where the answer line of a written question starts: two blanks after the
// longest question that leaves room for it on its last line, and never left
// of the questions' texts. Every answer line of a sheet starts there.
qsizetype answerColumn(const TestSheet& sheet, const Numbering& n) {
    // The furthest column at which the answer blank still ends within the line.
    const qsizetype latest = LineWidth - AnswerBlank.size();
    qsizetype column = n.indent();
    for (qsizetype i = 0; i < sheet.questions.size(); ++i) {
        const SheetQuestion& q = sheet.questions[i];
        // Conjugations and multiple choice questions have no answer line in this column, so their
        // length must not push it to the right.
        if (sheet.conjugation || !q.options.isEmpty())
            continue;
        // Only the last line of a wrapped question matters, since the blank follows that one.
        const qsizetype end = numberedLines(n, static_cast<int>(i + 1), q.asked).last().size() + 2;
        // A question that ends too far right is passed over, not cut down to the limit. If two
        // questions give 32 and 43 and both fit, the column is 43; a third beyond the limit leaves
        // it at 43.
        if (end <= latest)
            column = qMax(column, end);
    }
    return column;
}

QStringList questionBlock(const TestSheet& sheet, const Numbering& n, qsizetype column, int number,
                          const SheetQuestion& q) {
    QStringList lines = numberedLines(n, number, q.asked);
    const QString indent = blanks(n.indent());
    if (sheet.conjugation) {
        // The labels are padded to the longest plus two blanks, so the answer lines of the persons
        // start in one column.
        qsizetype labelWidth = 0;
        for (const QString& label : sheet.personLabels)
            labelWidth = qMax(labelWidth, label.size());
        for (const QString& label : sheet.personLabels)
            lines.append(indent + label.leftJustified(labelWidth + 2) + AnswerBlank);
        return lines;
    }
    if (!q.options.isEmpty()) {
        for (qsizetype i = 0; i < q.options.size(); ++i) {
            // Options wrap in a narrower space than questions, because the letter stands in front
            // of them.
            const QStringList pieces = WrapAtBlanks(q.options[i], LineWidth - n.indent() - 3);
            for (qsizetype p = 0; p < pieces.size(); ++p)
                lines.append(indent + (p == 0 ? optionLetter(i) : blanks(3)) + pieces[p]);
        }
        return lines;
    }
    // A question too long for the line goes above its answer line.
    if (lines.last().size() + 2 <= column)
        lines.last() = lines.last().leftJustified(column) + AnswerBlank;
    else
        lines.append(blanks(column) + AnswerBlank);
    return lines;
}

QStringList answerBlock(const Numbering& n, int number, const SheetQuestion& q) {
    QString answer = q.answers.join(QStringLiteral(", "));
    // A negative rightOption marks a question without lettered options. With option 2 right and
    // the answer "house", the key says "c) house".
    if (q.rightOption >= 0)
        answer = optionLetter(q.rightOption) + answer;
    return numberedLines(n, number, answer);
}

// Blocks of lines on pages of SheetBodyLines lines, the head first; with
// `spaced` an empty line stands between two blocks of a page. A block that
// does not fit on what is left of a page starts the next one; one longer
// than a page runs on over the pages.
QList<QStringList> bodyPages(const QStringList& head, const QList<QStringList>& blocks,
                             bool spaced) {
    QList<QStringList> pages;
    // Only the first page starts with the head; the ones after it start empty.
    QStringList page = head;
    bool blockOnPage = false;
    for (const QStringList& block : blocks) {
        // The gap counts toward the room a block needs: with 3 lines left, a spaced block of 3
        // needs 4 and goes to the next page.
        const qsizetype gap = spaced && blockOnPage ? 1 : 0;
        // The page breaks only if it already holds a block. Otherwise a long first block would
        // leave a page with nothing but the head.
        if (blockOnPage && page.size() + gap + block.size() > SheetBodyLines) {
            pages.append(page);
            page.clear();
            blockOnPage = false;
        } else if (gap) {
            page.append(QString());
        }
        for (const QString& line : block) {
            // Reached with a full page only by a block too long for the room it started with.
            // Testing before the append means a block that just fills a page leaves no empty page
            // after it.
            if (page.size() == SheetBodyLines) {
                pages.append(page);
                page.clear();
            }
            page.append(line);
        }
        blockOnPage = true;
    }
    // Added without a condition, so even a sheet without questions has one page with its head.
    pages.append(page);
    return pages;
}

// Fills each page to the body's length and numbers it.
QList<QStringList> numbered(QList<QStringList> pages) {
    const qsizetype count = pages.size();
    for (qsizetype i = 0; i < count; ++i) {
        QStringList& page = pages[i];
        // Filling the page first puts the number on the same line of each page, after the body and
        // one empty line.
        while (page.size() < SheetBodyLines)
            page.append(QString());
        const QString number = QStringLiteral("Page %1 of %2").arg(i + 1).arg(count);
        page.append(QString());
        // Half the room left over goes in front, which centres the number.
        page.append(blanks((LineWidth - number.size()) / 2) + number);
    }
    return pages;
}

} // namespace

std::array<SheetCategory, 5> SheetCategories(const LibraryHeader& header) {
    std::array<SheetCategory, 5> rows{};
    const CategoryCommand order[5] = {CategoryCommand::Nouns, CategoryCommand::Verbs,
                                      CategoryCommand::Conjugation, CategoryCommand::Misc,
                                      CategoryCommand::Phrases};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i] = categoryRow(header, order[i]);
        // The Test menu's captions: "Nouns (17)", "Verb Conjugation (5)", ...
        rows[i].caption = rows[i].title + QStringLiteral(" (") + QString::number(rows[i].count) +
                          QLatin1Char(')');
    }
    return rows;
}

TestSheet DrawTestSheet(const SheetEntries& loaded, const TestSheetChoice& choice,
                        Platform& platform) {
    const SheetCategory category = categoryRow(loaded.library.Header, choice.category);
    TestSheet sheet;
    sheet.title = loaded.library.Header.LanguageName + QLatin1Char(' ') + category.title +
                  QStringLiteral(" Test");
    sheet.conjugation = category.conjugation;
    sheet.personLabels = loaded.library.PersonLabels;

    // Counts the entries that were read, not the header's number, and stops at MaxEntries.
    const int count = static_cast<int>(
        std::min<size_t>(category.conjugation ? loaded.verbs.size() : loaded.words.size(),
                         static_cast<size_t>(MaxEntries)));
    // Asking 25 questions of 17 entries gives 17, and a negative number gives none.
    const int asked = std::clamp(choice.questions, 0, count);
    // With fewer than four entries there are not enough for the options, so the questions become
    // written ones.
    const bool multipleChoice = choice.multipleChoice && !category.conjugation && count >= 4;

    std::vector<int> entries;
    if (choice.randomOrder) {
        // The whole category is shuffled and then cut, so 5 questions from 17 entries are drawn
        // from all 17 and none comes twice.
        entries = ShuffledOrder(count, platform);
        entries.resize(static_cast<size_t>(asked));
    } else {
        // In library order the wrong options are still drawn at random, so the seed is set here. A
        // written sheet in that order draws nothing and needs none.
        if (multipleChoice)
            SeedFromClock(platform);
        for (int i = 0; i < asked; ++i)
            entries.push_back(i);
    }

    for (const int entry : entries) {
        const size_t slot = static_cast<size_t>(entry);
        SheetQuestion q;
        if (category.conjugation) {
            const ConjugationEntry& c = loaded.verbs[slot];
            // The infinitive is the question and its forms are the answers, kept in the entry's
            // order. Options never apply, so the loop goes on from here.
            q.asked = TrimBlanks(c.Infinitive);
            for (const QString& form : c.Forms)
                q.answers.append(TrimBlanks(form));
            sheet.questions.append(q);
            continue;
        }
        const auto askedSide = [&](const WordPair& w) {
            return TrimBlanks(choice.foreignToEnglish ? w.Foreign : w.English);
        };
        const auto answerSide = [&](const WordPair& w) {
            return TrimBlanks(choice.foreignToEnglish ? w.English : w.Foreign);
        };
        const WordPair& w = loaded.words[slot];
        q.asked = askedSide(w);
        q.answers = {answerSide(w)};
        if (multipleChoice) {
            // Candidates come from the whole category, so a wrong option may be a word the sheet
            // does not ask. The next call sees to it that the right entry is among them.
            std::array<int, 4> candidates = DrawFourEntries(count, platform);
            PutRightEntryInPlace(candidates, entry);
            for (size_t i = 0; i < candidates.size(); ++i) {
                q.options.append(answerSide(loaded.words[static_cast<size_t>(candidates[i])]));
                // Keeps the first place where the right entry stands, should it turn up twice.
                if (candidates[i] == entry && q.rightOption < 0)
                    q.rightOption = static_cast<int>(i);
            }
        }
        sheet.questions.append(q);
    }
    return sheet;
}

Result<TestSheet> PrepareTestSheet(const AppState& state, const TestSheetChoice& choice,
                                   Platform& platform) {
    const SheetCategory category = categoryRow(state.Library.Header, choice.category);
    SheetEntries loaded;
    loaded.library = state.Library;
    platform.setBusy(true);
    const CategorySpan span{category.count, LoaderStart(category.start)};
    QString failure;
    int read = 0;
    if (category.conjugation) {
        auto verbs = LoadConjugationEntries(state.Library.LibraryPath, span, platform.files());
        if (verbs)
            loaded.verbs = std::move(*verbs);
        else
            failure = verbs.error();
        // After a failed load the list is empty and this is 0, but the failure is reported first,
        // with its reason.
        read = static_cast<int>(loaded.verbs.size());
    } else {
        auto words = LoadWordEntries(state.Library.LibraryPath, span, platform.files());
        if (words)
            loaded.words = std::move(*words);
        else
            failure = words.error();
        read = static_cast<int>(loaded.words.size());
    }
    platform.setBusy(false);
    // The loader's reason goes below the general message here, so the user sees both.
    if (!failure.isEmpty())
        return Failure{LoadErrorMessage + QStringLiteral("\r\n\r\n") + failure};
    if (read <= 0)
        return Failure{LoadErrorMessage};
    // Checked against the entries read, since the file may hold fewer than its header says.
    // Without this, DrawTestSheet would quietly make a written test instead.
    if (choice.multipleChoice && !category.conjugation && read < 4)
        return Failure{TooFewForMultipleChoiceMessage};
    return DrawTestSheet(loaded, choice, platform);
}

QList<QStringList> TestSheetPages(const TestSheet& sheet) {
    Numbering n;
    // The width is the number of digits in the last question's number: 1 for 9 questions, 2 for
    // 12. An empty sheet counts as 1.
    n.width = QString::number(qMax<qsizetype>(1, sheet.questions.size())).size();
    // Needs all the questions, so it is found before the first block is built.
    const qsizetype column = answerColumn(sheet, n);
    QList<QStringList> questions;
    QList<QStringList> answers;
    for (qsizetype i = 0; i < sheet.questions.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        questions.append(questionBlock(sheet, n, column, number, sheet.questions[i]));
        answers.append(answerBlock(n, number, sheet.questions[i]));
    }
    const QStringList testHead{SheetNameLine, QString(), sheet.title, QString()};
    const QStringList keyHead{AnswerKeyHeading, sheet.title, QString()};
    // The test and the key are paged apart, so the key starts on a fresh page and each has its own
    // "Page 1 of". Questions are spaced by an empty line, answers are not.
    return numbered(bodyPages(testHead, questions, true)) +
           numbered(bodyPages(keyHead, answers, false));
}

Status PrintTestSheet(const TestSheet& sheet, Platform& platform) {
    const QList<QStringList> pages = TestSheetPages(sheet);
    platform.setBusy(true);
    const PrintOutcome outcome = platform.printPages(sheet.title, pages);
    platform.setBusy(false);
    // Any outcome but Failed returns success, so the caller gets a message only for a real
    // failure.
    if (outcome.kind != PrintOutcome::Failed)
        return {};
    QString text = QStringLiteral("The test sheet could not be printed.");
    if (!outcome.error.isEmpty())
        text += QStringLiteral("\n\n") + outcome.error;
    return Failure{text};
}

} // namespace vb
