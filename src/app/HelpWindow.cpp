#include "app/HelpWindow.h"

#include "base/HelpTopics.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace vb {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Verbanto Language Tutor Manual"));
    // The manual stays open beside the program but never keeps it running.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links to web pages go to the user's browser; links inside the manual
    // move between topics.
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    resize(qMin(720, screen.width() * 9 / 10), qMin(640, screen.height() * 9 / 10));
}

QString HelpWindow::anchorOf(int topic) {
    if (const char* named = NamedHelpAnchorOf(topic))
        return QLatin1String(named);
    return QStringLiteral("topic-") + QString::number(topic);
}

bool HelpWindow::showTopic(const QString& helpFile, int topic) {
    const QFileInfo info(helpFile);
    if (!info.isFile() || !info.isReadable())
        return false;
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setFragment(anchorOf(topic));
    // The manual is HTML whatever its extension says.
    browser_->setSource(url, QTextDocument::HtmlResource);
    topic_ = topic;
    return true;
}

} // namespace vb
