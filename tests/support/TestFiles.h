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

// A record of the scores file as the program writes it: the name in 30
// places, the date, the library in 8, the test's code, the right and wrong
// answers in 3 places each, the end mark.
inline QByteArray scoreRecord(const QByteArray& name, const QByteArray& date,
                              const QByteArray& library, const QByteArray& code, int correct,
                              int wrong) {
    return name.leftJustified(30) + date + library.leftJustified(8) + code +
           QByteArray::number(correct).leftJustified(3) +
           QByteArray::number(wrong).leftJustified(3) + '\x02';
}

} // namespace vb::test
