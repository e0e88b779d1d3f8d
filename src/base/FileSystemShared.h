#pragma once

// What the two halves of RealFileSystem (FileSystemPosix.cpp and
// FileSystemWindows.cpp) share; not for use outside base/.

#include "base/FileSystem.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <chrono>

namespace vb::fsdetail {

inline QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

using Clock = std::chrono::steady_clock;

// The wait of one lock() for a lock another process holds, over every
// reopening of the file: tries again after a pause, short at first, at most
// a twentieth of a second, until the file system's lock wait is over.
class LockWait {
public:
    LockWait(const LockClock& clock, std::chrono::milliseconds wait)
        : clock_(clock), deadline_(clock.now() + wait) {}

    // Calls attempt() until busy() says no to its answer or the wait is
    // over; the last answer.
    template <class Attempt, class Busy> auto retry(Attempt&& attempt, Busy&& busy) {
        auto got = attempt();
        while (busy(got) && clock_.now() < deadline_) {
            clock_.sleep(pause_);
            pause_ = std::min(pause_ * 2, std::chrono::milliseconds(50));
            got = attempt();
        }
        return got;
    }

private:
    const LockClock& clock_;
    Clock::time_point deadline_;
    std::chrono::milliseconds pause_{2};
};

// The note for the user once a lock was refused by a file system that does
// not support locks: made at the first refusal, given once.
class LockNotice {
public:
    void refused(const QString& path, const QString& reason) {
        if (given_ || due_)
            return;
        due_ = true;
        text_ = QStringLiteral(
                    "The folder of %1 does not support file locks (%2).\r\n\r\n"
                    "Verbanto works without them. If two computers save in this folder at the "
                    "same moment, one of the changes may be lost.")
                    .arg(shown(path), reason);
    }
    QString take() {
        if (!due_)
            return {};
        due_ = false;
        given_ = true;
        return text_;
    }

private:
    bool due_ = false;
    bool given_ = false;
    QString text_;
};

} // namespace vb::fsdetail
