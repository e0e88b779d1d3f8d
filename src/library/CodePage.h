#pragma once

#include <QChar>
#include <QString>

namespace vb {

// The character shown for a stored byte of 128 or more: bytes 128 to 173 read
// in the DOS code page 437 (158 gives "P", 169 gives "E"), higher bytes in
// Windows-1252.
QChar DosToAnsiChar(unsigned char b);

// The byte a library stores for a character so that DosToAnsiChar reads it
// back as the same character: ASCII as it is, otherwise the Windows-1252 byte
// where that reads back unchanged, else the DOS byte that does. -1 when no
// byte reads back as the character (and for bytes 1 and 2, the separators).
int LibraryByteFor(QChar c);

// The first character of text that a library cannot hold, or a null QChar.
QChar FirstUnstorableChar(const QString& text);

// Windows-1252, the code page of the names and scores files: the character
// of a byte (the five unassigned bytes read as the C1 control of the same
// value), and the byte of a character or -1.
QChar Windows1252Char(unsigned char b);
int Windows1252Byte(QChar c);

} // namespace vb
