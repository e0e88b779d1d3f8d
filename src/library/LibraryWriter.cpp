#include "library/LibraryWriter.h"

#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/CodePage.h"
#include "library/LibraryFile.h"
#include "library/NewLibraryName.h"

#include <QDir>
#include <array>

namespace vb {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString notChanged(const QString& path) {
    return QStringLiteral("\r\n\r\n%1 was not changed.").arg(shown(path));
}

QByteArray raw(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

// The person labels and the present tense's name, in the DOS bytes of the
// original program; no reader looks at them.
QByteArray languageBlock(const QString& language) {
    QByteArray b;
    if (language == QLatin1String("French")) {
        b = "je" + raw({1}) + "tu" + raw({1}) + "il/elle" + raw({1}) + "nous" + raw({1}) + "vous" +
            raw({1}) + "ils/elles" + raw({1, 3, 1, 2}) + "pr" + raw({130}) + "sent";
    } else if (language == QLatin1String("Spanish")) {
        b = "yo" + raw({1}) + "t" + raw({163, 1}) + "usted, " + raw({130}) + "l/ella" + raw({1}) +
            "nostros/nostras" + raw({1}) + "ustedes, ellos/ellas" + raw({1, 3, 1, 2}) + "presente";
    } else if (language == QLatin1String("German")) {
        b = "ich" + raw({1}) + "du" + raw({1}) + "er" + raw({1}) + "wir" + raw({1}) + "ihr" +
            raw({1}) + "sie" + raw({1, 3, 1, 2}) + "presente";
    } else {
        b = "1st Singular" + raw({1}) + "2nd Singular" + raw({1}) + "3rd Singular" + raw({1}) +
            "1st Plural" + raw({1}) + "2nd Plural" + raw({1}) + "3rd Plural" + raw({1, 3, 1, 2}) +
            "presente";
    }
    return b + raw({2, 3, 2, 0, 224});
}

// A new library's start positions: Nouns, Verbs, Misc., Verb Conj., Phrases.
std::array<int, 5> newStarts(const QString& language) {
    if (language == QLatin1String("French"))
        return {245, 247, 249, 251, 254};
    if (language == QLatin1String("Spanish"))
        return {274, 276, 278, 280, 283};
    if (language == QLatin1String("German"))
        return {234, 236, 238, 240, 243};
    return {284, 286, 288, 290, 293};
}

// Texts are saved without the blanks around them.
QString withoutBlanks(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

// The stored bytes of a text, or false when it holds a character that no
// byte reads back as.
bool appendText(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        const int b = LibraryByteFor(c);
        if (b < 0)
            return false;
        out.append(static_cast<char>(b));
    }
    return true;
}

// The byte kept in the head copy for each stored byte: bytes above 127 are
// read as shown and stored again as the byte that reads back the same.
std::array<char, 256> headBytes() {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int kept = b;
        if (b > 127)
            kept = LibraryByteFor(DosToAnsiChar(static_cast<unsigned char>(b)));
        table[static_cast<size_t>(b)] = static_cast<char>(kept);
    }
    return table;
}

struct CategoryLayout {
    int start;   // S
    int next;    // N, 0 for Phrases
    int countAt; // 1-based byte of the count field
    int oldCount;
    int movedFrom; // index of the first start field moved; 5 for none
    bool conjugations;
};

bool layoutFor(const AppState& s, const QString& t, CategoryLayout& l) {
    if (t == QLatin1String("Nouns"))
        l = {s.Library.Header.NounStart,
             s.Library.Header.VerbStart,
             132,
             s.Library.Header.NounCount,
             1,
             false};
    else if (t == QLatin1String("Verbs"))
        l = {s.Library.Header.VerbStart,
             s.Library.Header.MiscStart,
             136,
             s.Library.Header.VerbCount,
             2,
             false};
    else if (t == QLatin1String("Misc."))
        l = {s.Library.Header.MiscStart,
             s.Library.Header.ConjStart,
             140,
             s.Library.Header.MiscCount,
             3,
             false};
    else if (t == QLatin1String("Verb Conj."))
        l = {s.Library.Header.ConjStart,
             s.Library.Header.PhraseStart,
             144,
             s.Library.Header.ConjCount,
             4,
             true};
    else if (t == QLatin1String("Phrases"))
        l = {s.Library.Header.PhraseStart, 0, 148, s.Library.Header.PhraseCount, 5, false};
    else
        return false;
    return true;
}

// The name of a character in a message; invisible ones by their code.
QString characterName(const QString& text, qsizetype at) {
    const QChar c = text[at];
    QString glyph = QString(c);
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        glyph = text.mid(at, 2);
        code = QChar::surrogateToUcs4(c, text[at + 1]);
    }
    const QString hex = QString::number(code, 16).toUpper().rightJustified(4, u'0');
    if (QChar::isPrint(code) && code != u' ')
        return QStringLiteral("\"%1\" (U+%2)").arg(glyph, hex);
    return QStringLiteral("U+%1").arg(hex);
}

QString notCreated(const QString& path) {
    return QStringLiteral("\r\n\r\n%1 was not created.").arg(shown(path));
}

// Writes a new library's bytes as a file new at path (CreateNewFile).
NewLibraryStatus createExclusively(FileSystem& fs, const QString& path, const QByteArray& bytes,
                                   qint64 placeholderLimit) {
    const Result<NewFileOutcome> made = CreateNewFile(fs, path, bytes, placeholderLimit);
    if (!made)
        return Failure{NewLibraryError{made.error() + notCreated(path)}};
    if (*made == NewFileOutcome::Exists)
        return Failure{NewLibraryError{LibraryExistsMessage, true}};
    return {};
}

// A new library needs a known language and a file name.
Status checkNewLibrary(const AppState& state) {
    const QString& language = state.Library.Header.LanguageName;
    if (!IsKnownLanguage(language))
        return Failure{
            QStringLiteral("A library can be created for French, Spanish, German or Italian "
                           "only, not for \"%1\".")
                .arg(language)};
    if (state.Library.LibraryPath.isEmpty())
        return Failure{QStringLiteral("No library file was chosen.")};
    return {};
}

// The bytes of a new, empty library of a known language.
QByteArray newLibraryBytes(const QString& language, const QDate& today) {
    QByteArray file;
    file.reserve(300);
    file += "Verbanto Language Teacher" + raw({13, 10}) + "Library File." + raw({10, 13, 26});
    file += language.toUpper().toLatin1().leftJustified(84, ' ');
    for (int i = 0; i < 6; ++i)
        file += "  0" + raw({i < 5 ? 2 : 0});
    const QDate date = today.isValid() ? today : QDate(1, 1, 1);
    file +=
        QString::asprintf("%04d%02d%02d", qBound(0, date.year(), 9999), date.month(), date.day())
            .toLatin1();
    file += raw({1});
    for (int start : newStarts(language))
        file += NumberField(start, 6) + raw({3});
    file += raw({1});
    file += languageBlock(language);
    file += raw({0, 0, 2, 0, 2, 0, 2, 1, 2, 3, 2});
    return file;
}

// Where the category being saved lies, and the five start positions.
struct Placement {
    CategoryLayout layout;
    std::array<int, 5> starts;
};

// The category's place in the library of the header in state; a failure
// is the message, ending in `note`, when the category, the number of
// entries or the header's positions do not allow a save.
Result<Placement> placementFor(const AppState& state, const CategoryEntries& category,
                               const QString& note) {
    const QString& path = state.Library.LibraryPath;
    Placement place{};
    if (!layoutFor(state, category.title, place.layout))
        return Failure{
            QStringLiteral("\"%1\" is not a category of a library.").arg(category.title) + note};
    const size_t entries =
        place.layout.conjugations ? category.conjugations.size() : category.words.size();
    if (entries > static_cast<size_t>(MaxEntries))
        return Failure{QStringLiteral("A category holds at most %1 entries.").arg(MaxEntries) +
                       note};

    // The header's positions must describe sections in order, each start
    // within reach of the loaders; otherwise the copy would garble the file.
    place.starts = {state.Library.Header.NounStart, state.Library.Header.VerbStart,
                    state.Library.Header.MiscStart, state.Library.Header.ConjStart,
                    state.Library.Header.PhraseStart};
    const std::array<int, 5>& starts = place.starts;
    for (size_t i = 0; i < 5; ++i) {
        if (starts[i] < HeaderSize || starts[i] > MaxStartPosition ||
            (i > 0 && starts[i] < starts[i - 1]))
            return Failure{
                QStringLiteral("The section positions in the header of %1 are damaged; the "
                               "library cannot be saved.")
                    .arg(shown(path)) +
                note};
    }
    return place;
}

// The bytes of the library `source` with the category's entries in place of
// the stored ones, the header's counts and positions corrected; `written` is
// the number of entries stored. A failure is the message, ending in `note`.
Result<QByteArray> withCategory(const AppState& state, const CategoryEntries& category,
                                const Placement& place, const QByteArray& source,
                                const QString& note, int& written) {
    const QString& path = state.Library.LibraryPath;
    const CategoryLayout& layout = place.layout;
    const std::array<int, 5>& starts = place.starts;
    const int S = layout.start;
    const int N = layout.next;
    QByteArray out;
    out.reserve(source.size() + 8192);

    // The head: bytes 1 to S, positions past the old end written as 0.
    static const std::array<char, 256> kept = headBytes();
    const qsizetype headFromSource = qMin<qsizetype>(S, source.size());
    out.resize(S, '\0');
    for (qsizetype i = 0; i < headFromSource; ++i)
        out[i] = kept[static_cast<unsigned char>(source[i])];

    // The entries.
    written = 0;
    const QString& title = category.title;
    auto refuse = [&](int entry, const QString& text) -> Failure<QString> {
        return Failure{
            QStringLiteral("Entry %1 of %2 cannot be saved: ").arg(entry + 1).arg(title) +
            CheckStorableText(text).error() + note};
    };
    const size_t entries =
        layout.conjugations ? category.conjugations.size() : category.words.size();
    for (size_t slot = 0; slot < entries; ++slot) {
        const int i = static_cast<int>(slot);
        if (layout.conjugations) {
            const ConjugationEntry& e = category.conjugations[slot];
            const QString infinitive = withoutBlanks(e.Infinitive);
            if (infinitive.isEmpty())
                continue;
            if (!appendText(out, infinitive))
                return refuse(i, infinitive);
            out.append('\1');
            for (const QString& form : e.Forms) {
                const QString text = withoutBlanks(form);
                if (!appendText(out, text))
                    return refuse(i, text);
                out.append('\2');
            }
        } else {
            const WordPair& w = category.words[slot];
            for (const QString* t : {&w.English, &w.Foreign}) {
                const QString text = withoutBlanks(*t);
                if (!appendText(out, text))
                    return refuse(i, text);
                out.append('\2');
            }
        }
        ++written;
    }
    out += layout.conjugations ? raw({1, 2, 3}) : raw({0, 2});

    // The length change: N minus S, less every byte written for the section.
    const qsizetype sectionLength = out.size() - S;
    const qsizetype shift = N > 0 ? sectionLength - (N - S) : 0;
    if (N > 0) {
        const qsizetype change = (N - S) - sectionLength;
        if (change < -32768 || change > 32767)
            return Failure{
                QStringLiteral("The %1 section would change by more bytes than a library "
                               "allows in one save.")
                    .arg(title) +
                note};
        for (size_t i = static_cast<size_t>(layout.movedFrom); i < 5; ++i) {
            if (starts[i] + shift > MaxStartPosition)
                return Failure{QStringLiteral("The library would grow past the %1 bytes that its "
                                              "sections may start within; shorten some entries.")
                                   .arg(MaxStartPosition) +
                               note};
        }
        // The tail: the bytes after the next section's start position.
        if (N < source.size())
            out.append(source.constData() + N, source.size() - N);
    }

    if (out.size() > MaxLibrarySize)
        return Failure{QStringLiteral("The library would grow past the %1 bytes that a library "
                                      "may hold; shorten some entries.")
                           .arg(MaxLibrarySize) +
                       note};

    const int total = state.Library.Header.TotalCount + written - layout.oldCount;
    if (total < 0 || total > 999)
        return Failure{
            QStringLiteral("The header of %1 gives counts that do not add up; the library "
                           "cannot be saved.")
                .arg(shown(path)) +
            note};

    // Correct the header: the category's count, the total and the moved starts.
    out.replace(layout.countAt - 1, 3, NumberField(written, 3));
    out.replace(127, 3, NumberField(total, 3));
    const int startFieldAt[5] = {161, 168, 175, 182, 189};
    for (size_t i = static_cast<size_t>(layout.movedFrom); i < 5; ++i)
        out.replace(startFieldAt[i] - 1, 6, NumberField(starts[i] + static_cast<int>(shift), 6));

    return out;
}

} // namespace

Status CheckStorableText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (LibraryByteFor(text[i]) < 0)
            return Failure{QStringLiteral("\"%1\" holds the character %2, which a library "
                                          "cannot store. Please replace it.")
                               .arg(text, characterName(text, i))};
    }
    return {};
}

NewLibraryStatus CreateLibraryFile(AppState& state, FileSystem& fs, const QDate& today,
                                   qint64 placeholderLimit) {
    const QString& language = state.Library.Header.LanguageName;
    if (const Status known = checkNewLibrary(state); !known)
        return Failure{NewLibraryError{known.error()}};
    if (const NewLibraryStatus created = createExclusively(
            fs, state.Library.LibraryPath, newLibraryBytes(language, today), placeholderLimit);
        !created)
        return created;
    const std::array<int, 5> starts = newStarts(language);
    state.Library.Header.NounStart = starts[0];
    state.Library.Header.VerbStart = starts[1];
    state.Library.Header.MiscStart = starts[2];
    state.Library.Header.ConjStart = starts[3];
    state.Library.Header.PhraseStart = starts[4];
    return {};
}

FileResult<GuardedSave> SaveLibraryIfUnchanged(const AppState& state, FileSystem& fs,
                                               const CategoryEntries& category,
                                               const FileFingerprint& expected) {
    const QString& path = state.Library.LibraryPath;
    const QString note = notChanged(path);
    const Result<Placement> place = placementFor(state, category, note);
    if (!place)
        return Failure{FileError{place.error()}};

    // Other saves of the library wait for this one, from the check to the
    // rename. A library that is gone is not made again by its lock: the
    // read below says it is missing.
    HeldLock held;
    if (fs.exists(path)) {
        FileResult<HeldLock> got = LockDataFile(fs, path, LockMode::Exclusive, note);
        if (!got)
            return Failure{got.error()};
        held = std::move(*got);
    }
    // A file larger than any library is refused before it is read.
    {
        auto probe = fs.open(path, OpenMode::Read);
        if (!probe)
            return Failure{FileError{
                QStringLiteral("Could not open %1: %2").arg(shown(path), probe.error()) + note}};
        const qint64 size = (*probe)->size();
        (*probe)->close();
        if (const Status fits = CheckLibrarySize(path, size); !fits)
            return Failure{FileError{fits.error() + note}};
    }
    // Read once: the check that nobody saved it meanwhile and the save see
    // the same bytes.
    const Result<FileRead> read = ReadWholeFileAndFingerprint(fs, path);
    if (!read)
        return Failure{FileError{read.error() + note}};
    GuardedSave outcome;
    if (expected.size >= 0 && read->print != expected) {
        outcome.found = read->print;
        return outcome;
    }
    const QByteArray& source = read->bytes;

    // The file may have changed since its header was read.
    if (!ParseLibraryHeader(source))
        return Failure{
            FileError{QStringLiteral("%1: ").arg(shown(path)) + NotALibraryMessage + note}};

    int written = 0;
    const Result<QByteArray> out = withCategory(state, category, *place, source, note, written);
    if (!out)
        return Failure{FileError{out.error()}};
    if (const Status replaced = ReplaceFile(fs, path, *out); !replaced)
        return Failure{FileError{replaced.error()}};
    outcome.saved = true;
    outcome.written = written;
    return outcome;
}

Result<int> SaveLibrary(const AppState& state, FileSystem& fs, const CategoryEntries& category) {
    const FileResult<GuardedSave> saved =
        SaveLibraryIfUnchanged(state, fs, category, FileFingerprint{});
    if (!saved)
        return Failure{saved.error().busy
                           ? saved.error().message + notChanged(state.Library.LibraryPath)
                           : saved.error().message};
    return saved->written;
}

Result<int, NewLibraryError> CreateLibraryWithEntries(AppState& state, FileSystem& fs,
                                                      const CategoryEntries& category,
                                                      const QDate& today) {
    const QString& path = state.Library.LibraryPath;
    if (const Status known = checkNewLibrary(state); !known)
        return Failure{NewLibraryError{known.error()}};
    const QByteArray fresh = newLibraryBytes(state.Library.Header.LanguageName, today);
    const HeaderResult header = ParseLibraryHeader(fresh);
    if (!header)
        return Failure{NewLibraryError{NotALibraryMessage + notCreated(path)}};
    state.Library.Header = *header;

    const QString note = notCreated(path);
    const Result<Placement> place = placementFor(state, category, note);
    if (!place)
        return Failure{NewLibraryError{place.error()}};
    int written = 0;
    const Result<QByteArray> out = withCategory(state, category, *place, fresh, note, written);
    if (!out)
        return Failure{NewLibraryError{out.error()}};
    if (const NewLibraryStatus created = createExclusively(fs, path, *out, EmptyFileLimit);
        !created)
        return Failure{created.error()};
    if (const HeaderResult saved = ParseLibraryHeader(*out))
        state.Library.Header = *saved;
    return written;
}

} // namespace vb
