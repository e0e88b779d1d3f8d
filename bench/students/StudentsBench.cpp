// The scores of a busy school: many students, many saved scores. The top
// ten and one student's listing each read the scores file once; each is
// measured beside one plain read of the same file (BM_PlainRead), which
// they should stay within three times of. The command-line tools'
// `list` and `export` are measured beside a plain read into a buffer made
// once (BM_PlainReadReused): `list` should stay within three times of it,
// `export` (which writes a CSV row per record) within ten. Run with repetitions
// (--benchmark_repetitions=10): besides the mean and median each gives its
// quickest repetition ("min"), the figure least disturbed by other work on a
// shared machine.
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "students/ScoreReport.h"
#include "students/ScoresTool.h"
#include "students/StudentFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace vb;

namespace {

QString StudentName(int i) {
    return QStringLiteral("Student %1").arg(i, 4, 10, QChar('0'));
}

// A folder with a names file of `students` names and a scores file of
// `records` records, made once for each size and kept for the run.
QString Folder(int students, int records) {
    static QMap<QPair<int, int>, std::shared_ptr<QTemporaryDir>> made;
    auto& dir = made[{students, records}];
    if (dir)
        return dir->path();
    dir = std::make_shared<QTemporaryDir>();
    QByteArray names("NAMES.VBT");
    for (int i = 0; i < students; ++i)
        names += StudentName(i).toLatin1() + '\x02';
    QByteArray scores("SCORES.VBT");
    scores.reserve(ScoresHeaderSize + qsizetype(records) * ScoreRecordSize);
    for (int k = 0; k < records; ++k) {
        scores += ScoreRecordBytes(MakeScoreRecord(StudentName((k * 7919) % students),
                                                   QDate(2026, 12, 16), QStringLiteral("SPANISH"),
                                                   QStringLiteral("NMSE"), k % 100, k % 13))
                      .value();
    }
    QFile n(NamesFilePath(dir->path()));
    QFile s(ScoresFilePath(dir->path()));
    if (n.open(QIODevice::WriteOnly) && s.open(QIODevice::WriteOnly)) {
        n.write(names);
        s.write(scores);
    }
    return dir->path();
}

// One plain read of the whole scores file: the yardstick of the window's
// readers.
void BM_PlainRead(benchmark::State& bench) {
    const QString folder =
        Folder(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    RealFileSystem fs;
    for (auto _ : bench) {
        const Result<QByteArray> bytes = ReadWholeFile(fs, ScoresFilePath(folder));
        benchmark::DoNotOptimize(bytes->size());
    }
}

// The yardstick of the command-line tools: one plain read of the whole
// scores file into a buffer made once, as the tools' own reading would be
// without any work on the records.
void BM_PlainReadReused(benchmark::State& bench) {
    const QString folder =
        Folder(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    RealFileSystem fs;
    QByteArray buffer(QFileInfo(ScoresFilePath(folder)).size(), Qt::Uninitialized);
    for (auto _ : bench) {
        auto file = fs.open(ScoresFilePath(folder), OpenMode::Read);
        qint64 done = 0;
        while (done < buffer.size()) {
            const qint64 n = (*file)->read(buffer.data() + done, buffer.size() - done);
            if (n <= 0)
                break;
            done += n;
        }
        (*file)->close();
        benchmark::DoNotOptimize(done);
    }
}

// verbanto-scores with its output thrown away as it is made, as when it
// writes to /dev/null.
void RunTool(benchmark::State& bench, const QStringList& args) {
    const QString folder =
        Folder(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    RealFileSystem fs;
    qint64 written = 0;
    const ToolOutput::Writer discard = [&written](QByteArrayView bytes) {
        written += bytes.size();
        return true;
    };
    for (auto _ : bench) {
        const ToolResult r =
            RunScoresTool(args + QStringList{"--folder", folder}, fs, folder, discard);
        if (r.status != 0)
            bench.SkipWithError(qPrintable(r.err));
        benchmark::DoNotOptimize(written);
    }
}

// `verbanto-scores list` of one student.
void BM_ListTool(benchmark::State& bench) {
    RunTool(bench, {"list", StudentName(7)});
}

// `verbanto-scores export` to standard output.
void BM_ExportTool(benchmark::State& bench) {
    RunTool(bench, {"export"});
}

void BM_ComputeTopTen(benchmark::State& bench) {
    const QString folder =
        Folder(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    RealFileSystem fs;
    for (auto _ : bench) {
        const FileResult<TopTen> top = ComputeTopTen(fs, folder);
        benchmark::DoNotOptimize(top.ok());
    }
}

// One student's listing for the scores window.
void BM_StudentListing(benchmark::State& bench) {
    const QString folder =
        Folder(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    RealFileSystem fs;
    for (auto _ : bench) {
        const FileResult<StudentScores> scores = ReadStudentScores(fs, folder, StudentName(7));
        benchmark::DoNotOptimize(scores->listing.lines.size());
    }
}

// A class of 30 with a year of scores; a school of 1,000 with 20,000 scores;
// 5,000 students with 20,000 scores and with ten years' million.
#define SIZES                                                                                      \
    Args({30, 575})                                                                                \
        ->Args({1000, 20000})                                                                      \
        ->Args({5000, 20000})                                                                      \
        ->Args({5000, 1000000})                                                                    \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->ComputeStatistics("min", [](const std::vector<double>& v) {                              \
            return *std::min_element(v.begin(), v.end());                                          \
        })
BENCHMARK(BM_PlainRead)->SIZES;
BENCHMARK(BM_PlainReadReused)->SIZES;
BENCHMARK(BM_ListTool)->SIZES;
BENCHMARK(BM_ExportTool)->SIZES;
BENCHMARK(BM_ComputeTopTen)->SIZES;
BENCHMARK(BM_StudentListing)->SIZES;

// Ranking 5,000 students of few distinct ratings (many ties) in the order of
// the exchange procedure.
void BM_ExchangeOrder(benchmark::State& bench) {
    QList<StudentRank> ranking;
    for (int i = 0; i < bench.range(0); ++i)
        ranking.append({StudentName(i), (i * 7919) % 50});
    for (auto _ : bench) {
        const QList<StudentRank> ordered = ExchangeOrder(ranking);
        benchmark::DoNotOptimize(ordered.size());
    }
}
BENCHMARK(BM_ExchangeOrder)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
