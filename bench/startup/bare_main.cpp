// The floor for the tutor's start-up: an empty Qt main window of the same
// size. With --report-shown it prints "shown <nanoseconds since the epoch>
// <processor nanoseconds used>" once its window has been exposed and painted,
// as the tutor does.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

class ShownReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            window->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("shown %lld %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                            static_cast<long long>(std::clock()) * (1000000000LL / CLOCKS_PER_SEC));
                std::fflush(stdout);
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare main window"));
    window.resize(800, 600);
    if (argc > 1 && std::strcmp(argv[1], "--report-shown") == 0) {
        window.winId();
        window.windowHandle()->installEventFilter(new ShownReporter(window.windowHandle()));
    }
    window.show();
    return QApplication::exec();
}
