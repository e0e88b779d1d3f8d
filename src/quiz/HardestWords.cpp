/*
 * Matches the word histories of a folder against the entries of the open library and turns the
 * matches into list cells, printed pages or a set of words to save. The entries are read category
 * by category, put into a lookup by category and hash of the foreign text, and a history record
 * becomes a row if its key is found there. Rows stay in the order the histories gave them; a
 * sorted view is passed in as a list of indexes into them. A failure comes back as a message ready
 * to be shown.
 */
#include "quiz/HardestWords.h"

#include "base/AppState.h"
#include "history/ReviewsFile.h"
#include "library/Loaders.h"

#include <QDir>
#include <QHash>
#include <algorithm>

namespace vb {

namespace {

// Both numbers start at 0, so a place that was not filled in reads as an empty category.
struct CategoryPlace {
    int count = 0;
    int start = 0;
};

CategoryPlace placeOf(const LibraryHeader& h, Category c) {
    switch (c) {
    case Category::Nouns:
        return {h.NounCount, h.NounStart};
    case Category::Verbs:
        return {h.VerbCount, h.VerbStart};
    case Category::Misc:
        return {h.MiscCount, h.MiscStart};
    case Category::Conjugations:
        return {h.ConjCount, h.ConjStart};
    case Category::Phrases:
        return {h.PhraseCount, h.PhraseStart};
    }
    // Reached by a value without a case above; its count of 0 makes ReadOpenLibraryEntries pass
    // over it.
    return {};
}

// A text cut or filled to `width` characters.
QString column(const QString& text, int width, bool right = false) {
    // The cut has to come first, because justifying fills a short text but leaves a long one at
    // its full length. At width 5, "Spanish" becomes "Spani" and "SE" becomes "SE" with three
    // blanks.
    const QString cut = text.left(width);
    return right ? cut.rightJustified(width) : cut.leftJustified(width);
}

// The printed columns' widths; a blank stands between two columns.
constexpr std::array<int, HardestWordsColumnCount> PrintWidths = {14, 14, 12, 5, 8, 7, 6, 6};
// One flag for each width above; the last four columns hold numbers and are set to the right. The
// widths add up to 72 and the seven blanks between them make a line of 79, so widening one column
// means narrowing another.
constexpr std::array<bool, HardestWordsColumnCount> PrintRight = {false, false, false, false,
                                                                  true,  true,  true,  true};

QString printLine(const QStringList& cells) {
    QString line;
    // value() gives an empty text for a cell that is not there, so a short list of cells leaves
    // blank columns and does not read past its end.
    for (int i = 0; i < HardestWordsColumnCount; ++i) {
        if (i > 0)
            line += u' ';
        line += column(cells.value(i), PrintWidths[static_cast<size_t>(i)],
                       PrintRight[static_cast<size_t>(i)]);
    }
    // The last column is filled on its left, so this matters when the last cells are empty; a line
    // of nothing but blanks becomes empty.
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

} // namespace

// List i of the result belongs to LibraryEntryCategories[i], and HeldWordsOf relies on that. The
// first category that cannot be read ends the whole read: no partial entries are returned.
Result<LibraryEntries> ReadOpenLibraryEntries(const AppState& state, FileSystem& fs) {
    LibraryEntries entries;
    for (size_t i = 0; i < LibraryEntryCategories.size(); ++i) {
        const Category c = LibraryEntryCategories[i];
        const CategoryPlace place = placeOf(state.Library.Header, c);
        // The list of a category without entries stays empty and its loader is not called.
        if (place.count <= 0)
            continue;
        const CategorySpan span{std::min(place.count, MaxEntries), LoaderStart(place.start)};
        const QString& path = state.Library.LibraryPath;
        if (c == Category::Conjugations) {
            const auto read = LoadConjugationEntries(path, span, fs);
            if (!read)
                return Failure{LoadErrorMessage + QStringLiteral("\r\n\r\n") + read.error()};
            // The infinitive goes into the foreign half of the pair, so HeldWordsOf can hash
            // w.Foreign for conjugations and words alike.
            for (const ConjugationEntry& e : *read)
                entries[i].append(WordPair{QString(), e.Infinitive});
        } else {
            const auto read = LoadWordEntries(path, span, fs);
            if (!read)
                return Failure{LoadErrorMessage + QStringLiteral("\r\n\r\n") + read.error()};
            for (const WordPair& w : *read)
                entries[i].append(w);
        }
    }
    return entries;
}

// Both the library's words and the history records get their keys here, so the two sides agree.
// With the category in the key, a noun and a verb spelt the same stay two words.
HeldWordKey HeldWordKeyOf(Category category, quint64 hash) {
    return {static_cast<int>(category), hash};
}

HeldWords HeldWordsOf(const LibraryEntries& entries, bool withConjugations) {
    HeldWords held;
    for (size_t i = 0; i < LibraryEntryCategories.size(); ++i) {
        if (LibraryEntryCategories[i] == Category::Conjugations && !withConjugations)
            continue;
        for (const WordPair& w : entries[i]) {
            const HeldWordKey key =
                HeldWordKeyOf(LibraryEntryCategories[i], ForeignHash(w.Foreign));
            // insert() on a key already present would replace its pair, so the check is what lets
            // the first entry in file order win.
            if (!held.contains(key))
                held.insert(key, w);
        }
    }
    return held;
}

QString StartKeepingHistoriesText(const QString& folder) {
    return QStringLiteral("To keep them from now on, choose File > Keep Word Histories... (%1 is "
                          "made for them).")
        .arg(QDir::toNativeSeparators(ReviewsFilePath(folder)));
}

FileResult<HardestWords> MatchHardestWords(const AppState& state, const LibraryEntries& entries,
                                           FileSystem& fs, const QString& folder, int today) {
    // The full name goes into the result for the cells and headings; the filter below gets a
    // shortened one.
    const QString language = state.Library.Header.LanguageName.trimmed();
    // A record holds the language's first 8 characters.
    WordFilter filter;
    // "Portuguese", for example, is looked for as "Portugue".
    filter.Language = language.left(ReviewLanguageWidth);
    const FileResult<QList<HardWord>> read = ReadHardestWords(fs, folder, today, filter);
    if (!read)
        return Failure{read.error()};

    // Conjugations are included because the list shows them too; HardestWordsToSave is where they
    // are left out or refused.
    const HeldWords held = HeldWordsOf(entries, true);
    HardestWords words;
    words.library = state.Library.LibraryName;
    words.language = language;
    for (const HardWord& w : *read) {
        // A record without a match is dropped: its word is in no category list of the open library
        // under that key, for example because it belongs to another library of the same language.
        const auto it = held.constFind(HeldWordKeyOf(w.category, w.Hash));
        if (it == held.cend())
            continue;
        // The library's texts, whole: the record keeps 29 characters.
        words.rows.append(HardestWordRow{w, NormalisedForeign(it->Foreign), it->English.trimmed()});
    }
    return words;
}

FileResult<HardestWords> ReadHardestWordsOfLibrary(const AppState& state, FileSystem& fs,
                                                   const QString& folder, int today) {
    // Asked before the library is read, so a folder without histories gets its own message and
    // costs no loading.
    if (!KeepsHistories(fs, folder))
        return Failure{FileError(NoWordHistoriesText(folder))};
    const Result<LibraryEntries> entries = ReadOpenLibraryEntries(state, fs);
    if (!entries)
        return Failure{FileError(entries.error())};
    return MatchHardestWords(state, *entries, fs, folder, today);
}

QString HardestWordsTitle(const QString& library) {
    return QStringLiteral("Hardest Words in %1").arg(library);
}

QString NoWordHistoriesText(const QString& folder) {
    return QStringLiteral("This folder keeps no word histories, so there is nothing to tell "
                          "which words the class finds hardest.\r\n\r\n") +
           StartKeepingHistoriesText(folder);
}

QString NoHardestWordsText(const QString& library) {
    return QStringLiteral("No student has answered a word of %1 since this folder began to keep "
                          "word histories.")
        .arg(library);
}

// The order is shared with HardestWordCells, PrintWidths, PrintRight and the sort keys in
// HardestWordsWindow; a column moved here has to move in all of them.
QStringList HardestWordsColumns() {
    return {QStringLiteral("Word"),   QStringLiteral("English"),  QStringLiteral("Category"),
            QStringLiteral("Asked"),  QStringLiteral("Students"), QStringLiteral("Answers"),
            QStringLiteral("Lapses"), QStringLiteral("Recall")};
}

QString PercentText(double share) {
    // The share is clamped first, then rounded to the nearest whole: 0.834 gives "83%", and 1.2
    // gives "100%".
    return QStringLiteral("%1%").arg(qRound(std::clamp(share, 0.0, 1.0) * 100));
}

QStringList HardestWordCells(const HardestWordRow& row, const QString& language) {
    const HardWord& w = row.word;
    // Conjugations are tested first, so their direction plays no part in the text.
    const QString asked = w.category == Category::Conjugations ? QStringLiteral("all forms")
                          : w.direction == Direction::ForeignToEnglish
                              ? QStringLiteral("%1 to English").arg(language)
                              : QStringLiteral("English to %1").arg(language);
    return {row.foreign,
            row.english,
            CategoryName(w.category),
            asked,
            QString::number(w.Students),
            QString::number(w.Answers),
            PercentText(w.LapseRate),
            PercentText(w.MeanRecall)};
}

// Follows `order`, not the order of words.rows, so the print matches the list as sorted. A page is
// four heading lines and up to HardestWordsPerPage words.
QList<QStringList> HardestWordsPages(const HardestWords& words, const QList<int>& order) {
    QStringList printedColumns = HardestWordsColumns();
    const QStringList heading = {HardestWordsTitle(words.library), QString(),
                                 printLine(printedColumns), QString()};
    QList<QStringList> pages;
    QStringList page = heading;
    int onPage = 0;
    for (const int i : order) {
        if (i < 0 || i >= words.rows.size())
            continue;
        // Tested before a word is added, so a full page is closed when another word follows: 55
        // words make one page, not one and an empty second; 56 make two.
        if (onPage == HardestWordsPerPage) {
            pages.append(page);
            page = heading;
            onPage = 0;
        }
        QStringList cells = HardestWordCells(words.rows[i], words.language);
        // Printed, the direction is the language's letters: "SE", "ES".
        const HardWord& w = words.rows[i].word;
        // "Spanish to English" has 18 characters and this column 5, so the cell is replaced before
        // printLine would cut it.
        cells[3] = w.category == Category::Conjugations
                       ? QStringLiteral("forms")
                       : DirectionLetters(words.language, w.direction);
        page.append(printLine(cells));
        ++onPage;
    }
    // A new page gets its first word at once, so the count is 0 here just when no row was printed.
    // The result then is one page with the heading and this message.
    if (onPage == 0)
        page.append(NoHardestWordsText(words.library));
    pages.append(page);
    return pages;
}

// Works in two steps: it gathers rows by one of two rules, depending on whether any were chosen,
// then takes words from them without repeats. The gathered pointers point into words.rows, which
// stays unchanged throughout.
Result<MissedWords> HardestWordsToSave(const HardestWords& words, const QList<int>& order,
                                       const QList<int>& chosen) {
    QList<const HardestWordRow*> rows;
    if (chosen.isEmpty()) {
        std::optional<Category> category;
        for (const int i : order) {
            if (i < 0 || i >= words.rows.size())
                continue;
            const HardestWordRow& r = words.rows[i];
            if (r.word.category == Category::Conjugations)
                continue;
            // The first row that is no conjugation settles the category, and rows of others are
            // passed over. Sorted so that a verb comes first, the list gives the top verbs.
            if (!category)
                category = r.word.category;
            if (r.word.category == *category)
                rows.append(&r);
        }
    } else {
        for (const int place : chosen) {
            // Goes from a place in the list to an index into words.rows; a place outside the list
            // gives -1 and is skipped below.
            const int i = order.value(place, -1);
            if (i < 0 || i >= words.rows.size())
                continue;
            const HardestWordRow& r = words.rows[i];
            if (r.word.category == Category::Conjugations)
                return Failure{
                    QStringLiteral(
                        "A practice library made here holds words, not conjugations.\r\n\r\nNo "
                        "library file was created. Choose words of another category, or none to "
                        "save the top %1.")
                        .arg(HardestWordsSavedAtMost)};
            // Comparing with the first gathered row is enough, since those after it have already
            // passed this test.
            if (!rows.isEmpty() && rows.first()->word.category != r.word.category)
                return Failure{
                    QStringLiteral(
                        "A practice library made here holds the words of one category.\r\n\r\nNo "
                        "library file was created. Choose words of one category only, or none to "
                        "save the top %1.")
                        .arg(HardestWordsSavedAtMost)};
            rows.append(&r);
        }
    }
    MissedWords missed;
    missed.language = words.language;
    QStringList taken;
    for (const HardestWordRow* r : rows) {
        // Counts the words taken, not the rows looked at: if the first 20 rows are 10 words in
        // both directions, the loop goes on for 10 more words. Chosen rows are limited by
        // MaxEntries alone.
        if (missed.entries.size() == (chosen.isEmpty() ? HardestWordsSavedAtMost : MaxEntries))
            break;
        // Asked in both directions, a word is saved once.
        if (taken.contains(r->foreign))
            continue;
        taken.append(r->foreign);
        missed.category = CategoryName(r->word.category);
        missed.entries.append(WordPair{r->english, r->foreign});
    }
    // With nothing chosen, this is the case when the rows are all conjugations or there are none.
    if (missed.entries.isEmpty())
        return Failure{QStringLiteral("There are no words to save: no word of this library but "
                                      "its conjugations has been answered.")};
    return missed;
}

} // namespace vb
