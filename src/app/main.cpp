#include "Version.h"
#include "app/DeferredIconStyle.h"
#include "app/FontWarmUp.h"
#include "app/MainWindow.h"
#include "app/QtPlatform.h"
#include "app/Screenshot.h"
#include "base/AppState.h"
#include "base/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <cstdio>

namespace {

struct Options {
    QCommandLineOption folder{
        QStringLiteral("folder"),
        QStringLiteral("Work in DIR instead of the program's folder: the student names and "
                       "scores are kept there, new libraries are created there and the file "
                       "dialog opens there. DIR is created when missing."),
        QStringLiteral("DIR")};
    QCommandLineOption load{QStringLiteral("load"),
                            QStringLiteral("Open the library FILE at start-up."),
                            QStringLiteral("FILE")};
    QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the main window (with the Test menu open when a "
                       "library was loaded) to the PNG file FILE, then quit."),
        QStringLiteral("FILE")};
    QCommandLineOption reportShown{QStringLiteral("report-shown")};

    void addTo(QCommandLineParser& parser) {
        parser.setApplicationDescription(
            QStringLiteral("Verbanto Language Tutor: vocabulary tests, flashcards and libraries "
                           "for Spanish, French, German and Italian."));
        parser.addHelpOption();
        parser.addVersionOption();
        reportShown.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOptions({folder, load, screenshot, reportShown});
    }
};

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("verbanto"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERBANTO_VERSION));
}

// --help and --version answer on the terminal, with no display needed.
bool asksForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h" || arg == "-?" || arg == "--help-all" ||
            arg == "--version" || arg == "-v")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (asksForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        QCommandLineParser parser;
        Options options;
        options.addTo(parser);
        parser.process(app); // prints the text and ends the program
        return 0;
    }

    vb::FontWarmUp fonts;

    // The menus stay in the main window on every desktop, where the manual and
    // the child windows expect them; asking the desktop for a global menu bar
    // would also cost a round trip to its message bus before the window shows.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setStyle(new vb::DeferredIconStyle);
    nameApplication();
    // No display name: the desktop would add it to every title bar, and each
    // window shows exactly its own caption.
    QApplication::setDesktopFileName(QStringLiteral("verbanto"));

    QCommandLineParser parser;
    Options options;
    options.addTo(parser);
    parser.process(app);

    // Paths on the command line are taken from where the program was started,
    // before start-up changes the current directory.
    const QString libraryToLoad = parser.isSet(options.load)
                                      ? QFileInfo(parser.value(options.load)).absoluteFilePath()
                                      : QString();
    const QString screenshotFile =
        parser.isSet(options.screenshot)
            ? QFileInfo(parser.value(options.screenshot)).absoluteFilePath()
            : QString();

    vb::AppState state;
    const vb::Status started = vb::PrepareStartup(state, QCoreApplication::applicationDirPath(),
                                                  parser.value(options.folder));
    if (!started) {
        std::fprintf(stderr, "verbanto: %s\n", qPrintable(started.error()));
        return 1;
    }

    vb::QtPlatform platform;
    vb::MainWindow window(state, platform);
    QObject::connect(&window, &vb::MainWindow::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    fonts.wait();
    window.start();
    if (parser.isSet(options.reportShown))
        vb::ReportWhenShown(window);

    if (!libraryToLoad.isEmpty())
        window.openChosenLibrary(QDir::toNativeSeparators(libraryToLoad),
                                 QFileInfo(libraryToLoad).fileName());

    if (!screenshotFile.isEmpty()) {
        const QString png = screenshotFile;
        QTimer::singleShot(300, &window, [&window, &state, png] {
            QMenu* menu = state.Library.LibraryPath.isEmpty()
                              ? nullptr
                              : window.findChild<QMenu*>(QStringLiteral("mnuTest"));
            const QString failed = vb::SaveWindowPicture(window, menu, png);
            if (!failed.isEmpty())
                std::fprintf(stderr, "verbanto: %s\n", qPrintable(failed));
            QCoreApplication::exit(failed.isEmpty() ? 0 : 1);
        });
    }
    return QApplication::exec();
}
