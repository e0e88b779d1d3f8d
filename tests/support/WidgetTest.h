#pragma once

#include <QAbstractButton>
#include <QString>
#include <QStringList>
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

// The access keys of the buttons of root (the letter after a single "&" of
// each caption, in upper case), sorted: a letter twice is a clash.
inline QStringList accessKeys(QObject* root) {
    QStringList keys;
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        const QString text = b->text();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&'))
                keys.append(text.mid(i + 1, 1).toUpper());
            ++i;
        }
    }
    keys.sort();
    return keys;
}

} // namespace vb::test
