/*
 * Each call is recorded in a list first, then answered from the front of the queue the test
 * filled, or by a fixed fallback when that queue is empty. Messages and dialogs that fall back on
 * a refusal are also counted, so a test can notice questions it did not script.
 */
#include "ScriptedPlatform.h"

#include <QDialog>

namespace vb::test {

ScriptedPlatform::ScriptedPlatform() = default;

MsgAnswer ScriptedPlatform::messageBox(const QString& text, const QString& title, MsgIcon icon,
                                       MsgButtons buttons) {
    messages.append({text, title, icon, buttons});
    // Runs before the queue is looked at, so the hook can still add the answer to this very
    // message.
    if (onMessage)
        onMessage(messages.last());
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (buttons == MsgButtons::YesNo) {
        ++unscriptedQuestions;
        return MsgAnswer::No;
    }
    if (buttons == MsgButtons::RetryCancel || buttons == MsgButtons::YesNoCancel) {
        ++unscriptedQuestions;
        return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}

QString ScriptedPlatform::inputBox(const QString& prompt, const QString& title,
                                   const QString& defaultText, int helpTopic) {
    inputs.append({prompt, title, defaultText, helpTopic});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
}

PrintOutcome ScriptedPlatform::printPages(const QString& jobName, const QList<QStringList>& pages) {
    printJobs.append({jobName, pages});
    return printOutcome;
}

void ScriptedPlatform::seedRandom(quint32 seed) {
    seeds.append(seed);
    // The product wraps at 32 bits; seed 0 gives state 1, the same as an unseeded platform.
    state_ = seed * 2654435761u + 1;
}

double ScriptedPlatform::random() {
    if (!randoms.isEmpty())
        return randoms.takeFirst();
    // A small linear congruential generator: repeatable from its seed.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits divided by 2^53 fit a double exactly and stay below 1.
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
}

int ScriptedPlatform::runModal(QDialog& dialog) {
    modalDialogs.append(dialog.objectName());
    if (dialogScripts.isEmpty()) {
        ++unscriptedDialogs;
        return 0;
    }
    // The script leaves the queue before it runs, so a dialog opened inside it takes the next one.
    return dialogScripts.takeFirst()(dialog);
}

bool ScriptedPlatform::canSpeak(const QString& language) {
    speechQuestions.append(language);
    return !speechAsking && voices.contains(language);
}

void ScriptedPlatform::onSpeechChanged(QObject* context, std::function<void()> changed) {
    speechListeners_.append({QPointer<QObject>(context), std::move(changed)});
}

void ScriptedPlatform::answerSpeech() {
    // Cleared first, so that listeners calling canSpeak get the real answer.
    speechAsking = false;
    // A listener may open or close windows: work on a copy.
    const auto listeners = speechListeners_;
    for (const auto& [context, changed] : listeners)
        if (context)
            changed();
}

} // namespace vb::test
