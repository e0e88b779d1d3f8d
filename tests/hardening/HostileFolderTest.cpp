// A working folder that every student can write: what a classmate plants
// there never makes the teacher's program write another file, and two
// students doing one thing at once are each told the truth.

#include "Scenarios.h"
#include "library/LibraryTool.h"
#include "library/NewLibraryName.h"
#include "quiz/MissedWords.h"
#include "students/ScoresExport.h"
#include "students/ScoresTool.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

const QByteArray VictimBytes = "# the teacher's own file: no one else writes it\n";
const QString LinkReason = QStringLiteral("it is a link, not a file");
const QByteArray CsvVerbs = "English,Foreign\r\nto eat,comer\r\nto speak,hablar\r\n";

// A folder as a class leaves it: names, scores, a library, a CSV of verbs.
bool prepareFolder(const QString& folder) {
    return put(NamesFilePath(folder), "NAMES.VBTAnn\x02"
                                      "Bob\x02") &&
           put(ScoresFilePath(folder), "SCORES.VBT" + scoreRecord("Ann")) &&
           writeSampleLibrary(QDir(folder).filePath(LibraryName)) &&
           put(QDir(folder).filePath("verbs.csv"), CsvVerbs);
}

// What the teacher does in the folder; the error, or an empty text.
QString runOperation(const QString& op, const QString& folder) {
    RealFileSystem fs;
    const QString library = QDir(folder).filePath(LibraryName);
    if (op == "add a name")
        return errorText(AddStudentName(fs, folder, "Cid"));
    if (op == "read the names")
        return errorText(ReadStudentNames(fs, folder));
    if (op == "save the names")
        return errorText(SaveNameChanges(fs, folder, visitChanges()));
    if (op == "save a score")
        return errorText(SaveScore(fs, folder, annScore()));
    if (op == "read the scores")
        return errorText(ReadScoreRecords(fs, folder, true));
    if (op == "import") {
        const ToolResult r = RunLibraryTool(
            {"import", library, "verbs", QDir(folder).filePath("verbs.csv")}, fs, Today);
        return r.err;
    }
    if (op == "save the library") {
        // The builder read the library before the link was put there.
        QTemporaryDir before;
        const QString copy = QDir(before.path()).filePath(LibraryName);
        auto s = std::make_unique<AppState>();
        if (!writeSampleLibrary(copy) || !stateOfLibrary(fs, copy, *s))
            return "no library";
        s->Library.LibraryPath = library;
        const CategoryEntries nouns{
            QStringLiteral("Nouns"), {{QStringLiteral("the dog"), QStringLiteral("el perro")}}, {}};
        return errorText(SaveLibrary(*s, fs, nouns));
    }
    if (op == "save as library") {
        const MissedWords words{QStringLiteral("Spanish"),
                                QStringLiteral("Nouns"),
                                {{QStringLiteral("the dog"), QStringLiteral("el perro")}}};
        const SaveAsLibraryOutcome out = SaveMissedWords(words, "WEEK7", fs, folder, Today);
        return out.saved ? QString() : out.text;
    }
    if (op == "new library")
        return RunLibraryTool({"new", QDir(folder).filePath("WEEK7.DAT"), "Spanish"}, fs, Today)
            .err;
    if (op == "export")
        return errorText(ExportScoresCsv(fs, folder, QDir(folder).filePath("SCORES.csv")));
    if (op == "save a picture")
        return errorText(WriteExportFile(fs, folder, QDir(folder).filePath("Progress of Ann.png"),
                                         "\x89PNG\r\n\x1A\n a picture"));
    return "unknown operation " + op;
}

} // namespace

class HostileFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A link planted at each name the program writes or reads, leading to a
    // file of the teacher's: the file is never written. A link where the
    // program's own file belongs is refused with a message that names it;
    // a link at a name the program only writes through (an export, a
    // picture) is replaced by the file; the temporary names of earlier
    // versions are no longer used at all.
    void plantedLinks_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("op");
        // What the teacher is told; LINK stands for the link's path, and
        // an empty text for a save that goes through.
        QTest::addColumn<QString>("said");
        const QString refused = "LINK: it is a link, not a file";
        QTest::newRow("NAMES.VBT, add") << "NAMES.VBT"
                                        << "add a name" << refused;
        QTest::newRow("NAMES.VBT, read") << "NAMES.VBT"
                                         << "read the names" << refused;
        QTest::newRow("NAMES.VBT, names editor") << "NAMES.VBT"
                                                 << "save the names" << refused;
        QTest::newRow("NAMES.TMP, add") << "NAMES.TMP"
                                        << "add a name"
                                        << "";
        QTest::newRow("NAMES.TMP, names editor") << "NAMES.TMP"
                                                 << "save the names"
                                                 << "";
        QTest::newRow("SCORES.VBT, save") << "SCORES.VBT"
                                          << "save a score" << refused;
        QTest::newRow("SCORES.VBT, read") << "SCORES.VBT"
                                          << "read the scores" << refused;
        QTest::newRow("SCORES.VBT, names editor") << "SCORES.VBT"
                                                  << "save the names" << refused;
        QTest::newRow("library, import") << "SPANISH.DAT"
                                         << "import"
                                         << "LINK could not be opened: it is a link, not a file";
        QTest::newRow("library, builder") << "SPANISH.DAT"
                                          << "save the library" << refused;
        QTest::newRow("SPANISH.TMP, import") << "SPANISH.TMP"
                                             << "import"
                                             << "";
        QTest::newRow("SPANISH.TMP, builder") << "SPANISH.TMP"
                                              << "save the library"
                                              << "";
        QTest::newRow("new library's name, Save as Library")
            << "WEEK7.DAT"
            << "save as library"
            << "WEEK7.DAT could not be created: it is a link, not a file";
        QTest::newRow("new library's name, verbanto-lib new")
            << "WEEK7.DAT"
            << "new library"
            << "LINK: the file exists already; a new library is never written over a file";
        QTest::newRow("WEEK7.TMP, Save as Library") << "WEEK7.TMP"
                                                    << "save as library"
                                                    << "";
        QTest::newRow("export's default name") << "SCORES.csv"
                                               << "export"
                                               << "";
        QTest::newRow("SCORES.csv.tmp, export") << "SCORES.csv.tmp"
                                                << "export"
                                                << "";
        QTest::newRow("picture's default name") << "Progress of Ann.png"
                                                << "save a picture"
                                                << "";
        QTest::newRow("picture's temporary name") << "Progress of Ann.png.tmp"
                                                  << "save a picture"
                                                  << "";
    }
    void plantedLinks() {
        QFETCH(QString, planted);
        QFETCH(QString, op);
        QFETCH(QString, said);
        QTemporaryDir home;
        QTemporaryDir share;
        const QString folder = share.path();
        QVERIFY(prepareFolder(folder));
        const QString victim = QDir(home.path()).filePath(".bashrc");
        QVERIFY(put(victim, VictimBytes));
        const QString link = QDir(folder).filePath(planted);
        QFile::remove(link);
        QVERIFY(QFile::link(victim, link));

        const QString error = runOperation(op, folder);
        QCOMPARE(slurp(victim), VictimBytes);
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".bashrc"});
        said.replace("LINK", QDir::toNativeSeparators(link));
        if (said.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.contains(said), qPrintable(error));
        // A link the program refused stays as it is; one at a name the
        // program writes through is now the file written.
        QCOMPARE(QFileInfo(link).isSymLink(),
                 !said.isEmpty() || planted.endsWith(".TMP") || planted.endsWith(".tmp"));
        // No temporary file stays behind.
        const bool plantedTemp = planted.endsWith(".tmp", Qt::CaseInsensitive);
        QCOMPARE(QDir(folder).entryList({"*.tmp"}, QDir::Files | QDir::Hidden),
                 plantedTemp ? QStringList{planted} : QStringList());
    }

    // A scores file that is a link to itself (ELOOP) is an error, not a
    // folder without scores.
    void linkLoopIsAnError() {
        QTemporaryDir share;
        const QString folder = share.path();
        QVERIFY(prepareFolder(folder));
        QVERIFY(QFile::remove(ScoresFilePath(folder)));
        QVERIFY(QFile::link(ScoresFilePath(folder), ScoresFilePath(folder)));
        RealFileSystem fs;
        const QString said = QDir::toNativeSeparators(ScoresFilePath(folder)) + ": " + LinkReason;
        for (const QStringList& args :
             {QStringList{"list", "Ann"}, QStringList{"export"}, QStringList{"top-ten"}}) {
            const ToolResult r = RunScoresTool(args, fs, folder);
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(said), qPrintable(r.err));
            QCOMPARE(r.out, QByteArray());
        }
        QVERIFY(errorText(ReadScoresIfAny(fs, folder)).contains(said));
    }

    // An import into a library cut short after its header is refused and
    // changes nothing.
    void importIntoACutLibrary_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("header only") << 196;
        QTest::newRow("cut inside the first section") << 280;
    }
    void importIntoACutLibrary() {
        QFETCH(int, length);
        QTemporaryDir share;
        const QString folder = share.path();
        QVERIFY(prepareFolder(folder));
        const QString library = QDir(folder).filePath(LibraryName);
        const QByteArray cut = slurp(library).left(length);
        QVERIFY(put(library, cut));
        RealFileSystem fs;
        const ToolResult r = RunLibraryTool(
            {"import", library, "phrases", QDir(folder).filePath("verbs.csv")}, fs, Today);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("verbanto-lib: " + QDir::toNativeSeparators(library) +
                                  ": the library is cut short: its header places "),
                 qPrintable(r.err));
        QVERIFY2(r.err.endsWith(
                     QString(" but the file has only %1 bytes. It was not changed.\n").arg(length)),
                 qPrintable(r.err));
        QCOMPARE(slurp(library), cut);
        QCOMPARE(QDir(folder).entryList({"*.tmp"}, QDir::Files), QStringList());
    }

    // Two students save their missed words as WEEK7 at the same moment: one
    // gets the library, with their words, and is told so; the other is told
    // that it exists. Never both, never neither.
    void saveAsLibraryAtOnce() {
        const QString driver = QStringLiteral(CLASSROOM_DRIVER);
        const int counts[2] = {3, 5};
        for (int round = 0; round < 25; ++round) {
            QTemporaryDir share;
            const QString folder = share.path();
            QProcess students[2];
            for (int i = 0; i < 2; ++i) {
                students[i].start(driver, {"savelib", folder, "WEEK7", QString::number(counts[i])});
                QVERIFY(students[i].waitForStarted());
            }
            QTest::qWait(30);
            QVERIFY(put(QDir(folder).filePath("GO"), QByteArray()));
            int saved = -1;
            for (int i = 0; i < 2; ++i) {
                QVERIFY(students[i].waitForFinished(60000));
                const QString told = QString::fromLocal8Bit(students[i].readAllStandardOutput());
                if (students[i].exitCode() == 0) {
                    QVERIFY2(saved < 0, "both were told the library was saved");
                    saved = i;
                    QCOMPARE(told, QString("WEEK7.DAT holds the %1 words to study. Load it from "
                                           "File > Load a Library.\n")
                                       .arg(counts[i]));
                } else {
                    QCOMPARE(students[i].exitCode(), 3);
                    QCOMPARE(told, LibraryNameInUseText("WEEK7.DAT") + "\n");
                }
            }
            QVERIFY2(saved >= 0, "neither was told the library was saved");
            RealFileSystem fs;
            const HeaderResult header = ReadLibraryHeader(fs, QDir(folder).filePath("WEEK7.DAT"));
            QVERIFY(header);
            QCOMPARE(header->NounCount, counts[saved]);
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"GO", "WEEK7.DAT"}));
        }
    }
};

QTEST_GUILESS_MAIN(HostileFolderTest)
#include "HostileFolderTest.moc"
