// A full category (102 entries) loaded and saved, each beside its floor:
// one read of the same bytes, and one write + flush + rename of a file of
// the same size.
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "library/Loaders.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A Spanish library whose Nouns and Verb Conj. are full.
struct FullLibrary {
    // Declared first because path is derived from it. Members are destroyed in reverse order, so
    // the folder and the library file in it go last.
    QTemporaryDir dir;
    QString path = dir.filePath("FULL.DAT");
    std::unique_ptr<vb::AppState> state = std::make_unique<vb::AppState>();
    vb::RealFileSystem fs;
    vb::CategoryEntries nouns{"Nouns", {}, {}};
    vb::CategoryEntries verbs{"Verb Conj.", {}, {}};

    // Builds the whole file on disk, so a benchmark that constructs this before its loop times
    // none of the setup. A failure aborts, since there is no benchmark state here to report it to.
    FullLibrary() {
        vb::AppState& s = *state;
        s.Library.LibraryPath = path;
        s.Library.Header.LanguageName = "Spanish";
        if (!vb::CreateLibraryFile(s, fs, QDate(2026, 12, 16)))
            std::abort();
        for (int i = 0; i < vb::MaxEntries; ++i) {
            nouns.words.push_back({QString("the little house number %1").arg(i),
                                   QString("la casita pequeña número %1").arg(i)});
            verbs.conjugations.push_back(
                {QString("hablar%1").arg(i),
                 {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"}});
        }
        // Saved once per category after all entries are collected, not once per entry.
        save(nouns);
        save(verbs);
    }

    void save(const vb::CategoryEntries& category) {
        // The header is read back from disk before each save, so the second category is saved with
        // the header that the first save left in the file.
        const vb::HeaderResult h = vb::ReadLibraryHeader(fs, path);
        if (!h)
            std::abort();
        state->Library.Header = *h;
        if (!vb::SaveLibrary(*state, fs, category))
            std::abort();
    }

    qint64 size() const { return QFile(path).size(); }
};

// Opens, reads once and closes per iteration. The buffer is allocated before the loop to stay out
// of the timing. One read takes at most 65536 bytes, so the floor covers the whole file only while
// it fits in that.
void readFloor(benchmark::State& st, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    std::vector<char> buffer(1 << 16);
    for (auto _ : st) {
        const int fd = ::open(name.constData(), O_RDONLY);
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
}

void BM_LoadNouns(benchmark::State& st) {
    FullLibrary lib;
    vb::AppState& s = *lib.state;
    // Computed once: the loop only reads, so the start stays valid for every iteration.
    const vb::CategorySpan span{vb::MaxEntries, vb::LoaderStart(s.Library.Header.NounStart)};
    for (auto _ : st) {
        if (!vb::LoadWordEntries(s.Library.LibraryPath, span, lib.fs))
            st.SkipWithError("load failed");
    }
    st.counters["file_bytes"] = static_cast<double>(lib.size());
}
BENCHMARK(BM_LoadNouns);

void BM_LoadConjugations(benchmark::State& st) {
    FullLibrary lib;
    vb::AppState& s = *lib.state;
    const vb::CategorySpan span{vb::MaxEntries, vb::LoaderStart(s.Library.Header.ConjStart)};
    for (auto _ : st) {
        if (!vb::LoadConjugationEntries(s.Library.LibraryPath, span, lib.fs))
            st.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadConjugations);

void BM_LoadFloor_ReadFile(benchmark::State& st) {
    FullLibrary lib;
    readFloor(st, lib.path);
}
BENCHMARK(BM_LoadFloor_ReadFile);

// The same read through the program's file layer, which every load uses.
void BM_LoadFloor_ReadWholeFile(benchmark::State& st) {
    FullLibrary lib;
    for (auto _ : st) {
        const vb::Result<QByteArray> bytes = vb::ReadWholeFile(lib.fs, lib.path);
        if (!bytes)
            st.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes->size());
    }
}
BENCHMARK(BM_LoadFloor_ReadWholeFile);

// Each round writes the same nouns again, so the file size stays comparable between iterations.
// The header read inside save() is part of the measured time.
void BM_SaveNouns(benchmark::State& st) {
    FullLibrary lib;
    for (auto _ : st)
        lib.save(lib.nouns);
    st.counters["file_bytes"] = static_cast<double>(lib.size());
}
// Waiting for a disk uses hardly any CPU time, so wall-clock time has to decide the iteration
// count and the result.
BENCHMARK(BM_SaveNouns)->UseRealTime();

// One write + flush + rename of a file of the same size; with syncDir the
// folder is flushed too, so that the new name itself survives a crash.
void saveFloor(benchmark::State& st, bool syncDir) {
    FullLibrary lib;
    QFile f(lib.path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    // Taken from the real library file, so the floor writes exactly as many bytes as the file
    // holds.
    const QByteArray content = f.readAll();
    f.close();
    const QByteArray temp = QFile::encodeName(lib.dir.filePath("FULL.TMP"));
    const QByteArray target = QFile::encodeName(lib.path);
    const QByteArray folder = QFile::encodeName(lib.dir.path());
    for (auto _ : st) {
        // The rename takes the temporary file away each round, so O_CREAT makes a new one every
        // time.
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, content.constData(), static_cast<size_t>(content.size())) != content.size())
            st.SkipWithError("write failed");
        ::fsync(fd);
        ::close(fd);
        // Both names lie in the same folder and so on one file system, which rename needs. It
        // replaces the target in one step with identical content.
        std::rename(temp.constData(), target.constData());
        if (syncDir) {
            const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
            ::fsync(dfd);
            ::close(dfd);
        }
    }
}

void BM_SaveFloor_WriteFlushRename(benchmark::State& st) {
    saveFloor(st, false);
}
BENCHMARK(BM_SaveFloor_WriteFlushRename)->UseRealTime();

void BM_SaveFloor_WriteFlushRenameSyncFolder(benchmark::State& st) {
    saveFloor(st, true);
}
BENCHMARK(BM_SaveFloor_WriteFlushRenameSyncFolder)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
