// The scores of a busy school: many students, many saved scores. The top
// ten and one student's listing each read the scores file once; each is
// measured beside one plain read of the same file (BM_PlainRead), which
// they should stay within three times of. Run with repetitions
// (--benchmark_repetitions=10): besides the mean and median each gives its
// quickest repetition ("min"), the figure least disturbed by other work on a
// shared machine.
//
// The word histories of a class (REVIEWS.VBT): a student's due words and the
// count Review Due Words gives, measured beside one plain read of the file
// into a buffer kept from one read to the next (BM_PlainReviewsRead), which
// they should stay within five times of; the class's hardest words within
// ten. maxrss_MB is the process's peak memory after the measure: run one
// measure at a time (--benchmark_filter) on the two sizes to see that it
// does not grow with the file.
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "history/WordHistory.h"
#include "students/NameChanges.h"
#include "students/ScoreReport.h"
#include "students/ScoresFile.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>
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

// One plain read of the whole scores file: the yardstick.
void BM_PlainRead(benchmark::State& bench) {
    const QString folder =
        Folder(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    RealFileSystem fs;
    for (auto _ : bench) {
        const Result<QByteArray> bytes = ReadWholeFile(fs, ScoresFilePath(folder));
        benchmark::DoNotOptimize(bytes->size());
    }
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
BENCHMARK(BM_ComputeTopTen)->SIZES;
BENCHMARK(BM_StudentListing)->SIZES;

// The names editor's Save that renames one student, whose scores lie all
// over the file: one read of the names and scores, the intent written and
// flushed, the names replaced, one write of the span of records, flushed.
// Each run starts from a fresh copy of the files (not measured).
void BM_RenameStudent(benchmark::State& bench) {
    const QString source =
        Folder(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    RealFileSystem fs;
    QTemporaryDir dir;
    const QList<NameChange> visit{{NameChange::Rename, StudentName(1), QStringLiteral("Renamed")}};
    for (auto _ : bench) {
        bench.PauseTiming();
        for (const QString& file : {NamesFilePath(dir.path()), ScoresFilePath(dir.path())})
            QFile::remove(file);
        QFile::copy(NamesFilePath(source), NamesFilePath(dir.path()));
        QFile::copy(ScoresFilePath(source), ScoresFilePath(dir.path()));
        bench.ResumeTiming();
        const FileResult<SavedNames> saved = SaveNameChanges(fs, dir.path(), visit);
        if (!saved || !saved->scoresError.isEmpty())
            bench.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_RenameStudent)->Args({100, 1000000})->Unit(benchmark::kMillisecond)->UseRealTime();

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

// A class of 30 answering 80 questions a school day for `days` days: 180
// days make the year's 432,000 records. Four libraries of 200 words come one
// after another; each day a student answers words met so far, four in five
// right. Written a day at a time, made once for each size.
QString HistoryFolder(int days) {
    static QMap<int, std::shared_ptr<QTemporaryDir>> made;
    auto& dir = made[days];
    if (dir)
        return dir->path();
    dir = std::make_shared<QTemporaryDir>();
    QFile file(ReviewsFilePath(dir->path()));
    if (!file.open(QIODevice::WriteOnly))
        return dir->path();
    file.write(ReviewsHeaderBytes(90));
    std::vector<ReviewRecord> words;
    const QStringList libraries = {"SPANISH1", "SPANISH2", "SPANISH3", "SPANISH4"};
    for (int w = 0; w < 800; ++w) {
        const WordKey key{QStringLiteral("Spanish"), static_cast<Category>(w % 5 == 3 ? 0 : w % 5),
                          Direction::EnglishToForeign, QStringLiteral("palabra %1").arg(w)};
        words.push_back(MakeReviewRecord(QString(), libraries[w / 200], key, FillInTheBlankMode,
                                         Grade::Good, 0, QDateTime(QDate(2026, 9, 1), QTime())));
    }
    std::uint64_t random = 88172645463325252ull;
    const auto next = [&random] {
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        return random;
    };
    const qint64 firstDay = QDate(2026, 9, 1).toJulianDay();
    for (int day = 0; day < days; ++day) {
        QByteArray today;
        const int met = std::min(800, 40 + day * 5);
        for (int student = 0; student < 30; ++student) {
            const QString name = StudentName(student);
            for (int q = 0; q < 80; ++q) {
                ReviewRecord r = words[next() % static_cast<std::uint64_t>(met)];
                r.Student = name;
                r.Day = firstDay + day * 7 / 5; // school days only
                r.Minute = 540 + student * 2 + q / 10;
                r.grade = next() % 5 == 0 ? Grade::Again : Grade::Good;
                today += ReviewRecordBytes(r).value();
            }
        }
        file.write(today);
    }
    return dir->path();
}

int TodayAfter(int days) {
    return static_cast<int>(QDate(2026, 9, 1).toJulianDay()) + days * 7 / 5 + 1;
}

void ReportMemory(benchmark::State& bench) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    bench.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PlainReviewsRead(benchmark::State& bench) {
    const QString path = ReviewsFilePath(HistoryFolder(static_cast<int>(bench.range(0))));
    RealFileSystem fs;
    QByteArray buffer;
    for (auto _ : bench) {
        auto file = fs.open(path, OpenMode::Read);
        const qint64 size = (*file)->size();
        if (buffer.size() < size)
            buffer.resize(size);
        qint64 done = 0;
        while (done < size) {
            const qint64 n = (*file)->read(buffer.data() + done, size - done);
            if (n <= 0)
                break;
            done += n;
        }
        (*file)->close();
        benchmark::DoNotOptimize(done);
    }
    ReportMemory(bench);
}

// The words due for one student (verbanto-scores due).
void BM_DueWords(benchmark::State& bench) {
    const int days = static_cast<int>(bench.range(0));
    const QString folder = HistoryFolder(days);
    RealFileSystem fs;
    for (auto _ : bench) {
        const FileResult<DueWords> due = ReadDueWords(fs, folder, StudentName(7), TodayAfter(days));
        benchmark::DoNotOptimize(due->due.size());
    }
    ReportMemory(bench);
}

// The count Review Due Words gives for the open library.
void BM_DueCount(benchmark::State& bench) {
    const int days = static_cast<int>(bench.range(0));
    const QString folder = HistoryFolder(days);
    RealFileSystem fs;
    for (auto _ : bench) {
        const FileResult<DueWords> due =
            ReadDueWords(fs, folder, StudentName(7), TodayAfter(days),
                         {QStringLiteral("Spanish"), QStringLiteral("SPANISH2")});
        benchmark::DoNotOptimize(due->due.size());
    }
    ReportMemory(bench);
}

// The class's hardest words of the open library.
void BM_HardestWords(benchmark::State& bench) {
    const int days = static_cast<int>(bench.range(0));
    const QString folder = HistoryFolder(days);
    RealFileSystem fs;
    for (auto _ : bench) {
        const FileResult<QList<HardWord>> words = ReadHardestWords(
            fs, folder, TodayAfter(days), {QStringLiteral("Spanish"), QStringLiteral("SPANISH2")});
        benchmark::DoNotOptimize(words->size());
    }
    ReportMemory(bench);
}

// A year (180 school days, 432,000 answers) and two.
#define HISTORY_SIZES                                                                              \
    Arg(180)                                                                                       \
        ->Arg(360)                                                                                 \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->ComputeStatistics("min", [](const std::vector<double>& v) {                              \
            return *std::min_element(v.begin(), v.end());                                          \
        })
BENCHMARK(BM_PlainReviewsRead)->HISTORY_SIZES;
BENCHMARK(BM_DueWords)->HISTORY_SIZES;
BENCHMARK(BM_DueCount)->HISTORY_SIZES;
BENCHMARK(BM_HardestWords)->HISTORY_SIZES;

} // namespace

BENCHMARK_MAIN();
