#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace vb {

// One entry of a word category: the English text first, the foreign text second.
struct WordPair {
    QString English;
    QString Foreign;
    bool operator==(const WordPair&) const = default;
};

// One verb of the conjugation category: the infinitive and its six
// present-tense forms (first, second, third person singular, then plural).
struct ConjugationEntry {
    QString Infinitive;
    std::array<QString, 6> Forms;

    // Text 0 is the infinitive, texts 1 to 6 the forms.
    QString& text(int i) { return i == 0 ? Infinitive : Forms[static_cast<size_t>(i - 1)]; }
    const QString& text(int i) const {
        return i == 0 ? Infinitive : Forms[static_cast<size_t>(i - 1)];
    }
    bool operator==(const ConjugationEntry&) const = default;
};

// The header of a library as readers take it in.
struct LibraryHeader {
    QString LanguageName; // formed from the language field, e.g. "Spanish"
    int TotalCount = 0;
    int NounCount = 0;
    int VerbCount = 0;
    int MiscCount = 0;
    int ConjCount = 0;
    int PhraseCount = 0;
    int NounStart = 0;
    int VerbStart = 0;
    int MiscStart = 0;
    int ConjStart = 0;
    int PhraseStart = 0;
    QByteArray CreationDate; // the 8 stored bytes, "YYYYMMDD"
    bool operator==(const LibraryHeader&) const = default;
};

// A category holds at most this many entries; the tables have one slot more.
inline constexpr int MaxEntries = 102;
inline constexpr int TableSlots = 103;

} // namespace vb
