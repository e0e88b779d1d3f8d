#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vb {

// One record of a CSV file and the line it starts on (1-based).
struct CsvRow {
    int line = 0;
    QStringList fields;
};

// Why a CSV text could not be read, and the line where that showed.
struct CsvError {
    QString message;
    int line = 0;
};
using CsvResult = Result<QList<CsvRow>, CsvError>;

// Reads CSV text as RFC 4180 describes it: UTF-8 (a byte-order mark is
// skipped), fields separated by commas, quoted fields with doubled quotes,
// commas and line breaks inside, records ending in CRLF, LF or CR. Lines
// without any character are skipped.
CsvResult ParseCsv(const QByteArray& utf8);

// One record as UTF-8, quoted where a field holds a comma, a quote or a line
// break, ended by CRLF.
QByteArray CsvRecord(const QStringList& fields);

// Whether a text cell that starts with this character gets a "'" in front:
// "=", "+", "-", "@", a tab and a carriage return start a formula in a
// spreadsheet program, and a "'" is the mark that tells it the rest is
// text (it shows the cell without that first "'").
bool NeedsTextMark(QChar first);
// A text for a CSV cell that a spreadsheet shows as the text and never runs
// as a formula: the text with a "'" in front where NeedsTextMark says so.
QString SpreadsheetText(const QString& text);
// The text a cell of SpreadsheetText stands for: a "'" in front of a
// character that NeedsTextMark names is taken away; any other cell is the
// text itself. SpreadsheetText and then this give every text back exactly.
QString FromSpreadsheetText(const QString& cell);

} // namespace vb
