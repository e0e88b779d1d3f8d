/*
 * Moves on/off options between memory and the platform's settings. One table pairs each key with
 * its member, and loading and saving both walk it, so a new option needs one new row here.
 */
#include "base/Options.h"

#include "base/AppState.h"
#include "base/Platform.h"

namespace vb {

namespace {

struct OptionKey {
    const char* key;
    bool OptionsState::*field;
};

// Renaming a key loses the value users have stored under it.
constexpr OptionKey Keys[] = {
    {"answers/ignoreCapitals", &OptionsState::IgnoreCapitals},
    {"answers/ignoreAccents", &OptionsState::IgnoreAccents},
    {"answers/ignorePunctuation", &OptionsState::IgnorePunctuation},
    {"answers/acceptAnyMeaning", &OptionsState::AcceptAnyMeaning},
    {"speech/speakForeignWords", &OptionsState::SpeakForeignWords},
};

} // namespace

void LoadOptions(OptionsState& options, Platform& platform) {
    if (options.Loaded)
        return;
    for (const OptionKey& k : Keys) {
        const QVariant value = platform.setting(QLatin1String(k.key));
        // A missing value overwrites the field with false.
        options.*k.field = value.isValid() && value.toBool();
    }
    options.Loaded = true;
}

void SaveOptions(const OptionsState& options, Platform& platform) {
    for (const OptionKey& k : Keys)
        platform.setSetting(QLatin1String(k.key), options.*k.field);
}

} // namespace vb
