#pragma once

#include "students/StudentFiles.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStringList>

namespace vb {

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

} // namespace vb
