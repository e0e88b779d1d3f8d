#pragma once

// Library bytes written out by hand from the file layout, so that tests do
// not compare the writer with itself.

#include <QByteArray>
#include <QString>

namespace vb::test {

// Bytes of given values, e.g. bytes({0, 2}).
inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

// The 196-byte header of a library.
inline QByteArray headerBytes(const QByteArray& language, const QByteArray& counts18,
                              const QByteArray& date, const QByteArray& starts30) {
    // counts18: six 3-character fields; starts30: five 6-character fields.
    QByteArray h = "Verbanto Language Teacher";
    h += bytes({13, 10});
    h += "Library File.";
    h += bytes({10, 13, 26});
    h += language.leftJustified(84, ' ');
    for (int i = 0; i < 6; ++i) {
        h += counts18.mid(3 * i, 3);
        h += bytes({i < 5 ? 2 : 0});
    }
    h += date;
    h += bytes({1});
    for (int i = 0; i < 5; ++i) {
        h += starts30.mid(6 * i, 6);
        h += bytes({3});
    }
    h += bytes({1});
    return h;
}

inline const QByteArray NoCounts = "  0  0  0  0  0  0";

// The language blocks and start positions of new libraries.
inline QByteArray languageBlock(const QString& language) {
    QByteArray b;
    if (language == "French") {
        b = "je" + bytes({1}) + "tu" + bytes({1}) + "il/elle" + bytes({1}) + "nous" + bytes({1}) +
            "vous" + bytes({1}) + "ils/elles" + bytes({1, 3, 1, 2}) + "pr" + bytes({130}) + "sent";
    } else if (language == "Spanish") {
        b = "yo" + bytes({1}) + "t" + bytes({163, 1}) + "usted, " + bytes({130}) + "l/ella" +
            bytes({1}) + "nostros/nostras" + bytes({1}) + "ustedes, ellos/ellas" +
            bytes({1, 3, 1, 2}) + "presente";
    } else if (language == "German") {
        b = "ich" + bytes({1}) + "du" + bytes({1}) + "er" + bytes({1}) + "wir" + bytes({1}) +
            "ihr" + bytes({1}) + "sie" + bytes({1, 3, 1, 2}) + "presente";
    } else {
        b = "1st Singular" + bytes({1}) + "2nd Singular" + bytes({1}) + "3rd Singular" +
            bytes({1}) + "1st Plural" + bytes({1}) + "2nd Plural" + bytes({1}) + "3rd Plural" +
            bytes({1, 3, 1, 2}) + "presente";
    }
    return b + bytes({2, 3, 2, 0, 224});
}

inline QByteArray newStarts(const QString& language) {
    if (language == "French")
        return "   245   247   249   251   254";
    if (language == "Spanish")
        return "   274   276   278   280   283";
    if (language == "German")
        return "   234   236   238   240   243";
    return "   284   286   288   290   293";
}

// A whole new library as CreateLibraryFile writes it.
inline QByteArray newLibraryBytes(const QString& language, const QByteArray& date = "20261216") {
    return headerBytes(language.toUpper().toLatin1(), NoCounts, date, newStarts(language)) +
           languageBlock(language) + bytes({0, 0, 2, 0, 2, 0, 2, 1, 2, 3, 2});
}

} // namespace vb::test
