#include "students/NameChanges.h"

#include "base/FileSystem.h"
#include "base/SaveIntent.h"
#include "history/ReviewsFile.h"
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
static_assert(SharedFolderFiles[2].headerSize == ReviewsHeaderSize &&
              SharedFolderFiles[2].recordSize == ReviewRecordSize &&
              SharedFolderFiles[2].fieldOffset == 0 &&
              SharedFolderFiles[2].fieldWidth == ReviewNameWidth &&
              SharedFolderFiles[2].checkAt == ReviewCheckAt);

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

// The name field a word history record with `field` gets from a visit's
// changes, as ChangedNameField gives it to a score record, or an empty array
// when it keeps its own (also where the history could not hold the new name:
// a record keeps only a name written as the program writes it).
QByteArray ChangedReviewNameField(const QByteArray& field, const QList<NameChange>& changes) {
    const QByteArray next = ChangedNameField(field, changes);
    if (next.isEmpty() || next == DeletionMark().toLatin1())
        return next;
    const Result<QByteArray> written = ReviewNameField(NameBytesToText(next).trimmed());
    return written && *written != field ? *written : QByteArray();
}

// The visit's marks and renames of REVIEWS.VBT as a part of the save's
// intent, read under the save's lock; none in a folder that keeps no word
// histories.
Result<IntentPart> ReviewChangesPart(FileSystem& fs, const QString& folder, bool keepsHistories,
                                     const QList<NameChange>& changes) {
    if (!keepsHistories)
        return IntentPart();
    return ReviewNameChangesPart(fs, folder, [&changes](const QByteArray& field) {
        return ChangedReviewNameField(field, changes);
    });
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
    // A word history's marks and renames go in the same save, its lock
    // taken after the scores'.
    HeldLock reviewsHeld;
    const bool keepsHistories = KeepsHistories(fs, folder);
    if (keepsHistories) {
        FileResult<HeldLock> reviews =
            LockDataFile(fs, ReviewsFilePath(folder), LockMode::Exclusive, notDone);
        if (!reviews)
            return Failure{reviews.error()};
        reviewsHeld = std::move(*reviews);
    }
    Result<IntentPart> part = ScoreChangesPart(fs, path, changes);
    if (!part)
        return Failure{part.error() + notDone};
    Result<IntentPart> reviews = ReviewChangesPart(fs, folder, keepsHistories, changes);
    if (!reviews)
        return Failure{reviews.error() + notDone};
    SaveIntent intent;
    if (!part->records.empty())
        intent.parts.push_back(std::move(*part));
    if (!reviews->records.empty())
        intent.parts.push_back(std::move(*reviews));
    if (intent.parts.empty())
        return {};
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
    HeldLock reviewsHeld;
    // The word histories change with the scores, their lock taken last.
    const bool keepsHistories = touchesScores && KeepsHistories(fs, folder);
    if (touchesScores) {
        FileResult<HeldLock> held = LockDataFile(fs, scoresPath, LockMode::Exclusive, notSaved);
        if (!held)
            return Failure{held.error()};
        scoresHeld = std::move(*held);
        if (keepsHistories) {
            FileResult<HeldLock> reviews =
                LockDataFile(fs, ReviewsFilePath(folder), LockMode::Exclusive, notSaved);
            if (!reviews)
                return Failure{reviews.error()};
            reviewsHeld = std::move(*reviews);
        }
        // A save of fewer files may have been cut short meanwhile.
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
    Result<IntentPart> reviews = ReviewChangesPart(fs, folder, keepsHistories, changes);
    if (!reviews)
        return Failure{reviews.error() + notSaved};
    if (scores->records.empty() && reviews->records.empty()) {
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
    if (!scores->records.empty())
        intent.parts.push_back(std::move(*scores));
    if (!reviews->records.empty())
        intent.parts.push_back(std::move(*reviews));
    const IntentSave saved = SaveThroughIntent(fs, folder, intent);
    if (saved.later)
        return SavedNames{saved.message};
    if (!saved.saved)
        return Failure{saved.message + notSaved};
    return SavedNames();
}

} // namespace vb
