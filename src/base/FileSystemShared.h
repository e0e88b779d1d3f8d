#pragma once

// What the two halves of RealFileSystem (FileSystemPosix.cpp and
// FileSystemWindows.cpp) share; not for use outside base/.

#include <QDir>
#include <QString>
#include <algorithm>
#include <chrono>

namespace vb::fsdetail {

inline QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

using Clock = std::chrono::steady_clock;

// The pause between two tries while another process holds a lock: short at
// first, at most a twentieth of a second.
inline std::chrono::milliseconds NextPause(std::chrono::milliseconds pause) {
    return std::min(pause * 2, std::chrono::milliseconds(50));
}

inline QString UnsupportedNotice() {
    return QStringLiteral(
        "The folder of %1 does not support file locks (%2).\r\n\r\n"
        "Verbanto works without them. If two computers save in this folder at the same "
        "moment, one of the changes may be lost.");
}

} // namespace vb::fsdetail
