/*
 * Tests the printed test sheet through its stages: PrepareTestSheet() reads a category from the
 * library file and draws the questions, DrawTestSheet() draws from entries already loaded,
 * TestSheetPages() lays the sheet out as pages of text lines, and PrintTestSheet() hands those
 * pages to the platform. The layout cases build a TestSheet by hand and compare it line for line,
 * so they depend on no file. The random drawing cases repeat the draws on a second
 * ScriptedPlatform with the same clock value, and must make the same calls in the same order as
 * the code they check.
 */
#include "quiz/TestSheet.h"

#include "LibraryBytes.h"
#include "ResultText.h"
#include "ScriptedPlatform.h"
#include "base/AppState.h"
#include "base/LanguageProfile.h"
#include "library/Loaders.h"
#include "quiz/QuizRules.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vb;
using namespace vb::test;

namespace {

QString blanks(qsizetype n) {
    return QString(n, QLatin1Char(' '));
}
// The answer line the sheet prints for a written answer; its 20 characters enter into the line
// widths expected below.
const QString Blank = QString(20, QLatin1Char('_'));

// Words of four letters separated by single blanks, `length` characters.
QString sentence(qsizetype length) {
    // Each word and its blank take five characters, so positions 4, 9, 14 and so on are blanks.
    // That is why the expected lines below stop at 74 and go on at 75, or at 69 and 70: the blank
    // between is dropped by the break. The lengths 90 and 150 end in a blank, which the expected
    // text keeps.
    QString s;
    while (s.size() < length)
        s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("word");
    return s.left(length);
}

// A question without options: rightOption is -1 and the single answer goes to the key.
SheetQuestion written(const QString& asked, const QString& answer) {
    return {asked, {}, -1, {answer}};
}

TestSheet sheetOf(const QList<SheetQuestion>& questions, bool conjugation = false) {
    TestSheet sheet;
    sheet.title = QStringLiteral("Spanish Nouns Test");
    sheet.conjugation = conjugation;
    // Filled in for word sheets too, where the expected pages show none of the labels.
    sheet.personLabels = FindLanguageProfile(QStringLiteral("Spanish"))->PersonLabels;
    sheet.questions = questions;
    return sheet;
}

// The body of a page: its lines before the empty line and the page number,
// without the empty lines that fill it up.
QStringList bodyOf(const QStringList& page) {
    QStringList body = page.mid(0, SheetBodyLines);
    // Removal stops at the last line with text, so the empty lines between questions stay. A page
    // whose body is full comes back with all its SheetBodyLines lines.
    while (!body.isEmpty() && body.last().isEmpty())
        body.removeLast();
    return body;
}

QString centred(const QString& text) {
    // 79 is the width of a line. An odd remainder rounds down: "Page 1 of 12" has 12 characters,
    // 67 are left and 33 blanks go in front.
    return blanks((79 - text.size()) / 2) + text;
}

// The pages up to the one that starts the answer key, and the key's pages.
QPair<QList<QStringList>, QList<QStringList>> split(const QList<QStringList>& pages) {
    // The first page headed "Answer Key" ends the test part; the pages after it count as the
    // key's, whether or not they repeat the heading.
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (pages[i].first() == QStringLiteral("Answer Key"))
            return {pages.mid(0, i), pages.mid(i)};
    return {pages, {}};
}

// An open library of `count` nouns "english i" / "foreign i" (i from 0) and
// `verbs` conjugations, written to a file of a temporary folder.
struct Library {
    // Deletes the folder and the library file in it when the fixture goes out of scope, so the
    // fixture has to outlive each use of the path in its state.
    QTemporaryDir dir;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    ScriptedPlatform platform;

    explicit Library(int count, int verbs = 0) {
        state->Library.Header.LanguageName = QStringLiteral("Spanish");
        // The language name has to be set before this call, which gets nothing but the state to
        // find the profile by.
        ApplyLanguageProfile(*state);
        QList<WordPair> nouns;
        for (int i = 0; i < count; ++i)
            nouns.append(
                {QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
        QList<ConjugationEntry> conjugations;
        for (int i = 0; i < verbs; ++i) {
            ConjugationEntry c;
            c.Infinitive = QStringLiteral("verb%1ar").arg(i);
            // Verb 1 gets "v1f1" to "v1f6": verbs count from 0 and forms from 1.
            for (int f = 0; f < 6; ++f)
                c.Forms[static_cast<size_t>(f)] = QStringLiteral("v%1f%2").arg(i).arg(f + 1);
            conjugations.append(c);
        }
        WriteLibraryFixture(*state, dir.filePath("SPANISH.DAT"), nouns, conjugations);
    }
};

} // namespace

class TestSheetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first page of each kind of sheet, line for line, and its key.
    void layout_data() {
        QTest::addColumn<bool>("conjugation");
        QTest::addColumn<QList<SheetQuestion>>("questions");
        QTest::addColumn<QStringList>("test");
        QTest::addColumn<QStringList>("key");
        const QStringList head{"Name: ________________   Date: __________", "",
                               "Spanish Nouns Test", ""};
        const QStringList keyHead{"Answer Key", "Spanish Nouns Test", ""};

        // The answer lines share a column, two blanks after the longest question. The 10
        // characters of " el perro ", its own blanks included, put it at 3 + 10 + 2 = 15, and "la
        // casa" is followed by 5 blanks to reach it.
        QTest::newRow("written") << false
                                 << QList<SheetQuestion>{written("la casa", "the house"),
                                                         written(" el perro ", "the dog")}
                                 << head + QStringList{"1. la casa     " + Blank, "",
                                                       "2.  el perro   " + Blank}
                                 << keyHead + QStringList{"1. the house", "2. the dog"};

        QList<SheetQuestion> ten;
        for (int i = 1; i <= 10; ++i)
            ten.append(written(QStringLiteral("q%1").arg(i), QStringLiteral("a%1").arg(i)));
        QStringList tenLines = head;
        QStringList tenKey = keyHead;
        for (int i = 1; i <= 10; ++i) {
            // The head already ends in an empty line, so the first question gets none.
            if (i > 1)
                tenLines.append("");
            // With ten questions the number takes two places, so " 1. q1" lines up with "10. q10"
            // on the sheet and in the key.
            const QString number = QString::number(i).rightJustified(2) + ". ";
            // The answer lines start in one column, after "10. q10".
            tenLines.append((number + QStringLiteral("q%1").arg(i)).leftJustified(9) + Blank);
            tenKey.append(number + QStringLiteral("a%1").arg(i));
        }
        QTest::newRow("numbers right-aligned") << false << ten << tenLines << tenKey;

        // The right option has index 1, so the key names the letter b as well as the text. Options
        // get no answer line.
        QTest::newRow("multiple choice")
            << false
            << QList<SheetQuestion>{{"the house",
                                     {"el perro", "la casa", "el gato", "la mesa"},
                                     1,
                                     {"la casa"}}}
            << head + QStringList{"1. the house", "   a) el perro", "   b) la casa",
                                  "   c) el gato", "   d) la mesa"}
            << keyHead + QStringList{"1. b) la casa"};

        // Six answer lines, one for each person. They start at column 22: an indent of 3, the 17
        // characters of the longest label and two blanks.
        QTest::newRow("conjugation")
            << true
            << QList<SheetQuestion>{{"hablar",
                                     {},
                                     -1,
                                     {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"}}}
            << head + QStringList{"1. hablar",
                                  "   yo" + blanks(17) + Blank,
                                  "   tú" + blanks(17) + Blank,
                                  "   Ud./él/ella" + blanks(8) + Blank,
                                  "   nosotros/nosotras" + blanks(2) + Blank,
                                  "   vosotros/vosotras" + blanks(2) + Blank,
                                  "   Uds./ellos/ellas" + blanks(3) + Blank}
            << keyHead + QStringList{"1. hablo, hablas, habla, hablamos, habláis, hablan"};

        // The question breaks at blanks into lines of 79 below its number;
        // the answer line follows on a line of its own when the last piece
        // leaves no room for it.
        const QString long150 = sentence(150);
        // A line has 79 - 3 = 76 characters for text. 74 fit, and the next word would bring them
        // to 79, so the break falls there. The rest has 75 characters, and 3 + 75 + 2 + 20 = 100
        // leaves no room for the answer line.
        QTest::newRow("long question")
            << false << QList<SheetQuestion>{written(long150, "short")}
            << head + QStringList{"1. " + long150.left(74), "   " + long150.mid(75), "   " + Blank}
            << keyHead + QStringList{"1. short"};
        const QString long90 = sentence(90);
        // The rest has 15 characters here, and 3 + 15 + 2 + 20 = 40 fits. The long answer breaks
        // in the key by the same rule.
        QTest::newRow("long question, room for the answer line")
            << false << QList<SheetQuestion>{written(long90, long90)}
            << head + QStringList{"1. " + long90.left(74), "   " + long90.mid(75) + "  " + Blank}
            << keyHead + QStringList{"1. " + long90.left(74), "   " + long90.mid(75)};
        // The text of an option starts at column 6, which leaves 73 characters and breaks after
        // 69. In the key the letter is part of the text, so the second line goes back to column 3.
        QTest::newRow("long option")
            << false << QList<SheetQuestion>{{"q", {long90, "b", "c", "d"}, 0, {long90}}}
            << head + QStringList{"1. q",
                                  "   a) " + long90.left(69),
                                  "      " + long90.mid(70),
                                  "   b) b",
                                  "   c) c",
                                  "   d) d"}
            << keyHead + QStringList{"1. a) " + long90.left(69), "   " + long90.mid(70)};
        // "1. ", the question, two blanks and the answer line: 79 characters.
        QTest::newRow("answer line fills the line")
            << false << QList<SheetQuestion>{written(QString(54, 'x'), "y")}
            << head + QStringList{"1. " + QString(54, 'x') + "  " + Blank}
            << keyHead + QStringList{"1. y"};
        // 3 + 55 + 2 + 20 = 80, so the answer line moves down. It starts at the indent, as no
        // other question sets a column for it.
        QTest::newRow("answer line one past the line")
            << false << QList<SheetQuestion>{written(QString(55, 'x'), "y")}
            << head + QStringList{"1. " + QString(55, 'x'), "   " + Blank}
            << keyHead + QStringList{"1. y"};
        // A question too long for its answer line has the line below it,
        // in the column of the others.
        QTest::newRow("long and short questions")
            << false << QList<SheetQuestion>{written(long150, "a"), written("el gato", "b")}
            << head + QStringList{"1. " + long150.left(74), "   " + long150.mid(75),
                                  blanks(12) + Blank, "", "2. el gato  " + Blank}
            << keyHead + QStringList{"1. a", "2. b"};
        // With no blank to break at, the word is cut at the full 76 characters, and the remaining
        // 4 share a line with the answer line.
        QTest::newRow("one long word is cut")
            << false << QList<SheetQuestion>{written(QString(80, 'x'), "y")}
            << head + QStringList{"1. " + QString(76, 'x'), "   " + QString(4, 'x') + "  " + Blank}
            << keyHead + QStringList{"1. y"};
    }
    void layout() {
        QFETCH(bool, conjugation);
        QFETCH(QList<SheetQuestion>, questions);
        QFETCH(QStringList, test);
        QFETCH(QStringList, key);
        const QList<QStringList> pages = TestSheetPages(sheetOf(questions, conjugation));
        // The key starts on a page of its own and its numbering starts again at 1, so both pages
        // read "Page 1 of 1".
        QCOMPARE(pages.size(), 2);
        QCOMPARE(bodyOf(pages[0]), test);
        QCOMPARE(bodyOf(pages[1]), key);
        for (const QStringList& page : pages) {
            QCOMPARE(page.size(), SheetPageLines);
            QCOMPARE(page[SheetPageLines - 2], QString());
            QCOMPARE(page.last(), centred("Page 1 of 1"));
            for (const QString& line : page)
                QVERIFY2(line.size() <= 79, qPrintable(line));
        }
    }

    // Long sheets take several pages: no question is split, each page is
    // numbered within the test or the key, and the key gives the right
    // option of every question in turn.
    void longSheetAcrossPages_data() {
        // The page counts follow from a body of 54 lines, less four head lines on the first page
        // of the test and three on that of the key. Eleven pages hold 8 + 10 * 9 = 98 multiple
        // choice questions, so 102 need a twelfth; three hold 25 + 2 * 27 = 79 written ones, so
        // 102 need a fourth.
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<int>("testPages");
        QTest::addColumn<int>("keyPages");
        // Six lines a question: 8 on the first page, 9 on each further one.
        QTest::newRow("multiple choice") << 102 << true << 12 << 2;
        // Two lines a question: 25 on the first page, 27 on further ones.
        QTest::newRow("written") << 102 << false << 4 << 2;
        // The key's three head lines and 51 answers fill its page exactly.
        QTest::newRow("a key that fills its page") << 51 << false << 2 << 1;
    }
    void longSheetAcrossPages() {
        QFETCH(int, count);
        QFETCH(bool, multipleChoice);
        QFETCH(int, testPages);
        QFETCH(int, keyPages);
        QList<SheetQuestion> questions;
        for (int i = 0; i < count; ++i) {
            SheetQuestion q;
            q.asked = QStringLiteral("question %1").arg(i + 1);
            q.answers = {QStringLiteral("answer %1").arg(i + 1)};
            if (multipleChoice) {
                // The right place goes round a, b, c, d, so a key that gave a fixed letter would
                // fail by the second question.
                q.rightOption = i % 4;
                for (int o = 0; o < 4; ++o)
                    q.options.append(o == q.rightOption ? q.answers[0]
                                                        : QStringLiteral("other %1").arg(o));
            }
            questions.append(q);
        }
        const auto [test, key] = split(TestSheetPages(sheetOf(questions)));
        QCOMPARE(test.size(), testPages);
        QCOMPARE(key.size(), keyPages);

        // Matches lines that open with a question number: group 1 is the number, group 2 the text.
        // Option lines start with a letter and are passed over.
        const QRegularExpression numbered(QStringLiteral("^ *(\\d+)\\. (.*)$"));
        // Inside this loop count is the number of pages of the part and hides the number of
        // questions.
        for (const auto& [part, count] : {std::pair{test, testPages}, std::pair{key, keyPages}}) {
            for (qsizetype p = 0; p < part.size(); ++p) {
                QCOMPARE(part[p].size(), SheetPageLines);
                QCOMPARE(part[p].last(),
                         centred(QStringLiteral("Page %1 of %2").arg(p + 1).arg(count)));
            }
        }
        // Every question whole on one page, in order.
        int expected = 1;
        for (const QStringList& page : test) {
            const QStringList body = bodyOf(page);
            for (qsizetype i = 0; i < body.size(); ++i) {
                const auto m = numbered.match(body[i]);
                if (!m.hasMatch())
                    continue;
                QCOMPARE(m.captured(1).toInt(), expected);
                if (multipleChoice) {
                    // The four options follow the question directly, so its d) line has to be on
                    // the same page.
                    QVERIFY2(i + 4 < body.size(), qPrintable(body[i]));
                    // 102 questions give numbers of three places, so options are indented by 3 + 2
                    // = 5. A row with fewer than 100 multiple choice questions would need another
                    // indent here.
                    QVERIFY(body[i + 4].startsWith("     d) "));
                } else {
                    QVERIFY(body[i].endsWith(Blank));
                }
                ++expected;
            }
        }
        // Stands one past the last question seen, so questions missing at the end are noticed too.
        QCOMPARE(expected, count + 1);
        // The key: the numbers in order and the answer of each question.
        expected = 1;
        for (const QStringList& page : key) {
            for (const QString& line : bodyOf(page)) {
                const auto m = numbered.match(line);
                if (!m.hasMatch())
                    continue;
                const SheetQuestion& q = questions[expected - 1];
                QCOMPARE(m.captured(1).toInt(), expected);
                // Question 3 has rightOption 2, so its key line reads "c) answer 3" after the
                // number.
                const QString letter =
                    multipleChoice ? QString(QChar('a' + q.rightOption)) + ") " : QString();
                QCOMPARE(m.captured(2), letter + q.answers[0]);
                ++expected;
            }
        }
        QCOMPARE(expected, count + 1);
    }

    // A question that does not fit on what is left of a page starts the
    // next one; one longer than a page runs on over the pages.
    void questionLongerThanAPage() {
        // Each line takes 74 characters and the blank after them, so 5320 characters make 71
        // lines, more than the 54 of one page body.
        const QString huge = sentence(76 * 70);
        const QList<QStringList> pages =
            TestSheetPages(sheetOf({written("short", "a"), written(huge, "b")}));
        const auto [test, key] = split(pages);
        QCOMPARE(test.size(), 3);
        // Four head lines and the short question: the long one does not start here although lines
        // are free, because it would not fit on them.
        QCOMPARE(bodyOf(test[0]).size(), 5);
        QCOMPARE(bodyOf(test[0])[4], "1. short  " + Blank);
        QVERIFY(bodyOf(test[1])[0].startsWith("2. word word"));
        // The long question starts at the top of the second page, fills it and ends on the third.
        QCOMPARE(bodyOf(test[1]).size(), SheetBodyLines);
        QVERIFY(bodyOf(test[2]).last().endsWith(Blank));
        QCOMPARE(test[2].last(), centred("Page 3 of 3"));
        QCOMPARE(key.size(), 1);
    }

    // The questions asked, in order: stored order, or the first elements
    // of the shuffled order; the direction picks the side asked.
    void drawWritten_data() {
        QTest::addColumn<bool>("random");
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::newRow("normal order, foreign to English") << false << true;
        QTest::newRow("normal order, English to foreign") << false << false;
        QTest::newRow("random order, foreign to English") << true << true;
        QTest::newRow("random order, English to foreign") << true << false;
    }
    void drawWritten() {
        QFETCH(bool, random);
        QFETCH(bool, foreignToEnglish);
        // The library supplies the language name for the title; the entries are put into
        // SheetEntries by hand and not read from the file.
        Library lib(30);
        SheetEntries loaded{lib.state->Library, {}, {}};
        // One side has a blank in front and the other a blank behind. The expected texts have
        // neither, so the draw has to trim both ends.
        for (int i = 0; i < 30; ++i)
            loaded.words.push_back(
                {QStringLiteral(" english %1").arg(i), QStringLiteral("foreign %1 ").arg(i)});
        TestSheetChoice choice;
        choice.questions = 12;
        choice.randomOrder = random;
        choice.foreignToEnglish = foreignToEnglish;
        choice.multipleChoice = false;
        const TestSheet sheet = DrawTestSheet(loaded, choice, lib.platform);
        QCOMPARE(sheet.title, QStringLiteral("Spanish Nouns Test"));
        QVERIFY(!sheet.conjugation);
        QCOMPARE(sheet.questions.size(), 12);

        // The order ShuffledOrder gives from the same clock.
        ScriptedPlatform replay;
        // All 30 entries are shuffled and the first 12 taken; shuffling just 12 would never ask
        // the later entries.
        const std::vector<int> order = ShuffledOrder(30, replay);
        QSet<int> seen;
        for (int i = 0; i < 12; ++i) {
            const int entry = random ? order[static_cast<size_t>(i)] : i;
            const QString foreign = QStringLiteral("foreign %1").arg(entry);
            const QString english = QStringLiteral("english %1").arg(entry);
            const SheetQuestion& q = sheet.questions[i];
            QCOMPARE(q.asked, foreignToEnglish ? foreign : english);
            QCOMPARE(q.answers, QStringList{foreignToEnglish ? english : foreign});
            QVERIFY(q.options.isEmpty());
            QCOMPARE(q.rightOption, -1);
            seen.insert(entry);
        }
        QCOMPARE(seen.size(), 12);
        // Stored order with written answers needs no random numbers, so no seed is taken from the
        // clock.
        QCOMPARE(lib.platform.seeds.size(), random ? 1 : 0);
    }

    // Multiple choice draws as the test does, from one seed for the sheet:
    // four distinct candidates among all entries, the right one put in
    // place by the test's rule.
    void drawMultipleChoice_data() {
        QTest::addColumn<bool>("random");
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::newRow("normal order") << false << true;
        QTest::newRow("random order, English to foreign") << true << false;
    }
    void drawMultipleChoice() {
        QFETCH(bool, random);
        QFETCH(bool, foreignToEnglish);
        Library lib(0);
        const int count = 9;
        SheetEntries loaded{lib.state->Library, {}, {}};
        for (int i = 0; i < count; ++i)
            loaded.words.push_back(
                {QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
        TestSheetChoice choice;
        choice.questions = count;
        choice.randomOrder = random;
        choice.foreignToEnglish = foreignToEnglish;
        choice.multipleChoice = true;
        const TestSheet sheet = DrawTestSheet(loaded, choice, lib.platform);
        // 3600 is the clock value a ScriptedPlatform starts with, as nothing here sets it.
        QCOMPARE(lib.platform.seeds, QList<quint32>{3600});

        ScriptedPlatform replay;
        std::vector<int> order;
        // ShuffledOrder() seeds from the clock itself. Without it the seed has to be set here, or
        // the first draw of candidates would not match the sheet.
        if (random)
            order = ShuffledOrder(count, replay);
        else
            SeedFromClock(replay);
        const QString answerSide = foreignToEnglish ? "english %1" : "foreign %1";
        QSet<QStringList> optionSets;
        for (int i = 0; i < count; ++i) {
            const int entry = random ? order[static_cast<size_t>(i)] : i;
            // Each draw goes on from where the last one stopped, so the four entries must be drawn
            // once for each question and in the order of the questions.
            std::array<int, 4> c = DrawFourEntries(count, replay);
            // Makes sure the entry asked is among the four; the place it takes is the one
            // rightOption must point at.
            PutRightEntryInPlace(c, entry);
            const SheetQuestion& q = sheet.questions[i];
            QStringList options;
            for (int e : c)
                options.append(answerSide.arg(e));
            // Compared as lists, so the places of the options count and not just which four they
            // are.
            QCOMPARE(q.options, options);
            QCOMPARE(q.options[q.rightOption], answerSide.arg(entry));
            QCOMPARE(q.answers, QStringList{answerSide.arg(entry)});
            QCOMPARE(QSet<QString>(options.begin(), options.end()).size(), 4);
            optionSets.insert(options);
        }
        // One seed for the sheet: the questions do not all offer the same four.
        QVERIFY(optionSets.size() > 1);
    }

    void drawConjugations() {
        Library lib(0, 3);
        SheetEntries loaded{lib.state->Library, {}, std::vector<ConjugationEntry>(3)};
        for (int i = 0; i < 3; ++i) {
            ConjugationEntry& c = loaded.verbs[static_cast<size_t>(i)];
            // The blanks in the infinitive and the forms must be gone from the sheet, as in
            // drawWritten().
            c.Infinitive = QStringLiteral(" verb%1ar").arg(i);
            for (int f = 0; f < 6; ++f)
                c.Forms[static_cast<size_t>(f)] = QStringLiteral("v%1f%2 ").arg(i).arg(f + 1);
        }
        TestSheetChoice choice;
        choice.category = CategoryCommand::Conjugation;
        choice.multipleChoice = true; // conjugations are always written
        choice.foreignToEnglish = false;
        choice.randomOrder = false;
        // Three verbs are loaded, so the sheet has to stop at the number chosen.
        choice.questions = 2;
        const TestSheet sheet = DrawTestSheet(loaded, choice, lib.platform);
        QCOMPARE(sheet.title, QStringLiteral("Spanish Verb Conjugation Test"));
        QVERIFY(sheet.conjugation);
        QCOMPARE(sheet.personLabels[0], QStringLiteral("yo"));
        QCOMPARE(sheet.questions.size(), 2);
        QCOMPARE(sheet.questions[1].asked, QStringLiteral("verb1ar"));
        QCOMPARE(sheet.questions[1].answers,
                 (QStringList{"v1f1", "v1f2", "v1f3", "v1f4", "v1f5", "v1f6"}));
        QVERIFY(sheet.questions[1].options.isEmpty());
    }

    void categories() {
        LibraryHeader h;
        // The counts all differ, so a caption with the count of another category would show. An
        // empty category keeps its row, as "Verbs (0)".
        h.NounCount = 12;
        h.VerbCount = 0;
        h.ConjCount = 7;
        h.MiscCount = 102;
        h.PhraseCount = 1;
        const auto rows = SheetCategories(h);
        QStringList captions;
        for (const SheetCategory& c : rows)
            captions.append(c.caption);
        QCOMPARE(captions, (QStringList{"Nouns (12)", "Verbs (0)", "Verb Conjugation (7)",
                                        "Misc. Vocabulary (102)", "Phrases (1)"}));
        QVERIFY(rows[2].conjugation && !rows[3].conjugation);
        QCOMPARE(rows[3].command, CategoryCommand::Misc);
    }

    // The category is read from the file; the program's state is not
    // touched (PrepareTestSheet takes it const).
    void prepareReadsTheLibrary() {
        Library lib(25, 2);
        // A copy and not a reference, or the comparisons below would hold whatever the call did.
        const LibraryState before = lib.state->Library;
        TestSheetChoice choice;
        choice.randomOrder = false;
        choice.multipleChoice = false;
        choice.questions = 20;
        const Result<TestSheet> sheet = PrepareTestSheet(*lib.state, choice, lib.platform);
        // Comes before the sheet is used: on failure there is no value behind the arrow, and the
        // comparison prints the error text.
        QCOMPARE(errorText(sheet), QString());
        QCOMPARE(sheet->questions.size(), 20);
        QCOMPARE(sheet->questions[19].asked, QStringLiteral("foreign 19"));
        QCOMPARE(lib.state->Library.Header, before.Header);
        QCOMPARE(lib.state->Library.LibraryPath, before.LibraryPath);
        QVERIFY(!lib.platform.busy);

        // The choice still asks for 20 questions, but the library has two conjugations, so the
        // sheet holds two.
        choice.category = CategoryCommand::Conjugation;
        const Result<TestSheet> verbs = PrepareTestSheet(*lib.state, choice, lib.platform);
        QCOMPARE(errorText(verbs), QString());
        QCOMPARE(verbs->questions.size(), 2);
        QCOMPARE(verbs->questions[1].answers[5], QStringLiteral("v1f6"));
    }

    // Four entries are enough for multiple choice: each question offers
    // all four.
    void fourEntriesForMultipleChoice() {
        Library lib(4);
        TestSheetChoice choice;
        choice.multipleChoice = true;
        choice.randomOrder = false;
        const Result<TestSheet> sheet = PrepareTestSheet(*lib.state, choice, lib.platform);
        QCOMPARE(errorText(sheet), QString());
        QCOMPARE(sheet->questions.size(), 4);
        const QSet<QString> all{"english 0", "english 1", "english 2", "english 3"};
        for (qsizetype i = 0; i < 4; ++i) {
            const SheetQuestion& q = sheet->questions[i];
            QCOMPARE(q.asked, QStringLiteral("foreign %1").arg(i));
            // Compared as sets, since the places of the options come from the random draw.
            QCOMPARE(QSet<QString>(q.options.begin(), q.options.end()), all);
            // value() gives an empty string for an index out of range, so a rightOption of -1
            // fails the comparison instead of stopping the run.
            QCOMPARE(q.options.value(q.rightOption), QStringLiteral("english %1").arg(i));
        }
    }

    void prepareRefusals_data() {
        QTest::addColumn<int>("nouns");
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<bool>("removeFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("three entries for multiple choice")
            << 3 << true << false
            << "Sorry, but the library and test you choose must contain at least 4 words if you "
               "wish to take a multiple choice test.";
        QTest::newRow("file gone")
            << 5 << false << true << "There was error loading this library!\r\n\r\n";
        // Multiple choice is off, so the minimum of four words plays no part and the empty
        // category gets its own message.
        QTest::newRow("no entries") << 0 << false << false
                                    << "There was error loading this library!\r\n\r\n"
                                       "The category holds no entries.";
    }
    void prepareRefusals() {
        QFETCH(int, nouns);
        QFETCH(bool, multipleChoice);
        QFETCH(bool, removeFile);
        QFETCH(QString, message);
        Library lib(nouns);
        // Removed after the library was written, so the state still counts five nouns and the
        // reading itself fails.
        if (removeFile)
            QVERIFY(QFile::remove(lib.state->Library.LibraryPath));
        TestSheetChoice choice;
        choice.multipleChoice = multipleChoice;
        const Result<TestSheet> sheet = PrepareTestSheet(*lib.state, choice, lib.platform);
        QVERIFY(!sheet);
        // The file error goes on with more text after the fixed part, so just the start is
        // compared; the file name is looked for separately.
        QVERIFY2(sheet.error().startsWith(message), qPrintable(sheet.error()));
        if (removeFile)
            QVERIFY(sheet.error().contains("SPANISH.DAT"));
        QVERIFY(!lib.platform.busy);
    }

    void printing_data() {
        // Carried as an int, which QTest can store without a meta type declaration.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("printed") << int(PrintOutcome::Printed) << QString();
        // Cancelling is no error, so the message is empty as after a printed sheet.
        QTest::newRow("cancelled") << int(PrintOutcome::Cancelled) << QString();
        QTest::newRow("failed") << int(PrintOutcome::Failed)
                                << "The test sheet could not be printed.\n\nOut of paper";
    }
    void printing() {
        QFETCH(int, outcome);
        QFETCH(QString, message);
        ScriptedPlatform platform;
        platform.printOutcome = {PrintOutcome::Kind(outcome),
                                 outcome == PrintOutcome::Failed ? "Out of paper" : ""};
        const TestSheet sheet = sheetOf({written("la casa", "the house")});
        QCOMPARE(errorText(PrintTestSheet(sheet, platform)), message);
        // The job reaches the platform once whatever the outcome, with the title as its first part
        // and the laid out pages as its second.
        QCOMPARE(platform.printJobs.size(), 1);
        QCOMPARE(platform.printJobs[0].first, QStringLiteral("Spanish Nouns Test"));
        QCOMPARE(platform.printJobs[0].second, TestSheetPages(sheet));
        QVERIFY(!platform.busy);
    }
};

QTEST_MAIN(TestSheetTest)
#include "TestSheetTest.moc"
