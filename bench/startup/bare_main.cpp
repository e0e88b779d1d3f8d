// The floor for the tutor's start-up: an empty Qt main window of the same
// size. With --menu it also has a menu bar with one menu, so that its first
// picture draws text as the tutor's does (the font set-up that text needs is
// most of what an empty window does not pay). With --report-shown it prints "shown <nanoseconds
// since the epoch> <processor nanoseconds used>" once its window has been exposed and painted, as
// the tutor does.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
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
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--menu") == 0)
            window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        report = report || std::strcmp(argv[i], "--report-shown") == 0;
    }
    window.show();
    if (report)
        window.windowHandle()->installEventFilter(new ShownReporter(window.windowHandle()));
    return QApplication::exec();
}
