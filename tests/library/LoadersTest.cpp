/*
 * Builds library files byte by byte in temporary folders and checks what the four loaders make of
 * them: word pairs and conjugations, each read plainly or for editing. A test lays out the
 * sections with frenchLibrary, saves them with writeFile, and hands a loader the path, an entry
 * count and the start position that frenchLibrary worked out. The checks cover entry contents,
 * byte conversion, stopping at the count or at the end of the file, texts longer than a read
 * block, and refusals by size, count, start or path. Tests that concern every loader go through
 * runLoader, and guards wraps the file system to see whether it was touched at all.
 */
#include "library/Loaders.h"

#include "FaultFileSystem.h"
#include "LibraryBytes.h"
#include "base/FileSystem.h"
#include "library/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// A French library whose Nouns section (from byte 246) is `nouns` and whose
// Phrases section, the last one, is `phrases`; the other sections are empty.
// Returns the file; starts receive the five start positions.
QByteArray frenchLibrary(const QByteArray& nouns, const QByteArray& conj, const QByteArray& phrases,
                         int starts[5]) {
    // An empty word section is just the trailer 0, 2. Conjugations end with 1, 2, 3 instead, so
    // callers pass that for an empty conj.
    const QByteArray verbs = bytes({0, 2});
    const QByteArray misc = bytes({0, 2});
    // A start position is the number of bytes before the section, so header and language block
    // together must fill 245 bytes. Each later start adds the size of the section before it: with
    // nouns of 2 bytes the starts run 245, 247, 249, 251, and a 3-byte conj puts phrases at 254.
    starts[0] = 245;
    starts[1] = starts[0] + static_cast<int>(nouns.size());
    starts[2] = starts[1] + static_cast<int>(verbs.size());
    starts[3] = starts[2] + static_cast<int>(misc.size());
    starts[4] = starts[3] + static_cast<int>(conj.size());
    // Five fields of six characters, padded on the left, so 245 is stored as three blanks and
    // "245".
    QByteArray startFields;
    for (int i = 0; i < 5; ++i)
        startFields += QByteArray::number(starts[i]).rightJustified(6, ' ');
    // The sections must be joined in the order in which the starts were added up, or every start
    // after the misplaced one points into the wrong section.
    return headerBytes("FRENCH", NoCounts, "20261216", startFields) + languageBlock("French") +
           nouns + verbs + misc + conj + phrases;
}

// The fixed name cannot clash, because each test has a folder of its own. The folder must outlive
// the returned path, since its destructor deletes the file. QFile closes and flushes when it goes
// out of scope here, so the bytes are on disk before a loader opens the path.
QString writeFile(const QTemporaryDir& dir, const QByteArray& content) {
    const QString path = dir.filePath("TEST.DAT");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

// Separator 1 follows the infinitive and separator 2 follows each form, the last one included, so
// entries can be joined directly. "0" with six one-letter forms takes 1 + 1 + 12 = 14 bytes.
QByteArray conjEntry(const char* infinitive, std::initializer_list<const char*> forms) {
    QByteArray b = QByteArray(infinitive) + bytes({1});
    for (const char* f : forms)
        b += QByteArray(f) + bytes({2});
    return b;
}

// Lets a loop or a data row choose the loader by value.
enum Loader { Words, Conj, WordsEdit, ConjEdit };

// True when the loader succeeded; `read` is the number of entries it gave.
bool runLoader(Loader which, const QString& path, CategorySpan span, FileSystem& fs, int& read) {
    // Generic because the loaders return different list types. On failure `read` is left as it
    // was, so the caller has to set it beforehand.
    const auto counted = [&](const auto& result) {
        if (result)
            read = static_cast<int>(result->size());
        return result.ok();
    };
    switch (which) {
    case Words:
        return counted(LoadWordEntries(path, span, fs));
    case Conj:
        return counted(LoadConjugationEntries(path, span, fs));
    case WordsEdit:
        return counted(LoadWordEntriesForEdit(path, span, fs));
    case ConjEdit:
        return counted(LoadConjugationEntriesForEdit(path, span, fs));
    }
    return false;
}

// The cast is explicit because brace initialization rejects an implicit narrowing of an int
// variable. A position above 32767 wraps to a negative one: 33536 becomes -32000, the value a row
// of guards uses.
std::int16_t at(int start) {
    return static_cast<std::int16_t>(start);
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot named
// before that suffix. The class has no fields, so no test depends on another having run.
class LoadersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordsFillSlotsAndStopAtTheCount() {
        QTemporaryDir dir;
        int starts[5];
        // The second pair uses 1 between its texts where the first uses 2. After it come the
        // trailer and the other sections, so a loader that ignored the count of 2 would have more
        // bytes to read.
        const QByteArray nouns = "dog" + bytes({2}) + "chien" + bytes({2}) + "water" + bytes({1}) +
                                 "l'eau" + bytes({2, 0, 2});
        const QString path =
            writeFile(dir, frenchLibrary(nouns, bytes({1, 2, 3}), bytes({0, 2}), starts));
        RealFileSystem fs;
        const auto read = LoadWordEntries(path, {2, at(starts[0])}, fs);
        QVERIFY(read);
        QCOMPARE(read->size(), size_t(2));
        QCOMPARE((*read)[0], (WordPair{"dog", "chien"}));
        QCOMPARE((*read)[1], (WordPair{"water", "l'eau"})); // separator 1 accepted
    }

    void storedBytesAreConverted() {
        QTemporaryDir dir;
        int starts[5];
        // Two different stored bytes, 164 and 241, must both come back as ñ, and 130 as é.
        const QByteArray nouns = "boy" + bytes({2}) + "ni" + bytes({164}) + "o" + bytes({2}) +
                                 "girl" + bytes({2}) + "ni" + bytes({241}) + "a" + bytes({2}) +
                                 "coffee" + bytes({2}) + "caf" + bytes({130}) + bytes({2, 0, 2});
        const QString path =
            writeFile(dir, frenchLibrary(nouns, bytes({1, 2, 3}), bytes({0, 2}), starts));
        RealFileSystem fs;
        const auto read = LoadWordEntries(path, {3, at(starts[0])}, fs);
        QVERIFY(read);
        QCOMPARE(ForeignTexts(*read), QStringList({"niño", "niña", "café"}));
    }

    void conjugationsStopAtTheCount() {
        QTemporaryDir dir;
        int starts[5];
        // The source literals hold ê as more than one byte, while a library stores it as the
        // single byte 136. The replacement runs over the whole entry, so it reaches both the
        // infinitive and "êtes".
        const QByteArray conj = conjEntry("être", {"suis", "es", "est", "sommes", "êtes", "sont"})
                                    .replace("ê", bytes({136})) +
                                bytes({1, 2, 3});
        const QString path =
            writeFile(dir, frenchLibrary(bytes({0, 2}), conj, bytes({0, 2}), starts));
        RealFileSystem fs;
        const auto read = LoadConjugationEntries(path, {1, at(starts[3])}, fs);
        QVERIFY(read);
        // The empty text after the last form begins no entry.
        QCOMPARE(read->size(), size_t(1));
        QCOMPARE((*read)[0],
                 (ConjugationEntry{"être", {"suis", "es", "est", "sommes", "êtes", "sont"}}));
    }

    void fullConjugationCategoryReachesSlot102() {
        QTemporaryDir dir;
        int starts[5];
        QByteArray conj;
        // Each infinitive is its own index, so the last entry can be recognized as "101". The
        // temporary number lives until the end of the statement, and conjEntry has copied it by
        // then.
        for (int i = 0; i < MaxEntries; ++i)
            conj += conjEntry(QByteArray::number(i).constData(), {"a", "b", "c", "d", "e", "f"});
        conj += bytes({1, 2, 3});
        const QString path =
            writeFile(dir, frenchLibrary(bytes({0, 2}), conj, bytes({0, 2}), starts));
        RealFileSystem fs;
        const auto read = LoadConjugationEntriesForEdit(path, {MaxEntries, at(starts[3])}, fs);
        QVERIFY(read);
        // The literal 102 rather than MaxEntries makes the test fail if the constant changes.
        QCOMPARE(read->size(), size_t(102));
        QCOMPARE((*read)[101].Infinitive, QString("101"));
        QCOMPARE((*read)[101].Forms[5], QString("f"));
    }

    void editListGetsTheForeignTexts() {
        QTemporaryDir dir;
        int starts[5];
        const QByteArray phrases = "yes" + bytes({2}) + "oui" + bytes({2}) + "no" + bytes({2}) +
                                   "non" + bytes({2}) + "thanks" + bytes({2}) + "merci" +
                                   bytes({2, 0, 2});
        const QString path =
            writeFile(dir, frenchLibrary(bytes({0, 2}), bytes({1, 2, 3}), phrases, starts));
        RealFileSystem fs;
        const auto read = LoadWordEntriesForEdit(path, {3, at(starts[4])}, fs);
        QVERIFY(read);
        QCOMPARE(ForeignTexts(*read), QStringList({"oui", "non", "merci"}));
        QCOMPARE((*read)[2], (WordPair{"thanks", "merci"}));
    }

    // A damaged header counts more entries than the last section holds.
    void fileEndingEarlyGivesTheWholeEntries() {
        QTemporaryDir dir;
        int starts[5];
        const QByteArray phrases =
            "yes" + bytes({2}) + "oui" + bytes({2}) + "no" + bytes({2}) + "non" + bytes({2, 0, 2});
        const QString path =
            writeFile(dir, frenchLibrary(bytes({0, 2}), bytes({1, 2, 3}), phrases, starts));
        RealFileSystem fs;
        // Five entries are asked for where two are stored. Phrases is the last section, so the
        // file ends right after its trailer, and running out of bytes counts as success.
        const auto read = LoadWordEntries(path, {5, at(starts[4])}, fs);
        QVERIFY(read);
        // The trailer 0, 2 ends a third English text, whose pair is not whole.
        QCOMPARE(read->size(), size_t(2));
        QCOMPARE((*read)[1], (WordPair{"no", "non"}));
    }

    // A category is read a block at a time: texts that run across the
    // blocks, a separator as the last byte of one, come back whole.
    void textsAcrossBlocks_data() {
        QTest::addColumn<int>("first"); // the length of the first English text
        // Even this row crosses a block boundary, because the foreign text alone is longer than a
        // block: 3 + 1 + 70000 bytes against 65536.
        QTest::newRow("short") << 3;
        // Blocks of 64 KiB count from the byte after the start position.
        QTest::newRow("a separator last in the block") << 65535;
        // Counting from 0, the text fills bytes 0 to 65535, so its separator is byte 65536, the
        // first of the second block. With 65535 letters the separator is byte 65535, the last of
        // the first block.
        QTest::newRow("a separator first in the next block") << 65536;
        QTest::newRow("over two blocks") << 150000;
    }
    void textsAcrossBlocks() {
        QFETCH(int, first);
        QTemporaryDir dir;
        int starts[5];
        const QByteArray english(first, 'e');
        const QByteArray foreign(70000, 'f');
        // The long texts belong in the last section: there they move no start position, and
        // phrases stays at 254, well within 16 bits.
        const QByteArray phrases =
            english + bytes({2}) + foreign + bytes({2}) + "x" + bytes({2}) + "y" + bytes({2, 0, 2});
        const QString path =
            writeFile(dir, frenchLibrary(bytes({0, 2}), bytes({1, 2, 3}), phrases, starts));
        RealFileSystem fs;
        const auto read = LoadWordEntries(path, {2, at(starts[4])}, fs);
        QVERIFY(read);
        QCOMPARE(read->size(), size_t(2));
        QCOMPARE((*read)[0].English, QString::fromLatin1(english));
        QCOMPARE((*read)[0].Foreign, QString::fromLatin1(foreign));
        QCOMPARE((*read)[1], (WordPair{"x", "y"}));
    }

    // A file larger than any library is refused before it is read, by every
    // loader; one of the largest size is read.
    void oversizedLibraryRefused() {
        QTemporaryDir dir;
        int starts[5];
        const QByteArray nouns = "dog" + bytes({2}) + "chien" + bytes({2, 0, 2});
        const QString path =
            writeFile(dir, frenchLibrary(nouns, bytes({1, 2, 3}), bytes({0, 2}), starts));
        // The order matters: the larger size comes last and leaves the file one byte too long for
        // the message check after the loop.
        for (const qint64 size : {MaxLibrarySize, MaxLibrarySize + 1}) {
            QFile f(path);
            QVERIFY(f.resize(size));
            for (const Loader which : {Words, Conj, WordsEdit, ConjEdit}) {
                RealFileSystem fs;
                int read = 0;
                // Only success or failure counts here. The conjugation loaders are pointed at word
                // pairs too, so what they read means nothing.
                QCOMPARE(runLoader(which, path, {1, at(starts[0])}, fs, read),
                         size == MaxLibrarySize);
            }
        }
        RealFileSystem fs;
        QCOMPARE(LoadWordEntries(path, {1, at(starts[0])}, fs).error(),
                 QString("%1 is 16777217 bytes long, larger than any library can be (at most "
                         "16777216 bytes); it was not read.")
                     .arg(QDir::toNativeSeparators(path)));
    }

    void startPastTheEndReadsNothing() {
        QTemporaryDir dir;
        const QString path = writeFile(dir, newLibraryBytes("Spanish"));
        RealFileSystem fs;
        // 283: a new Spanish library's Phrases.
        const auto read = LoadWordEntries(path, {1, 283}, fs);
        // A category without the entry that the count promises is a success with an empty list,
        // not an error.
        QVERIFY(read);
        QVERIFY(read->empty());
    }

    // What each loader does before it reads, and with a file it cannot read.
    void guards_data() {
        QTest::addColumn<int>("loader");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("file"); // "ok", "missing", "nopath", "readfails"
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("opened");
        struct Row {
            const char* name;
            Loader loader;
            int count;
            int start;
            const char* file;
            bool result;
            bool opened;
        };
        // The loaders differ at count 0: Words refuses it, WordsEdit succeeds without touching the
        // file, and ConjEdit opens the file first and so fails when it is missing. Starts 245 and
        // 251 are Nouns and Conjugations when the three sections between them are 2 bytes each.
        const Row rows[] = {
            {"words count 0 refused unopened", Words, 0, 245, "ok", false, false},
            {"conj count -1 refused unopened", Conj, -1, 251, "ok", false, false},
            {"words edit count 0 does nothing", WordsEdit, 0, 245, "ok", true, false},
            {"conj edit count 0 opens, reads nothing", ConjEdit, 0, 251, "ok", true, true},
            {"conj edit count 0 missing file", ConjEdit, 0, 251, "missing", false, true},
            {"words count 103 refused", Words, 103, 245, "ok", false, false},
            {"conj count 103 refused", Conj, 103, 251, "ok", false, false},
            {"words edit count 103 refused", WordsEdit, 103, 245, "ok", false, false},
            {"conj edit count 103 refused", ConjEdit, 103, 251, "ok", false, false},
            {"words start past 32767 refused", Words, 1, -32000, "ok", false, false},
            {"conj edit start 0 refused", ConjEdit, 1, 0, "ok", false, false},
            {"words missing file", Words, 1, 245, "missing", false, true},
            {"conj missing file", Conj, 1, 251, "missing", false, true},
            {"words edit missing file", WordsEdit, 1, 245, "missing", false, true},
            {"conj edit missing file", ConjEdit, 1, 251, "missing", false, true},
            {"words no path", Words, 1, 245, "nopath", false, false},
            {"words read error", Words, 1, 245, "readfails", false, true},
            {"conj read error", Conj, 1, 251, "readfails", false, true},
            {"words edit read error", WordsEdit, 1, 245, "readfails", false, true},
            {"conj edit read error", ConjEdit, 1, 251, "readfails", false, true},
        };
        // The loader travels as an int, the type of its column, and guards casts it back.
        for (const Row& r : rows)
            QTest::newRow(r.name) << int(r.loader) << r.count << r.start << QString(r.file)
                                  << r.result << r.opened;
    }
    void guards() {
        QFETCH(int, loader);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QString, file);
        QFETCH(bool, result);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        QString path = writeFile(dir, newLibraryBytes("French"));
        if (file == "missing")
            path = dir.filePath("NONE.DAT");
        if (file == "nopath")
            path.clear();
        RealFileSystem real;
        FaultFileSystem fs(real);
        if (file == "readfails")
            fs.failAt = 2;
        int read = 0;
        // `read` must start at 0, as a failing loader never sets it. The last check therefore
        // tells something only for the rows that succeed, which must give no entries.
        QCOMPARE(runLoader(Loader(loader), path, {count, at(start)}, fs, read), result);
        QCOMPARE(!fs.calls.isEmpty(), opened);
        QCOMPARE(read, 0);
    }

    void readErrorsGiveAReason() {
        const QString path = "/nonexistent/folder/SPANISH.DAT";
        RealFileSystem fs;
        QVERIFY(LoadWordEntries(path, {3, 274}, fs).error().contains("SPANISH.DAT"));
        // The path is missing here as well, so a message about the limit of 102 shows that the
        // count is checked before the file is opened.
        QVERIFY(LoadConjugationEntries(path, {200, 274}, fs).error().contains("at most 102"));
    }
};

// The tests need no GUI application. The .moc file has to be included because the Q_OBJECT class
// is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(LoadersTest)
#include "LoadersTest.moc"
