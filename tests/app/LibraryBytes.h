/*
 * Builds library files for tests: LibraryBytes lays out the fixed-width header from a
 * LibraryLayout and appends the body, and WriteLibrary puts the result on disk.
 */
#pragma once

#include "TestFiles.h"
#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>

namespace vb::test {

// The bytes of a library with the given language field, counts and start
// positions: the 196-byte header followed by `body`.
struct LibraryLayout {
    QByteArray language = "SPANISH";
    std::array<int, 5> counts{3, 2, 4, 1, 5}; // Nouns, Verbs, Misc., Verb Conj., Phrases
    std::array<int, 5> starts{274, 300, 320, 350, 400};
    QByteArray signature = "Verbanto Language Teacher";
    QByteArray fileKind = "Library File.";
    QByteArray body = QByteArray(230, 'x');
};

// Pads on the left, so 7 in width 3 becomes two spaces and a 7. A number wider than the field is
// not cut, and would trip the 196-byte check in LibraryBytes.
inline QByteArray rightAligned(int n, int width) {
    const QByteArray digits = QByteArray::number(n);
    return QByteArray(width - digits.size(), ' ') + digits;
}

inline QByteArray LibraryBytes(const LibraryLayout& layout) {
    QByteArray b;
    b += layout.signature;
    b += "\r\n";
    b += layout.fileKind;
    b += QByteArray("\n\r\x1a", 3);
    // The last argument cuts a name longer than 84 bytes, so the fields behind it keep their
    // positions.
    b += layout.language.leftJustified(84, ' ', true);
    int total = 0;
    for (int c : layout.counts)
        total += c;
    b += rightAligned(total, 3);
    for (int c : layout.counts) {
        b += '\x02';
        b += rightAligned(c, 3);
    }
    b += '\0';
    b += "20261216";
    b += '\x01';
    for (size_t i = 0; i < layout.starts.size(); ++i) {
        if (i > 0)
            b += '\x03';
        b += rightAligned(layout.starts[i], 6);
    }
    b += '\x03';
    b += '\x01';
    Q_ASSERT(b.size() == 196);
    return b + layout.body;
}

inline bool WriteLibrary(const QString& path, const LibraryLayout& layout = {}) {
    return put(path, LibraryBytes(layout));
}

} // namespace vb::test
