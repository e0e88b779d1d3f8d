/*
 * Checks how the words answered wrongly in a test become a new library. One test follows the
 * answers of a Session into MissedWords; the others start from a list made by missedOf and pass it
 * to SaveMissedWords with a typed name, a file system, a folder and a date. They compare the text,
 * title, icon and saved flag of the outcome, or some of these, and then look at what is left in a
 * temporary folder. Saved libraries are read back through loadCategory and compared with one made
 * by CreateLibraryFile and SaveLibrary. Failing file steps come from FaultFileSystem, wrapped
 * around the real file system.
 */
#include "quiz/MissedWords.h"

#include "FaultFileSystem.h"
#include "LibraryBytes.h"
#include "ResultText.h"
#include "TestFiles.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "library/Loaders.h"
#include "quiz/QuizRules.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vb;
using namespace vb::test;

namespace {

// The same date goes to SaveMissedWords and CreateLibraryFile, so the byte comparison in
// savedLibraryReadsBack does not depend on the day the tests run.
const QDate Today(2026, 12, 16);

// The numbers make the entries distinct, so a lost, doubled or reordered entry shows up in a
// comparison. The ñ in the foreign text is outside ASCII, so reading the entries back also checks
// that saving and loading agree on the encoding.
MissedWords missedOf(const QString& language, const QString& category, int count) {
    MissedWords m{language, category, {}};
    for (int i = 0; i < count; ++i)
        m.entries.append({QStringLiteral("english %1").arg(i), QStringLiteral("señal %1").arg(i)});
    return m;
}

// The files of a folder, sorted.
QStringList filesIn(const QString& folder) {
    // Gives bare names without the folder. Sorting by name keeps the list comparisons independent
    // of the order in which the disk returns the files.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The entries of a category as the tests load them.
QList<WordPair> loadCategory(const QString& path, const QString& category, int* countInHeader) {
    // An empty list comes back both when the header cannot be read and when the entries cannot. In
    // the first case countInHeader is not written, so the caller has to give it a value
    // beforehand.
    RealFileSystem fs;
    const HeaderResult header = ReadLibraryHeader(fs, path);
    if (!header)
        return {};
    auto state = std::make_unique<AppState>();
    state->Library.LibraryPath = path;
    state->Library.Header = *header;
    const LibraryHeader& h = *header;
    // Count and start must come from the same category, so they are picked as a pair. Whatever is
    // not one of the three names tested here is read as Phrases, a misspelt category included.
    const auto [count, start] = category == "Nouns"   ? std::pair{h.NounCount, h.NounStart}
                                : category == "Verbs" ? std::pair{h.VerbCount, h.VerbStart}
                                : category == "Misc." ? std::pair{h.MiscCount, h.MiscStart}
                                                      : std::pair{h.PhraseCount, h.PhraseStart};
    *countInHeader = count;
    const auto read = LoadWordEntries(path, {count, LoaderStart(start)}, fs);
    QList<WordPair> words;
    if (read)
        words = QList<WordPair>(read->begin(), read->end());
    return words;
}

} // namespace

class MissedWordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The missed entries, gathered at the front of Words, in stored order,
    // with the language and the category of the test.
    void missedWordsOfATest_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("category");
        QTest::newRow("Nouns") << "N"
                               << "Nouns";
        QTest::newRow("Verbs") << "V"
                               << "Verbs";
        QTest::newRow("Misc.") << "M"
                               << "Misc.";
        QTest::newRow("Phrases") << "P"
                                 << "Phrases";
        // The empty category is the only difference expected for conjugations: the entries are
        // still gathered, as the last comparison of the test is the same for all rows.
        QTest::newRow("conjugations are no word category") << "C"
                                                           << "";
    }
    void missedWordsOfATest() {
        QFETCH(QString, letter);
        QFETCH(QString, category);
        SessionInfo info;
        info.language = "French";
        // The optional is dereferenced unchecked, so a new row may only use a letter that
        // CategoryOfLetter knows.
        info.category = *CategoryOfLetter(letter.at(0));
        std::vector<WordPair> words;
        for (int i = 0; i < 6; ++i)
            words.push_back({QString("e%1").arg(i), QString("f%1").arg(i)});
        Session test(info, WordItems(words, info.language, info.category, info.direction), {});
        // Entries 1, 4 and 5 are answered wrongly. The gap between 1 and 4 shows that right
        // answers are skipped, and the miss at 5 that the last entry is not lost.
        for (int i = 0; i < 6; ++i)
            test.answer({!(i == 1 || i == 4 || i == 5), {}});
        const MissedWords m = MissedWordsOf(test.result(QDate(2026, 12, 16)));
        QCOMPARE(m.language, QString("French"));
        QCOMPARE(m.category, category);
        QCOMPARE(m.entries, (QList<WordPair>{{"e1", "f1"}, {"e4", "f4"}, {"e5", "f5"}}));
    }

    // The new library in the working folder: the bytes CreateLibraryFile and
    // SaveLibrary leave, read back by the loaders as the missed entries.
    void savedLibraryReadsBack_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("Spanish nouns")
            << "Spanish"
            << "Nouns" << 3 << "MISSED"
            << "MISSED.DAT holds the 3 words to study. Load it from File > Load a Library.";
        // A single entry checks the singular "word" in the message. The blanks typed around the
        // name must be gone from both the message and the file name.
        QTest::newRow("French verbs, blanks around the name")
            << "French"
            << "Verbs" << 1 << "  week7 "
            << "week7.DAT holds the 1 word to study. Load it from File > Load a Library.";
        QTest::newRow("German Misc.")
            << "German"
            << "Misc." << 40 << "GERMAN2"
            << "GERMAN2.DAT holds the 40 words to study. Load it from File > Load a Library.";
        // 102 entries make the count three digits long, after one and two digits in the rows
        // above.
        QTest::newRow("Italian phrases, 102")
            << "Italian"
            << "Phrases" << 102 << "ITALIAN8"
            << "ITALIAN8.DAT holds the 102 words to study. Load it from File > Load a Library.";
    }
    void savedLibraryReadsBack() {
        QFETCH(QString, language);
        QFETCH(QString, category);
        QFETCH(int, count);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QTemporaryDir work;
        QTemporaryDir elsewhere;
        // The current folder is wherever the file dialog left it.
        const QString before = QDir::currentPath();
        // The current folder is moved away from the target only for the save. If SaveMissedWords
        // wrote to the current folder and not to the one passed in, the file would turn up in
        // elsewhere and the two folder checks below would fail.
        QDir::setCurrent(elsewhere.path());
        const MissedWords words = missedOf(language, category, count);
        RealFileSystem fs;
        const SaveAsLibraryOutcome outcome = SaveMissedWords(words, typed, fs, work.path(), Today);
        // Restored before the first check, because a failing QCOMPARE returns from the function at
        // once and would leave the process in a folder that is about to be removed.
        QDir::setCurrent(before);
        QCOMPARE(outcome.text, message);
        QCOMPARE(outcome.title, QString("Save as Library"));
        QCOMPARE(outcome.icon, MsgIcon::Information);
        QVERIFY(outcome.saved);
        const QString name = typed.trimmed() + ".DAT";
        QCOMPARE(filesIn(work.path()), QStringList{name});
        // Has to come before the builder part, which writes its own BUILT.DAT into this folder.
        QVERIFY(filesIn(elsewhere.path()).isEmpty());

        // The same bytes as a new library saved by the builder.
        const QString path = work.filePath(name);
        auto builder = std::make_unique<AppState>();
        builder->Library.LibraryPath = elsewhere.filePath("BUILT.DAT");
        builder->Library.Header.LanguageName = language;
        QCOMPARE(errorText(CreateLibraryFile(*builder, fs, Today)), QString());
        const CategoryEntries entries{
            category, {words.entries.begin(), words.entries.begin() + count}, {}};
        QCOMPARE(errorText(SaveLibrary(*builder, fs, entries)), QString());
        // The two libraries have different file names, so equal bytes also mean that the name does
        // not get into the contents.
        QCOMPARE(slurp(path), slurp(builder->Library.LibraryPath));

        const HeaderResult header = ReadLibraryHeader(fs, path);
        QVERIFY(header);
        QCOMPARE(header->LanguageName, language);
        QCOMPARE(header->TotalCount, count);
        // The total and the sum of the five counts both equal count. Together with inHeader below,
        // which is the count of the category alone, this leaves nothing for the other four.
        QCOMPARE(header->NounCount + header->VerbCount + header->MiscCount + header->ConjCount +
                     header->PhraseCount,
                 count);
        int inHeader = 0;
        QCOMPARE(loadCategory(path, category, &inHeader), words.entries);
        QCOMPARE(inHeader, count);
    }

    // Names as Add a New Library takes them; nothing is written for a
    // refused one, and an existing library stays as it was. The messages
    // speak to a student in the results window: the reason, and Save as
    // Library again, never the builder's menus.
    void refusedNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        const QString save = "Save as Library";
        const QString creation = "File Creation Error";
        // An empty name and one of blanks only are treated alike: a plain notice with the
        // information icon, not an error.
        QTest::newRow("cancelled")
            << ""
            << "No library file was created!" << save << int(MsgIcon::Information);
        QTest::newRow("blanks") << "   "
                                << "No library file was created!" << save
                                << int(MsgIcon::Information);
        // Nine characters are one over the limit of 8. The title stays "Save as Library"; the rows
        // for invalid file names expect "File Creation Error".
        QTest::newRow("nine characters")
            << "SPANISH12"
            << "A library name has at most 8 letters or digits.\r\n\r\nNo library file was "
               "created. Click Save as Library... again and type a shorter name."
            << save << int(MsgIcon::Exclamation);
        // "../X" and "/tmp/X" are within 8 characters, so the length rule cannot be what refuses
        // them. Accepting either could put a file outside the working folder.
        QTest::newRow("a folder") << "../X"
                                  << "../X is not a valid file name!" << creation
                                  << int(MsgIcon::Exclamation);
        QTest::newRow("a path") << "/tmp/X"
                                << "/tmp/X is not a valid file name!" << creation
                                << int(MsgIcon::Exclamation);
        // CON is a reserved device name on Windows. The row has no platform condition, so the
        // refusal is expected on other systems too.
        QTest::newRow("a device") << "CON"
                                  << "CON is not a valid file name!" << creation
                                  << int(MsgIcon::Exclamation);
        QTest::newRow("an existing library")
            << "SPANISH"
            << "SPANISH.DAT is already a library.\r\n\r\nNo library file was created. Click "
               "Save as Library... again and type another name."
            << save << int(MsgIcon::Exclamation);
    }
    void refusedNames() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QTemporaryDir work;
        // These bytes must stay longer than 10, or SPANISH.DAT would count as no library and the
        // row for an existing one would see it replaced.
        const QByteArray library = LibraryBytes({});
        QVERIFY(put(work.filePath("SPANISH.DAT"), library));
        RealFileSystem fs;
        const SaveAsLibraryOutcome outcome =
            SaveMissedWords(missedOf("Spanish", "Nouns", 2), typed, fs, work.path(), Today);
        QCOMPARE(outcome.text, text);
        QCOMPARE(outcome.title, title);
        QCOMPARE(int(outcome.icon), icon);
        QVERIFY(!outcome.saved);
        // Checked for all rows, not just the one that types SPANISH: a refusal adds no file, and
        // the library already there keeps its bytes.
        QCOMPARE(filesIn(work.path()), QStringList{"SPANISH.DAT"});
        QCOMPARE(slurp(work.filePath("SPANISH.DAT")), library);
    }

    // A file of 10 bytes or fewer is no library: the builder would use it,
    // and so does Save as Library.
    void smallFileIsReplaced() {
        QTemporaryDir work;
        // Exactly 10 bytes, the largest size that is still replaced.
        QVERIFY(put(work.filePath("EMPTY.DAT"), "0123456789"));
        RealFileSystem fs;
        const SaveAsLibraryOutcome outcome =
            SaveMissedWords(missedOf("Spanish", "Nouns", 2), "EMPTY", fs, work.path(), Today);
        QVERIFY(outcome.saved);
        QVERIFY(slurp(work.filePath("EMPTY.DAT")).startsWith("Verbanto Language Teacher"));
    }

    // A failure at any file step leaves no new library behind: the new
    // file is written once, whole, or not at all; a small file of the name
    // stays as it was.
    void failedWriteLeavesNothing_data() {
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<bool>("smallFile");
        QTest::newRow("one failure") << false << false;
        QTest::newRow("failing from then on") << true << false;
        QTest::newRow("over a small file, one failure") << false << true;
        QTest::newRow("over a small file, failing from then on") << true << true;
    }
    void failedWriteLeavesNothing() {
        QFETCH(bool, sticky);
        QFETCH(bool, smallFile);
        RealFileSystem real;
        const MissedWords words = missedOf("Spanish", "Verbs", 5);
        int calls = 0;
        {
            QTemporaryDir work;
            if (smallFile)
                QVERIFY(put(work.filePath("NEW.DAT"), "old"));
            // A first run without failures counts the file calls a save makes, so the loop below
            // follows along when the number of steps changes.
            FaultFileSystem counting(real);
            QVERIFY(SaveMissedWords(words, "NEW", counting, work.path(), Today).saved);
            calls = static_cast<int>(counting.calls.size());
            // The last call pushes the folder to disk after the library is
            // in place: its failure does not undo the save (FileSystemTest).
            QCOMPARE(counting.calls.last(), "sync " + work.path());
        }
        // Guards the loop: with a count of 0 or 1 it would not run at all and the test would pass
        // without trying a failure.
        QVERIFY(calls >= 4);
        // Calls are numbered from 1 and the last one is left out, since its failure still counts
        // as a save. With 6 calls, for example, n runs from 1 to 5, each time in a fresh folder.
        for (int n = 1; n < calls; ++n) {
            const QString where = QString("call %1").arg(n);
            QTemporaryDir work;
            if (smallFile)
                QVERIFY(put(work.filePath("NEW.DAT"), "old"));
            FaultFileSystem fs(real);
            fs.failAt = n;
            fs.sticky = sticky;
            const SaveAsLibraryOutcome outcome =
                SaveMissedWords(words, "NEW", fs, work.path(), Today);
            QVERIFY2(!outcome.saved, qPrintable(where));
            QCOMPARE(outcome.title, QString("File Creation Error"));
            QCOMPARE(outcome.icon, MsgIcon::Exclamation);
            QVERIFY2(outcome.text.contains("NEW"), qPrintable(where + ": " + outcome.text));
            QStringList left = filesIn(work.path());
            // Where removing the temporary file failed too, it stays beside.
            if (sticky)
                left.removeIf([](const QString& name) {
                    return name.startsWith("NEW.DAT.") && name.endsWith(".tmp");
                });
            // In the rows with one failure the list is not filtered, so there a temporary file
            // left behind fails the test.
            QCOMPARE(left, smallFile ? QStringList{"NEW.DAT"} : QStringList{});
            if (smallFile)
                QCOMPARE(slurp(work.filePath("NEW.DAT")), QByteArray("old"));
        }
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it;
// without that its meta-object code would be missing at link time.
QTEST_MAIN(MissedWordsTest)
#include "MissedWordsTest.moc"
