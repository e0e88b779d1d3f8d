#pragma once

#include "base/ToolResult.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace vb {

class FileSystem;

// Runs verbanto-lib with its arguments (without the program name):
//   new FILE LANGUAGE [--date YYYYMMDD]   a new, empty library
//   info FILE                             the header, one item a line
//   export FILE CATEGORY                  a category as CSV
//   import FILE CATEGORY CSVFILE          replaces a category by a CSV's rows
//   --help, --version
// `today` is the creation date of a new library unless --date gives one.
ToolResult RunLibraryTool(const QStringList& args, FileSystem& fs, const QDate& today);

// The category named on the command line ("nouns", "Misc", "verb conj." ...)
// as the library names it ("Nouns" ... "Phrases"), or empty.
QString CategoryTitle(const QString& name);

} // namespace vb
