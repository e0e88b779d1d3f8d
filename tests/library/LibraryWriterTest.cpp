#include "library/LibraryWriter.h"
#include "ResultText.h"
#include "TestFiles.h"

#include "FaultFileSystem.h"
#include "LibraryBytes.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/Loaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// The state of the builder on a library: its header values.
AppState stateFor(const QString& path, const QString& language, const int starts[5],
                  const int counts[6]) {
    AppState s;
    s.Library.LibraryPath = path;
    s.Library.Header.LanguageName = language;
    s.Library.Header.TotalCount = counts[0];
    s.Library.Header.NounCount = counts[1];
    s.Library.Header.VerbCount = counts[2];
    s.Library.Header.MiscCount = counts[3];
    s.Library.Header.ConjCount = counts[4];
    s.Library.Header.PhraseCount = counts[5];
    s.Library.Header.NounStart = starts[0];
    s.Library.Header.VerbStart = starts[1];
    s.Library.Header.MiscStart = starts[2];
    s.Library.Header.ConjStart = starts[3];
    s.Library.Header.PhraseStart = starts[4];
    return s;
}

const int NoCount[6] = {0, 0, 0, 0, 0, 0};
const int FrenchStarts[5] = {245, 247, 249, 251, 254};
const int SpanishStarts[5] = {274, 276, 278, 280, 283};
const int GermanStarts[5] = {234, 236, 238, 240, 243};
const int ItalianStarts[5] = {284, 286, 288, 290, 293};

// The French language block after a save: its DOS e acute turned into 233.
QByteArray frenchBlockSaved() {
    QByteArray b = languageBlock("French");
    b.replace(char(130), char(233));
    return b;
}

CategoryEntries wordsOf(const QString& title, const QList<WordPair>& words) {
    return {title, {words.begin(), words.end()}, {}};
}

} // namespace

class LibraryWriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newLibrary_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("blockEnd");
        QTest::addColumn<int>("nounStart");
        QTest::addColumn<int>("phraseStart");
        QTest::newRow("French") << "French" << 256 << 245 << 245 << 254;
        QTest::newRow("Spanish") << "Spanish" << 281 << 270 << 274 << 283;
        QTest::newRow("German") << "German" << 245 << 234 << 234 << 243;
        QTest::newRow("Italian") << "Italian" << 295 << 284 << 284 << 293;
    }
    void newLibrary() {
        QFETCH(QString, language);
        QFETCH(int, length);
        QFETCH(int, blockEnd);
        QFETCH(int, nounStart);
        QFETCH(int, phraseStart);
        QTemporaryDir dir;
        const QString path = dir.filePath(language.toUpper() + ".DAT");
        QVERIFY(put(path, QByteArray())); // the builder creates it empty first
        AppState state;
        state.Library.LibraryPath = path;
        state.Library.Header.LanguageName = language;
        RealFileSystem fs;
        QCOMPARE(errorText(CreateLibraryFile(state, fs, QDate(2026, 12, 16))), QString());
        const QByteArray file = slurp(path);
        QCOMPARE(file.size(), length);
        QCOMPARE(file, newLibraryBytes(language, "20261216"));
        QCOMPARE(static_cast<unsigned char>(file[blockEnd - 1]), 224u);
        QCOMPARE(state.Library.Header.NounStart, nounStart);
        QCOMPARE(state.Library.Header.PhraseStart, phraseStart);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    }

    void newLibraryOfUnknownLanguageIsRefused() {
        QTemporaryDir dir;
        AppState state;
        state.Library.LibraryPath = dir.filePath("LATIN.DAT");
        state.Library.Header.LanguageName = "Latin";
        RealFileSystem fs;
        QVERIFY(errorText(CreateLibraryFile(state, fs, QDate(2026, 1, 2))).contains("Latin"));
        QVERIFY(!QFile::exists(state.Library.LibraryPath));
    }

    // One Verbs entry of 5 and 4 bytes in a new French library.
    void verbsExample() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        QVERIFY(put(path, newLibraryBytes("French")));
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        const CategoryEntries entries = wordsOf("Verbs", {{"to be", "être"}});
        RealFileSystem fs;
        const Result<int> saved = SaveLibrary(state, fs, entries);
        QCOMPARE(errorText(saved), QString());
        QCOMPARE(*saved, 1);

        QByteArray expected = headerBytes("FRENCH", "  1  0  1  0  0  0", "20261216",
                                          "   245   247   260   262   265");
        expected += frenchBlockSaved(); // to byte 245
        expected += bytes({0, 0});      // 246-247: Nouns section, byte S
        expected += "to be" + bytes({2}) + "\xEAtre" + bytes({2, 0, 2}); // 248-260
        expected += bytes({2, 0, 2, 1, 2, 3, 2});                        // old bytes 250-256
        const QByteArray file = slurp(path);
        QCOMPARE(file, expected);
        QCOMPARE(file[259], char(2)); // byte 260, the new Misc. start
    }

    void nounsSavedThreeTimes() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        QVERIFY(put(path, newLibraryBytes("French")));
        RealFileSystem fs;
        const QByteArray tail = bytes({2, 0, 2, 0, 2, 1, 2, 3, 2}); // old bytes 248-256

        // 3 entries: 4+1+5+1, 3+1+3+1, 4+1+5+1 = 30 bytes, the section 32 (was 2).
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        CategoryEntries entries =
            wordsOf("Nouns", {{"dog", "chien"}, {"cat", "chat"}, {"tree", "arbre"}});
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        QByteArray expected = headerBytes("FRENCH", "  3  3  0  0  0  0", "20261216",
                                          "   245   277   279   281   284");
        expected += frenchBlockSaved();
        expected += "dog" + bytes({2}) + "chien" + bytes({2}) + "cat" + bytes({2}) + "chat" +
                    bytes({2}) + "tree" + bytes({2}) + "arbre" + bytes({2, 0, 2});
        expected += tail;
        QCOMPARE(slurp(path), expected);

        // One entry fewer: the total drops by one, the starts move back by 9.
        int starts[5] = {245, 277, 279, 281, 284};
        int counts[6] = {3, 3, 0, 0, 0, 0};
        state = stateFor(path, "French", starts, counts);
        entries = wordsOf("Nouns", {{"dog", "chien"}, {"tree", "arbre"}});
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        expected = headerBytes("FRENCH", "  2  2  0  0  0  0", "20261216",
                               "   245   268   270   272   275");
        expected += frenchBlockSaved();
        expected += "dog" + bytes({2}) + "chien" + bytes({2}) + "tree" + bytes({2}) + "arbre" +
                    bytes({2, 0, 2});
        expected += tail;
        QCOMPARE(slurp(path), expected);

        // The same entries again change nothing.
        int starts2[5] = {245, 268, 270, 272, 275};
        int counts2[6] = {2, 2, 0, 0, 0, 0};
        state = stateFor(path, "French", starts2, counts2);
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        QCOMPARE(slurp(path), expected);
    }

    void phrasesCopyNoTail() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        QVERIFY(put(path, newLibraryBytes("French")));
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        const CategoryEntries entries = wordsOf("Phrases", {{"yes", "oui"}});
        RealFileSystem fs;
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        QByteArray expected =
            headerBytes("FRENCH", "  1  0  0  0  0  1", "20261216", newStarts("French"));
        expected += frenchBlockSaved();
        expected += bytes({0, 0, 2, 0, 2, 0, 2, 1, 2}); // 246-254, byte 254 is S
        expected += "yes" + bytes({2}) + "oui" + bytes({2, 0, 2});
        QCOMPARE(slurp(path), expected);
    }

    // A new Spanish library's Phrases start lies two bytes past its end.
    void spanishPhrasesPastTheEnd() {
        QTemporaryDir dir;
        const QString path = dir.filePath("SPANISH.DAT");
        QVERIFY(put(path, newLibraryBytes("Spanish")));
        AppState state = stateFor(path, "Spanish", SpanishStarts, NoCount);
        const CategoryEntries entries = wordsOf("Phrases", {{"please", "por favor"}});
        RealFileSystem fs;
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        QByteArray block = languageBlock("Spanish");
        block.replace(char(163), char(250)); // ú
        block.replace(char(130), char(233)); // é
        QByteArray expected =
            headerBytes("SPANISH", "  1  0  0  0  0  1", "20261216", newStarts("Spanish"));
        expected += block;
        expected += bytes({0, 0, 2, 0, 2, 0, 2, 1, 2, 3, 2}); // to byte 281
        expected += bytes({0, 0});                            // 282-283
        expected += "please" + bytes({2}) + "por favor" + bytes({2, 0, 2});
        QCOMPARE(slurp(path), expected);
    }

    void conjugationsDropABlankInfinitiveAndTrimBlanks() {
        QTemporaryDir dir;
        const QString path = dir.filePath("ITALIAN.DAT");
        QVERIFY(put(path, newLibraryBytes("Italian")));
        int counts[6] = {2, 0, 0, 0, 2, 0}; // as if two verbs had been there
        AppState state = stateFor(path, "Italian", ItalianStarts, counts);
        CategoryEntries entries{"Verb Conj.", {}, {}};
        const ConjugationEntry verbs[5] = {
            {"essere", {"sono", "sei", "è", "siamo", "siete", "sono"}},
            {"   ", {"x", "x", "x", "x", "x", "x"}},
            {" avere ", {"ho ", " hai", "ha", "abbiamo", "avete", "hanno"}},
            {"andare", {"vado", "vai", "va", "andiamo", "andate", "vanno"}},
            {"fare", {"faccio", "fai", "fa", "facciamo", "fate", "fanno"}},
        };
        entries.conjugations.assign(std::begin(verbs), std::end(verbs));
        RealFileSystem fs;
        const Result<int> saved = SaveLibrary(state, fs, entries);
        QCOMPARE(errorText(saved), QString());
        QCOMPARE(*saved, 4);

        auto entry = [](const QByteArray& inf, QList<QByteArray> forms) {
            QByteArray b = inf + bytes({1});
            for (const QByteArray& f : forms)
                b += f + bytes({2});
            return b;
        };
        QByteArray section = entry("essere", {"sono", "sei", "\xE8", "siamo", "siete", "sono"}) +
                             entry("avere", {"ho", "hai", "ha", "abbiamo", "avete", "hanno"}) +
                             entry("andare", {"vado", "vai", "va", "andiamo", "andate", "vanno"}) +
                             entry("fare", {"faccio", "fai", "fa", "facciamo", "fate", "fanno"}) +
                             bytes({1, 2, 3});
        const int shift = static_cast<int>(section.size()) - 3; // old section: 291-293
        QByteArray expected = headerBytes(
            "ITALIAN", "  4  0  0  0  4  0", "20261216",
            "   284   286   288   290" + QByteArray::number(293 + shift).rightJustified(6, ' '));
        expected += languageBlock("Italian");
        expected += bytes({0, 0, 2, 0, 2, 0}) + section + bytes({3, 2}); // old bytes 294-295
        QCOMPARE(slurp(path), expected);

        // Read back, the texts are the trimmed ones, and four verbs only.
        const auto readBack = LoadConjugationEntries(path, {4, 290}, fs);
        QVERIFY(readBack);
        QCOMPARE(readBack->size(), size_t(4));
        QCOMPARE((*readBack)[1],
                 (ConjugationEntry{"avere", {"ho", "hai", "ha", "abbiamo", "avete", "hanno"}}));
    }

    void questionNumberMinusOneWritesOnlyTheTrailer() {
        QTemporaryDir dir;
        const QString path = dir.filePath("GERMAN.DAT");
        QVERIFY(put(path, newLibraryBytes("German")));
        AppState state = stateFor(path, "German", GermanStarts, NoCount);
        const CategoryEntries entries{"Misc.", {}, {}};
        RealFileSystem fs;
        const Result<int> saved = SaveLibrary(state, fs, entries);
        QCOMPARE(errorText(saved), QString());
        QCOMPARE(*saved, 0);
        // The section stays 2 bytes long, now the trailer 0, 2 at bytes 239-240.
        QByteArray expected = newLibraryBytes("German");
        expected.replace(238, 2, bytes({0, 2}));
        QCOMPARE(slurp(path), expected);
    }

    void wordsAreTrimmedAndEmptyTextsKept() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        QVERIFY(put(path, newLibraryBytes("French")));
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        const CategoryEntries entries =
            wordsOf("Misc.", {{"  very ", " tr\u00E8s  "}, {"", "   "}});
        RealFileSystem fs;
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        QCOMPARE(slurp(path).mid(249, 14),
                 "very" + bytes({2}) + "tr\xE8s" + bytes({2, 2, 2, 0, 2}));
    }

    // Characters round-trip: each is stored as a byte that reads back as it.
    void charactersRoundTrip() {
        QTemporaryDir dir;
        const QString path = dir.filePath("SPANISH.DAT");
        QVERIFY(put(path, newLibraryBytes("Spanish")));
        AppState state = stateFor(path, "Spanish", SpanishStarts, NoCount);
        const QString english = "£5, ¢, ¥, ª, ¬, ƒ";
        const QString foreign = "¡Hola! ¿Qué tal? ñÑüÜ àèìòù ÀÉÍÓÚ ß ÿ º ½";
        const CategoryEntries entries = wordsOf("Nouns", {{english, foreign}});
        RealFileSystem fs;
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        const QByteArray file = slurp(path);
        QCOMPARE(file.mid(274, 4), QByteArray("\x9C"
                                              "5, ")); // £ as 156
        QVERIFY(file.contains("\xAD"
                              "Hola! \xBFQu\xE9 tal?")); // ¡ as 173
        const auto words = LoadWordEntries(path, {1, 274}, fs);
        QVERIFY(words);
        QCOMPARE(words->size(), size_t(1));
        QCOMPARE((*words)[0], (WordPair{english, foreign}));
    }

    // DOS bytes before the saved category turn into bytes that read the
    // same; bytes after it are copied as they are.
    void headBytesKeepTheirCharacters() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        // Nouns 246-257, Verbs 258-259, Misc. 260-261, Verb Conj. 262-264, Phrases 265-271.
        const QByteArray nouns = "x" + bytes({2, 158, 159, 161, 173, 156, 128, 130, 2, 0, 2});
        const QByteArray phrases = "y" + bytes({2, 130, 161, 2, 0, 2});
        const int starts[5] = {245, 257, 259, 261, 264};
        const int counts[6] = {2, 1, 0, 0, 0, 1};
        QByteArray file = headerBytes("FRENCH", "  2  1  0  0  0  1", "20261216",
                                      "   245   257   259   261   264") +
                          languageBlock("French") + nouns + bytes({0, 2, 0, 2, 1, 2, 3}) + phrases;
        QVERIFY(put(path, file));
        AppState state = stateFor(path, "French", starts, counts);
        const CategoryEntries entries{"Misc.", {}, {}};
        RealFileSystem fs;
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        // Bytes 1-259 are the head, 262 on the tail.
        QByteArray head = file.left(259);
        head.replace(245, 12, "x" + bytes({2, 'P', 159, 237, 173, 156, 199, 233, 2, 0, 2}));
        head.replace(char(130), char(233));
        QCOMPARE(slurp(path), head + bytes({0, 2}) + file.mid(261));
    }

    void refusedSaves_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("english");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("phraseStart");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("every"); // every entry holds the text, not only the last
        // The header's total and Nouns count as the builder read them.
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("nouns");
        QTest::newRow("oe ligature") << "Nouns"
                                     << "c\u0153ur" << 1 << 254
                                     << "Entry 1 of Nouns cannot be saved: \"c\u0153ur\" holds the "
                                        "character \"\u0153\" (U+0153)"
                                     << false << 0 << 0;
        QTest::newRow("euro in a later entry")
            << "Verbs"
            << "5 \u20AC" << 3 << 254 << "Entry 3 of Verbs cannot be saved: \"5 \u20AC\"" << false
            << 0 << 0;
        QTest::newRow("curly quote")
            << "Phrases"
            << "it\u2019s" << 1 << 254 << "\"\u2019\" (U+2019)" << false << 0 << 0;
        QTest::newRow("separator byte") << "Misc."
                                        << "a\u0002b" << 1 << 254 << "U+0002" << false << 0 << 0;
        QTest::newRow("unknown category")
            << "Adverbs"
            << "x" << 1 << 254 << "\"Adverbs\" is not a category" << false << 0 << 0;
        QTest::newRow("103 entries") << "Nouns"
                                     << "x" << 103 << 254 << "at most 102" << false << 0 << 0;
        QTest::newRow("length change past 16 bits")
            << "Nouns" << QString(400, 'a') << 102 << 254 << "more bytes than a library allows"
            << true << 0 << 0;
        QTest::newRow("start past 32767") << "Nouns" << QString(40, 'a') << 5 << 32700
                                          << "past the 32767 bytes" << false << 0 << 0;
        QTest::newRow("starts out of order") << "Nouns"
                                             << "x" << 1 << 240 << "damaged" << false << 0 << 0;
        QTest::newRow("total past 999")
            << "Nouns"
            << "x" << 1 << 254 << "counts that do not add up" << false << 999 << 0;
        QTest::newRow("total below 0")
            << "Nouns"
            << "x" << 1 << 254 << "counts that do not add up" << false << 0 << 5;
    }
    void refusedSaves() {
        QFETCH(QString, title);
        QFETCH(QString, english);
        QFETCH(int, entries);
        QFETCH(int, phraseStart);
        QFETCH(QString, message);
        QFETCH(bool, every);
        QFETCH(int, total);
        QFETCH(int, nouns);
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        const QByteArray before = newLibraryBytes("French");
        QVERIFY(put(path, before));
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        state.Library.Header.PhraseStart = phraseStart;
        state.Library.Header.TotalCount = total;
        state.Library.Header.NounCount = nouns;
        CategoryEntries category{title, {}, {}};
        for (int i = 0; i < entries; ++i)
            category.words.push_back({every || i == entries - 1 ? english : "ok", "bien"});
        RealFileSystem fs;
        const Result<int> saved = SaveLibrary(state, fs, category);
        QVERIFY(!saved.ok());
        const QString error = errorText(saved);
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.endsWith(QDir::toNativeSeparators(path) + " was not changed."),
                 qPrintable(error));
        QCOMPARE(slurp(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"FRENCH.DAT"});
    }

    // The header's total has three digits: a save that brings it to 999 is
    // written.
    void totalReachesItsLimit() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        QVERIFY(put(path, newLibraryBytes("French")));
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        state.Library.Header.TotalCount = 998;
        const CategoryEntries entries = wordsOf("Nouns", {{"dog", "chien"}});
        RealFileSystem fs;
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        const QByteArray after = slurp(path);
        QCOMPARE(after.mid(127, 3), QByteArray("999"));
        QCOMPARE(after.mid(131, 3), QByteArray("  1"));
    }

    void unstorableTextMessage() {
        QCOMPARE(errorText(CheckStorableText("le c\u0153ur")),
                 QString("\"le c\u0153ur\" holds the character \"\u0153\" (U+0153), which a "
                         "library cannot store. Please replace it."));
        QCOMPARE(errorText(CheckStorableText("¡Olé!")), QString());
    }

    // Whichever file call fails, the library stays as it was and no
    // temporary file is left behind. The folder's push to disk comes after
    // the rename: its failure does not undo a save that is in place.
    void everyFailureLeavesTheLibrary() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        const QByteArray before = newLibraryBytes("French");
        RealFileSystem real;
        int calls = 0;
        for (int failAt = 1;; ++failAt) {
            QVERIFY(put(path, before));
            FaultFileSystem fs(real);
            fs.failAt = failAt;
            AppState state = stateFor(path, "French", FrenchStarts, NoCount);
            const CategoryEntries entries = wordsOf("Nouns", {{"dog", "chien"}});
            const QString error = errorText(SaveLibrary(state, fs, entries));
            if (!fs.failed) {
                calls = failAt - 1;
                QCOMPARE(error, QString());
                break;
            }
            const QString failing = fs.calls.at(failAt - 1);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"FRENCH.DAT"});
            if (failing == "sync " + dir.path()) {
                QCOMPARE(error, QString());
                QCOMPARE(slurp(path).size(), 245 + 11 + 10);
                continue;
            }
            QVERIFY2(!error.isEmpty(), qPrintable(failing));
            QCOMPARE(slurp(path), before);
        }
        QVERIFY(calls >= 6); // open, read, create, write, flush, rename, sync at least
        QCOMPARE(slurp(path).size(), 245 + 11 + 10);
    }

    // A library named like its own temporary file is not written over itself.
    void libraryNamedTmp() {
        QTemporaryDir dir;
        const QString path = dir.filePath("OLD.TMP");
        QVERIFY(put(path, newLibraryBytes("French")));
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        const CategoryEntries entries = wordsOf("Phrases", {{"yes", "oui"}});
        RealFileSystem real;
        FaultFileSystem fs(real);
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        QVERIFY(fs.calls.contains("create " + path));
        QVERIFY(slurp(path).endsWith("yes" + bytes({2}) + "oui" + bytes({2, 0, 2})));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"OLD.TMP"});
    }

    void createFailureLeavesNoFile() {
        QTemporaryDir dir;
        AppState state;
        state.Library.LibraryPath = dir.filePath("missing/GERMAN.DAT");
        state.Library.Header.LanguageName = "German";
        RealFileSystem fs;
        const QString error = errorText(CreateLibraryFile(state, fs, QDate(2026, 12, 16)));
        QVERIFY2(error.contains(QDir::toNativeSeparators(state.Library.LibraryPath) +
                                " was not created."),
                 qPrintable(error));
        QVERIFY(!QFile::exists(state.Library.LibraryPath));
        QCOMPARE(state.Library.Header.NounStart, 0);
    }

    // A save that expects the library as it was read writes only while it
    // still is: a library saved by someone else meanwhile is left alone and
    // its fingerprint now given back, and a save that expects that one goes
    // through.
    void saveOnlyWhileUnchanged() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        QVERIFY(put(path, newLibraryBytes("French")));
        RealFileSystem fs;
        const Result<FileFingerprint> read = ReadFingerprint(fs, path);
        QVERIFY(read);
        // Another teacher's save: new bytes, same length.
        QByteArray theirs = newLibraryBytes("French", "20261217");
        QVERIFY(put(path, theirs));
        const Result<FileFingerprint> now = ReadFingerprint(fs, path);
        QVERIFY(now && *now != *read);

        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        const CategoryEntries entries = wordsOf("Verbs", {{"to be", "être"}});
        const FileResult<GuardedSave> refused = SaveLibraryIfUnchanged(state, fs, entries, *read);
        QVERIFY(refused && !refused->saved);
        QVERIFY(refused->found == *now);
        QCOMPARE(slurp(path), theirs);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"FRENCH.DAT"});

        const FileResult<GuardedSave> saved = SaveLibraryIfUnchanged(state, fs, entries, *now);
        QVERIFY(saved && saved->saved);
        QCOMPARE(saved->written, 1);
        QVERIFY(slurp(path).contains("to be"));
    }

    // Saves of one library from two computers follow one another: while
    // another holds the library's lock for the whole wait, nothing is
    // written and the save says the library is in use; once it is free the
    // save goes through.
    void saveWaitsForAnotherSave() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        QVERIFY(put(path, newLibraryBytes("French")));
        const QByteArray before = slurp(path);
        RealFileSystem other;
        Result<LockOutcome> held = other.lock(path, LockMode::Exclusive);
        QVERIFY(held && held->kind == LockOutcome::Locked);

        RealFileSystem fs;
        fs.setLockWait(std::chrono::milliseconds(50));
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        const CategoryEntries entries = wordsOf("Verbs", {{"to be", "être"}});
        const FileResult<GuardedSave> busy =
            SaveLibraryIfUnchanged(state, fs, entries, FileFingerprint{});
        QVERIFY(!busy && busy.error().busy);
        QCOMPARE(busy.error().message,
                 QString("FRENCH.DAT is in use on another computer. Try again in a moment."));
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)),
                 "FRENCH.DAT is in use on another computer. Try again in a moment.\r\n\r\n" +
                     QDir::toNativeSeparators(path) + " was not changed.");
        QCOMPARE(slurp(path), before);

        held->lock.reset();
        QCOMPARE(errorText(SaveLibrary(state, fs, entries)), QString());
        QVERIFY(slurp(path).contains("to be"));
    }

    // A library removed before its save is not made again, empty, by the
    // save's lock: the save says it is missing.
    void missingLibraryNotMadeByTheLock() {
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        AppState state = stateFor(path, "French", FrenchStarts, NoCount);
        const CategoryEntries entries = wordsOf("Verbs", {{"to be", "être"}});
        RealFileSystem fs;
        QVERIFY(errorText(SaveLibrary(state, fs, entries)).contains("FRENCH.DAT"));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(LibraryWriterTest)
#include "LibraryWriterTest.moc"
