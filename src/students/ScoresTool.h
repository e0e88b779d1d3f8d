#pragma once

#include "library/LibraryTool.h"

#include <QString>
#include <QStringList>

namespace vb {

class FileSystem;

// Runs verbanto-scores with its arguments (without the program name):
//   export [--folder DIR] [FILE]   the scores as CSV, to FILE or standard output
//   list NAME [--folder DIR]       the scores window's lines of one student
//   top-ten [--folder DIR]         the top ten's lines
//   --help, --version
// Without --folder it reads defaultFolder. It reads the names and scores
// files through the program's own routines and never writes to the folder:
// a missing file reads as an empty one and is not created.
// With a writer, standard output goes to it as it is made (ToolOutput) and
// the result holds none; without one the result holds it all.
ToolResult RunScoresTool(const QStringList& args, FileSystem& fs, const QString& defaultFolder,
                         const ToolOutput::Writer& writer = {});

// The working folder the verbanto command gives a user, by the launcher's
// rule: $VERBANTO_FOLDER, else $XDG_DATA_HOME/verbanto, else
// ~/.local/share/verbanto (an empty variable counts as unset).
QString DefaultWorkingFolder(const QString& verbantoFolder, const QString& xdgDataHome,
                             const QString& home);

} // namespace vb
