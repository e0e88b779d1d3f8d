/*
 * Turns word pairs into pages of text lines and sends them to the platform's printer.
 * PrintWordList gets its pages from WordListPages, which starts each one with the heading and adds
 * the lines WordListEntryLines makes for each pair, wrapping long texts. Columns are counted in
 * characters, so they line up only in a fixed-pitch font.
 */
#include "learn/WordList.h"
#include "base/TextRules.h"

#include "base/LibraryData.h"
#include "base/Platform.h"

namespace vb {

namespace {

constexpr qsizetype ColumnPad = WordListEnglishColumn - 1; // 41 places before the English

QStringList Heading(const QString& languageName) {
    const QString language = languageName.toUpper();
    // A language name of 41 characters or more gets no padding, and ENGLISH follows it directly.
    return {QString(),
            language + QString(qMax<qsizetype>(0, ColumnPad - language.size()), QLatin1Char(' ')) +
                QStringLiteral("ENGLISH"),
            QString()};
}

} // namespace

QStringList WrapAtBlanks(const QString& text, qsizetype width) {
    // With a width of 0 nothing would be cut off and the loop would not end.
    width = qMax<qsizetype>(1, width);
    QStringList pieces;
    QString rest = text;
    while (rest.size() > width) {
        // The search starts one place past the last character that fits, so a blank there still
        // allows a full piece: "abcde fgh" at width 5 gives "abcde" and "fgh".
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
        qsizetype end = cut;
        while (end > 0 && rest.at(end - 1) == QLatin1Char(' '))
            --end;
        // No blank with text before it was found, so the word itself is cut at the width.
        if (cut <= 0 || end == 0) {
            cut = width;
            end = width;
        }
        pieces.append(rest.left(end));
        qsizetype next = cut;
        while (next < rest.size() && rest.at(next) == QLatin1Char(' '))
            ++next;
        rest = rest.mid(next);
    }
    pieces.append(rest);
    return pieces;
}

QStringList WordListEntryLines(const QString& foreign, const QString& english) {
    const QString f = TrimBlanks(foreign);
    const QString e = TrimBlanks(english);
    // At most 38 characters each: the foreign text leaves at least 3 blanks before column 42, and
    // the English ends by column 79.
    if (f.size() < 39 && e.size() < 39)
        return {f.leftJustified(ColumnPad) + e};

    QStringList lines = WrapAtBlanks(f);
    if (e.size() > 38) {
        // Pieces are at most 79 characters, so the padding is never negative; a piece of 40 gets
        // 39 blanks.
        for (const QString& piece : WrapAtBlanks(e))
            lines.append(QString(WordListLineWidth - piece.size(), QLatin1Char(' ')) + piece);
    } else {
        lines.append(QString(ColumnPad, QLatin1Char(' ')) + e);
    }
    return lines;
}

QList<QStringList> WordListPages(const QString& languageName, std::span<const WordPair> words) {
    const QStringList heading = Heading(languageName);
    QList<QStringList> pages;
    QStringList page = heading;
    int onPage = 0;
    for (const WordPair& w : words) {
        // Tested before an entry is added, so 55 entries fill one page and the 56th opens the
        // second. No words at all still give one page with the heading.
        if (onPage == WordListEntriesPerPage) {
            pages.append(page);
            page = heading;
            onPage = 0;
        }
        page += WordListEntryLines(w.Foreign, w.English);
        ++onPage;
    }
    pages.append(page);
    return pages;
}

Status PrintWordList(const QString& language, const std::vector<WordPair>& words,
                     Platform& platform) {
    const QList<QStringList> pages = WordListPages(language, std::span(words));
    platform.setBusy(true);
    const PrintOutcome outcome = platform.printPages(WordListJobName(language), pages);
    platform.setBusy(false);
    if (outcome.kind == PrintOutcome::Failed)
        return Failure{PrintFailedText(outcome)};
    return {};
}

QString PrintQuestionText() {
    return QStringLiteral("Would you like to print this word list?");
}
QString PrintQuestionTitle() {
    return QStringLiteral("Print Word List");
}

QString WordListJobName(const QString& languageName) {
    return languageName.isEmpty() ? QStringLiteral("Word List")
                                  : languageName + QStringLiteral(" Word List");
}

QString PrintFailedText(const PrintOutcome& outcome) {
    QString text = QStringLiteral("The word list could not be printed.");
    if (!outcome.error.isEmpty())
        text += QStringLiteral("\n\n") + outcome.error;
    return text;
}

} // namespace vb
