#pragma once

#include "app/AppContext.h"
#include "builder/frmDisLib.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vb {

// The library builder's word editor: the language of a new library, the
// category to work on, typing new entries, and Save or Cancel.
class frmForm5 : public QWidget {
    Q_OBJECT
public:
    // Opens the window maximized in the main window's workspace; the main
    // menus are disabled until the builder closes.
    static frmForm5* open(AppContext ctx, int helpTopic);

    // The state in which the builder opens: the language of a new library to
    // be chosen, or the category of an existing one.
    void showLanguageChoice();
    void showCategoryChoice();

    // Ends the builder: the window closes and the menus are set as after the
    // builder.
    void closeBuilder();

    frmDisLib* listEditor() const { return disLib_; }

    ~frmForm5() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmForm5(AppContext ctx, int helpTopic);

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
    QPointer<frmDisLib> disLib_;
    // The number of entries the category held when it was read.
    int loadedCount_ = 0;
    bool categoryChosen_ = false;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    std::array<QRadioButton*, 9> Option{}; // Option1 to Option9
    std::array<QPushButton*, 8> Keys{};    // Command4 to Command11
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

    int CaretPosition = 0;
    int SelectionLength = 0;
};

} // namespace vb
