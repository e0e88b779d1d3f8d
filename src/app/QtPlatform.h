#pragma once

#include "app/HelpWindow.h"
#include "base/FileSystem.h"
#include "base/Platform.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <memory>
#include <random>

class QSettings;

namespace vb {

class SpeechService;

// The platform of the program: Qt's message and input boxes, the manual's
// window, the system's printers, the clock and the file system.
class QtPlatform final : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText = QString(), int helpTopic = 0) override;
    void beep() override;
    void showHelp(const QString& helpFile, int topic) override;
    PrintOutcome printPages(const QString& jobName, const QList<QStringList>& pages) override;
    QDate today() override;
    int secondsSinceMidnight() override;
    void seedRandom(quint32 seed) override;
    double random() override;
    void setBusy(bool busy) override;
    int runModal(QDialog& dialog) override;
    FileSystem& files() override { return files_; }
    QVariant setting(const QString& key) override;
    void setSetting(const QString& key, const QVariant& value) override;
    QString saveFileName(const QString& caption, const QString& defaultPath,
                         const QString& filter) override;
    bool canSpeak(const QString& language) override;
    bool speechPending() override;
    void speak(const QString& text, const QString& language) override;
    void onSpeechChanged(QObject* context, std::function<void()> changed) override;

    // How long the speech service may take to answer before it counts as
    // having no voice (2 seconds unless changed before the first speech call).
    void setSpeechTimeLimit(int ms) { speechTimeLimitMs_ = ms; }
    // Why no voice can speak, once the speech service answered or gave no
    // answer in time; empty before and while it has voices.
    QString speechProblem() const;

    // Keeps the settings in this file (an INI file) instead of the user's
    // settings of the desktop; for tests.
    void setSettingsFile(const QString& path);

    // The manual's window once it has been opened, else null.
    HelpWindow* helpWindow() const { return help_; }

private:
    RealFileSystem files_;
    std::mt19937_64 random_{1};
    QPointer<HelpWindow> help_;
    // Opened when first needed: start-up reads no settings.
    std::unique_ptr<QSettings> settings_;
    QString settingsFile_;
    bool busy_ = false;
    // Started by the first speech call: start-up never asks the service.
    std::unique_ptr<SpeechService> speech_;
    int speechTimeLimitMs_ = 2000;
    QList<QPair<QPointer<QObject>, std::function<void()>>> speechListeners_;

    SpeechService& speech();
    void speechChanged();
};

} // namespace vb
