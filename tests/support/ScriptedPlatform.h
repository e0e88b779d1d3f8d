#pragma once

#include "base/FileSystem.h"
#include "base/Platform.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace vb::test {

struct RecordedMessage {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};

struct SpokenText {
    QString text;
    QString language;
    bool operator==(const SpokenText&) const = default;
};

struct RecordedInput {
    QString prompt;
    QString title;
    QString defaultText;
    // The manual's topic F1 opens in it; 0 for the window's it is over.
    int helpTopic = 0;
};

struct RecordedSaveDialog {
    QString caption;
    QString defaultPath;
    QString filter;
};

// The platform of the tests: records every message, input box, beep, help
// request and print job, and answers from queues the test fills beforehand.
class ScriptedPlatform : public Platform {
public:
    ScriptedPlatform();

    // --- what the test scripts ---
    // Answers to message boxes, in order. With none queued an OK box answers
    // Ok, a Yes/No box No, and a Retry/Cancel or Yes/No/Cancel box Cancel (all counted in
    // unscriptedQuestions).
    QList<MsgAnswer> answers;
    // Called with each message as it is shown, before it is answered: lets a
    // test change the world while the user reads (free a lock, say).
    std::function<void(const RecordedMessage&)> onMessage;
    // Answers to input boxes, in order; with none queued the box is cancelled.
    QList<QString> inputAnswers;
    // What happens inside each modal dialog, in order: the script works the
    // dialog's controls (the dialog hides itself on OK or Cancel) and
    // returns the dialog's result code. With none queued the dialog is
    // rejected at once (and counted in unscriptedDialogs).
    QList<std::function<int(QDialog&)>> dialogScripts;
    // Random numbers in [0, 1), in order; with none queued a fixed generator
    // seeded by seedRandom() answers.
    QList<double> randoms;
    PrintOutcome printOutcome;
    QDate date{2026, 12, 16};
    int seconds = 3600;
    // Replace to make file calls fail; defaults to the real file system.
    FileSystem* fileSystem = nullptr;
    // The user's remembered settings, as the program stored them.
    QMap<QString, QVariant> settings;
    // Answers to save-file dialogs, in order: the path chosen; with none
    // queued the dialog is cancelled.
    QList<QString> saveAnswers;
    // The languages the speech service has a voice for, once it has answered.
    QStringList voices{QStringLiteral("Spanish"), QStringLiteral("French"),
                       QStringLiteral("German"), QStringLiteral("Italian")};
    // True while the speech service has not answered; answerSpeech() answers.
    bool speechAsking = false;

    // --- what the test reads back ---
    QList<RecordedMessage> messages;
    QList<RecordedInput> inputs;
    QList<QPair<QString, int>> helpRequests;
    QList<QPair<QString, QList<QStringList>>> printJobs;
    QList<quint32> seeds;
    QStringList modalDialogs; // objectName of each dialog shown modally
    QList<RecordedSaveDialog> saveDialogs;
    int beeps = 0;
    int busyCalls = 0;
    bool busy = false;
    int unscriptedQuestions = 0;
    int unscriptedDialogs = 0;
    // Every text given to speak, in order, with its language.
    QList<SpokenText> spoken;
    // The language of every canSpeak question.
    QStringList speechQuestions;

    // The speech service answers (with `voices`): every window that listens
    // is told.
    void answerSpeech();

    // The last message's text, or empty.
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }

    MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     int helpTopic) override;
    void beep() override { ++beeps; }
    void showHelp(const QString& helpFile, int topic) override {
        helpRequests.append({helpFile, topic});
    }
    PrintOutcome printPages(const QString& jobName, const QList<QStringList>& pages) override;
    QDate today() override { return date; }
    int secondsSinceMidnight() override { return seconds; }
    void seedRandom(quint32 seed) override;
    double random() override;
    void setBusy(bool on) override {
        busy = on;
        ++busyCalls;
    }
    int runModal(QDialog& dialog) override;
    FileSystem& files() override { return fileSystem ? *fileSystem : realFs_; }
    QVariant setting(const QString& key) override { return settings.value(key); }
    void setSetting(const QString& key, const QVariant& value) override {
        settings.insert(key, value);
    }
    QString saveFileName(const QString& caption, const QString& defaultPath,
                         const QString& filter) override {
        saveDialogs.append({caption, defaultPath, filter});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    bool canSpeak(const QString& language) override;
    bool speechPending() override { return speechAsking; }
    void speak(const QString& text, const QString& language) override {
        spoken.append({text, language});
    }
    void onSpeechChanged(QObject* context, std::function<void()> changed) override;

private:
    RealFileSystem realFs_;
    QList<QPair<QPointer<QObject>, std::function<void()>>> speechListeners_;
    quint64 state_ = 1;
};

} // namespace vb::test
