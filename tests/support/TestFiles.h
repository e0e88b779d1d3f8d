#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vb::test {

// A file's bytes, or none when it can't be read.
inline QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file whole; false when that failed. Use as QVERIFY(put(...)).
inline bool put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace vb::test
