#pragma once

#include "base/LibraryData.h"
#include "base/Platform.h"
#include "practice/Session.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vb {

class FileSystem;

// The words a student missed in a word test, kept by the results window so
// that they can become a practice library (Save as Library).
struct MissedWords {
    QString language;
    // The category as a library names it: "Nouns", "Verbs", "Misc." or
    // "Phrases"; empty for none of them.
    QString category;
    QList<WordPair> entries;
};

// The missed words of a test: the pairs answered wrong, in stored order,
// with the test's language and category.
MissedWords MissedWordsOf(const SessionResult& result);

// The review of a test's missed words as flashcards, under the test's title.
Session MissedWordsReview(const SessionResult& result);

inline const QString SaveAsLibraryTitle = QStringLiteral("Save as Library");
inline const QString LibraryNameTooLongText =
    QStringLiteral("A library name has at most 8 letters or digits.\r\n\r\nNo library file was "
                   "created. Click Save as Library... again and type a shorter name.");
// "<NAME>.DAT is already a library. ..."
QString LibraryNameInUseText(const QString& fileName);

// A message for the user: what Save as Library came to.
struct SaveAsLibraryOutcome {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::Information;
    bool saved = false;
};

// Saves the missed words as a new library named by `typed` (the answer to
// the input box of Build > Add a New Library) in `folder`: a name of at most
// 8 characters that is a plain file name and no existing library there.
// The new library has the language of the words and holds them, in their
// order, in their category; it is written in one step, so that on any
// failure no new file is left behind. The outcome is the message to show,
// in the results window's words: no name typed, a name too long or already
// a library's (with the reason and what to do), the builder's message for a
// name that is no file name or a failure, else "<NAME>.DAT holds the <n>
// words to study. ...".
SaveAsLibraryOutcome SaveMissedWords(const MissedWords& words, const QString& typed, FileSystem& fs,
                                     const QString& folder, const QDate& today);

} // namespace vb
