#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QDialog;
class QObject;

namespace vb {

class FileSystem;

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, YesNo, RetryCancel, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Retry, Cancel };

// The outcome of a print job.
struct PrintOutcome {
    enum Kind { Printed, Cancelled, Failed } kind = Printed;
    QString error; // set when Failed
};

// Everything that leaves the program goes through this interface: the Qt
// implementation serves the program, a scripted double serves the tests.
class Platform {
public:
    virtual ~Platform() = default;

    // A message box; returns the button pressed.
    virtual MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // A one-line input box; returns the typed text, or an empty text when
    // cancelled. F1 in it opens the manual at helpTopic; with 0, at the
    // topic of the window it is over.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText = QString(), int helpTopic = 0) = 0;
    virtual void beep() = 0;
    // Opens the manual at a numbered topic.
    virtual void showHelp(const QString& helpFile, int topic) = 0;
    // Prints pages of plain text lines in the printer's default font.
    virtual PrintOutcome printPages(const QString& jobName, const QList<QStringList>& pages) = 0;
    virtual QDate today() = 0;
    virtual int secondsSinceMidnight() = 0;
    virtual void seedRandom(quint32 seed) = 0;
    // A uniform random number in [0, 1).
    virtual double random() = 0;
    // The hourglass pointer while file work runs.
    virtual void setBusy(bool busy) = 0;
    // Shows one of the program's own dialogs modally; returns its result code.
    virtual int runModal(QDialog& dialog) = 0;
    // File access, so that every read and write can be made to fail in tests.
    virtual FileSystem& files() = 0;
    // The user's remembered settings: the value stored under key, or an
    // invalid value when there is none.
    virtual QVariant setting(const QString& key) = 0;
    virtual void setSetting(const QString& key, const QVariant& value) = 0;
    // The desktop's dialog that asks where to save a file: the path chosen,
    // or an empty text when cancelled. filter as Qt writes it, "CSV files
    // (*.csv)".
    virtual QString saveFileName(const QString& caption, const QString& defaultPath,
                                 const QString& filter) = 0;

    // Speech through the desktop's speech service, in a voice of a library's
    // language (named as the library names it: "Spanish"). None of these
    // calls waits for the service: the first call starts asking it for its
    // voices in the background.
    // Whether a voice of the language can speak now; false while the service
    // is being asked.
    virtual bool canSpeak(const QString& language) = 0;
    // True while the service is being asked (for at most a few seconds).
    virtual bool speechPending() = 0;
    // Says the text in a voice of the language, cutting short what is being
    // said; returns at once. Nothing happens when canSpeak is false.
    virtual void speak(const QString& text, const QString& language) = 0;
    // Calls `changed` each time the answers of canSpeak and speechPending
    // may have changed (the service answered, or gave no answer in time), as
    // long as `context` lives.
    virtual void onSpeechChanged(QObject* context, std::function<void()> changed) = 0;
};

} // namespace vb
