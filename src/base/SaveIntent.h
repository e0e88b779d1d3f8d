#pragma once

// A save that changes several shared files of the working folder is whole or
// absent, however the program ends: before it changes any file it writes
// what it will change (its intent) to CHANGES.JNL and pushes it to the disk;
// it removes it once every file holds its new bytes. Whoever locks one of the
// files next and finds CHANGES.JNL finishes that save first.
//
// The folder is writable by every student, so CHANGES.JNL is untrusted: it
// names no path (only files of SharedFolderFiles, by their fixed names), it
// is read only up to a size its files allow, it ends in a SHA-256 of the rest,
// and it is applied only where every file holds exactly what it says they held
// before or after the save. Anything else at its name is removed unapplied.

#include "base/FileSystem.h"
#include "base/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace vb {

// A file of the working folder that one save may change together with
// others: replaced whole (through a temporary file), or changed in one
// field of records of a fixed size after a header.
struct SharedFolderFile {
    const char* name;
    bool wholeFile = false; // a file replaced whole
    int headerSize = 0;     // a file of records
    int recordSize = 0;
    int fieldOffset = 0;
    int fieldWidth = 0;
    // Where a record keeps its check byte (RecordCheckByte of the bytes
    // before it), made again with each field changed; -1 for none.
    int checkAt = -1;

    bool replacedWhole() const { return wholeFile; }
};

// The files a save may change together, in the order their locks are taken.
// A new file (a file of records carrying the student's name, say) joins at
// the end.
inline constexpr SharedFolderFile SharedFolderFiles[] = {
    {"NAMES.VBT", true},
    {"SCORES.VBT", false, 10, 57, 0, 30},
    {"REVIEWS.VBT", false, 16, 96, 0, 30, 95},
};

// The file that holds a save's intent while it is under way.
QString IntentPath(const QString& folder);

// What a save does to one file.
struct IntentPart {
    QString file; // the name of one of SharedFolderFiles
    // A file replaced whole: its bytes before and after.
    QByteArray before;
    QByteArray after;
    // A file of records: the distinct fields before and after the save
    // (fieldWidth bytes each), and the records changed, by number from 0
    // (in rising order), each with the pair of fields it goes between.
    struct FieldPair {
        QByteArray before;
        QByteArray after;
    };
    QList<FieldPair> pairs;
    struct ChangedRecord {
        qint64 record = 0;
        int pair = 0;
    };
    std::vector<ChangedRecord> records;
};

struct SaveIntent {
    std::vector<IntentPart> parts; // in the order of SharedFolderFiles
};

// The bytes of CHANGES.JNL for an intent.
QByteArray IntentBytes(const SaveIntent& intent);
// The intent the bytes hold, or nothing when they are not one whole, sound
// intent of this program (torn, damaged, another format, a part for a file
// not among SharedFolderFiles or out of their order, fields of the wrong
// width, records out of order).
std::optional<SaveIntent> ParseIntent(const QByteArray& bytes);

// Writes CHANGES.JNL through its temporary file, flushed to the disk.
Status WriteIntent(FileSystem& fs, const QString& folder, const SaveIntent& intent);

// Which way ApplyIntent takes the files: to their bytes after the save, or
// back to their bytes before it.
enum class IntentWay { Forward, Back };

// Brings the files of the folder to their bytes after (or before) the save,
// when every part fits the files as they are: a file replaced whole holds its
// before or its after bytes, a file of records holds every changed record
// with each byte of its field the before's or the after's byte (a write cut
// short leaves a field half written), and where a record carries a check
// byte, it matches the record with its field before or after. Then a file
// replaced whole is replaced (when it differs) and each file of records gets
// one write of the span from its first changed record to its last, flushed.
// True when done; false when the intent does not fit, and nothing was
// written; a failure names the file and the reason. The caller holds the
// locks.
Result<bool> ApplyIntent(FileSystem& fs, const QString& folder, const SaveIntent& intent,
                         IntentWay way);

// Finishes a save cut short; the caller holds the exclusive locks of every
// file of SharedFolderFiles that exists. An intent that fits is applied forward and
// removed; anything at CHANGES.JNL that is no sound intent for the files as
// they are is removed unapplied, and what cannot be opened as a file is left
// alone. A failure is the reason the save could not be finished.
FileStatus FinishInterruptedSave(FileSystem& fs, const QString& folder);

// LockDataFile for a file of SharedFolderFiles, the first lock a routine
// takes on them: when CHANGES.JNL is found under the lock, the lock is let
// go, the interrupted save finished under the exclusive locks of all the
// files there are (taken in their order; `busy` when another computer held one all
// the while), and the file locked again. A save that writes an intent holds
// the exclusive locks of the files it changes; one that holds more than one
// calls FinishInterruptedSave once it holds all of them, since a save of
// fewer files may have been cut short while it waited.
FileResult<HeldLock> LockSharedFolderFile(FileSystem& fs, const QString& path, LockMode mode,
                                          const QString& notDone);

// What the user is told when a save could not be finished and CHANGES.JNL
// stays for the next one who opens its files.
QString SaveFinishedLaterNote(const SaveIntent& intent);

} // namespace vb
