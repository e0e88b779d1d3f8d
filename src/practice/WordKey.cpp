/*
 * Gives the parts of a word's identity fixed text and number forms: a category becomes a display
 * name or a stored letter and can be read back from the letter, and a foreign text becomes a
 * normalised spelling and a hash of it.
 */
#include "practice/WordKey.h"

#include <QByteArray>

namespace vb {

QString CategoryName(Category category) {
    switch (category) {
    case Category::Nouns:
        return QStringLiteral("Nouns");
    case Category::Verbs:
        return QStringLiteral("Verbs");
    case Category::Misc:
        return QStringLiteral("Misc.");
    case Category::Conjugations:
        return QStringLiteral("Conjugations");
    case Category::Phrases:
        return QStringLiteral("Phrases");
    }
    return {};
}

QChar CategoryLetter(Category category) {
    // Indexed by the enumerator's value, so the letters must stay in the order of Category:
    // Conjugations is 3 and gives 'C'.
    static constexpr char letters[] = {'N', 'V', 'M', 'C', 'P'};
    return QChar::fromLatin1(letters[static_cast<int>(category)]);
}

std::optional<Category> CategoryOfLetter(QChar letter) {
    switch (letter.unicode()) {
    case 'N':
        return Category::Nouns;
    case 'V':
        return Category::Verbs;
    case 'M':
        return Category::Misc;
    case 'C':
        return Category::Conjugations;
    case 'P':
        return Category::Phrases;
    default:
        return std::nullopt;
    }
}

QString NormalisedForeign(const QString& foreign) {
    return foreign.normalized(QString::NormalizationForm_C).simplified();
}

std::uint64_t ForeignHash(const QString& foreign) {
    const QByteArray bytes = NormalisedForeign(foreign).toUtf8();
    std::uint64_t h = 14695981039346656037ull;
    for (char c : bytes) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace vb
