/*
 * Holds the chooser's file name and pattern logic, free of widgets. A file type entry yields a
 * pattern, the pattern yields name filters, and those select the files listed; a typed name is
 * matched against the unfiltered folder. Each call reads the disk afresh.
 */
#include "dialogs/FileDialogRules.h"

#include <QDir>
#include <algorithm>

namespace vb {

namespace {

void sortWithoutCase(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case fall back to exact order, so the sequence is the same
        // each time.
        return c != 0 ? c < 0 : a < b;
    });
}

// An empty filter list makes QDir return every file, which ListedFileName relies on.
QStringList filesOf(const QString& folder, const QStringList& filters) {
    QDir dir(folder);
    dir.setFilter(QDir::Files);
    dir.setNameFilters(filters);
    QStringList names = dir.entryList();
    sortWithoutCase(names);
    return names;
}

} // namespace

QString PatternOfFileType(const QString& entry) {
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : entry.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return entry.trimmed();
    // For "DAT files (*.DAT)" open is 10 and close 16, so 5 characters from 11 give "*.DAT".
    return entry.mid(open + 1, close - open - 1);
}

QStringList NameFiltersOf(const QString& pattern) {
    QStringList filters;
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty())
            continue;
        // QDir would take "*.*" literally and skip names without a dot.
        filters.append(p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    return filters;
}

QStringList MatchingFiles(const QString& folder, const QString& pattern) {
    const QStringList filters = NameFiltersOf(pattern);
    // Without this, a blank pattern would list everything.
    if (filters.isEmpty())
        return {};
    return filesOf(folder, filters);
}

QStringList SubFolders(const QString& folder) {
    QDir dir(folder);
    dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList names = dir.entryList();
    sortWithoutCase(names);
    return names;
}

QString CandidatePath(const QString& folder, const QString& name) {
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path + name;
}

QString ListedFileName(const QString& folder, const QString& typedName) {
    if (typedName.isEmpty())
        return {};
    QString found;
    for (const QString& name : filesOf(folder, {})) {
        // An exact match ends the search even after a match by case alone was noted.
        if (name == typedName)
            return name;
        if (found.isEmpty() && QString::compare(name, typedName, Qt::CaseInsensitive) == 0)
            found = name;
    }
    return found;
}

} // namespace vb
