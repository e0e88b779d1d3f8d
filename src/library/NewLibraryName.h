#pragma once

#include "base/Result.h"

#include <QString>

namespace vb {

class FileSystem;

// The name of a new library as Build > Add a New Library and the results
// window's Save as Library ask for it: the input box, the rules and the
// messages both show.

inline const QString LibraryNameTitle = QStringLiteral("Enter Library File Name");
inline const QString LibraryNamePrompt =
    QStringLiteral("Enter the name of the library file you wish to create.  The name you use "
                   "must be eight or fewer characters.\r\n\r\nExamples:\r\n\r\nSPANISH1\r\n"
                   "FRENCH3\r\nWEEK7");
inline const QString NoLibraryCreatedMessage = QStringLiteral("No library file was created!");
inline const QString QuittingBuilderTitle = QStringLiteral("Quitting Library Build Utility");
inline const QString FileCreationErrorTitle = QStringLiteral("File Creation Error");
inline const QString NotAValidFileNameSuffix = QStringLiteral(" is not a valid file name!");
inline const QString LibraryExistsMessage =
    QStringLiteral("That file already exists!\r\n\r\nChoose \"Edit a Library\" from the "
                   "\"Build\" menu to edit an existing library file.");

// Why a typed name cannot name a new library. Missing: empty or longer than
// 8 characters. Invalid: a name that is not a plain file name of the current
// folder. `name` is the typed name, blanks around it removed.
struct BadLibraryName {
    enum Kind { Missing, Invalid } kind = Missing;
    QString name;
};
// The typed name of a new library, blanks around it removed, or why it
// cannot be one.
Result<QString, BadLibraryName> CheckNewLibraryName(const QString& typed);

// True when name can be used as a file's name in the current folder on the
// common file systems: no folder separator, drive part or "..", none of the
// characters < > : " / \ | ? *, no control or unprintable characters, no
// trailing dot or blank, and not a reserved device name (CON, NUL, COM1, ...).
bool IsPlainFileName(const QString& name);

// Whether the file of a new library already holds a library (more than 10
// bytes) or may take the new one (missing, or 10 bytes or fewer).
enum class NewLibraryFile { Usable, Existing };
// A file of more than this many bytes is taken for an existing library.
inline constexpr qint64 EmptyFileLimit = 10;

// Opens the file of a new library, creating it empty when it is missing, and
// tells what it holds; a failure is the system's reason why it could not be
// opened.
Result<NewLibraryFile> OpenNewLibraryFile(FileSystem& fs, const QString& path);

// Tells the same without creating anything: a missing file is usable.
Result<NewLibraryFile> CheckNewLibraryFile(FileSystem& fs, const QString& path);

// "<path> could not be created: <reason>"
QString LibraryNotCreatedText(const QString& path, const QString& reason);

} // namespace vb
