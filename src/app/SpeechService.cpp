#include "app/SpeechService.h"

#include "base/Speech.h"

#include <QHash>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <memory>

namespace vb {

namespace {
const QString Codes[] = {QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("de"),
                         QStringLiteral("it")};
// How long the end of the program waits for the speech thread.
constexpr int ThreadEndMs = 500;
} // namespace

// Lives on the speech thread: every call into the engine is made there.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    // Connects to the service and lists the voices of the four languages.
    void open() {
        auto engine = std::make_unique<QTextToSpeech>(QStringLiteral("speechd"));
        if (engine->state() == QTextToSpeech::Error) {
            // An engine without a connection tries again, for seconds, at
            // every call: it is not used again.
            const QString reason = engine->errorString();
            Q_EMIT answered({}, reason.isEmpty()
                                    ? QStringLiteral("Qt's speechd engine is not installed")
                                    : reason);
            return;
        }
        const QList<QLocale> offered = engine->availableLocales();
        QStringList found;
        for (const QString& code : Codes)
            if (const std::optional<QLocale> locale = ChooseSpeechLocale(offered, code)) {
                locales_.insert(code, *locale);
                found.append(code);
            }
        tts_ = std::move(engine);
        Q_EMIT answered(found, found.isEmpty()
                                   ? QStringLiteral("speech-dispatcher offers no voice of "
                                                    "Spanish, French, German or Italian")
                                   : QString());
    }

    void say(const QString& text, const QString& code) {
        if (!tts_ || !locales_.contains(code))
            return;
        if (code != code_) {
            const QLocale locale = locales_.value(code);
            tts_->setLocale(locale);
            // The first voice the service lists for the locale: its plain
            // voice before any variants.
            const QList<QVoice> voices = tts_->availableVoices();
            for (const QVoice& voice : voices)
                if (voice.locale().language() == locale.language()) {
                    tts_->setVoice(voice);
                    break;
                }
            code_ = code;
        }
        tts_->say(text);
    }

Q_SIGNALS:
    void answered(const QStringList& codes, const QString& problem);

private:
    std::unique_ptr<QTextToSpeech> tts_;
    QHash<QString, QLocale> locales_;
    QString code_;
};

SpeechService::SpeechService(int timeLimitMs) : thread_(new QThread), worker_(new SpeechWorker) {
    thread_->setObjectName(QStringLiteral("speech"));
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &SpeechWorker::answered, this, &SpeechService::answered);
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, &SpeechService::timedOut);
    thread_->start(QThread::LowPriority);
    QMetaObject::invokeMethod(worker_, &SpeechWorker::open, Qt::QueuedConnection);
    limit_.start(timeLimitMs);
}

SpeechService::~SpeechService() {
    disconnect(worker_, nullptr, this, nullptr);
    thread_->quit();
    // A thread still blocked in the service is left to the end of the
    // program; it touches nothing of the windows.
    if (thread_->wait(QDeadlineTimer(ThreadEndMs)))
        delete thread_;
}

bool SpeechService::canSpeak(const QString& code) const {
    return state_ == State::Answered && codes_.contains(code);
}

void SpeechService::speak(const QString& text, const QString& code) {
    if (!canSpeak(code) || text.isEmpty())
        return;
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, text, code] { worker->say(text, code); }, Qt::QueuedConnection);
}

void SpeechService::answered(const QStringList& codes, const QString& problem) {
    limit_.stop();
    state_ = State::Answered;
    codes_ = QSet<QString>(codes.begin(), codes.end());
    problem_ = problem;
    Q_EMIT changed();
}

void SpeechService::timedOut() {
    if (state_ != State::Asking)
        return;
    state_ = State::TimedOut;
    problem_ = QStringLiteral("speech-dispatcher gave no answer in time");
    Q_EMIT changed();
}

} // namespace vb

#include "SpeechService.moc"
