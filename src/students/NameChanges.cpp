#include "students/NameChanges.h"

#include "base/FileSystem.h"
#include "students/DataFiles.h"
#include "students/NamesFile.h"
#include "students/ScoreScan.h"
#include "students/ScoresFile.h"

#include <vector>

namespace vb {

namespace {

bool SameStudent(const QString& a, const QString& b) {
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

// What the user is told of score changes that were not written: one line
// per deletion and rename of the visit.
QString ScoreChangesNotDone(const QList<NameChange>& changes, bool partly) {
    QString text;
    for (const NameChange& c : changes) {
        if (c.kind == NameChange::Delete)
            text += (partly ? QStringLiteral("\r\n\r\nThe test scores of %1 may not all be marked "
                                             "as deleted.")
                            : QStringLiteral("\r\n\r\nThe test scores of %1 were not marked as "
                                             "deleted."))
                        .arg(c.name.trimmed());
        else if (c.kind == NameChange::Rename)
            text += (partly ? QStringLiteral("\r\n\r\nThe test scores of %1 may not all be "
                                             "under the name %2.")
                            : QStringLiteral("\r\n\r\nThe test scores of %1 were not given the "
                                             "name %2."))
                        .arg(c.name.trimmed(), c.newName.trimmed());
    }
    return text;
}

// Writes the visit's marks and renames into the scores file, without a lock
// of its own: one read, one look at each record, and one write of the span
// from the first changed record to the last, taken back when it fails. The
// failure's message, or an empty text.
QString ChangeScores(FileSystem& fs, const QString& path, const QList<NameChange>& changes) {
    auto opened = OpenDataFile(fs, path, true);
    if (!opened)
        return opened.error() + ScoreChangesNotDone(changes, false);
    FileHandle& file = **opened;
    const Result<QByteArray> read = ReadOpenFile(file, path);
    if (!read) {
        file.close();
        return read.error() + ScoreChangesNotDone(changes, false);
    }
    const QByteArray& bytes = *read;
    const qint64 count =
        bytes.size() < ScoresHeaderSize ? 0 : (bytes.size() - ScoresHeaderSize) / ScoreRecordSize;
    // Each distinct name field is judged once.
    NameFieldTable judged;
    std::vector<QByteArray> newFields;
    std::vector<std::pair<qint64, int>> changed;
    for (qint64 k = 0; k < count; ++k) {
        const char* field = bytes.constData() + ScoresHeaderSize + k * ScoreRecordSize;
        int which;
        if (const int* known = judged.find(field)) {
            which = *known;
        } else {
            const QByteArray next = ChangedNameField(QByteArray(field, RecordNameWidth), changes);
            which = next.isEmpty() ? -1 : static_cast<int>(newFields.size());
            if (which >= 0)
                newFields.push_back(next);
            judged.insert(field, which);
        }
        if (which >= 0)
            changed.emplace_back(k, which);
    }
    QString message;
    if (!changed.empty()) {
        // All changes go out in one write, so that a failure leaves no
        // student half changed; a write that fails is taken back.
        const qint64 first = ScoresHeaderSize + changed.front().first * ScoreRecordSize;
        const qint64 last =
            ScoresHeaderSize + changed.back().first * ScoreRecordSize + RecordNameWidth;
        QByteArray span = bytes.mid(first, last - first);
        for (const auto& [k, which] : changed)
            span.replace(ScoresHeaderSize + k * ScoreRecordSize - first, RecordNameWidth,
                         newFields[static_cast<size_t>(which)]);
        if (!file.seek(first) || !file.write(span.constData(), span.size()) || !file.flush()) {
            message = QStringLiteral("Could not write %1: %2").arg(ShownPath(path), file.error()) +
                      ScoreChangesNotDone(changes, true);
            const QByteArray old = bytes.mid(first, last - first);
            if (file.seek(first) && file.write(old.constData(), old.size()))
                file.flush();
        }
    }
    file.close();
    return message;
}

} // namespace

FileStatus ApplyScoreChanges(FileSystem& fs, const QString& folder,
                             const QList<NameChange>& changes) {
    const QString path = ScoresFilePath(folder);
    const FileResult<HeldLock> held =
        LockDataFile(fs, path, LockMode::Exclusive, ScoreChangesNotDone(changes, false));
    if (!held)
        return Failure{held.error()};
    const QString message = ChangeScores(fs, path, changes);
    if (!message.isEmpty())
        return Failure{message};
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
        LockDataFile(fs, namesPath, LockMode::Exclusive, notSaved);
    if (!namesHeld)
        return Failure{namesHeld.error()};
    const bool touchesScores = ChangesScores(changes);
    HeldLock scoresHeld;
    if (touchesScores) {
        FileResult<HeldLock> held = LockDataFile(fs, scoresPath, LockMode::Exclusive, notSaved);
        if (!held)
            return Failure{held.error()};
        scoresHeld = std::move(*held);
    }
    const Result<QStringList> names = ReadNames(fs, namesPath);
    if (!names)
        return Failure{names.error() + notSaved};
    const Status written = ReplaceNames(fs, folder, ApplyNameChanges(*names, changes));
    if (!written)
        return Failure{written.error()};
    SavedNames saved;
    if (touchesScores)
        saved.scoresError = ChangeScores(fs, scoresPath, changes);
    return saved;
}

} // namespace vb
