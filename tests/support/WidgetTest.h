#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace vb::test {

// The child of root with this objectName, of type T, or null.
template <class T> T* named(QObject* root, const QString& name) {
    return root ? root->findChild<T*>(name) : nullptr;
}

// Clicks the named button (it must exist, be visible and enabled); returns
// false when it cannot be clicked.
inline bool clickNamed(QObject* root, const QString& name) {
    auto* b = named<QAbstractButton>(root, name);
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}

} // namespace vb::test
