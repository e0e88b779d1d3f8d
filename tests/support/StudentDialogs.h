#pragma once

// The name dialogs as a test works them: the list of names, the box where a
// name is typed, the open Add/Edit Names window.

#include "WidgetTest.h"
#include "students/frmAddName.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace vb::test {

// The texts of the dialog's list of names (List1), in order.
inline QStringList listTexts(QWidget* dialog) {
    QStringList texts;
    auto* list = named<QListWidget>(dialog, "List1");
    for (int i = 0; list && i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Selects the name in the dialog's list; false when the list does not hold it.
inline bool selectName(QWidget* dialog, const QString& name) {
    auto* list = named<QListWidget>(dialog, "List1");
    const auto items = list ? list->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem*>();
    if (items.isEmpty())
        return false;
    list->setCurrentItem(items.first());
    return true;
}

// Types the text into the dialog's name box (txtAdd) and presses Enter.
inline void typeName(QWidget* dialog, const QString& text) {
    auto* box = named<QLineEdit>(dialog, "txtAdd");
    QVERIFY(box);
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The Add/Edit Names window that the main window shows, or null.
inline frmAddName* openEditor(QWidget* main) {
    for (auto* d : main->findChildren<frmAddName*>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// Deletes the windows that were closed and left for deletion.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vb::test
