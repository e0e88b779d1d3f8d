#pragma once

#include <QString>
#include <QStringList>

namespace vb {

// The pattern of a file type entry such as "DAT files (*.DAT)": the text from
// just after its first "(" to just before the first ")" after it. An entry
// without parentheses is taken as a pattern itself.
QString PatternOfFileType(const QString& entry);

// The name filters of a pattern: several patterns may be separated by ";",
// and "*.*" means every file, names without a dot included, as on DOS.
// Letter case does not matter.
QStringList NameFiltersOf(const QString& pattern);

// The names of the files of `folder` that match `pattern`, sorted without
// regard to case. Hidden files are left out.
QStringList MatchingFiles(const QString& folder, const QString& pattern);

// The names of the folders inside `folder`, sorted without regard to case.
QStringList SubFolders(const QString& folder);

// The folder, one separator (none added when it ends with one already, as a
// drive's root does) and the name, with the platform's separators.
QString CandidatePath(const QString& folder, const QString& name);

// The name of the listed file that `typedName` names in `folder`, letter
// case aside: the file of exactly that name when there is one, else the first
// whose name differs only in case. Empty when there is none; names with a
// folder part or wildcards name no file.
QString ListedFileName(const QString& folder, const QString& typedName);

} // namespace vb
