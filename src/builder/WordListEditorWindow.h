#pragma once

#include "base/AppContext.h"
#include "widgets/Widgets.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vb {

struct LibraryDraft;

// The entry list editor: lists the foreign texts of the word category being
// built, edits one entry's two texts or deletes entries. Loaded hidden with
// the word editor, shown by its Edit button, hidden again by Done.
class WordListEditorWindow : public QWidget {
    Q_OBJECT
public:
    // Edits the word editor's draft, which outlives this window.
    WordListEditorWindow(AppContext ctx, LibraryDraft& draft, int helpTopic, QWidget* parent);

    // List1: item i is the foreign text of the draft's word i.
    void setEntries(const QStringList& foreignTexts);
    void addEntry(const QString& foreignText);
    void clearEntries();
    int entryCount() const;

    // Shows the list (the word editor's Edit).
    void showList();

    // True while an entry is open for editing with a text changed.
    bool hasUnsavedEdit() const;
    // Before the word editor saves: stores an entry open for editing as
    // Enter would and closes the list as Done does; false when the entry
    // was refused and stays open.
    bool finishForSave();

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
    LibraryDraft& draft_;

    QListWidget* List1_;
    QPushButton* cmdEdit_;
    QPushButton* Command2_;
    QPushButton* Command3_;
    QGroupBox* Frame1_;
    QLabel* Label1_;
    QLabel* Label2_;
    QLabel* Label3_;
    QLineEdit* Text1_;
    QLineEdit* Text2_;
    std::array<QPushButton*, 8> SK_{};

    int selectedEntry_ = -1;
    // Where the on-screen keys type.
    Caret caret_;
};

} // namespace vb
