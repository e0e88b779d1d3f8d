#pragma once

#include "app/AppContext.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vb {

// The entry list editor: lists the foreign texts of the word category being
// built, edits one entry's two texts or deletes entries. Loaded hidden with
// the word editor, shown by its Edit button, hidden again by Done.
class frmDisLib : public QWidget {
    Q_OBJECT
public:
    frmDisLib(AppContext ctx, int helpTopic, QWidget* parent);

    // List1: item i is the foreign text of Words entry i.
    void setEntries(const QStringList& foreignTexts);
    void addEntry(const QString& foreignText);
    void clearEntries();
    int entryCount() const;

    // Shows the list (the word editor's Edit).
    void showList();

Q_SIGNALS:
    // Done: the word editor takes over again with this many entries.
    void done(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int findSelectedEntry() const;
    void editEntry();
    void deleteEntry();
    void finish();
    void storeEntry();
    void specialKey(int key);
    void rememberCaret();

    AppContext ctx_;
    int helpTopic_;

    QListWidget* List1;
    QPushButton* cmdEdit;
    QPushButton* Command2;
    QPushButton* Command3;
    QGroupBox* Frame1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Text1;
    QLineEdit* Text2;
    std::array<QPushButton*, 8> SK{};

    int SelectedEntry = -1;
    int CaretPosition = 0;
    int SelectionLength = 0;
};

} // namespace vb
