// Writes the seed inputs of the fuzz targets: new libraries of the four
// languages, libraries with entries in every category, names and scores
// files whole and torn. Usage: fuzz_make_seeds CORPUS_FOLDER
// (one subfolder per target is filled).

#include "MemoryFileSystem.h"
#include "base/AppState.h"
#include "history/ReviewsFile.h"
#include "library/LibraryWriter.h"
#include "students/ScoresFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <memory>

using namespace vb;

namespace {

// Creates the folder with any missing parents, so callers need no order among targets. WriteOnly
// empties an existing file, so a second run replaces a seed of the same name.
void put(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Builds the library inside `fs` and returns its bytes, or an empty array when creation fails. The
// caller's `s` and `fs` keep the path, language and file, which filledLibrary needs for the saves
// that follow.
QByteArray newLibrary(const QString& language, AppState& s, fuzz::MemoryFileSystem& fs) {
    s.Library.LibraryPath = QStringLiteral("L.DAT");
    s.Library.Header.LanguageName = language;
    if (!CreateLibraryFile(s, fs, QDate(2026, 12, 16)))
        return {};
    return fs.files.value(s.Library.LibraryPath);
}

// Saves a few entries into every category, as the builder does.
QByteArray filledLibrary(const QString& language) {
    fuzz::MemoryFileSystem fs;
    auto s = std::make_unique<AppState>();
    newLibrary(language, *s, fs);
    const QStringList titles = {"Nouns", "Verbs", "Misc.", "Verb Conj.", "Phrases"};
    int total = 0;
    // Runs parallel to `titles`: index c must mean the same category in both, or a count lands in
    // another category's header field.
    int* counts[] = {&s->Library.Header.NounCount, &s->Library.Header.VerbCount,
                     &s->Library.Header.MiscCount, &s->Library.Header.ConjCount,
                     &s->Library.Header.PhraseCount};
    // All five saves go into the same library, one after another. Counts, total and start
    // positions must be brought up to date in `s` after each save, because the next SaveLibrary
    // works from that state.
    for (int c = 0; c < 5; ++c) {
        CategoryEntries entries;
        entries.title = titles[c];
        // Index 3 is "Verb Conj.", the one category filled through `conjugations`; the others take
        // English and foreign word pairs.
        if (c == 3) {
            ConjugationEntry hablar;
            hablar.Infinitive = QStringLiteral("hablar");
            hablar.Forms = {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"};
            ConjugationEntry ser;
            ser.Infinitive = QStringLiteral("ser");
            ser.Forms = {"soy", "eres", "es", "somos", "sois", "son"};
            entries.conjugations = {hablar, ser};
        } else {
            entries.words = {{QStringLiteral("the house"), QStringLiteral("la casa")},
                             {QStringLiteral("the boy"), QStringLiteral("el niño")},
                             {QStringLiteral("why?"), QStringLiteral("¿por qué?")}};
        }
        const Result<int> written = SaveLibrary(*s, fs, entries);
        if (!written)
            return QByteArray();
        // The builder reads the header again before the next save.
        const QByteArray file = fs.files.value(s->Library.LibraryPath);
        *counts[c] = *written;
        total += *written;
        s->Library.Header.TotalCount = total;
        // Reads a six-character number from the file as just saved; blanks around it are trimmed,
        // and text that is no number gives 0. The offsets lie seven apart, so one byte between
        // fields is skipped: 160 to 165, then 167 to 172.
        auto field = [&](int at) { return file.mid(at, 6).trimmed().toInt(); };
        s->Library.Header.NounStart = field(160);
        s->Library.Header.VerbStart = field(167);
        s->Library.Header.MiscStart = field(174);
        s->Library.Header.ConjStart = field(181);
        s->Library.Header.PhraseStart = field(188);
    }
    return fs.files.value(s->Library.LibraryPath);
}

// The date and language are fixed, so score records differ only in name, counts and code.
QByteArray record(const QString& name, int correct, int wrong, const QString& code) {
    return ScoreRecordBytes(MakeScoreRecord(name, QDate(1996, 3, 15), QStringLiteral("SPANISH"),
                                            code, correct, wrong))
        .value();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString header = root + QStringLiteral("/fuzz_library_header");
    const QString loaders = root + QStringLiteral("/fuzz_loaders");
    for (const QString language : {"French", "Spanish", "German", "Italian"}) {
        // Each language starts with its own empty file system and state, so nothing carries over
        // from the one before.
        fuzz::MemoryFileSystem fs;
        auto s = std::make_unique<AppState>();
        const QByteArray fresh = newLibrary(language, *s, fs);
        put(header, "new-" + language, fresh);
        put(loaders, "new-" + language, fresh);
        const QByteArray filled = filledLibrary(language);
        // The first 200 bytes are enough to include all five start fields, the last of which ends
        // at byte 193.
        put(header, "filled-" + language, filled.left(200));
        put(loaders, "filled-" + language, filled);
        // Dropping the last nine bytes leaves a library that ends before its data does.
        put(loaders, "short-" + language, filled.left(filled.size() - 9));
    }
    // A section read after a new header: count 5, start 196.
    put(loaders, "raw-words",
        QByteArray("\x05\x00\xc4x"
                   "the house\x02la casa\x02"
                   "a\x01"
                   "b\x02",
                   26));

    const QString names = root + QStringLiteral("/fuzz_names");
    put(names, "empty", QByteArray());
    put(names, "header", "NAMES.VBT");
    // The literals are split because a hex escape takes every hex digit after it: "\x02Bob" in one
    // piece would read the B as part of the number.
    put(names, "three",
        "NAMES.VBTAnn\x02"
        "Bob\x02"
        "Zoë\x02");
    // The last name, "Bo", has no \x02 end mark after it.
    put(names, "torn",
        "NAMES.VBTAnn\x02"
        "Bo");
    // Holds a name with blanks around it, then an empty name between two end marks.
    put(names, "blanks", "NAMES.VBT  Ann \x02\x02");

    const QString scores = root + QStringLiteral("/fuzz_scores");
    // "Ann" and "ann" differ only in case. The counts of 999 are the largest that fuzz_scores
    // accepts, and its right minus twice wrong gives 999 - 1998 = -999. The fourth record is Cid's
    // with its first 30 bytes replaced by the padded deletion mark, so its length and counts stay.
    const QByteArray file = QByteArray("SCORES.VBT") + record("Ann", 7, 3, "NMSE") +
                            record("Bob", 12, 0, "CFES") + record("ann", 999, 999, "PFSE") +
                            QByteArray("D E L").leftJustified(30) +
                            record("Cid", 1, 0, "VMSE").mid(30);
    put(scores, "empty", QByteArray());
    put(scores, "header", "SCORES.VBT");
    put(scores, "records", file);
    // Twenty bytes are less than a record, so four whole records are followed by a fragment.
    put(scores, "torn", file + record("Ann", 5, 5, "MMES").left(20));

    // Word histories: answers of three students, one deleted, a word too
    // long for its field, a conjugation; whole and torn.
    const QString reviews = root + QStringLiteral("/fuzz_reviews");
    QByteArray history = ReviewsHeaderBytes(90);
    // Appends to `history`, so the order of the calls is the order in the file.
    const auto answer = [&](const QString& name, const QString& word, int day, Grade grade) {
        // Days divisible by 3 go to Verbs, the others to Nouns: 0 and 3 are Verbs, 1, 2 and 4
        // Nouns.
        const WordKey key{QStringLiteral("Spanish"), day % 3 ? Category::Nouns : Category::Verbs,
                          Direction::EnglishToForeign, word};
        history +=
            ReviewRecordBytes(MakeReviewRecord(name, QStringLiteral("SPANISH"), key,
                                               FillInTheBlankMode, grade, 0,
                                               QDateTime(QDate(2026, 9, 1 + day), QTime(10, day))))
                .value();
    };
    answer("Ann", "la casa", 0, Grade::Good);
    answer("Ann", "el perro", 0, Grade::Again);
    answer("Bob", "la casa", 1, Grade::Good);
    // Day 3 gives Verbs as day 0 did, so this is a second answer to the same key, now graded
    // Again.
    answer("Ann", "la casa", 3, Grade::Again);
    // Day 2 comes after day 3, so the records are not in date order.
    answer("D E L", "la mesa", 2, Grade::Good);
    answer("Zoë", "la estación de ferrocarril metropolitana", 4, Grade::Good);
    put(reviews, "empty", QByteArray());
    put(reviews, "header", ReviewsHeaderBytes(85));
    put(reviews, "records", history);
    // The tail repeats the first 50 bytes after the header, the beginning of Ann's first answer.
    put(reviews, "torn", history + history.mid(ReviewsHeaderSize, 50));
    return 0;
}
