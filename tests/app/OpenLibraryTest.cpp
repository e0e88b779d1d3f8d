#include "library/OpenLibrary.h"
#include "FaultFileSystem.h"
#include "LibraryBytes.h"
#include "NotAFile.h"
#include "base/AppState.h"
#include "base/FileSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

Q_DECLARE_METATYPE(vb::OpenLibraryOutcome::Kind)

namespace {

// The state of an open Spanish library, for checking that refusals keep it.
AppState openSpanish(const QTemporaryDir& dir, FileSystem& fs) {
    AppState state;
    const QString path = dir.filePath("SPANISH.DAT");
    WriteLibrary(path);
    OpenLibraryFile(state, fs, path, "SPANISH.DAT");
    return state;
}

bool sameLibrary(const AppState& a, const AppState& b) {
    return a.Library.LibraryPath == b.Library.LibraryPath &&
           a.Library.LibraryName == b.Library.LibraryName && a.Library.Header == b.Library.Header;
}

} // namespace

class OpenLibraryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensHeaderIntoState() {
        QTemporaryDir dir;
        RealFileSystem fs;
        AppState state;
        state.Settings.CardSeconds = 7;
        const QString path = QDir::toNativeSeparators(dir.filePath("Spanish.DAT"));
        LibraryLayout layout;
        layout.counts = {10, 0, 102, 7, 1};
        layout.starts = {274, 1000, 2000, 30000, 32767};
        QVERIFY(WriteLibrary(path, layout));

        const auto outcome = OpenLibraryFile(state, fs, path, " Spanish.DAT ");
        QCOMPARE(outcome.kind, OpenLibraryOutcome::Opened);
        QCOMPARE(state.Library.LibraryPath, path);
        QCOMPARE(state.Library.LibraryName, QString("Spanish"));
        QCOMPARE(state.Library.Header.LanguageName, QString("Spanish"));
        QCOMPARE(state.Library.Header.TotalCount, 120);
        QCOMPARE(state.Library.Header.NounCount, 10);
        QCOMPARE(state.Library.Header.VerbCount, 0);
        QCOMPARE(state.Library.Header.MiscCount, 102);
        QCOMPARE(state.Library.Header.ConjCount, 7);
        QCOMPARE(state.Library.Header.PhraseCount, 1);
        QCOMPARE(state.Library.Header.NounStart, 274);
        QCOMPARE(state.Library.Header.VerbStart, 1000);
        QCOMPARE(state.Library.Header.MiscStart, 2000);
        QCOMPARE(state.Library.Header.ConjStart, 30000);
        QCOMPARE(state.Library.Header.PhraseStart, 32767);
        // Opening reads only the header: the rest of the state is left alone.
        QCOMPARE(state.Settings.CardSeconds, 7);
    }

    void refusedFilesKeepTheOpenLibrary_data() {
        QTest::addColumn<QByteArray>("bytes");
        LibraryLayout lowerKind;
        lowerKind.fileKind = "library file.";
        LibraryLayout otherSignature;
        otherSignature.signature = "Verbanto Language Tutor  ";
        QTest::newRow("text file named .DAT")
            << QByteArray("Nouns: el perro, la casa\r\nVerbs: hablar\r\n");
        QTest::newRow("shorter than the header") << LibraryBytes({}).left(150);
        QTest::newRow("signature only") << QByteArray("Verbanto Language Teacher");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("file kind in other case") << LibraryBytes(lowerKind);
        QTest::newRow("other signature") << LibraryBytes(otherSignature);
    }
    void refusedFilesKeepTheOpenLibrary() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        RealFileSystem fs;
        AppState state = openSpanish(dir, fs);
        const AppState before = state;
        const QString path = dir.filePath("NOTES.DAT");
        QVERIFY(put(path, bytes));

        const auto outcome = OpenLibraryFile(state, fs, path, "NOTES.DAT");
        QCOMPARE(outcome.kind, OpenLibraryOutcome::Refused);
        QCOMPARE(outcome.message, QString("Not an Verbanto Language Tutor Library File!"));
        QCOMPARE(outcome.title, QString("File Load Error"));
        QVERIFY(sameLibrary(state, before));
    }

    void unreadableFileKeepsTheOpenLibrary_data() {
        QTest::addColumn<int>("failAt");
        QTest::newRow("open fails") << 1;
        QTest::newRow("read fails") << 2;
    }
    void unreadableFileKeepsTheOpenLibrary() {
        QFETCH(int, failAt);
        QTemporaryDir dir;
        RealFileSystem real;
        AppState state = openSpanish(dir, real);
        const AppState before = state;
        const QString path = dir.filePath("FRENCH.DAT");
        LibraryLayout french;
        french.language = "FRENCH";
        QVERIFY(WriteLibrary(path, french));

        FaultFileSystem fs(real);
        fs.failAt = failAt;
        fs.sticky = true;
        const auto outcome = OpenLibraryFile(state, fs, path, "FRENCH.DAT");
        QVERIFY(fs.failed);
        QCOMPARE(outcome.kind, OpenLibraryOutcome::Refused);
        QCOMPARE(outcome.title, QString("File Load Error"));
        QVERIFY2(outcome.message.startsWith("The library " + QDir::toNativeSeparators(path) +
                                            " could not be"),
                 qPrintable(outcome.message));
        QVERIFY(sameLibrary(state, before));
    }

    // A named pipe, a socket or a folder chosen as a library: refused at
    // once (a named pipe would otherwise wait for a writer for ever), the
    // message naming the file and what it is; the open library stays.
    void notAFileRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "named pipe"
                                    << "it is a named pipe (FIFO), not a file";
        QTest::newRow("socket") << "socket"
                                << "it is a socket, not a file";
        QTest::newRow("folder") << "folder"
                                << "it is a folder, not a file";
    }
    void notAFileRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        RealFileSystem fs;
        AppState state = openSpanish(dir, fs);
        const AppState before = state;
        const QString path = dir.filePath("X.DAT");
        QVERIFY(makeNotAFile(kind, path));
        const auto outcome = OpenLibraryFile(state, fs, path, "X.DAT");
        QCOMPARE(outcome.kind, OpenLibraryOutcome::Refused);
        QVERIFY2(outcome.message.contains(QDir::toNativeSeparators(path)) &&
                     outcome.message.contains(reason),
                 qPrintable(outcome.message));
        QVERIFY(sameLibrary(state, before));
    }

    void missingFileIsReportedAsUnreadable() {
        QTemporaryDir dir;
        RealFileSystem fs;
        AppState state;
        const auto outcome = OpenLibraryFile(state, fs, dir.filePath("GONE.DAT"), "GONE.DAT");
        QCOMPARE(outcome.kind, OpenLibraryOutcome::Refused);
        QVERIFY(outcome.message.contains(" could not be "));
        QCOMPARE(state.Library.LibraryPath, QString());
    }

    void languageOtherThanTheFourOpens() {
        QTemporaryDir dir;
        RealFileSystem fs;
        AppState state;
        LibraryLayout dutch;
        dutch.language = "DUTCH";
        const QString path = dir.filePath("DUTCH.DAT");
        QVERIFY(WriteLibrary(path, dutch));
        QCOMPARE(OpenLibraryFile(state, fs, path, "DUTCH.DAT").kind, OpenLibraryOutcome::Opened);
        QCOMPARE(state.Library.Header.LanguageName, QString("Dutch"));
        QCOMPARE(state.Library.Header.NounCount, 3);
    }

    void cancelKeepsWhatTheDialogLeft() {
        QTemporaryDir dir;
        RealFileSystem fs;
        AppState state = openSpanish(dir, fs);
        const auto outcome = OpenLibraryFile(state, fs, QString(), " typed name ");
        QCOMPARE(outcome.kind, OpenLibraryOutcome::Cancelled);
        QVERIFY(outcome.message.isEmpty());
        QCOMPARE(state.Library.LibraryPath, QString());
        QCOMPARE(state.Library.LibraryName, QString("typed name"));
        // The header values of the library opened before stay.
        QCOMPARE(state.Library.Header.LanguageName, QString("Spanish"));
        QCOMPARE(state.Library.Header.NounCount, 3);
    }

    void libraryName_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::newRow("upper case") << "SPANISH.DAT"
                                    << "SPANISH";
        QTest::newRow("lower case kept") << "french.dat"
                                         << "french";
        QTest::newRow("blanks around") << "  GERMAN.DAT "
                                       << "GERMAN";
        QTest::newRow("one letter") << "A.DAT"
                                    << "A";
        QTest::newRow("extension only") << ".DAT"
                                        << "";
        QTest::newRow("three letters") << "abc"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void libraryName() {
        QFETCH(QString, box);
        QFETCH(QString, name);
        QCOMPARE(LibraryNameFromFileName(box), name);
    }

    void testMenuCaptions() {
        AppState state;
        auto captions = TestMenuCaptions(state);
        QCOMPARE(captions[0], QString("Nouns (0)"));
        QCOMPARE(captions[1], QString("Verbs (0)"));
        QCOMPARE(captions[2], QString("Verb Conjugation (0)"));
        QCOMPARE(captions[3], QString("Misc. Vocabulary (0)"));
        QCOMPARE(captions[4], QString("Phrases (0)"));
        state.Library.Header.NounCount = 102;
        state.Library.Header.VerbCount = 7;
        state.Library.Header.MiscCount = 45;
        state.Library.Header.ConjCount = 12;
        state.Library.Header.PhraseCount = 3;
        captions = TestMenuCaptions(state);
        QCOMPARE(captions[0], QString("Nouns (102)"));
        QCOMPARE(captions[1], QString("Verbs (7)"));
        QCOMPARE(captions[2], QString("Verb Conjugation (12)"));
        QCOMPARE(captions[3], QString("Misc. Vocabulary (45)"));
        QCOMPARE(captions[4], QString("Phrases (3)"));
    }
};

QTEST_GUILESS_MAIN(OpenLibraryTest)
#include "OpenLibraryTest.moc"
