// memory_sim: measures the scheduler on synthetic students.
//   memory_sim --config FILE [--seed N] [--out FILE.csv]
//   memory_sim --replay LOG.csv
#include "Simulation.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// The length comes from the byte array and not from a format string, so a percent sign in a path
// or an error text prints as it stands.
void Print(FILE* to, const QByteArray& text) {
    std::fwrite(text.constData(), 1, text.size(), to);
}

// Exit status 2 marks a bad command line; failures to read, parse or write end with 1.
int Usage() {
    Print(stderr, "usage: memory_sim --config FILE [--seed N] [--out FILE.csv]\n"
                  "       memory_sim --replay LOG.csv\n");
    return 2;
}

// Reports a failed open itself, so callers only have to return 1; bytes is then left as it was.
bool ReadAll(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Print(stderr, QStringLiteral("memory_sim: cannot read %1: %2\n")
                          .arg(path, file.errorString())
                          .toLocal8Bit());
        return false;
    }
    bytes = file.readAll();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString config, replay, out, seed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Picks the variable that the next argument fills. An option given twice keeps its last
        // value.
        QString* value = args[i] == QLatin1String("--config")   ? &config
                         : args[i] == QLatin1String("--replay") ? &replay
                         : args[i] == QLatin1String("--out")    ? &out
                         : args[i] == QLatin1String("--seed")   ? &seed
                                                                : nullptr;
        // Every option takes a value, so one that ends the line is refused here, before ++i could
        // step past the list.
        if (!value || i + 1 == args.size()) {
            return Usage();
        }
        *value = args[++i];
    }
    QByteArray bytes;
    // An empty string stands for an option not given, so --replay "" counts as no replay.
    if (!replay.isEmpty()) {
        if (!config.isEmpty() || !out.isEmpty() || !seed.isEmpty()) {
            return Usage();
        }
        if (!ReadAll(replay, bytes)) {
            return 1;
        }
        const memsim::ReplayResult r = memsim::ReplayLog(bytes);
        if (!r.Error.isEmpty()) {
            Print(stderr,
                  QStringLiteral("memory_sim: %1: %2\n").arg(replay, r.Error).toLocal8Bit());
            return 1;
        }
        const memsim::Scores& s = r.Value;
        // Each arg() fills the lowest marker left, so these calls must keep the order %1 to %6. A
        // constant prediction cannot rank outcomes, hence its fixed AUC of 0.5.
        Print(stdout, QStringLiteral("reviews scored: %1\n"
                                     "scheduler:        log loss %2  RMSE(bins) %3  AUC %4\n"
                                     "constant average: log loss %5  RMSE(bins) %6  AUC 0.5\n")
                          .arg(s.Count)
                          .arg(s.LogLoss, 0, 'f', 4)
                          .arg(s.RmseBins, 0, 'f', 4)
                          .arg(s.Auc, 0, 'f', 4)
                          .arg(s.AvgLogLoss, 0, 'f', 4)
                          .arg(s.AvgRmseBins, 0, 'f', 4)
                          .toUtf8());
        return 0;
    }
    if (config.isEmpty()) {
        return Usage();
    }
    if (!ReadAll(config, bytes)) {
        return 1;
    }
    memsim::ConfigResult parsed = memsim::ParseConfig(bytes);
    if (!parsed.Error.isEmpty()) {
        Print(stderr,
              QStringLiteral("memory_sim: %1: %2\n").arg(config, parsed.Error).toLocal8Bit());
        return 1;
    }
    // Applied after parsing so that it overrides the file: --seed 7 turns the default seeds 1, 2,
    // 3 into 7 alone. Text that is not wholly a number, such as 7x, gives the usage.
    if (!seed.isEmpty()) {
        bool ok = false;
        const qulonglong n = seed.toULongLong(&ok);
        if (!ok) {
            return Usage();
        }
        parsed.Value.Seeds = {n};
    }
    // The default config gives 3 budgets x 4 policies x 3 seeds x 2 exam days = 72 rows.
    const std::vector<memsim::Row> rows = memsim::RunGrid(parsed.Value);
    QByteArray csv = memsim::CsvHeader();
    for (const memsim::Row& row : rows) {
        csv += memsim::CsvLine(row);
    }
    if (out.isEmpty()) {
        Print(stdout, csv);
        return 0;
    }
    QFile file(out);
    // QFile buffers its writes, so a full disk may show only at flush(); the summary is printed
    // only after that succeeds.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(csv) != csv.size() ||
        !file.flush()) {
        Print(stderr, QStringLiteral("memory_sim: cannot write %1: %2\n")
                          .arg(out, file.errorString())
                          .toLocal8Bit());
        return 1;
    }
    file.close();
    Print(stdout, memsim::SummaryTable(rows));
    return 0;
}
