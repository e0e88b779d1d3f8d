#pragma once

// File > Hardest Words: the open library's words by how often the class
// forgets them, as the word histories of the working folder tell it.

#include "base/FileSystem.h"
#include "base/Result.h"
#include "history/WordHistory.h"
#include "quiz/MissedWords.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

namespace vb {

struct AppState;

// One word of the list: a word as the class answered it in one direction,
// with its texts as the open library holds them.
struct HardestWordRow {
    HardWord word;
    QString foreign; // for a conjugation the infinitive
    QString english; // empty for a conjugation
};

struct HardestWords {
    QString library;  // the open library's name, as chosen ("SPANISH")
    QString language; // its language ("Spanish")
    // The most often forgotten first (ReadHardestWords' order).
    QList<HardestWordRow> rows;
};

// The entries of each category of a library, in file order: words for
// Nouns, Verbs, Misc. and Phrases, infinitives (as English-less pairs) for
// Conjugations.
using LibraryEntries = std::array<QList<WordPair>, 5>;
// The category of each of LibraryEntries' lists, in its order.
inline constexpr std::array<Category, 5> LibraryEntryCategories = {
    Category::Nouns, Category::Verbs, Category::Misc, Category::Conjugations, Category::Phrases};

// A word of a library as a word history knows it: its category and the
// ForeignHash of its foreign text (for a conjugation, its infinitive).
using HeldWordKey = QPair<int, quint64>;
using HeldWords = QHash<HeldWordKey, WordPair>;
HeldWordKey HeldWordKeyOf(Category category, quint64 hash);
// The library's words by that key, conjugations only when asked for; the
// first of two entries with the same foreign text stands for both.
HeldWords HeldWordsOf(const LibraryEntries& entries, bool withConjugations);

// The second paragraph of the messages of a folder without word histories.
QString StartKeepingHistoriesText(const QString& folder);

// Reads every category of the open library with the loaders; a failure is
// the load error with its reason.
Result<LibraryEntries> ReadOpenLibraryEntries(const AppState& state, FileSystem& fs);

// The words of the open library's language that the open library still
// holds (the same category and foreign text, NormalisedForeign; for a
// conjugation its infinitive), from the word histories of `folder` on the
// Julian day `today`. A folder without REVIEWS.VBT, or one that cannot be
// read, gives its message (busy when another computer held it all the while).
FileResult<HardestWords> ReadHardestWordsOfLibrary(const AppState& state, FileSystem& fs,
                                                   const QString& folder, int today);
// The same for entries already read.
FileResult<HardestWords> MatchHardestWords(const AppState& state, const LibraryEntries& entries,
                                           FileSystem& fs, const QString& folder, int today);

// "Hardest Words in SPANISH".
QString HardestWordsTitle(const QString& library);
// What the menu item says in a folder without REVIEWS.VBT.
QString NoWordHistoriesText(const QString& folder);
// What the window says when no word of the library has been answered.
QString NoHardestWordsText(const QString& library);

// The columns of the list and the cells of a row, as shown and printed:
// Word, English, Category, Asked ("Spanish to English"), Students, Answers,
// Lapse Rate ("25%"), Recall Today ("83%").
inline constexpr int HardestWordsColumnCount = 8;
QStringList HardestWordsColumns();
QStringList HardestWordCells(const HardestWordRow& row, const QString& language);
// A share from 0 to 1 as a whole percent: "0%" to "100%".
QString PercentText(double share);

// The printed list: pages of plain lines of at most 79 characters, each
// page headed by the title and the column names; 55 words a page. A text
// longer than its column is cut.
QList<QStringList> HardestWordsPages(const HardestWords& words, const QList<int>& order);
inline constexpr int HardestWordsPerPage = 55;

// Save as Library: how many of the top words are saved when no row is chosen.
inline constexpr int HardestWordsSavedAtMost = 20;
// The words Save as Library makes a practice library of, from the rows in
// the order shown (`order`, indexes into words.rows) and those chosen (their
// places in that order; none chosen: the first 20 rows shown of the
// category of the first word row). A library of the kind Save as Library
// makes holds the words of one category: chosen rows of several
// categories, or conjugations, are refused with a message. A word asked in
// both directions is saved once.
Result<MissedWords> HardestWordsToSave(const HardestWords& words, const QList<int>& order,
                                       const QList<int>& chosen);

} // namespace vb
