// Faults of a real disk, set up by the test itself: a full disk (a small
// tmpfs), a read-only folder (a read-only bind mount; root ignores file
// permissions), and a library that changes between reading its header and
// reading a category.

#include "ResultText.h"
#include "Scenarios.h"
#include "library/Loaders.h"
#include "students/ScoreReport.h"

#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using namespace vb;
using namespace vb::test;

namespace {

// A mount made for one test and undone when it ends.
class Mount {
public:
    Mount() = default;
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    ~Mount() {
        if (!target_.isEmpty())
            ::umount2(target_.toLocal8Bit().constData(), MNT_DETACH);
    }
    // An empty text, or why mounting is not possible here.
    QString tmpfs(const QString& target, const char* options) {
        if (::geteuid() != 0)
            return QStringLiteral("mounting needs root");
        if (::mount("tmpfs", target.toLocal8Bit().constData(), "tmpfs", 0, options) != 0)
            return QStringLiteral("mount of a tmpfs refused: %1").arg(std::strerror(errno));
        target_ = target;
        return QString();
    }
    QString readOnlyBind(const QString& source, const QString& target) {
        if (::geteuid() != 0)
            return QStringLiteral("mounting needs root");
        const QByteArray t = target.toLocal8Bit();
        if (::mount(source.toLocal8Bit().constData(), t.constData(), nullptr, MS_BIND, nullptr) !=
            0)
            return QStringLiteral("bind mount refused: %1").arg(std::strerror(errno));
        target_ = target;
        if (::mount(nullptr, t.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0)
            return QStringLiteral("read-only remount refused: %1").arg(std::strerror(errno));
        return QString();
    }

private:
    QString target_;
};

// Fills the free space of the file system that holds folder.
void fillDisk(const QString& folder) {
    QFile filler(QDir(folder).filePath("FILLER"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
}

} // namespace

class RealFaultsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The operations that make a file grow, on a disk with no room left:
    // each reports it and the old file stays as it was.
    void fullDisk_data() {
        QTest::addColumn<int>("scenario");
        const QList<Scenario> list = scenarios();
        for (int i = 0; i < list.size(); ++i)
            // A deletion mark, a rename and a record written over a torn tail
            // need no new room.
            if (list[i].name != QLatin1String("MarkScoresDeleted") &&
                list[i].name != QLatin1String("ApplyScoreChanges") &&
                list[i].name != QLatin1String("ChangeReviewNames") &&
                !list[i].name.contains(QLatin1String("torn")))
                QTest::addRow("%s", qPrintable(list[i].name)) << i;
    }
    void fullDisk() {
        QFETCH(int, scenario);
        const Scenario sc = scenarios().at(scenario);
        QTemporaryDir dir;
        Mount mount;
        const QString refused = mount.tmpfs(dir.path(), "size=64k");
        if (!refused.isEmpty())
            QSKIP(qPrintable(refused));
        QVERIFY(sc.prepare(dir.path()));
        const QString file = QDir(dir.path()).filePath(sc.file);
        if (sc.name == QLatin1String("SaveScore")) {
            // Whole records up to the end of a page: the next one needs a new page.
            QByteArray scores = slurp(file);
            while (scores.size() + ScoreRecordSize <= 4096)
                scores += scoreRecord("Bob");
            QVERIFY(put(file, scores));
        }
        if (sc.name == QLatin1String("AppendReviews")) {
            // Whole records up to the end of a page: a test's answers need a
            // new page.
            QByteArray history = slurp(file);
            const QByteArray record = bytesOf(answer("Bob", "la mesa", 0, Grade::Good));
            while (history.size() + record.size() <= 4096)
                history += record;
            QVERIFY(put(file, history));
        }
        const QByteArray old = slurp(file);
        fillDisk(dir.path());

        RealFileSystem fs;
        const QString error = errorText(sc.run(fs, dir.path()));
        QVERIFY2(!error.isEmpty(), "a save on a full disk was reported as done");
        // A save through an intent may fail at the intent's file.
        QVERIFY2(error.contains(sc.file) || error.contains(QLatin1String("CHANGES.JNL")),
                 qPrintable(error));
        QCOMPARE(slurp(file), old);
        QCOMPARE(temporaryFiles(snapshot(dir.path()), sc.temp), QStringList());

        // With room again the same save goes through.
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("FILLER")));
        QCOMPARE(errorText(sc.run(fs, dir.path())), QString());
    }

    // Every writing operation in a folder that may only be read: each is
    // reported and nothing changes; the readers still read.
    void readOnlyFolder_data() {
        QTest::addColumn<int>("scenario");
        const QList<Scenario> list = scenarios();
        for (int i = 0; i < list.size(); ++i)
            QTest::addRow("%s", qPrintable(list[i].name)) << i;
    }
    void readOnlyFolder() {
        QFETCH(int, scenario);
        const Scenario sc = scenarios().at(scenario);
        QTemporaryDir source;
        QTemporaryDir view;
        QVERIFY(sc.prepare(source.path()));
        QVERIFY(put(NamesFilePath(source.path()), "NAMES.VBTAnn\x02"
                                                  "Bob\x02"));
        if (!QFile::exists(ScoresFilePath(source.path())))
            QVERIFY(put(ScoresFilePath(source.path()), "SCORES.VBT" + scoreRecord("Ann")));
        const Snapshot before = snapshot(source.path());
        Mount mount;
        const QString refused = mount.readOnlyBind(source.path(), view.path());
        if (!refused.isEmpty())
            QSKIP(qPrintable(refused));

        RealFileSystem fs;
        const QString error = errorText(sc.run(fs, view.path()));
        QVERIFY2(!error.isEmpty(), "a save in a read-only folder was reported as done");
        // A save through an intent may fail at the intent's file.
        QVERIFY2(error.contains(sc.file) || error.contains(QLatin1String("CHANGES.JNL")),
                 qPrintable(error));
        QCOMPARE(snapshot(source.path()), before);

        const Result<QStringList> names = ReadStudentNames(fs, view.path());
        QCOMPARE(errorText(names), QString());
        QCOMPARE(*names, QStringList({"Ann", "Bob"}));
        const Result<TopTen> top = ComputeTopTen(fs, view.path());
        QCOMPARE(errorText(top), QString());
        QCOMPARE(top->studentCount, 2);
        QCOMPARE(snapshot(source.path()), before);
    }

    // The builder's library replaced by another file before the save: the
    // save refuses it and leaves that file alone.
    void libraryReplacedBeforeSave_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("a names file") << QByteArray("NAMES.VBTAnn\x02");
        QTest::newRow("a letter") << QByteArray(300, 'x');
    }
    void libraryReplacedBeforeSave() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(LibraryName);
        QVERIFY(writeSampleLibrary(path));
        RealFileSystem fs;
        auto state = std::make_unique<AppState>();
        QVERIFY(stateOfLibrary(fs, path, *state));
        QVERIFY(put(path, content));
        const CategoryEntries nouns{
            QStringLiteral("Nouns"), {{QStringLiteral("the dog"), QStringLiteral("el perro")}}, {}};
        const QString error = errorText(SaveLibrary(*state, fs, nouns));
        QVERIFY2(error.contains(LibraryName) && error.contains(NotALibraryMessage),
                 qPrintable(error));
        QCOMPARE(snapshot(dir.path()), Snapshot({{LibraryName, content}}));
    }

    // A library changed after its header was read and before a category is:
    // the loaders give the load error (a missing file) or the entries that
    // could be read.
    void libraryChangedAfterHeader_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("category");
        for (const char* category : {"Nouns", "Verb Conj.", "Phrases"}) {
            for (const char* change : {"deleted", "emptied", "replaced by text",
                                       "replaced by names", "cut at every length"})
                QTest::addRow("%s, %s", category, change) << change << category;
        }
    }
    void libraryChangedAfterHeader() {
        QFETCH(QString, change);
        QFETCH(QString, category);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(LibraryName);
        QVERIFY(writeSampleLibrary(path));
        const QByteArray whole = slurp(path);
        RealFileSystem fs;
        auto state = std::make_unique<AppState>();
        QVERIFY(stateOfLibrary(fs, path, *state));
        const bool conj = category == QLatin1String("Verb Conj.");
        const int start = category == QLatin1String("Nouns") ? state->Library.Header.NounStart
                          : conj                             ? state->Library.Header.ConjStart
                                                             : state->Library.Header.PhraseStart;
        const int count = category == QLatin1String("Nouns") ? state->Library.Header.NounCount
                          : conj                             ? state->Library.Header.ConjCount
                                                             : state->Library.Header.PhraseCount;
        QVERIFY(count > 0);
        std::vector<WordPair> lastWords;
        std::vector<ConjugationEntry> lastVerbs;

        // What the unchanged library gives.
        const CategorySpan span{count, static_cast<std::int16_t>(start)};
        const auto wordsRead = LoadWordEntries(path, span, fs);
        const auto verbsRead = LoadConjugationEntries(path, span, fs);
        QVERIFY(conj ? verbsRead.ok() : wordsRead.ok());
        const std::vector<WordPair> words = wordsRead ? *wordsRead : std::vector<WordPair>{};
        const std::vector<ConjugationEntry> conjugations =
            verbsRead ? *verbsRead : std::vector<ConjugationEntry>{};
        // Either loader gives the entries read, and reports their number.
        const auto load = [&]() -> Result<int> {
            if (conj) {
                const auto v = LoadConjugationEntries(path, span, fs);
                if (!v)
                    return Failure{v.error()};
                lastVerbs = *v;
                return static_cast<int>(v->size());
            }
            const auto w = LoadWordEntries(path, span, fs);
            if (!w)
                return Failure{w.error()};
            lastWords = *w;
            return static_cast<int>(w->size());
        };

        QList<QByteArray> contents;
        if (change == QLatin1String("emptied"))
            contents << QByteArray();
        else if (change == QLatin1String("replaced by text"))
            contents << QByteArray("This is a letter to the school.\r\nRegards\r\n");
        else if (change == QLatin1String("replaced by names"))
            contents << QByteArray("NAMES.VBTAnn\x02"
                                   "Bob\x02"
                                   "Cid\x02");
        else if (change == QLatin1String("cut at every length"))
            for (qsizetype n = 0; n < whole.size(); ++n)
                contents << whole.left(n);

        if (change == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(path));
            const QString error = errorText(load());
            QVERIFY2(error.contains(LibraryName), qPrintable(error));
            QVERIFY(!LoadConjugationEntriesForEdit(path, span, fs));
            QVERIFY(!LoadWordEntriesForEdit(path, span, fs));
            return;
        }
        for (const QByteArray& content : contents) {
            QVERIFY(put(path, content));
            lastWords.clear();
            lastVerbs.clear();
            const Result<int> read = load();
            const QString at = QStringLiteral("%1 bytes").arg(content.size());
            // Texts are not validated: whatever the file now holds gives
            // entries, at most the count, and never a crash.
            QVERIFY2(read, qPrintable(at + ": " + errorText(read)));
            QVERIFY(*read >= 0 && *read <= count);
            if (!whole.startsWith(content))
                continue;
            // A cut library gives its first entries, as they were.
            for (int i = 0; i < *read; ++i) {
                if (conj)
                    QVERIFY2(lastVerbs[static_cast<size_t>(i)] ==
                                 conjugations[static_cast<size_t>(i)],
                             qPrintable(at));
                else
                    QVERIFY2(lastWords[static_cast<size_t>(i)] == words[static_cast<size_t>(i)],
                             qPrintable(at));
            }
        }
    }
};

QTEST_GUILESS_MAIN(RealFaultsTest)
#include "RealFaultsTest.moc"
