#pragma once

#include "base/AppContext.h"
#include "base/LibraryData.h"
#include "builder/BuilderRules.h"
#include "widgets/UnsavedWork.h"
#include "widgets/Widgets.h"

#include <QList>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vb {

class SpeakButton;

// The library builder's conjugation editor: one verb at a time, its
// infinitive and six forms, paged through, added, deleted, then saved.
class ConjugationEditorWindow : public QWidget, public UnsavedWork {
    Q_OBJECT
public:
    // Opens the window at the top left of the main window's workspace on a
    // copy of `draft`, which it owns from then on (its conjugations:
    // verbCount entries, `shown` on screen).
    static ConjugationEditorWindow* open(AppContext ctx, int helpTopic, const LibraryDraft& draft);

    // The verbs being edited.
    const LibraryDraft& draft() const { return draft_; }

    // Unsaved: the verbs, with what the boxes show now, differ from those
    // the window opened with (added, deleted or typed into).
    bool hasUnsavedWork() const override;
    QString unsavedWorkName() const override;
    // Save, as its button does.
    bool saveUnsavedWork() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ConjugationEditorWindow(AppContext ctx, int helpTopic, const LibraryDraft& draft);

    void showCurrentEntry();
    void focusBox(int box);
    void storeBox(int box);
    void enterInBox(int box);
    void specialKey(int key);
    void first();
    void last();
    void prior();
    void next();
    void add();
    void deleteEntry();
    void save();
    void cancel();
    void closeBuilder();
    int boxNumber(const QObject* watched) const;

    // The verbs as the window opened with them.
    QList<ConjugationEntry> openedWith_;
    bool closed_ = false;

    AppContext ctx_;
    LibraryDraft draft_;

    QGroupBox* Frame1_;
    // Box 0 is Infinitive, boxes 1 to 6 are Text1 to Text6.
    std::array<QLineEdit*, 7> Boxes_{};
    std::array<QLabel*, 6> PersonLabels_{}; // Label1 to Label6
    QLabel* Label7_;
    std::array<QPushButton*, 8> Keys_{}; // Command1 to Command8
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdCancel_;
    QPushButton* cmdSave_;
    QPushButton* cmdPrior_;
    QPushButton* cmdFirst_;
    QPushButton* cmdNext_;
    QPushButton* cmdLast_;
    SpeakButton* speak_ = nullptr;

    int currentBox_ = 0;
    // Where the on-screen keys type.
    Caret caret_;
};

} // namespace vb
