#pragma once

#include "app/AppState.h"
#include "library/LibraryFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace vb::test {

// A number field: right-aligned in `width` places, blanks before it.
inline QByteArray NumberField(int n, int width) {
    return QByteArray::number(n).rightJustified(width, ' ');
}

// A library file: a full header, then up to the Nouns start position the
// language block (filler here), then the five sections, each starting where
// the previous one ends and holding its entries and trailer. Texts are
// written as Latin-1 bytes. Fills the counts, starts and path of state.
inline bool WriteLibraryFixture(AppState& state, const QString& path, const QList<WordPair>& nouns,
                                const QList<ConjugationEntry>& verbs = {}, int nounStart = 245) {
    QByteArray bytes(nounStart, 'x');
    state.NounStart = nounStart;
    state.NounCount = static_cast<int>(nouns.size());
    for (const WordPair& w : nouns)
        bytes += w.English.toLatin1() + '\2' + w.Foreign.toLatin1() + '\2';
    bytes += QByteArray("\0\2", 2);
    // Verbs, Misc. and Phrases stay empty.
    state.VerbStart = static_cast<int>(bytes.size());
    state.VerbCount = 0;
    bytes += QByteArray("\0\2", 2);
    state.MiscStart = static_cast<int>(bytes.size());
    state.MiscCount = 0;
    bytes += QByteArray("\0\2", 2);
    state.ConjStart = static_cast<int>(bytes.size());
    state.ConjCount = static_cast<int>(verbs.size());
    for (const ConjugationEntry& c : verbs) {
        bytes += c.Infinitive.toLatin1() + '\1';
        for (const QString& f : c.Forms)
            bytes += f.toLatin1() + '\2';
    }
    bytes += QByteArray("\1\2\3", 3);
    state.PhraseStart = static_cast<int>(bytes.size());
    state.PhraseCount = 0;
    bytes += QByteArray("\0\2", 2);
    state.TotalCount = state.NounCount + state.ConjCount;

    QByteArray header = "Verbanto Language Teacher\r\nLibrary File.\n\r\x1a";
    header += state.LanguageName.toUpper().toLatin1().leftJustified(84, ' ');
    const int counts[] = {state.TotalCount, state.NounCount, state.VerbCount,
                          state.MiscCount,  state.ConjCount, state.PhraseCount};
    for (int i = 0; i < 6; ++i)
        header += NumberField(counts[i], 3) + (i < 5 ? '\2' : '\0');
    header += "20261216";
    header += '\1';
    const int starts[] = {state.NounStart, state.VerbStart, state.MiscStart, state.ConjStart,
                          state.PhraseStart};
    for (int start : starts)
        header += NumberField(start, 6) + '\3';
    header += '\1';
    bytes.replace(0, header.size(), header);
    state.LibraryPath = path;
    QFile f(path);
    return header.size() == 196 && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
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
