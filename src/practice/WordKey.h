#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace vb {

// The five sections of a library, in the order the header lists them.
enum class Category : std::uint8_t { Nouns, Verbs, Misc, Conjugations, Phrases };

// Which text a question shows: the foreign text (asking for the English) or
// the English (asking for the foreign text). A conjugation always shows the
// infinitive.
enum class Direction : std::uint8_t { ForeignToEnglish, EnglishToForeign };

// The category as a library and the menus name it: "Nouns", "Verbs",
// "Misc.", "Conjugations", "Phrases".
QString CategoryName(Category category);
// The letter a score record stores for the category: N, V, M, C, P.
QChar CategoryLetter(Category category);
// The category of a stored letter; none for any other.
std::optional<Category> CategoryOfLetter(QChar letter);

// A word's identity across libraries: the same word keeps it when its library
// is renamed or copied (Save as Library), or its English gloss is edited; a
// corrected foreign spelling is another word.
struct WordKey {
    // The library's language as its header names it ("Spanish").
    QString Language;
    Category category = Category::Nouns;
    Direction direction = Direction::ForeignToEnglish;
    // The foreign text; for a conjugation the infinitive.
    QString Foreign;

    bool operator==(const WordKey&) const = default;
};

// The foreign text as a word's identity compares it: Unicode composed form,
// outer white space removed, inner runs of white space made one blank. Case
// and accents count.
QString NormalisedForeign(const QString& foreign);

// A 64-bit hash (FNV-1a over UTF-8) of the normalised foreign text; the same
// on every platform and in every run.
std::uint64_t ForeignHash(const QString& foreign);

} // namespace vb
