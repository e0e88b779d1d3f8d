/*
 * Lets the user pick an existing file by browsing drives and folders or by typing a name. Folder
 * changes all pass through setFolderPath, which refills the folder list, the drive box, the file
 * list and the path label from folder_; pattern changes pass through setPattern. While code fills
 * or selects in a list, filling_ is set so that the handlers ignore the signals this causes. OK
 * checks the typed name against the folder on disk and stores the full path in tag_, which reject
 * clears.
 */
#include "dialogs/FileChooserDialog.h"

#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "dialogs/FileDialogRules.h"
#include "widgets/HelpKey.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vb {

namespace {

// QComboBox::addItem stores its user data under this same role, so drive entries and tree items
// are both read with it.
constexpr int PathRole = Qt::UserRole;

// Resolves a relative path against the current directory and removes "." and ".." parts, so that
// paths can be compared as text and used as keys of driveFolders_.
QString cleanFolder(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// Compares up to a separator, so "/home/ann" lies under "/home" but "/homework" does not. A root
// that ends in a slash, such as "C:/", also matches its bare form "C:".
bool liesUnder(const QString& path, const QString& root) {
    if (root.endsWith(QLatin1Char('/')))
        return path.startsWith(root, Qt::CaseInsensitive) ||
               path.compare(root.chopped(1), Qt::CaseInsensitive) == 0;
    return path.compare(root, Qt::CaseInsensitive) == 0 ||
           path.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive);
}

// On Unix a folder needs the execute right to be entered, not just the read right to be listed.
bool canOpenFolder(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// Volumes a user keeps files on: the system's own pseudo file systems and
// files mounted into the tree are left out.
bool isUserVolume(const QStorageInfo& volume) {
    if (!volume.isValid() || !volume.isReady())
        return false;
    const QString root = volume.rootPath();
    if (!QFileInfo(root).isDir())
        return false;
#ifndef Q_OS_WIN
    for (const char* system : {"/proc", "/sys", "/dev", "/run", "/snap"}) {
        const QString s = QLatin1String(system);
        // Removable disks are often mounted below /run/media, so "/run/media/ann/USB" stays while
        // "/run/user/1000" is dropped.
        if (liesUnder(root, s) && !liesUnder(root, QStringLiteral("/run/media")))
            return false;
    }
#endif
    return true;
}

} // namespace

FileChooserDialog::FileChooserDialog(Platform& platform, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      platform_(platform), lblFileName_(new QLabel(QStringLiteral("File Name:"))),
      txtFileName_(new QLineEdit), filFiles_(new QListWidget),
      lblDirectories_(new QLabel(QStringLiteral("Directories:"))), lblDirName_(new QLabel),
      dirDirectory_(new QTreeWidget), lblDrive_(new QLabel(QStringLiteral("Drive:"))),
      drvDrive_(new QComboBox), lblFileType_(new QLabel(QStringLiteral("File Type:"))),
      cboFileType_(new QComboBox), cmdOK_(new QPushButton(QStringLiteral("OK"))),
      cmdCancel_(new QPushButton(QStringLiteral("Cancel"))) {
    setObjectName(QStringLiteral("frmGetFile"));
    SetHelpTopic(this, MainHelpTopic);
    setWindowTitle(QStringLiteral("Select a File"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);

    lblFileName_->setObjectName(QStringLiteral("lblFileName"));
    txtFileName_->setObjectName(QStringLiteral("txtFileName"));
    filFiles_->setObjectName(QStringLiteral("filFiles"));
    lblDirectories_->setObjectName(QStringLiteral("lblDirectories"));
    lblDirName_->setObjectName(QStringLiteral("lblDirName"));
    dirDirectory_->setObjectName(QStringLiteral("dirDirectory"));
    lblDrive_->setObjectName(QStringLiteral("lblDrive"));
    drvDrive_->setObjectName(QStringLiteral("drvDrive"));
    lblFileType_->setObjectName(QStringLiteral("lblFileType"));
    cboFileType_->setObjectName(QStringLiteral("cboFileType"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    lblFileName_->setBuddy(txtFileName_);
    lblDirectories_->setBuddy(dirDirectory_);
    lblDrive_->setBuddy(drvDrive_);
    lblFileType_->setBuddy(cboFileType_);

    filFiles_->setMinimumSize(190, 170);
    filFiles_->setSelectionMode(QAbstractItemView::SingleSelection);
    lblDirName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblDirName_->setMinimumWidth(190);
    // The Ignored policy keeps a long path from widening the dialog, whose size is fixed from its
    // size hint.
    lblDirName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    dirDirectory_->setMinimumSize(190, 170);
    dirDirectory_->setHeaderHidden(true);
    dirDirectory_->setRootIsDecorated(false);
    dirDirectory_->setIndentation(12);
    // The user cannot fold branches; fillFolders opens them all itself.
    dirDirectory_->setItemsExpandable(false);
    cboFileType_->setEditable(false);
    drvDrive_->setEditable(false);
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    cmdCancel_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblFileName_, 0, 0);
    grid->addWidget(txtFileName_, 1, 0);
    grid->addWidget(filFiles_, 2, 0);
    grid->addWidget(lblFileType_, 3, 0);
    grid->addWidget(cboFileType_, 4, 0);
    grid->addWidget(lblDirectories_, 0, 1);
    grid->addWidget(lblDirName_, 1, 1);
    grid->addWidget(dirDirectory_, 2, 1);
    grid->addWidget(lblDrive_, 3, 1);
    grid->addWidget(drvDrive_, 4, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);

    // The handlers are connected before the lists are first filled, so that filling depends on
    // filling_ to keep them quiet.
    connect(cboFileType_, &QComboBox::currentIndexChanged, this, [this] { cboFileType_Click(); });
    connect(drvDrive_, &QComboBox::currentIndexChanged, this, [this] { drvDrive_Change(); });
    // The path is taken out of the item first, because setFolderPath clears the tree and deletes
    // its items.
    connect(dirDirectory_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { setFolderPath(item->data(0, PathRole).toString()); });
    // Arrow keys change the current item without a click, and a click on the item already current
    // changes nothing, so both signals are needed. A click on another item runs the handler twice
    // with the same result.
    connect(filFiles_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { filFiles_Click(item); });
    connect(filFiles_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { filFiles_Click(item); });
    connect(filFiles_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { filFiles_DblClick(item); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    txtFileName_->installEventFilter(this);
    dirDirectory_->installEventFilter(this);

    // Load: the folder list opens at the current directory, shown in the
    // path label, and the dialog is centred.
    fillDrives();
    // Needs the drive list already filled, since the drive of the folder is looked up in it.
    setFolderPath(QDir::currentPath());
    setFixedSize(sizeHint());
    CentreOnScreen(this);
}

void FileChooserDialog::addFileType(const QString& entry) {
    // A combo box selects its first entry by itself when it is added. That selection is undone
    // with the handler muted, so pattern_ stays as it was until selectFileType is called.
    const bool first = cboFileType_->count() == 0;
    filling_ = true;
    cboFileType_->addItem(entry);
    // The list stays without a selection until the caller selects an entry.
    if (first)
        cboFileType_->setCurrentIndex(-1);
    filling_ = false;
}

void FileChooserDialog::selectFileType(int index) {
    // Setting the index a combo box already has emits no signal, so the handler is called directly
    // to apply the pattern again.
    if (cboFileType_->currentIndex() == index)
        cboFileType_Click();
    else
        cboFileType_->setCurrentIndex(index);
}

void FileChooserDialog::cboFileType_Click() {
    if (filling_ || cboFileType_->currentIndex() < 0)
        return;
    setPattern(PatternOfFileType(cboFileType_->currentText()));
}

void FileChooserDialog::setPattern(const QString& pattern) {
    pattern_ = pattern;
    fillFiles();
}

void FileChooserDialog::fillDrives() {
    filling_ = true;
    drvDrive_->clear();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (isUserVolume(volume))
            roots.append(cleanFolder(volume.rootPath()));
    // The drive of the current directory is always offered.
    roots.append(cleanFolder(QStorageInfo(QDir::currentPath()).rootPath()));
    roots.append(cleanFolder(QDir::rootPath()));
    // The current drive and the root are usually among the mounted volumes too. All have been
    // through cleanFolder, so equal roots have equal text.
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // The entry shows native separators but keeps the slash form as data, which is what the path
    // comparisons work with.
    for (const QString& root : roots)
        if (!root.isEmpty())
            drvDrive_->addItem(QDir::toNativeSeparators(root), root);
    filling_ = false;
}

// With the roots "/" and "/home", the path "/home/ann" lies under both, and the longer "/home"
// wins. Returns -1 when no root holds the path.
int FileChooserDialog::driveIndexOf(const QString& path) const {
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drvDrive_->count(); ++i) {
        const QString root = drvDrive_->itemData(i, PathRole).toString();
        if (liesUnder(path, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

// Muted, because drvDrive_Change would otherwise call setFolderPath, which is what calls this. An
// index of -1 leaves the box blank.
void FileChooserDialog::showDriveOf(const QString& path) {
    filling_ = true;
    drvDrive_->setCurrentIndex(driveIndexOf(path));
    filling_ = false;
}

void FileChooserDialog::drvDrive_Change() {
    if (filling_ || drvDrive_->currentIndex() < 0)
        return;
    const QString root = drvDrive_->currentData(PathRole).toString();
    // Tries the folder last shown on this drive, then the current directory if it is on this
    // drive, then the root.
    QString target = driveFolders_.value(root);
    if (target.isEmpty()) {
        const QString current = cleanFolder(QDir::currentPath());
        target = driveIndexOf(current) == drvDrive_->currentIndex() ? current : root;
    }
    // A remembered folder may have been deleted or locked since, so the root is tried before
    // giving up.
    if (!canOpenFolder(target))
        target = root;
    if (!canOpenFolder(target)) {
        platform_.messageBox(QStringLiteral("Drive error!"), QStringLiteral("Error"),
                             MsgIcon::Exclamation, MsgButtons::Ok);
        // folder_ has not changed yet, so this puts the drive box back to the drive still shown.
        showDriveOf(folder_);
        return;
    }
    setFolderPath(target);
}

// folder_ is set first because every refill below reads it. The folder is also remembered under
// its drive's root, for drvDrive_Change to return to.
void FileChooserDialog::setFolderPath(const QString& folder) {
    folder_ = cleanFolder(folder);
    const int drive = driveIndexOf(folder_);
    if (drive >= 0)
        driveFolders_.insert(drvDrive_->itemData(drive, PathRole).toString(), folder_);
    fillFolders();
    showDriveOf(folder_);
    dirDirectory_Change();
}

void FileChooserDialog::fillFolders() {
    dirDirectory_->clear();
    QStringList chain;
    QDir dir(folder_);
    // Collects the folder and its parents, topmost first: "/home/ann" gives "/", "/home",
    // "/home/ann". The body runs before the test so that a root folder, which has no parent, still
    // gets its entry.
    do
        chain.prepend(dir.absolutePath());
    while (dir.cdUp());

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parent = nullptr;
    // Each folder of the chain is nested in the one before. The topmost shows its full path, since
    // a root has no folder name of its own.
    for (const QString& path : chain) {
        const QString text =
            parent ? QDir(path).dirName() : QDir::toNativeSeparators(QDir::cleanPath(path));
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(dirDirectory_);
        item->setText(0, text);
        item->setIcon(0, open);
        item->setData(0, PathRole, path);
        parent = item;
    }
    // After the loop, parent is the item of folder_ itself, so its subfolders go beneath it.
    for (const QString& name : SubFolders(folder_)) {
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, name);
        item->setIcon(0, closed);
        item->setData(0, PathRole, QDir(folder_).filePath(name));
    }
    dirDirectory_->expandAll();
    if (parent) {
        // The open folder becomes the current item, which is the one Enter acts on.
        dirDirectory_->setCurrentItem(parent);
        dirDirectory_->scrollToItem(parent);
    }
}

// Called by setFolderPath and not by a signal of the tree, so moving through the tree alone does
// not change the files shown.
void FileChooserDialog::dirDirectory_Change() {
    fillFiles();
    lblDirName_->setText(QDir::toNativeSeparators(folder_));
}

void FileChooserDialog::fillFiles() {
    // Clearing the list can emit a change of the current item; muted, it leaves the name box and
    // the current directory alone.
    filling_ = true;
    filFiles_->clear();
    filFiles_->addItems(MatchingFiles(folder_, pattern_));
    filling_ = false;
}

void FileChooserDialog::filFiles_Click(QListWidgetItem* item) {
    if (filling_ || !item)
        return;
    txtFileName_->setText(item->text());
    // The folder shown becomes the current directory: the next dialog opens
    // there and new libraries are created there.
    QDir::setCurrent(folder_);
}

// Goes through cmdOK_Click so that a double click gets the same check on disk as a typed name.
void FileChooserDialog::filFiles_DblClick(QListWidgetItem* item) {
    if (!item)
        return;
    txtFileName_->setText(item->text());
    cmdOK_Click();
}

// Enter filters the list by the typed text and does not accept it: "*.txt" lists the text files,
// and an empty box empties the list.
void FileChooserDialog::txtFileName_Enter() {
    setPattern(txtFileName_->text());
}

// Returning true consumes the key, which would otherwise reach the dialog and press the default OK
// button.
bool FileChooserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (IsEnterKey(event)) {
        if (watched == txtFileName_) {
            txtFileName_Enter();
            return true;
        }
        if (watched == dirDirectory_) {
            if (QTreeWidgetItem* item = dirDirectory_->currentItem())
                setFolderPath(item->data(0, PathRole).toString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FileChooserDialog::cmdOK_Click() {
    // The name is looked up among all files of the folder, so one that the pattern hides can still
    // be typed and accepted.
    const QString typed = txtFileName_->text();
    if (typed.isEmpty()) {
        platform_.messageBox(QStringLiteral("No file is selected!"), QStringLiteral("Error"),
                             MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    // The path names the file as it is stored, so that it opens on file
    // systems that tell letter cases apart; the name box keeps the typed case.
    const QString listed = ListedFileName(folder_, typed);
    if (!listed.isEmpty() && listed.toUpper() == typed.toUpper()) {
        // Typing "words.dat" for a stored "WORDS.DAT" puts the stored name in the path, while
        // fileName() still returns "words.dat".
        tag_ = CandidatePath(folder_, listed);
        accept();
        return;
    }
    platform_.messageBox(QStringLiteral("File not found!"), QStringLiteral("Error"),
                         MsgIcon::Exclamation, MsgButtons::Ok);
}

// Calls the override below, which clears the result before closing.
void FileChooserDialog::cmdCancel_Click() {
    reject();
}

void FileChooserDialog::reject() {
    // Cancel, Esc and the window's close box all leave an empty result.
    tag_.clear();
    QDialog::reject();
}

QString FileChooserDialog::fileName() const {
    return txtFileName_->text();
}

} // namespace vb
