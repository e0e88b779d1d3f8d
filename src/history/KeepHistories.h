#pragma once

// File > Keep Word Histories: makes REVIEWS.VBT in the working folder, or
// changes the desired retention of the one there. The teacher types the
// retention into an input box; these are its texts and what the answer
// comes to.

#include "base/FileSystem.h"

#include <QString>
#include <optional>

namespace vb {

inline const QString KeepHistoriesTitle = QStringLiteral("Keep Word Histories");

// What the input box asks, and the retention it offers at first.
struct KeepHistoriesQuestion {
    // Whether the folder keeps word histories already.
    bool keeping = false;
    QString prompt;
    int retentionPercent = 0;
};

// The question for the folder: a new file's at 90%, or the file's own
// retention. A REVIEWS.VBT that cannot be read gives its message instead
// (busy when another computer held it all the while).
FileResult<KeepHistoriesQuestion> AskKeepHistories(FileSystem& fs, const QString& folder);

// The retention typed, in percent ("85", " 85 %"), or none for any text
// that is not a whole number from 80 to 95.
std::optional<int> TypedRetention(const QString& typed);

// Makes REVIEWS.VBT, or sets its retention, from the text typed into the
// input box for `question`. The message for the user of what was done, or
// of why nothing was (busy when another computer held REVIEWS.VBT all the
// while); an empty text (the box cancelled) does nothing and gives an empty
// message.
FileResult<QString> KeepHistories(FileSystem& fs, const QString& folder,
                                  const KeepHistoriesQuestion& question, const QString& typed);

} // namespace vb
