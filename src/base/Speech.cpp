/*
 * Turns a library's language into a voice to ask for, and a conjugation into one string to be
 * spoken. One table ties each language name to its code and home territory: the name gives the
 * code, and the code then picks a locale from those offered. Pauses are made with punctuation
 * alone, so blank forms are dropped before the rest are joined.
 */
#include "base/Speech.h"

namespace vb {

namespace {

struct SpeechLanguage {
    const char* name;
    const char* code;
    QLocale::Territory home;
};

constexpr SpeechLanguage Languages[] = {
    {"Spanish", "es", QLocale::Spain},
    {"French", "fr", QLocale::France},
    {"German", "de", QLocale::Germany},
    {"Italian", "it", QLocale::Italy},
};

// A comma: the voices pause briefly there, and say nothing.
const QString Pause = QStringLiteral(", ");

} // namespace

QString SpeechLanguageCode(const QString& languageName) {
    for (const SpeechLanguage& l : Languages)
        if (languageName == QLatin1String(l.name))
            return QLatin1String(l.code);
    return QString();
}

std::optional<QLocale> ChooseSpeechLocale(const QList<QLocale>& offered, const QString& code) {
    for (const SpeechLanguage& l : Languages) {
        if (code != QLatin1String(l.code))
            continue;
        // Only the language is compared here, so es_MX counts as a match for "es".
        const QLocale::Language language = QLocale(code).language();
        std::optional<QLocale> first;
        for (const QLocale& locale : offered) {
            if (locale.language() != language)
                continue;
            if (locale.territory() == l.home)
                return locale;
            // Kept as a fallback while the search goes on: with es_MX before es_ES the result is
            // es_ES, with es_MX before es_AR it is es_MX.
            if (!first)
                first = locale;
        }
        return first;
    }
    // A code that is not in the table ends here, whatever is offered.
    return std::nullopt;
}

QString NoVoiceText(const QString& languageName) {
    // Without a library there is no language to look for a voice of.
    if (languageName.trimmed().isEmpty())
        return QStringLiteral("Load a library to hear its foreign words");
    return QStringLiteral("No ") + languageName +
           QStringLiteral(" voice is installed (Debian: speech-dispatcher-espeak-ng)");
}

QString AskingForVoiceText(const QString& languageName) {
    return QStringLiteral("Asking the speech service for a ") + languageName +
           QStringLiteral(" voice...");
}

QString FormsSpeech(const std::array<QString, 6>& forms) {
    QStringList said;
    for (const QString& form : forms)
        if (!form.trimmed().isEmpty())
            said.append(form.trimmed());
    return said.join(Pause);
}

// Either part may be blank, and the full stop is added only between two that are there: "hablar"
// with "hablo", "habla" and four blank forms gives "hablar. hablo, habla".
QString ConjugationSpeech(const QString& infinitive, const std::array<QString, 6>& forms) {
    const QString rest = FormsSpeech(forms);
    if (infinitive.trimmed().isEmpty())
        return rest;
    if (rest.isEmpty())
        return infinitive.trimmed();
    // A full stop after the infinitive: a longer pause than between the forms.
    return infinitive.trimmed() + QStringLiteral(". ") + rest;
}

} // namespace vb
