#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class QThread;

namespace vb {

class SpeechWorker;

// The desktop's speech service (speech-dispatcher, through Qt's speechd
// engine), asked on a thread of its own: connecting to the service may start
// it, and listing its voices reads them one byte at a time, which takes
// seconds; a service that hangs blocks for as long as it hangs. The window's
// thread never waits for it: it asks, and goes on.
class SpeechService : public QObject {
    Q_OBJECT
public:
    // Starts asking the service for its voices. An answer that has not come
    // within `timeLimitMs` counts as no voice, until it comes.
    explicit SpeechService(int timeLimitMs);
    ~SpeechService() override;

    // True until the service answered or the time limit passed.
    bool pending() const { return state_ == State::Asking; }
    // Whether a voice speaks the language code ("es", "fr", "de", "it").
    bool canSpeak(const QString& code) const;
    // Says the text in a voice of the language code, cutting short what is
    // being said; returns at once.
    void speak(const QString& text, const QString& code);
    // Why no voice can speak, once the service answered or gave no answer.
    QString problem() const { return problem_; }

Q_SIGNALS:
    // The service answered, or the time limit passed.
    void changed();

private:
    void answered(const QStringList& codes, const QString& problem);
    void timedOut();

    enum class State { Asking, Answered, TimedOut };
    State state_ = State::Asking;
    QSet<QString> codes_;
    QString problem_;
    QThread* thread_;
    SpeechWorker* worker_;
    QTimer limit_;
};

} // namespace vb
