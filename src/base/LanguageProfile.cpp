/*
 * Keeps a fixed table of per-language texts and copies the matching row's labels and keys into the
 * application state. The language name in the library header is the search key, and the row found
 * supplies both the copied texts and the returned pointer. The rows are constants shared by all
 * callers, so nobody frees them.
 */
#include "base/LanguageProfile.h"

#include "base/AppState.h"

namespace vb {

namespace {

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid after a lookup returns.
const std::array<LanguageProfile, 4>& profiles() {
    // Values follow the field order of the struct: three names, six labels from first person
    // singular to third plural, then eight keys. German has six keys and fills the last two places
    // with empty strings.
    static const std::array<LanguageProfile, 4> table = {{
        {QStringLiteral("French"),
         QStringLiteral("French to English"),
         QStringLiteral("English to French"),
         {QStringLiteral("je"), QStringLiteral("tu"), QStringLiteral("il (elle)"),
          QStringLiteral("nous"), QStringLiteral("vous"), QStringLiteral("ils (elles)")},
         {QStringLiteral("â"), QStringLiteral("à"), QStringLiteral("ç"), QStringLiteral("ê"),
          QStringLiteral("é"), QStringLiteral("è"), QStringLiteral("î"), QStringLiteral("ô")}},
        {QStringLiteral("Spanish"),
         QStringLiteral("Spanish to English"),
         QStringLiteral("English to Spanish"),
         {QStringLiteral("yo"), QStringLiteral("tú"), QStringLiteral("Ud./él/ella"),
          QStringLiteral("nosotros/nosotras"), QStringLiteral("vosotros/vosotras"),
          QStringLiteral("Uds./ellos/ellas")},
         {QStringLiteral("á"), QStringLiteral("é"), QStringLiteral("í"), QStringLiteral("ñ"),
          QStringLiteral("ó"), QStringLiteral("ú"), QStringLiteral("¿"), QStringLiteral("¡")}},
        {QStringLiteral("German"),
         QStringLiteral("German to English"),
         QStringLiteral("English to German"),
         {QStringLiteral("ich"), QStringLiteral("du"), QStringLiteral("er"), QStringLiteral("wir"),
          QStringLiteral("ihr"), QStringLiteral("sie")},
         {QStringLiteral("ä"), QStringLiteral("é"), QStringLiteral("í"), QStringLiteral("ö"),
          QStringLiteral("ü"), QStringLiteral("ß"), QString(), QString()}},
        {QStringLiteral("Italian"),
         QStringLiteral("Italian to English"),
         QStringLiteral("English to Italian"),
         {QStringLiteral("1st Singular"), QStringLiteral("2nd Singular"),
          QStringLiteral("3rd Singular"), QStringLiteral("1st Plural"),
          QStringLiteral("2nd Plural"), QStringLiteral("3rd Plural")},
         {QStringLiteral("à"), QStringLiteral("é"), QStringLiteral("è"), QStringLiteral("ì"),
          QStringLiteral("ò"), QStringLiteral("ù"), QString(), QString()}},
    }};
    return table;
}

} // namespace

const LanguageProfile* FindLanguageProfile(const QString& languageName) {
    // The loop variable must stay a reference, because its address is returned and a copy would
    // die with the loop.
    for (const auto& p : profiles())
        if (p.LanguageName == languageName)
            return &p;
    return nullptr;
}

const LanguageProfile* ApplyLanguageProfile(AppState& state) {
    const LanguageProfile* p = FindLanguageProfile(state.Library.Header.LanguageName);
    // An unknown name leaves the labels and keys of an earlier language in place, so callers must
    // test the result.
    if (p) {
        state.Library.PersonLabels = p->PersonLabels;
        state.Library.SpecialKeys = p->SpecialKeys;
    }
    return p;
}

} // namespace vb
