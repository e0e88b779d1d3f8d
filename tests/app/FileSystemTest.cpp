#include "base/FileSystem.h"
#include "ResultText.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

class FileSystemTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replaceWritesNewContentAndLeavesNoTemporary() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("LIB.DAT");
        const QString tmp = dir.filePath("LIB.TMP");
        QVERIFY(put(path, "old"));
        QVERIFY(put(tmp, "a longer leftover from an interrupted save"));
        QCOMPARE(errorText(ReplaceFile(fs, path, tmp, "new")), QString());
        QCOMPARE(slurp(path), QByteArray("new"));
        QVERIFY(!QFile::exists(tmp));
    }

    void replaceIntoMissingFolderFailsClearly() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("gone/LIB.DAT");
        const QString error = errorText(ReplaceFile(fs, path, dir.filePath("gone/LIB.TMP"), "x"));
        QVERIFY(error.contains("Could not create"));
        QVERIFY(!QFile::exists(path));
    }

    void readWholeFileReportsMissingFile() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QVERIFY(!ReadWholeFile(fs, dir.filePath("none.DAT")).error().isEmpty());
    }

    void writeAtExtendsFile() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("S.VBT");
        QVERIFY(put(path, "0123456789"));
        QCOMPARE(errorText(WriteAt(fs, path, 10, "ab")), QString());
        QCOMPARE(errorText(WriteAt(fs, path, 2, "X")), QString());
        QCOMPARE(slurp(path), QByteArray("01X3456789ab"));
    }
};

QTEST_GUILESS_MAIN(FileSystemTest)
#include "FileSystemTest.moc"
