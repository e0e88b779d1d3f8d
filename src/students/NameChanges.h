#pragma once

// The changes a visit of the names editor makes: to the list of names, and
// the deletion marks and renames they bring to the score records.

#include "base/FileSystem.h"
#include "students/StudentRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vb {

// One change the names editor made during a visit, in the order made.
struct NameChange {
    enum Kind {
        Add,    // a name typed and accepted
        Delete, // Delete: the name leaves the list and its scores are marked deleted
        Remove, // taken out by Edit and never put back: the name leaves, its scores stay
        Rename, // Edit, then Enter: name becomes newName, and so do its scores
    } kind = Add;
    QString name;
    QString newName;
    bool operator==(const NameChange&) const = default;
};

// The list of names after a visit: `names` (as a names file holds them)
// sorted as the dialogs sort them, then each change applied in turn. An
// added name, or the new name of a rename, that the list holds already in
// any case is not added again; a removed name is found by its text, else
// without regard to case and outer blanks.
QStringList ApplyNameChanges(const QStringList& names, const QList<NameChange>& changes);

// The name field (RecordNameWidth bytes) that a record with `field` gets
// from a visit's changes, or an empty array when it keeps its own. The
// changes apply in turn to the record's name, compared as MarkScoresDeleted
// compares (without regard to case and outer blanks): a rename gives the new
// name, left-aligned; a deletion marks the record with DeletionMark unless
// the same name is added again later in the visit (the record then keeps
// its scores, under the name as added).
QByteArray ChangedNameField(const QByteArray& field, const QList<NameChange>& changes);

// Whether a visit's changes touch the scores file (a deletion or a rename).
bool ChangesScores(const QList<NameChange>& changes);

// A save that changes both files is whole or absent, however the program
// ends: it holds the locks of NAMES.VBT and then SCORES.VBT, writes what it
// will change to CHANGES.JNL first (base/SaveIntent.h), and whoever locks
// either file next finishes a save cut short.

// Writes a visit's deletion marks and renames into SCORES.VBT, all or none,
// through CHANGES.JNL. A failure after the intent is written is taken back;
// where taking it back fails too, the failure says that the changes will be
// finished the next time the files are opened.
FileStatus ApplyScoreChanges(FileSystem& fs, const QString& folder,
                             const QList<NameChange>& changes);

// What SaveNameChanges did.
struct SavedNames {
    // Empty, or why the save is not finished yet: the visit's intent stays
    // in CHANGES.JNL and the next routine that opens the names or scores
    // finishes it (the names editor's work is saved all the same).
    QString scoresError;
};
// NamesEditorWindow's Save, under the locks of NAMES.VBT and then SCORES.VBT: reads
// NAMES.VBT as it stands, applies the visit's changes (ApplyNameChanges),
// and the deletion marks and renames they bring to SCORES.VBT
// (ChangedNameField). When no score record changes, NAMES.VBT is replaced
// through NAMES.TMP; otherwise both files change through CHANGES.JNL, all or
// nothing. The failure: the names were not saved, nor any score changed.
FileResult<SavedNames> SaveNameChanges(FileSystem& fs, const QString& folder,
                                       const QList<NameChange>& changes);

// The files of the working folder are shared: many computers may read and
// write them at once. Each routine below runs under a lock of the file it
// works on, shared for reading and exclusive for writing, and reads what it
// depends on under that lock. A failure is a message for the user; stored
// data is then as it was. A failure with `busy` set means another computer
// held the file for the whole wait (FileSystem::lock); nothing was changed,
// and the same call may be tried again.

// Writes the deletion mark into every record of the student.
FileStatus MarkScoresDeleted(FileSystem& fs, const QString& folder, const QString& name);

} // namespace vb
