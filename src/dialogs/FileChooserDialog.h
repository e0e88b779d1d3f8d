#pragma once

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vb {

class Platform;

// The program's own dialog for choosing one existing file: a file name box,
// the files of the shown folder that match a pattern, the folder list, the
// drive list and the file types. Its result (tag) is the chosen file's full
// path, or empty when the user cancelled.
class FileChooserDialog : public QDialog {
    Q_OBJECT
public:
    explicit FileChooserDialog(Platform& platform, QWidget* parent = nullptr);

    QString tag() const { return tag_; }
    // The text of the file name box, as the user left it.
    QString fileName() const;
    void setTag(const QString& tag) { tag_ = tag; }

    // Adds an entry "description (pattern)" to the file type list.
    void addFileType(const QString& entry);
    // Selects a file type entry; its pattern filters the file list.
    void selectFileType(int index);

    // The folder list's path: shown in the folder list, the file list and
    // the path label.
    void setFolderPath(const QString& folder);
    QString folderPath() const { return folder_; }
    // The file list's pattern.
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);

    void reject() override;

private:
    void cboFileType_Click();
    void drvDrive_Change();
    void dirDirectory_Change();
    void filFiles_Click(QListWidgetItem* item);
    void filFiles_DblClick(QListWidgetItem* item);
    void txtFileName_Enter();
    void cmdOK_Click();
    void cmdCancel_Click();

    bool eventFilter(QObject* watched, QEvent* event) override;

    void fillDrives();
    void fillFolders();
    void fillFiles();
    // The drive list entry that holds `path`: the longest root it lies under.
    int driveIndexOf(const QString& path) const;
    void showDriveOf(const QString& path);

    Platform& platform_;
    QString tag_;
    QString folder_;
    QString pattern_ = QStringLiteral("*.*");
    // The folder last shown on each drive, where the drive list returns to.
    QHash<QString, QString> driveFolders_;
    bool filling_ = false;

    QLabel* lblFileName_;
    QLineEdit* txtFileName_;
    QListWidget* filFiles_;
    QLabel* lblDirectories_;
    QLabel* lblDirName_;
    QTreeWidget* dirDirectory_;
    QLabel* lblDrive_;
    QComboBox* drvDrive_;
    QLabel* lblFileType_;
    QComboBox* cboFileType_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

} // namespace vb
