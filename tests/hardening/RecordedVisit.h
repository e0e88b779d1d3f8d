#pragma once

// One save of the names editor (the SaveNameChanges scenario) with the
// intent it writes, for the tests of a save cut short.

#include "FaultFileSystem.h"
#include "ResultText.h"
#include "Scenarios.h"
#include "base/SaveIntent.h"

#include <QTemporaryDir>

namespace vb::test {

inline const QString Names = QStringLiteral("NAMES.VBT");
inline const QString Scores = QStringLiteral("SCORES.VBT");
inline const QString Intent = QStringLiteral("CHANGES.JNL");

// The folder of the SaveNameChanges scenario before and after the save, and
// the intent the save wrote.
struct Visit {
    Snapshot before;
    Snapshot after;
    QByteArray intent;
};

// The save's intent, kept by making its removal fail.
inline Visit recordVisit() {
    const Scenario sc = scenarios().last();
    Visit v;
    QTemporaryDir dir;
    if (!sc.prepare(dir.path()))
        return v;
    v.before = snapshot(dir.path());
    RealFileSystem real;
    FaultFileSystem counting(real);
    if (!errorText(sc.run(counting, dir.path())).isEmpty())
        return v;
    v.after = snapshot(dir.path());
    const int removal = counting.calls.indexOf("remove " + IntentPath(dir.path()));
    QTemporaryDir again;
    if (removal < 0 || !sc.prepare(again.path()))
        return v;
    FaultFileSystem keeping(real);
    keeping.failAt = removal + 1;
    if (!errorText(sc.run(keeping, again.path())).isEmpty())
        return v;
    v.intent = slurp(IntentPath(again.path()));
    return v;
}

// Writes the files of a snapshot into a folder.
inline bool putFolder(const QString& folder, const Snapshot& files) {
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (!put(QDir(folder).filePath(it.key()), it.value()))
            return false;
    return true;
}

} // namespace vb::test
