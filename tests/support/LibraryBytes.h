#pragma once

// Library files for tests, written out by hand from the file layout (never by
// the program's own writer, so that tests do not compare it with itself).
// Every header is made by HeaderBytes.

#include "TestFiles.h"
#include "base/AppState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>

namespace vb::test {

// Bytes of given values, e.g. bytes({0, 2}).
inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

// A number right-aligned in `width` places, blanks before it.
inline QByteArray rightAligned(int n, int width) {
    return QByteArray::number(n).rightJustified(width, ' ');
}

// The stored text of each header field. The number fields are given as they
// stand in the file, so that a test can put letters or blanks there.
struct HeaderFields {
    QByteArray signature = "Verbanto Language Teacher";
    QByteArray fileKind = "Library File.";
    QByteArray language = "SPANISH";
    QByteArray counts = "  0  0  0  0  0  0"; // six fields of 3: the total, then the five
    QByteArray date = "20261216";
    QByteArray starts = "   245   247   249   251   254"; // five fields of 6
};

// The counts field text of a total and five category counts.
inline QByteArray countFields(const std::array<int, 6>& counts) {
    QByteArray b;
    for (int c : counts)
        b += rightAligned(c, 3);
    return b;
}
// The starts field text of five start positions.
inline QByteArray startFields(const std::array<int, 5>& starts) {
    QByteArray b;
    for (int s : starts)
        b += rightAligned(s, 6);
    return b;
}

// The 196-byte header of a library.
inline QByteArray HeaderBytes(const HeaderFields& f) {
    QByteArray h = f.signature;
    h += bytes({13, 10});
    h += f.fileKind;
    h += bytes({10, 13, 26});
    h += f.language.leftJustified(84, ' ', true);
    for (int i = 0; i < 6; ++i) {
        h += f.counts.mid(3 * i, 3);
        h += bytes({i < 5 ? 2 : 0});
    }
    h += f.date;
    h += bytes({1});
    for (int i = 0; i < 5; ++i) {
        h += f.starts.mid(6 * i, 6);
        h += bytes({3});
    }
    h += bytes({1});
    return h;
}

// The header from raw field texts: counts18 holds six 3-character fields,
// starts30 five 6-character fields.
inline QByteArray headerBytes(const QByteArray& language, const QByteArray& counts18,
                              const QByteArray& date, const QByteArray& starts30) {
    HeaderFields f;
    f.language = language;
    f.counts = counts18;
    f.date = date;
    f.starts = starts30;
    return HeaderBytes(f);
}

inline const QByteArray NoCounts = "  0  0  0  0  0  0";

// A library of given counts and start positions: its header, then `body`.
struct LibraryLayout {
    QByteArray language = "SPANISH";
    std::array<int, 5> counts{3, 2, 4, 1, 5}; // Nouns, Verbs, Misc., Verb Conj., Phrases
    std::array<int, 5> starts{274, 300, 320, 350, 400};
    QByteArray signature = "Verbanto Language Teacher";
    QByteArray fileKind = "Library File.";
    QByteArray body = QByteArray(230, 'x');
};

inline QByteArray LibraryBytes(const LibraryLayout& layout) {
    int total = 0;
    for (int c : layout.counts)
        total += c;
    HeaderFields f;
    f.signature = layout.signature;
    f.fileKind = layout.fileKind;
    f.language = layout.language;
    f.counts = countFields({total, layout.counts[0], layout.counts[1], layout.counts[2],
                            layout.counts[3], layout.counts[4]});
    f.starts = startFields(layout.starts);
    return HeaderBytes(f) + layout.body;
}

inline bool WriteLibrary(const QString& path, const LibraryLayout& layout = {}) {
    return put(path, LibraryBytes(layout));
}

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

// A library of real entries: the header, filler up to the Nouns start
// position (where the language block stands), then the five sections, each
// starting where the previous one ends and holding its entries and trailer.
// Verbs, Misc. and Phrases stay empty. Texts are written as Latin-1 bytes.
// Fills the path and the header of state; the language is state's.
inline bool WriteLibraryFixture(AppState& state, const QString& path, const QList<WordPair>& nouns,
                                const QList<ConjugationEntry>& verbs = {}, int nounStart = 245) {
    LibraryHeader& h = state.Library.Header;
    QByteArray body(nounStart, 'x');
    h.NounStart = nounStart;
    h.NounCount = static_cast<int>(nouns.size());
    for (const WordPair& w : nouns)
        body += w.English.toLatin1() + '\2' + w.Foreign.toLatin1() + '\2';
    body += bytes({0, 2});
    h.VerbStart = static_cast<int>(body.size());
    h.VerbCount = 0;
    body += bytes({0, 2});
    h.MiscStart = static_cast<int>(body.size());
    h.MiscCount = 0;
    body += bytes({0, 2});
    h.ConjStart = static_cast<int>(body.size());
    h.ConjCount = static_cast<int>(verbs.size());
    for (const ConjugationEntry& c : verbs) {
        body += c.Infinitive.toLatin1() + '\1';
        for (const QString& f : c.Forms)
            body += f.toLatin1() + '\2';
    }
    body += bytes({1, 2, 3});
    h.PhraseStart = static_cast<int>(body.size());
    h.PhraseCount = 0;
    body += bytes({0, 2});
    h.TotalCount = h.NounCount + h.ConjCount;

    HeaderFields f;
    f.language = h.LanguageName.toUpper().toLatin1();
    f.counts = countFields(
        {h.TotalCount, h.NounCount, h.VerbCount, h.MiscCount, h.ConjCount, h.PhraseCount});
    f.starts = startFields({h.NounStart, h.VerbStart, h.MiscStart, h.ConjStart, h.PhraseStart});
    const QByteArray header = HeaderBytes(f);
    body.replace(0, header.size(), header);
    state.Library.LibraryPath = path;
    return header.size() == 196 && put(path, body);
}

inline QList<WordPair> NumberedWords(int count) {
    QList<WordPair> words;
    for (int i = 0; i < count; ++i)
        words.append({QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
    return words;
}

inline ConjugationEntry Verb(const QString& infinitive, const QStringList& forms) {
    ConjugationEntry c;
    c.Infinitive = infinitive;
    for (size_t i = 0; i < c.Forms.size() && i < static_cast<size_t>(forms.size()); ++i)
        c.Forms[i] = forms[static_cast<qsizetype>(i)];
    return c;
}

} // namespace vb::test
