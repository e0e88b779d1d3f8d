/*
 * Keeps a button in step with the text a callback gives and the voices the platform has, and
 * speaks on a click or an announcement. Text and language are fetched anew at each use; the one
 * thing remembered between calls is waiting_, set by announce when no voice is ready and used up
 * by speechChanged.
 */
#include "widgets/SpeakButton.h"

#include "base/AppState.h"
#include "base/Platform.h"
#include "base/Speech.h"
#include "widgets/Widgets.h"

#include <QPushButton>

namespace vb {

SpeakButton::SpeakButton(const AppContext& ctx, QWidget* parent, std::function<QString()> text,
                         const QString& caption)
    : QObject(parent), ctx_(ctx), text_(std::move(text)),
      button_(MakeButton(parent, QStringLiteral("cmdSpeak"), caption)) {
    setObjectName(QStringLiteral("speaker"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, &SpeakButton::speak);
    ctx_.platform.onSpeechChanged(this, [this] { speechChanged(); });
    // This can already call text_, so the callback must work before the constructor returns.
    update();
}

QString SpeakButton::language() const {
    return ctx_.state.Library.Header.LanguageName;
}

void SpeakButton::update() {
    const QString lang = language();
    const bool voice = ctx_.platform.canSpeak(lang);
    // With a voice but no text the button is disabled without a tooltip.
    button_->setEnabled(voice && !text_().isEmpty());
    if (voice)
        button_->setToolTip(QString());
    else if (ctx_.platform.speechPending())
        button_->setToolTip(AskingForVoiceText(lang));
    else
        button_->setToolTip(NoVoiceText(lang));
}

void SpeakButton::speak() {
    const QString text = text_();
    // Checked again, since the text or the voice may have changed after the last update.
    if (!text.isEmpty() && ctx_.platform.canSpeak(language()))
        ctx_.platform.speak(text, language());
}

void SpeakButton::announce() {
    waiting_ = false;
    update();
    if (!ctx_.state.Options.SpeakForeignWords)
        return;
    const QString text = text_();
    if (text.isEmpty())
        return;
    if (ctx_.platform.canSpeak(language()))
        ctx_.platform.speak(text, language());
    else
        // A busy service may answer long after the time the menus wait for
        // it: the text is said when it does, unless another one came first.
        waiting_ = true;
}

void SpeakButton::speechChanged() {
    update();
    if (!waiting_ || !ctx_.platform.canSpeak(language()))
        return;
    // Cleared before speaking, so that a later change does not say the text twice.
    waiting_ = false;
    // The option may have been turned off meanwhile.
    if (ctx_.state.Options.SpeakForeignWords)
        speak();
}

} // namespace vb
