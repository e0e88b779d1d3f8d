#pragma once

#include "students/StudentFiles.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace vb {

struct AppContext;

// The texts of a names list, top to bottom.
inline QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    texts.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Adds name to a list kept sorted without regard to case; returns its row.
inline int AddSorted(QListWidget* list, const QString& name) {
    const int row = SortedInsertPosition(ListTexts(list), name);
    list->insertItem(row, name);
    return row;
}

// The selected entry's row, or -1.
inline int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

// Places a top-level window in the middle of its screen.
inline void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// Fills `list`, sorted, from the names file. False, after a message, when
// the names file cannot be read.
bool LoadNameList(AppContext& ctx, QListWidget* list);

// Calls `pressed` when Enter is pressed in `box`; the key goes no further, so
// it never presses the dialog's default button.
void OnEnter(QLineEdit* box, std::function<void()> pressed);

// What became of a name typed into a names dialog.
enum class TypedName {
    Ignored,   // fewer than two characters, or blanks alone: nothing happens
    Duplicate, // already listed: said, and the listed name selected
    Refused,   // the names file could not hold it: said, and the text stays to be mended
    Accepted,  // may join the list
};

// The checks a typed name passes, in their order, with their messages.
TypedName CheckTypedName(AppContext& ctx, QListWidget* list, QLineEdit* box);

} // namespace vb
