/*
 * Carries out the program's Platform requests with Qt: settings, message and input boxes, the
 * manual, printing, clock, random numbers, busy cursor and speech. The settings, the manual's
 * window and the speech service are made on first use and then kept. Printing goes to a chosen
 * printer, or into a PDF file when there is none, and both ways share PrintLinesOn. Changes in the
 * speech service are passed on to the listeners registered with onSpeechChanged.
 */
#include "app/QtPlatform.h"

#include "app/HelpWindow.h"
#include "app/PagePrinter.h"
#include "app/SpeechService.h"
#include "base/ShownText.h"
#include "base/Speech.h"
#include "widgets/HelpKey.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTime>

namespace vb {

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() {
    // The manual's window is made without a parent, so no other widget deletes it. If it was never
    // opened, deleting null does nothing.
    delete help_.data();
}

void QtPlatform::setSettingsFile(const QString& path) {
    // Dropping the open settings makes the next setting() open the new file. An empty path selects
    // the user's own INI file.
    settings_.reset();
    settingsFile_ = path;
}

QVariant QtPlatform::setting(const QString& key) {
    // Opened on the first read or write, so setSettingsFile can still choose the file before then.
    // A key that is not stored gives an invalid QVariant.
    if (!settings_)
        settings_ = settingsFile_.isEmpty()
                        ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                      QStringLiteral("verbanto"),
                                                      QStringLiteral("verbanto"))
                        : std::make_unique<QSettings>(settingsFile_, QSettings::IniFormat);
    return settings_->value(key);
}

void QtPlatform::setSetting(const QString& key, const QVariant& value) {
    (void)setting(key); // opens the settings
    settings_->setValue(key, value);
    // Written out at once, so that a later crash does not lose the change.
    settings_->sync();
}

MsgAnswer QtPlatform::messageBox(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) {
    // The active window becomes the parent, which keeps the box in front of it; with no active
    // window the box stands alone.
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(title);
    // Texts may carry names the user typed: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ShownText(text));
    switch (icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Enter answers Yes, while Escape or the close box counts as No. Yes/No has no Cancel
        // button for Qt to choose by itself, so the escape button is named.
        box.setEscapeButton(QMessageBox::No);
    } else if (buttons == MsgButtons::RetryCancel) {
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Retry);
    } else if (buttons == MsgButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int pressed = box.exec();
    // Only a press of the affirmative button counts as agreement; whatever else ended the box
    // becomes No or Cancel.
    if (buttons == MsgButtons::YesNo)
        return pressed == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    if (buttons == MsgButtons::RetryCancel)
        return pressed == QMessageBox::Retry ? MsgAnswer::Retry : MsgAnswer::Cancel;
    if (buttons == MsgButtons::YesNoCancel)
        return pressed == QMessageBox::Yes  ? MsgAnswer::Yes
               : pressed == QMessageBox::No ? MsgAnswer::No
                                            : MsgAnswer::Cancel;
    return MsgAnswer::Ok;
}

QString QtPlatform::inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText, int helpTopic) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("InputBox"));
    if (helpTopic > 0)
        SetHelpTopic(&dialog, helpTopic);
    dialog.setWindowTitle(title);
    dialog.setLabelText(ShownText(prompt));
    dialog.setTextValue(defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancel gives a null string. A caller that tests only isEmpty() cannot tell it from an empty
    // entry confirmed with OK.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

void QtPlatform::beep() {
    QApplication::beep();
}

void QtPlatform::showHelp(const QString& helpFile, int topic) {
    // One window serves every request: a later call moves it to the new topic instead of opening
    // another.
    if (!help_)
        help_ = new HelpWindow;
    // Checked before the window is shown, so an unreadable manual brings up the message and no
    // empty window.
    if (!help_->showTopic(helpFile, topic)) {
        messageBox(QStringLiteral("The manual could not be opened:") + QStringLiteral("\r\n") +
                       QDir::toNativeSeparators(helpFile),
                   QStringLiteral("Manual"), MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    // show() alone may leave a window that is already open behind the others, so it is also raised
    // and activated.
    help_->show();
    help_->raise();
    help_->activateWindow();
}

PrintOutcome QtPlatform::printPages(const QString& jobName, const QList<QStringList>& pages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    QWidget* parent = QApplication::activeWindow();

    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer on this machine: offer to keep the pages as a PDF file.
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QString suggested = jobName;
        // A slash in the job name would be taken for a folder: "Scores 3/4" is suggested as
        // "Scores 3-4.pdf".
        suggested.replace(QLatin1Char('/'), QLatin1Char('-'));
        const QString path = QFileDialog::getSaveFileName(
            parent, QStringLiteral("No printer found - save the pages as PDF"),
            QDir(documents).filePath(suggested + QStringLiteral(".pdf")),
            QStringLiteral("PDF files (*.pdf)"));
        if (path.isEmpty())
            return {PrintOutcome::Cancelled, {}};
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The pages are drawn in memory and written as every other file is
        // (ReplaceFile): the folder chosen may be one others can write, and
        // a printer writing the name itself would follow a link there.
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        PrintOutcome drawn;
        {
            // The block ends the writer's life before the bytes are saved, so nothing still refers
            // to the buffer by then.
            QPdfWriter writer(&buffer);
            writer.setTitle(jobName);
            // Resolution and page layout are taken from the printer object, so the PDF is measured
            // by the same page settings.
            writer.setResolution(printer.resolution());
            writer.setPageLayout(printer.pageLayout());
            drawn = PrintLinesOn(writer, pages);
        }
        if (drawn.kind != PrintOutcome::Printed)
            return drawn;
        // Reached only when every page was drawn, so a failed drawing leaves a file already at
        // that path untouched.
        if (const Status written = ReplaceFile(files_, path, pdf); !written)
            return {PrintOutcome::Failed, written.error()};
        return drawn;
    } else {
        // The dialog changes this same printer object, so the choices made there hold for the
        // drawing below.
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print ") + jobName);
        if (dialog.exec() != QDialog::Accepted)
            return {PrintOutcome::Cancelled, {}};
    }
    return PrintLinesOn(printer, pages);
}

QDate QtPlatform::today() {
    return QDate::currentDate();
}

int QtPlatform::secondsSinceMidnight() {
    // Whole seconds from 0 to 86399, the fraction dropped. The count starts again at midnight, so
    // a later time can give the smaller number.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

void QtPlatform::seedRandom(quint32 seed) {
    // The same seed makes random() repeat the same sequence.
    random_.seed(seed);
}

double QtPlatform::random() {
    // 53 random bits scaled to [0, 1): never 1.
    return static_cast<double>(random_() >> 11) * (1.0 / 9007199254740992.0);
}

void QtPlatform::setBusy(bool busy) {
    // Qt stacks override cursors, so each one set must be restored exactly once. Ignoring a
    // repeated value keeps that balance, but calls do not nest: after two setBusy(true), the first
    // setBusy(false) ends the wait cursor.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

int QtPlatform::runModal(QDialog& dialog) {
    return dialog.exec();
}

QString QtPlatform::saveFileName(const QString& caption, const QString& defaultPath,
                                 const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, defaultPath, filter);
}

SpeechService& QtPlatform::speech() {
    if (!speech_) {
        speech_ = std::make_unique<SpeechService>(speechTimeLimitMs_);
        // The service is also the connection's context object, so the connection ends with it. The
        // time limit is read only here, when the service is made.
        QObject::connect(speech_.get(), &SpeechService::changed, speech_.get(),
                         [this] { speechChanged(); });
    }
    return *speech_;
}

bool QtPlatform::canSpeak(const QString& language) {
    // Takes a language name, as the library header gives it, and passes on its code. Even this
    // question creates the service if nothing has used speech yet.
    return speech().canSpeak(SpeechLanguageCode(language));
}

bool QtPlatform::speechPending() {
    return speech().pending();
}

void QtPlatform::speak(const QString& text, const QString& language) {
    speech().speak(text, SpeechLanguageCode(language));
}

void QtPlatform::onSpeechChanged(QObject* context, std::function<void()> changed) {
    // Held through a QPointer, so a listener needs no unsubscribing: once its context is destroyed
    // it is skipped and later removed.
    speechListeners_.append({QPointer<QObject>(context), std::move(changed)});
}

QString QtPlatform::speechProblem() const {
    // Asking for the problem does not start the service; before its first use the answer is empty.
    return speech_ ? speech_->problem() : QString();
}

void QtPlatform::speechChanged() {
    speechListeners_.removeIf([](const auto& listener) { return listener.first.isNull(); });
    // A listener may add listeners: work on a copy.
    const auto listeners = speechListeners_;
    // The context is tested again just before each call, since an earlier listener in this round
    // may have destroyed it. A listener added during the round is first called at the next change.
    for (const auto& [context, changed] : listeners)
        if (context)
            changed();
}

} // namespace vb
