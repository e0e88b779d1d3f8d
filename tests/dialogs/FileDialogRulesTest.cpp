/*
 * Checks the rules behind a file dialog without showing one: taking a pattern out of a file type
 * entry, splitting it into name filters, joining a folder and a name, and finding files in a
 * folder. A slot ending in `_data` fills a table, and the slot of the same name then runs once for
 * each row, fetching the columns by name. The tests that read a folder fill a temporary one with
 * empty files, and it is deleted when the test function returns.
 */
#include "dialogs/FileDialogRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;

namespace {
// The folder part of `path` must exist already, as opening a file creates no folders. The file is
// closed on return, so a listing made afterwards finds it.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

class FileDialogRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void patternOfFileType_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("library") << "DAT files (*.DAT)"
                                 << "*.DAT";
        QTest::newRow("first parentheses") << "Text (*.TXT) (old)"
                                           << "*.TXT";
        QTest::newRow("two patterns") << "Lists (*.DAT;*.LST)"
                                      << "*.DAT;*.LST";
        // Without parentheses the whole entry is the pattern, less the spaces around it.
        QTest::newRow("no parentheses") << " *.VBT "
                                        << "*.VBT";
        QTest::newRow("empty parentheses") << "Nothing ()"
                                           << "";
    }
    void patternOfFileType() {
        QFETCH(QString, entry);
        QFETCH(QString, pattern);
        QCOMPARE(PatternOfFileType(entry), pattern);
    }

    void nameFilters_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("one") << "*.DAT" << QStringList{"*.DAT"};
        // As a wildcard `*.*` asks for a dot in the name, so it becomes `*` to take in names such
        // as README.
        QTest::newRow("every file") << "*.*" << QStringList{"*"};
        QTest::newRow("several") << "*.DAT; *.TXT" << QStringList{"*.DAT", "*.TXT"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void nameFilters() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, filters);
        QCOMPARE(NameFiltersOf(pattern), filters);
    }

    void candidatePath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << "/home/ana/words"
                                << "/home/ana/words/SPANISH.DAT";
        QTest::newRow("root gets no second separator") << "/"
                                                       << "/SPANISH.DAT";
        QTest::newRow("folder with separator") << "/data/"
                                               << "/data/SPANISH.DAT";
    }
    void candidatePath() {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(CandidatePath(folder, "SPANISH.DAT"), QDir::toNativeSeparators(path));
    }

    void matchingFilesIgnoreCaseAndHiddenFiles() {
        QTemporaryDir dir;
        for (const char* name :
             {"SPANISH.DAT", "french.dat", "Notes.txt", "README", ".hidden.DAT", "b.Dat"})
            touch(dir.filePath(name));
        // A folder whose name fits `*.DAT` must be missing from the files and turn up only among
        // the subfolders.
        QDir(dir.path()).mkdir("sub.DAT");
        // The order ignores letter case: by character code the capital S of SPANISH.DAT would come
        // before the small b of b.Dat.
        QCOMPARE(MatchingFiles(dir.path(), "*.DAT"),
                 QStringList({"b.Dat", "french.dat", "SPANISH.DAT"}));
        QCOMPARE(MatchingFiles(dir.path(), "*.*"),
                 QStringList({"b.Dat", "french.dat", "Notes.txt", "README", "SPANISH.DAT"}));
        QCOMPARE(MatchingFiles(dir.path(), "*.TXT;READ*"), QStringList({"Notes.txt", "README"}));
        // QDir takes an empty filter list as no restriction, so an empty pattern needs its own
        // handling to give no files.
        QCOMPARE(MatchingFiles(dir.path(), ""), QStringList());
        QCOMPARE(SubFolders(dir.path()), QStringList{"sub.DAT"});
    }

    void listedFileName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listed");
        QTest::newRow("exact") << "SPANISH.DAT"
                               << "SPANISH.DAT";
        QTest::newRow("lower case") << "spanish.dat"
                                    << "SPANISH.DAT";
        // TWIN.DAT and Twin.DAT lie side by side in the folder, which takes a file system that
        // tells letter case apart.
        QTest::newRow("exact wins over case") << "Twin.DAT"
                                              << "Twin.DAT";
        QTest::newRow("other case of twins") << "TWIN.dat"
                                             << "TWIN.DAT";
        QTest::newRow("missing") << "GERMAN.DAT"
                                 << "";
        QTest::newRow("wildcards") << "*.*"
                                   << "";
        QTest::newRow("question mark") << "SPANISH.DA?"
                                       << "";
        // sub/ITALIAN.DAT does exist, so the empty answer comes from the folder part and not from
        // a missing file.
        QTest::newRow("folder part") << "sub/ITALIAN.DAT"
                                     << "";
        QTest::newRow("folder itself") << "sub"
                                       << "";
        QTest::newRow("hidden file") << ".hidden.DAT"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void listedFileName() {
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        QTemporaryDir dir;
        for (const char* name : {"SPANISH.DAT", "TWIN.DAT", "Twin.DAT", ".hidden.DAT"})
            touch(dir.filePath(name));
        QDir(dir.path()).mkdir("sub");
        touch(dir.filePath("sub/ITALIAN.DAT"));
        QCOMPARE(ListedFileName(dir.path(), typed), listed);
    }
};

QTEST_GUILESS_MAIN(FileDialogRulesTest)
#include "FileDialogRulesTest.moc"
