#pragma once

#include "base/AppContext.h"
#include "base/LibraryData.h"
#include "builder/BuilderRules.h"
#include "builder/WordListEditorWindow.h"
#include "widgets/UnsavedWork.h"
#include "widgets/Widgets.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vb {

class SpeakButton;

// The library builder's word editor: the language of a new library, the
// category to work on, typing new entries, and Save or Cancel.
class WordEditorWindow : public QWidget, public UnsavedWork {
    Q_OBJECT
public:
    // Opens the window maximized in the main window's workspace; the main
    // menus are disabled until the builder closes.
    static WordEditorWindow* open(AppContext ctx, int helpTopic);

    // The state in which the builder opens: the language of a new library to
    // be chosen, or the category of an existing one.
    void showLanguageChoice();
    void showCategoryChoice();

    // Ends the builder: the window closes and the menus are set as after the
    // builder.
    void closeBuilder();

    WordListEditorWindow* listEditor() const { return disLib_; }
    // The category being edited: this window's own, lent to the list editor.
    const LibraryDraft& draft() const { return draft_; }

    // Unsaved, once a category is chosen: its entries differ from those read
    // (added, edited or deleted here or in the list editor), or text is
    // typed in the entry boxes or in the list editor's.
    bool hasUnsavedWork() const override;
    QString unsavedWorkName() const override;
    // Stores what the boxes hold as Enter would, then Save as its button
    // does. An entry with only one of its texts typed is not saved: the
    // window stays, with the focus in the empty box.
    bool saveUnsavedWork() override;

    ~WordEditorWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WordEditorWindow(AppContext ctx, int helpTopic);

    void chooseLanguage(int option);
    void chooseWordCategory(const QString& title);
    void chooseConjugations();
    void storeEntry();
    void specialKey(int key);
    void setFontSize(double points, const QString& caption);
    void openListEditor();
    void listEditorDone(int count);
    void save();
    void cancel();
    void closeWindow();
    void text1GotFocus();
    void text2GotFocus();
    void rememberCaret();

    AppContext ctx_;
    int helpTopic_;
    LibraryDraft draft_;
    QPointer<WordListEditorWindow> disLib_;
    // The number of entries the category held when it was read.
    int loadedCount_ = 0;
    bool categoryChosen_ = false;
    // The category's entries as read (none for a new library).
    QList<WordPair> readEntries_;
    bool closed_ = false;

    QLabel* Label1_;
    QLabel* Label2_;
    QLabel* Label3_;
    QLabel* Label4_;
    QLabel* Label5_;
    QLabel* Label6_;
    QLabel* Label7_;
    QGroupBox* Frame1_;
    QGroupBox* Frame2_;
    QGroupBox* Frame3_;
    QGroupBox* Frame4_;
    std::array<QRadioButton*, 9> Option_{}; // Option1 to Option9
    std::array<QPushButton*, 8> Keys_{};    // Command4 to Command11
    QLineEdit* Text1_;
    QLineEdit* Text2_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QPushButton* Command3_;
    SpeakButton* speak_;

    // Where the on-screen keys type.
    Caret caret_;
};

} // namespace vb
