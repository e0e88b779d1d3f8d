#pragma once

#include <QString>
#include <array>

namespace vb {

struct AppState;

// The language-dependent texts of one of the four languages.
struct LanguageProfile {
    QString LanguageName;
    QString DirectionToEnglish;
    QString DirectionFromEnglish;
    std::array<QString, 6> PersonLabels;
    std::array<QString, 8> SpecialKeys; // one character each, or empty
};

// The profile of a language name compared exactly ("French", "Spanish",
// "German", "Italian"); null for any other name.
const LanguageProfile* FindLanguageProfile(const QString& languageName);

// Makes the profile of state.Library.Header.LanguageName current: sets PersonLabels and
// SpecialKeys and returns the profile, whose direction captions the main
// window shows. With an unknown language nothing changes and null is returned.
const LanguageProfile* ApplyLanguageProfile(AppState& state);

} // namespace vb
