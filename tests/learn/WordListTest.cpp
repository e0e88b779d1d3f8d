/*
 * Checks how a two-column word list is laid out and printed, with the expected lines spelled out
 * by hand. WordListEntryLines turns one foreign and English text into lines of at most 79
 * characters, and WordListPages sets such lines under a repeated heading and splits them into
 * pages. PrintWordList is run against a ScriptedPlatform, which plays back a chosen outcome and
 * records the job, so the test needs no printer. In Qt Test a slot ending in _data fills the table
 * whose rows the slot of the same name fetches one by one.
 */
#include "learn/WordList.h"

#include "ResultText.h"
#include "ScriptedPlatform.h"
#include "base/AppState.h"

#include <QTest>

using namespace vb;

namespace {

QString blanks(qsizetype n) {
    return QString(n, QLatin1Char(' '));
}

// A text of exactly n characters.
QString textOf(qsizetype n, QChar c = QLatin1Char('x')) {
    return QString(n, c);
}

// Words of n characters separated by single blanks, total length `length`.
QString sentence(qsizetype length) {
    QString s;
    // k words with their blanks take 5k - 1 characters, so the loop may overshoot and the cut
    // below trims the last word. For 99 it stops after 20 words at exactly 99 and nothing is cut.
    while (s.size() < length)
        s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("word");
    return s.left(length);
}

// A WordPair holds the English text first, while WordListEntryLines takes the foreign text first.
// Numbering starts at 1 to match the running entry counter in pages().
QList<WordPair> numberedWords(int count) {
    QList<WordPair> words;
    for (int i = 1; i <= count; ++i)
        words.append({QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
    return words;
}

} // namespace

class WordListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void heading() {
        // An empty list still gives one page, made up of the three heading lines alone.
        const QList<QStringList> pages = WordListPages(QStringLiteral("Spanish"), {});
        QCOMPARE(pages.size(), 1);
        const QStringList& page = pages.first();
        QCOMPARE(page.size(), 3);
        QCOMPARE(page[0], QString());
        // 7 letters and 34 blanks make 41, so the second column begins at index 41. The other rows
        // get their number of blanks in the same way.
        QCOMPARE(page[1], QStringLiteral("SPANISH") + blanks(34) + QStringLiteral("ENGLISH"));
        QCOMPARE(page[1].indexOf(QStringLiteral("ENGLISH")), 41); // column 42
        QCOMPARE(page[2], QString());
    }

    void entryLines_data() {
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("short pair on one line")
            << "el gato"
            << "the cat" << QStringList{"el gato" + blanks(34) + "the cat"};
        QTest::newRow("outer blanks removed")
            << "  el gato "
            << " the cat  " << QStringList{"el gato" + blanks(34) + "the cat"};
        QTest::newRow("inner blanks kept")
            << "el  gato"
            << "the cat" << QStringList{"el  gato" + blanks(33) + "the cat"};
        // The widest pair that shares a line: 38 + 3 blanks reach index 41, and 38 more characters
        // end exactly in column 79.
        QTest::newRow("both 38 still one line")
            << textOf(38, 'f') << textOf(38, 'e')
            << QStringList{textOf(38, 'f') + blanks(3) + textOf(38, 'e')};
        // One character more in the foreign text would leave only two blanks before column 42, so
        // the English text moves to a line of its own but keeps its column.
        QTest::newRow("foreign 39: two lines, English from column 42")
            << textOf(39, 'f') << "cat" << QStringList{textOf(39, 'f'), blanks(41) + "cat"};
        // From column 42 a text of 39 would end in column 80. It is shifted left instead, behind
        // 79 - 39 = 40 blanks.
        QTest::newRow("English 39: right-aligned to column 79")
            << "gato" << textOf(39, 'e') << QStringList{"gato", blanks(40) + textOf(39, 'e')};
        QTest::newRow("English 50: right-aligned to column 79")
            << "gato" << textOf(50, 'e') << QStringList{"gato", blanks(29) + textOf(50, 'e')};
        QTest::newRow("English 79 fills the line")
            << "gato" << textOf(79, 'e') << QStringList{"gato", textOf(79, 'e')};
        QTest::newRow("foreign 79 stays one line")
            << textOf(79, 'f') << "cat" << QStringList{textOf(79, 'f'), blanks(41) + "cat"};
        // An empty foreign text gives no blank line of its own; the English text still starts in
        // column 42.
        QTest::newRow("empty foreign") << ""
                                       << "cat" << QStringList{blanks(41) + "cat"};
    }
    void entryLines() {
        QFETCH(QString, foreign);
        QFETCH(QString, english);
        QFETCH(QStringList, lines);
        QCOMPARE(WordListEntryLines(foreign, english), lines);
    }

    // Texts longer than 79 characters wrap at blanks onto further lines of
    // at most 79 characters: foreign lines start in column 1, English lines
    // end in column 79; a word with no blank to break at is cut.
    void longTextsWrap_data() {
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QStringList>("lines");
        // "word word ..." of 99 characters: the last blank that fits a line
        // of 79 is at index 79, so the first line ends with the 16th word.
        const QString long100 = sentence(99);
        // 16 words take 16 * 5 - 1 = 79 characters, so index 79 is the blank at the break.
        // Starting the rest at 80 drops it and leaves four words, 19 characters.
        const QString first = long100.left(79);
        const QString rest = long100.mid(80);
        QTest::newRow("long foreign wraps at a blank")
            << long100 << "cat" << QStringList{first, rest, blanks(41) + "cat"};
        // The full first line needs no indent; the 19 characters left over stand behind 79 - 19 =
        // 60 blanks.
        QTest::newRow("long English wraps, each line ending in column 79")
            << "gato" << long100 << QStringList{"gato", first, blanks(79 - rest.size()) + rest};
        QTest::newRow("one long word is cut at 79")
            << textOf(100, 'f') << "cat"
            << QStringList{textOf(79, 'f'), textOf(21, 'f'), blanks(41) + "cat"};
        // The first 79 characters are the 70 letters and nine of the 15 blanks. The whole run must
        // go, otherwise the second line would start with the other six.
        QTest::newRow("blanks at the break are dropped")
            << textOf(70, 'f') + blanks(15) + textOf(10, 'g') << "cat"
            << QStringList{textOf(70, 'f'), textOf(10, 'g'), blanks(41) + "cat"};
        // The English text alone takes four lines: each 80-letter word is cut after 79, and its
        // last letter stands right-aligned behind 78 blanks. The single "a" is not joined with the
        // b's, because the blank after it is the only place to break.
        QTest::newRow("three lines") << "gato" << textOf(80, 'a') + " " + textOf(80, 'b')
                                     << QStringList{"gato", textOf(79, 'a'), blanks(78) + "a",
                                                    textOf(79, 'b'), blanks(78) + "b"};
    }
    void longTextsWrap() {
        QFETCH(QString, foreign);
        QFETCH(QString, english);
        QFETCH(QStringList, lines);
        const QStringList got = WordListEntryLines(foreign, english);
        QCOMPARE(got, lines);
        // Ties the hand-written 79s of the rows to the constant that the layout code publishes.
        for (const QString& line : got)
            QVERIFY2(line.size() <= WordListLineWidth, qPrintable(line));
    }

    // A new page with the heading after every 55th entry, never an empty one.
    void pages_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("1") << 1 << QList<int>{1};
        // The boundary pair: 55 entries must not open a second page, 56 must.
        QTest::newRow("55: one page") << 55 << QList<int>{55};
        QTest::newRow("56") << 56 << QList<int>{55, 1};
        QTest::newRow("60") << 60 << QList<int>{55, 5};
        QTest::newRow("102") << 102 << QList<int>{55, 47};
    }
    void pages() {
        QFETCH(int, entries);
        QFETCH(QList<int>, perPage);
        const QList<WordPair> words = numberedWords(entries);
        const QList<QStringList> pages = WordListPages(QStringLiteral("French"), words);
        // QCOMPARE leaves the slot when it fails, so perPage[p] below can't run past its end.
        QCOMPARE(pages.size(), perPage.size());
        // Runs on across the pages, so the second page has to begin with entry 56: none lost, none
        // repeated.
        int entry = 1;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList& page = pages[p];
            // These texts are short enough for one line each, so lines after the heading equal
            // entries.
            QCOMPARE(page.size(), 3 + perPage[p]);
            QCOMPARE(page.mid(0, 3), pages.first().mid(0, 3));
            QCOMPARE(page[1], QStringLiteral("FRENCH") + blanks(35) + QStringLiteral("ENGLISH"));
            for (int i = 0; i < perPage[p]; ++i, ++entry)
                QCOMPARE(page[3 + i], QStringLiteral("foreign %1").arg(entry).leftJustified(41) +
                                          QStringLiteral("english %1").arg(entry));
        }
    }

    // Lines are counted per entry, not per line: 55 two-line entries share
    // one page.
    void pageBreakCountsEntriesNotLines() {
        QList<WordPair> words;
        // 50 characters of English are too long for the shared line, so each entry takes two
        // lines. The first page then holds 3 + 110 = 113 lines and the second 3 + 2 = 5.
        for (int i = 0; i < 56; ++i)
            words.append({textOf(50, 'e'), QStringLiteral("gato")});
        const QList<QStringList> pages = WordListPages(QStringLiteral("Spanish"), words);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].size(), 3 + 2 * 55);
        QCOMPARE(pages[1].size(), 3 + 2);
    }

    void printWordList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("printed") << int(PrintOutcome::Printed) << QString() << QString();
        QTest::newRow("cancelled: nothing to say")
            << int(PrintOutcome::Cancelled) << QString() << QString();
        QTest::newRow("failed with a reason")
            << int(PrintOutcome::Failed) << "The printer is out of paper."
            << "The word list could not be printed.\n\nThe printer is out of paper.";
        QTest::newRow("failed without a reason")
            << int(PrintOutcome::Failed) << QString() << "The word list could not be printed.";
    }
    void printWordList() {
        QFETCH(int, kind);
        QFETCH(QString, error);
        QFETCH(QString, message);
        // 60 words fill two pages, so the recorded job shows that the pages go out together as one
        // job.
        const QList<WordPair> words = numberedWords(60);
        test::ScriptedPlatform platform;
        // The kind travels through the data table as an int and is turned back into the enum here.
        platform.printOutcome = {PrintOutcome::Kind(kind), error};

        const Status printed = PrintWordList(
            QStringLiteral("Italian"), std::vector<WordPair>(words.begin(), words.end()), platform);

        QCOMPARE(platform.printJobs.size(), 1);
        QCOMPARE(platform.printJobs[0].first, QStringLiteral("Italian Word List"));
        QCOMPARE(platform.printJobs[0].second, WordListPages(QStringLiteral("Italian"), words));
        // Two busy calls that end with busy off are expected on the cancelled and failed rows too,
        // so no outcome may leave the platform busy.
        QCOMPARE(platform.busyCalls, 2);
        QVERIFY(!platform.busy);
        // An empty text stands for success, and cancelling counts as such: only a failed print
        // returns an error.
        QCOMPARE(errorText(printed), message);
        // Printing shows nothing itself: the review window shows the failure.
        QVERIFY(platform.messages.isEmpty());
    }
};

// Runs without a GUI application object. The class is declared in a .cpp file, so its moc output
// has to be included after it.
QTEST_GUILESS_MAIN(WordListTest)
#include "WordListTest.moc"
