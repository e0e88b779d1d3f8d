#include "students/NameChanges.h"

#include "base/FileSystem.h"
#include "base/SaveIntent.h"
#include "students/DataFiles.h"
#include "students/NamesFile.h"
#include "students/ScoreScan.h"
#include "students/ScoresFile.h"

#include <vector>

namespace vb {

static_assert(SharedFolderFiles[1].headerSize == ScoresHeaderSize &&
              SharedFolderFiles[1].recordSize == ScoreRecordSize &&
              SharedFolderFiles[1].fieldOffset == 0 &&
              SharedFolderFiles[1].fieldWidth == RecordNameWidth);

namespace {

bool SameStudent(const QString& a, const QString& b) {
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

// What the user is told of score changes that were not written: one line
// per deletion and rename of the visit.
QString ScoreChangesNotDone(const QList<NameChange>& changes) {
    QString text;
    for (const NameChange& c : changes) {
        if (c.kind == NameChange::Delete)
            text += QStringLiteral("\r\n\r\nThe test scores of %1 were not marked as deleted.")
                        .arg(c.name.trimmed());
        else if (c.kind == NameChange::Rename)
            text += QStringLiteral("\r\n\r\nThe test scores of %1 were not given the name %2.")
                        .arg(c.name.trimmed(), c.newName.trimmed());
    }
    return text;
}

// The visit's marks and renames of the scores file, as a part of a save's
// intent, read without a lock of its own: one read, and one look at each
// record, each distinct name field judged once.
Result<IntentPart> ScoreChangesPart(FileSystem& fs, const QString& path,
                                    const QList<NameChange>& changes) {
    auto opened = OpenDataFile(fs, path, true);
    if (!opened)
        return Failure{opened.error()};
    FileHandle& file = **opened;
    const Result<QByteArray> read = ReadOpenFile(file, path);
    file.close();
    if (!read)
        return Failure{read.error()};
    const QByteArray& bytes = *read;
    const qint64 count =
        bytes.size() < ScoresHeaderSize ? 0 : (bytes.size() - ScoresHeaderSize) / ScoreRecordSize;
    IntentPart part;
    part.file = QStringLiteral("SCORES.VBT");
    NameFieldTable judged;
    for (qint64 k = 0; k < count; ++k) {
        const char* field = bytes.constData() + ScoresHeaderSize + k * ScoreRecordSize;
        int which;
        if (const int* known = judged.find(field)) {
            which = *known;
        } else {
            const QByteArray old(field, RecordNameWidth);
            const QByteArray next = ChangedNameField(old, changes);
            which = next.isEmpty() ? -1 : static_cast<int>(part.pairs.size());
            if (which >= 0)
                part.pairs.append(IntentPart::FieldPair{old, next});
            judged.insert(field, which);
        }
        if (which >= 0)
            part.records.push_back({k, which});
    }
    return part;
}

// How a save through an intent ended.
struct IntentSave {
    // Written and finished.
    bool saved = false;
    // Why not; with `later`, the intent stays and the next who opens the
    // files finishes the save.
    QString message;
    bool later = false;
};

// Writes the intent, brings the files to their new bytes and removes the
// intent, under the locks of all the files. A failure before the intent is
// in place changes nothing; one after it is taken back (the files brought
// to their old bytes, the intent removed), and where that fails too the
// intent stays and the save is finished by whoever opens the files next.
IntentSave SaveThroughIntent(FileSystem& fs, const QString& folder, const SaveIntent& intent) {
    if (const Status written = WriteIntent(fs, folder, intent); !written)
        return {false, written.error(), false};
    const Result<bool> applied = ApplyIntent(fs, folder, intent, IntentWay::Forward);
    if (applied && *applied) {
        // The files are whole; an intent that stays meanwhile fits them as
        // they are and changes nothing.
        (void)fs.remove(IntentPath(folder));
        return {true, QString(), false};
    }
    const QString reason =
        applied ? QStringLiteral("The files were changed while they were being saved.")
                : applied.error();
    const Result<bool> back = ApplyIntent(fs, folder, intent, IntentWay::Back);
    if (back && *back && fs.remove(IntentPath(folder)))
        return {false, reason, false};
    return {false, reason + SaveFinishedLaterNote(intent), true};
}

} // namespace

FileStatus ApplyScoreChanges(FileSystem& fs, const QString& folder,
                             const QList<NameChange>& changes) {
    const QString notDone = ScoreChangesNotDone(changes);
    const QString path = ScoresFilePath(folder);
    const FileResult<HeldLock> held = LockSharedFolderFile(fs, path, LockMode::Exclusive, notDone);
    if (!held)
        return Failure{held.error()};
    Result<IntentPart> part = ScoreChangesPart(fs, path, changes);
    if (!part)
        return Failure{part.error() + notDone};
    if (part->records.empty())
        return {};
    SaveIntent intent;
    intent.parts.push_back(std::move(*part));
    const IntentSave saved = SaveThroughIntent(fs, folder, intent);
    if (!saved.saved)
        return Failure{saved.message + (saved.later ? QString() : notDone)};
    return {};
}

FileStatus MarkScoresDeleted(FileSystem& fs, const QString& folder, const QString& name) {
    return ApplyScoreChanges(fs, folder, {NameChange{NameChange::Delete, name, QString()}});
}

QStringList ApplyNameChanges(const QStringList& names, const QList<NameChange>& changes) {
    QStringList list = SortedAsDialogs(names);
    const auto add = [&list](const QString& name) {
        if (FindDuplicateName(list, name) < 0)
            list.insert(SortedInsertPosition(list, name), name);
    };
    const auto remove = [&list](const QString& name) {
        qsizetype at = list.indexOf(name);
        if (at < 0)
            at = FindDuplicateName(list, name);
        if (at >= 0)
            list.removeAt(at);
    };
    for (const NameChange& c : changes) {
        switch (c.kind) {
        case NameChange::Add:
            add(c.name);
            break;
        case NameChange::Delete:
        case NameChange::Remove:
            remove(c.name);
            break;
        case NameChange::Rename:
            remove(c.name);
            add(c.newName);
            break;
        }
    }
    return list;
}

QByteArray ChangedNameField(const QByteArray& field, const QList<NameChange>& changes) {
    QString current = NameBytesToText(field).trimmed();
    bool renamed = false;
    bool deleted = false;
    for (const NameChange& c : changes) {
        switch (c.kind) {
        case NameChange::Rename:
            if (!deleted && SameStudent(current, c.name)) {
                current = c.newName.trimmed();
                renamed = true;
            }
            break;
        case NameChange::Delete:
            if (!deleted && SameStudent(current, c.name))
                deleted = true;
            break;
        case NameChange::Add:
            // Deleted and added again: the scores stay, under the name as added.
            if (deleted && SameStudent(current, c.name)) {
                deleted = false;
                if (current != c.name.trimmed()) {
                    current = c.name.trimmed();
                    renamed = true;
                }
            }
            break;
        case NameChange::Remove:
            break;
        }
    }
    if (deleted)
        return DeletionMark().toLatin1();
    if (!renamed)
        return {};
    QByteArray bytes;
    // The names dialogs take no name a record cannot hold.
    if (!NameTextToBytes(current, bytes) || bytes.size() > RecordNameWidth ||
        bytes.contains(NameEnd))
        return {};
    const QByteArray next = LeftAligned(bytes, RecordNameWidth);
    return next == field ? QByteArray() : next;
}

bool ChangesScores(const QList<NameChange>& changes) {
    for (const NameChange& c : changes)
        if (c.kind == NameChange::Delete || c.kind == NameChange::Rename)
            return true;
    return false;
}

FileResult<SavedNames> SaveNameChanges(FileSystem& fs, const QString& folder,
                                       const QList<NameChange>& changes) {
    const QString notSaved = QStringLiteral("\r\n\r\nThe list of names was not saved.");
    const QString namesPath = NamesFilePath(folder);
    const QString scoresPath = ScoresFilePath(folder);
    // Both locks before anything is written, always names first.
    const FileResult<HeldLock> namesHeld =
        LockSharedFolderFile(fs, namesPath, LockMode::Exclusive, notSaved);
    if (!namesHeld)
        return Failure{namesHeld.error()};
    const bool touchesScores = ChangesScores(changes);
    HeldLock scoresHeld;
    if (touchesScores) {
        FileResult<HeldLock> held = LockDataFile(fs, scoresPath, LockMode::Exclusive, notSaved);
        if (!held)
            return Failure{held.error()};
        scoresHeld = std::move(*held);
        // A save of the scores alone may have been cut short meanwhile.
        if (const FileStatus finished = FinishInterruptedSave(fs, folder); !finished)
            return Failure{finished.error().message + notSaved};
    }
    const Result<QByteArray> before = ReadNamesBytes(fs, namesPath);
    if (!before)
        return Failure{before.error() + notSaved};
    const Result<QByteArray> after =
        StudentNamesBytes(ApplyNameChanges(ParseStudentNames(*before), changes));
    if (!after)
        return Failure{after.error() + notSaved};
    Result<IntentPart> scores = IntentPart();
    if (touchesScores)
        scores = ScoreChangesPart(fs, scoresPath, changes);
    if (!scores)
        return Failure{scores.error() + notSaved};
    if (scores->records.empty()) {
        // One file: its rename is the one step.
        const Status written = ReplaceFile(fs, namesPath, *after);
        if (!written)
            return Failure{written.error() + notSaved};
        return SavedNames();
    }
    // Two files: whole or not at all, through the intent.
    SaveIntent intent;
    IntentPart names;
    names.file = QStringLiteral("NAMES.VBT");
    names.before = *before;
    names.after = *after;
    intent.parts.push_back(std::move(names));
    intent.parts.push_back(std::move(*scores));
    const IntentSave saved = SaveThroughIntent(fs, folder, intent);
    if (saved.later)
        return SavedNames{saved.message};
    if (!saved.saved)
        return Failure{saved.message + notSaved};
    return SavedNames();
}

} // namespace vb
