#pragma once

#include "base/AppContext.h"
#include "base/Platform.h"
#include "students/NamesFile.h"
#include "widgets/SharedFiles.h"
#include "widgets/Widgets.h"

#include <QListWidget>
#include <QStringList>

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

// Makes `list` show the names of the names file as it stands: entries that
// left the file go, names added elsewhere join in their sorted place;
// entries still on the file stay as they are shown.
void SyncNameList(QListWidget* list, const QStringList& names);

// Fills `list`, sorted, from the names file. False, after a message (none
// when the user cancelled a wait for another computer), when the names file
// cannot be read.
bool LoadNameList(AppContext& ctx, QListWidget* list);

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
