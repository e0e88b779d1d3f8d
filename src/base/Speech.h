#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace vb {

// What the program says aloud through the desktop's speech service, and in
// which voice. A language is named as a library names it ("Spanish").

// The language code of the voices that speak a library's language: "es",
// "fr", "de" or "it"; empty for any other name.
QString SpeechLanguageCode(const QString& languageName);

// Of the locales the speech service offers voices for, the one to speak a
// language code in: the language's home locale (es_ES for "es") when it is
// offered, else the first offered locale of that language; nothing when no
// locale is of that language.
std::optional<QLocale> ChooseSpeechLocale(const QList<QLocale>& offered, const QString& code);

// Why a Speak button (or the Settings item) is disabled: no voice, or the
// speech service has not answered yet. Without a language (no library is
// open) the reason says to load one.
QString NoVoiceText(const QString& languageName);
QString AskingForVoiceText(const QString& languageName);

// A conjugation as it is said: the infinitive, then the six forms, each
// after a short pause. Empty forms are left out.
QString ConjugationSpeech(const QString& infinitive, const std::array<QString, 6>& forms);
// The six forms alone, with the same pauses.
QString FormsSpeech(const std::array<QString, 6>& forms);

} // namespace vb
