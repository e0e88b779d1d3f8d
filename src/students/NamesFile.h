#pragma once

// NAMES.VBT: the names of the students, read, added and replaced.

#include "base/FileSystem.h"
#include "base/Result.h"
#include "students/StudentRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vb {

// Whether a name typed into a names dialog can be stored; the failure says
// why not (the name then stays out of the list). The name is judged with its
// outer blanks removed, as the names file will hold it.
Status CheckStudentName(const QString& typed);

// The index of the last entry of list equal to typed, compared without regard
// to case and outer blanks; -1 when there is none.
int FindDuplicateName(const QStringList& list, const QString& typed);

// Where name goes into a list sorted without regard to case (equal names in
// any case go after the ones already there).
int SortedInsertPosition(const QStringList& list, const QString& name);

// The names of a names file's bytes, in file order, exactly as stored.
QStringList ParseStudentNames(const QByteArray& file);
// The bytes of a names file holding names (outer blanks removed) in list
// order, or why a name cannot be stored.
Result<QByteArray> StudentNamesBytes(const QStringList& names);

// The files of the working folder are shared: many computers may read and
// write them at once. Each routine below runs under a lock of the file it
// works on, shared for reading and exclusive for writing, and reads what it
// depends on under that lock. A failure is a message for the user; stored
// data is then as it was. A failure with `busy` set means another computer
// held the file for the whole wait (FileSystem::lock); nothing was changed,
// and the same call may be tried again.

// The names of NAMES.VBT in file order; a missing file is created empty.
FileResult<QStringList> ReadStudentNames(FileSystem& fs, const QString& folder);
// The bytes of NAMES.VBT (ParseStudentNames reads them), read under one
// shared lock; a missing file or one shorter than its header is first given
// the header.
FileResult<QByteArray> ReadStudentNamesFile(FileSystem& fs, const QString& folder);
// Replaces NAMES.VBT by the names in list order, through a temporary file.
FileStatus WriteStudentNames(FileSystem& fs, const QString& folder, const QStringList& names);
// Gives NAMES.VBT its header when it is missing or shorter than minLength.
FileStatus EnsureNamesHeader(FileSystem& fs, const QString& folder, qint64 minLength);

// What AddStudentName found and did.
struct AddedName {
    // The names of NAMES.VBT as they stand now, in file order.
    QStringList names;
    // The name was on the file already (compared as FindDuplicateName
    // does); nothing was written.
    bool duplicate = false;
};
// StudentNameDialog's Enter: adds the typed name to NAMES.VBT as the file stands
// now, names added on other computers meanwhile kept: the file's names in
// the dialogs' sorted order, the typed name inserted (SortedInsertPosition),
// written through a temporary file. A name the file holds already in any case is
// not added again.
FileResult<AddedName> AddStudentName(FileSystem& fs, const QString& folder, const QString& typed);

// Used by the names editor's Save, which holds the lock already.

// The bytes of a names file, read without a lock of its own; a missing file
// is created empty.
Result<QByteArray> ReadNamesBytes(FileSystem& fs, const QString& path);
// Names in the order of the dialogs' sorted lists: without regard to case,
// equal names in the order given (as one by one with SortedInsertPosition).
QStringList SortedAsDialogs(QStringList names);

} // namespace vb
