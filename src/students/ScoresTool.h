#pragma once

#include "library/LibraryTool.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vb {

class FileSystem;

// Runs verbanto-scores with its arguments (without the program name):
//   export [--folder DIR] [FILE]   the scores as CSV, to FILE or standard output
//   list NAME [--folder DIR]       the scores window's lines of one student
//   top-ten [--folder DIR]         the top ten's lines
//   reviews [--folder DIR] [FILE]  the word histories' answers as CSV
//   due NAME [--folder DIR] [--date YYYY-MM-DD]
//                                  the words due for a student
//   hardest [--folder DIR] [--date YYYY-MM-DD] [--top N]
//                                  the class's words, most often forgotten first
//   --help, --version
// Without --folder it reads defaultFolder. It reads the names and scores
// files through the program's own routines and never writes to the folder:
// a missing file reads as an empty one and is not created.
// `today` is the day due and hardest work out for when no --date is given.
ToolResult RunScoresTool(const QStringList& args, FileSystem& fs, const QString& defaultFolder,
                         const QDate& today = QDate::currentDate());

// The working folder the verbanto command gives a user, by the launcher's
// rule: $VERBANTO_FOLDER, else $XDG_DATA_HOME/verbanto, else
// ~/.local/share/verbanto (an empty variable counts as unset).
QString DefaultWorkingFolder(const QString& verbantoFolder, const QString& xdgDataHome,
                             const QString& home);

} // namespace vb
