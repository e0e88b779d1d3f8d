// The top ten of a busy school: many students, many saved scores. Ranking
// reads each file once, however many students there are.
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "students/ScoreReport.h"
#include "students/StudentFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vb;

namespace {

QString StudentName(int i) {
    return QStringLiteral("Student %1").arg(i, 4, 10, QChar('0'));
}

// A names file of `students` names and a scores file of `records` records.
void WriteFiles(const QString& folder, int students, int records) {
    QByteArray names("NAMES.VBT");
    for (int i = 0; i < students; ++i)
        names += StudentName(i).toLatin1() + '\x02';
    QByteArray scores("SCORES.VBT");
    for (int k = 0; k < records; ++k) {
        scores += ScoreRecordBytes(MakeScoreRecord(StudentName((k * 7919) % students),
                                                   QDate(2026, 12, 16), QStringLiteral("SPANISH"),
                                                   QStringLiteral("NMSE"), k % 100, k % 13))
                      .value();
    }
    QFile n(NamesFilePath(folder));
    QFile s(ScoresFilePath(folder));
    if (!n.open(QIODevice::WriteOnly) || !s.open(QIODevice::WriteOnly))
        return;
    n.write(names);
    s.write(scores);
}

void BM_ComputeTopTen(benchmark::State& bench) {
    QTemporaryDir dir;
    WriteFiles(dir.path(), static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    RealFileSystem fs;
    for (auto _ : bench) {
        const Result<TopTen> top = ComputeTopTen(fs, dir.path());
        benchmark::DoNotOptimize(top.ok());
    }
}
// A class of 30 with a year of scores; a school of 1,000 with 20,000 scores.
BENCHMARK(BM_ComputeTopTen)->Args({30, 575})->Args({1000, 20000})->Unit(benchmark::kMillisecond);

void BM_ScoreListing(benchmark::State& bench) {
    QByteArray scores("SCORES.VBT");
    for (int k = 0; k < 20000; ++k) {
        scores += ScoreRecordBytes(MakeScoreRecord(StudentName(k % 1000), QDate(2026, 12, 16),
                                                   QStringLiteral("SPANISH"),
                                                   QStringLiteral("NMSE"), k % 100, k % 13))
                      .value();
    }
    for (auto _ : bench) {
        const ScoreListing listing = BuildScoreListing(ParseScoreRecords(scores), StudentName(7));
        benchmark::DoNotOptimize(listing.lines.size());
    }
}
BENCHMARK(BM_ScoreListing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
