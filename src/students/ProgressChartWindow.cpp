/*
 * Puts the chart, a text line and two buttons into a window of its own. The chart's pointHovered
 * signal feeds the label, with the hint standing in for an empty text. Saving asks for a file
 * name, draws the chart anew at a fixed size, encodes it in memory and only then writes the file.
 * The context is held by reference and must outlive the window.
 */
#include "students/ProgressChartWindow.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "students/ProgressChart.h"
#include "students/ScoresExport.h"
#include "widgets/HelpKey.h"
#include "widgets/Widgets.h"

#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vb {

namespace {

const QString PictureTitle = QStringLiteral("Save as Picture");
// Every saved picture has this size, whatever the window's.
constexpr QSize PictureSize{1000, 600};

} // namespace

QString ProgressChartWindow::pointHint() {
    return QStringLiteral("Point at a test to see its date, library, kind of test and score.");
}

// Qt::Window makes this a separate window although it has a parent, which still owns it and
// deletes it along with itself. The chart takes its own copy of the progress, so the caller's may
// go once the constructor returns.
ProgressChartWindow::ProgressChartWindow(AppContext& ctx, const QString& student,
                                         const StudentProgress& progress, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), student_(student),
      picChart_(new ProgressChart(QStringLiteral("Progress of ") + student, progress, this)),
      lblPoint_(MakeLabel(this, QStringLiteral("lblPoint"), pointHint(), 9)),
      cmdSavePicture_(MakeButton(this, QStringLiteral("cmdSavePicture"),
                                 QStringLiteral("Save as &Picture..."))),
      cmdClose_(MakeButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"))) {
    setObjectName(QStringLiteral("frmProgress"));
    SetHelpTopic(this, ProgressHelpTopic);
    setWindowTitle(QStringLiteral("Progress of ") + student);
    // Closing deletes the object, so it must be created with new, and a pointer kept elsewhere
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The hovered test takes up to three lines.
    lblPoint_->setMinimumHeight(3 * lblPoint_->fontMetrics().lineSpacing());
    lblPoint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblPoint_, 1);
    buttons->addWidget(cmdSavePicture_, 0, Qt::AlignTop);
    buttons->addWidget(cmdClose_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picChart_, 1);
    layout->addLayout(buttons);

    // The chart sends an empty text when the mouse leaves the points, which brings the hint back.
    connect(picChart_, &ProgressChart::pointHovered, this, [this](const QString& text) {
        lblPoint_->setText(text.isEmpty() ? pointHint() : text);
    });
    connect(cmdSavePicture_, &QPushButton::clicked, this,
            &ProgressChartWindow::cmdSavePicture_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
}

void ProgressChartWindow::cmdSavePicture_Click() {
    const QString folder = ctx_.state.Program.DataFolder;
    const QString chosen = ctx_.platform.saveFileName(
        PictureTitle,
        QDir(folder).filePath(FileNameText(QStringLiteral("Progress of ") + student_) +
                              QStringLiteral(".png")),
        QStringLiteral("PNG images (*.png)"));
    // An empty name means the dialog was cancelled, and nothing is drawn or written.
    if (chosen.isEmpty())
        return;
    QByteArray png;
    // The buffer writes straight into png, so the bytes are there as soon as save returns. A
    // picture that cannot be encoded is reported before any file is touched.
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !picChart_->picture(PictureSize).save(&buffer, "PNG")) {
        ctx_.platform.messageBox(QStringLiteral("The picture of the chart could not be made."),
                                 PictureTitle, MsgIcon::Critical, MsgButtons::Ok);
        return;
    }
    ctx_.platform.setBusy(true);
    const Status written = WriteExportFile(ctx_.platform.files(), folder,
                                           WithDefaultSuffix(chosen, QStringLiteral("png")), png);
    // The busy state ends before the result is looked at, so it is off on success and failure
    // alike and not left on behind the message box.
    ctx_.platform.setBusy(false);
    if (!written)
        ctx_.platform.messageBox(written.error(), PictureTitle, MsgIcon::Critical, MsgButtons::Ok);
}

} // namespace vb
