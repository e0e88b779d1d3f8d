/*
 * Converts between CSV bytes and rows of fields. ParseCsv decodes the whole input, then walks the
 * text with one index and a line counter that moves along with it, so rows and errors can name
 * their line. CsvRecord quotes the characters at which the parser would otherwise split or close a
 * field. The "'" mark for spreadsheets is a separate layer that neither of them applies or
 * removes; that is left to the caller.
 */
#include "library/Csv.h"

#include <QStringDecoder>

namespace vb {

namespace {

// The line of the first byte that is not UTF-8, or 0.
int firstBadUtf8Line(const QByteArray& bytes) {
    int line = 1;
    qsizetype from = 0;
    while (from <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        // Each line is decoded on its own. A line feed byte is never part of a longer UTF-8
        // sequence, so splitting there cuts no valid character.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString ignored = decoder(QByteArrayView(bytes.constData() + from, end - from));
        if (decoder.hasError())
            return line;
        ++line;
        from = end + 1;
    }
    return 1;
}

} // namespace

CsvResult ParseCsv(const QByteArray& utf8) {
    QList<CsvRow> rows;
    QByteArrayView bytes(utf8);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a character that is cut off at the end of the bytes an error; otherwise the
    // decoder would wait for the rest of it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        return Failure{CsvError{QStringLiteral("the file is not UTF-8 text"),
                                firstBadUtf8Line(bytes.toByteArray())}};
    }

    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    // Consumes a line break at i, if there is one.
    auto lineBreak = [&]() {
        // A CR takes an LF right after it along, so CRLF counts as one line.
        if (i < n && text[i] == u'\r') {
            ++i;
            if (i < n && text[i] == u'\n')
                ++i;
            ++line;
            return true;
        }
        if (i < n && text[i] == u'\n') {
            ++i;
            ++line;
            return true;
        }
        return false;
    };

    while (i < n) {
        if (lineBreak())
            continue; // an empty line
        CsvRow row;
        row.line = line;
        for (;;) {
            QString field;
            if (i < n && text[i] == u'"') {
                // Kept because the field may span lines: a missing closing quote shows only at the
                // end of the text, but the error names the line where the field began.
                const int startLine = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        return Failure{
                            CsvError{QStringLiteral("a quoted field is not closed"), startLine}};
                    }
                    const QChar c = text[i++];
                    if (c == u'"') {
                        // Two quotes stand for one and the field goes on; a single one closes it.
                        // "a""b" is read as a"b.
                        if (i < n && text[i] == u'"') {
                            field += u'"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // The CR of a CRLF is not counted, since its LF is counted on the next pass.
                    // The break itself stays in the field as it was written.
                    if (c == u'\n' || (c == u'\r' && !(i < n && text[i] == u'\n')))
                        ++line;
                    field += c;
                }
                if (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') {
                    return Failure{
                        CsvError{QStringLiteral("a closing quote is followed by more text"), line}};
                }
            } else {
                // Quotes further inside an unquoted field are ordinary text.
                const qsizetype from = i;
                while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                    ++i;
                field = text.mid(from, i - from);
            }
            row.fields.append(field);
            // After a comma another field always follows, even at the end of the text: "a," gives
            // "a" and an empty field.
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            lineBreak();
            break;
        }
        rows.append(row);
    }
    return rows;
}

QByteArray CsvRecord(const QStringList& fields) {
    QByteArray out;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        if (f > 0)
            out += ',';
        const QString& field = fields[f];
        const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') ||
                           field.contains(u'\n');
        if (quote) {
            QString doubled = field;
            doubled.replace(u'"', QStringLiteral("\"\""));
            out += '"' + doubled.toUtf8() + '"';
        } else {
            out += field.toUtf8();
        }
    }
    out += "\r\n";
    return out;
}

bool NeedsTextMark(QChar first) {
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r' || first == u'\'';
}

QString SpreadsheetText(const QString& text) {
    // A text that already starts with "'" gets a second one, so that FromSpreadsheetText can tell
    // it from a mark: "'tis" becomes "''tis" and comes back as "'tis".
    if (!text.isEmpty() && NeedsTextMark(text.front()))
        return u'\'' + text;
    return text;
}

QString FromSpreadsheetText(const QString& cell) {
    if (cell.size() >= 2 && cell.front() == u'\'' && NeedsTextMark(cell.at(1)))
        return cell.mid(1);
    return cell;
}

} // namespace vb
