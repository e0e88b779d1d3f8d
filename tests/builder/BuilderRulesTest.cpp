/*
 * Checks the library builder's rules as plain function calls, with no window open: naming and
 * opening a new library file, trimming text, captions, font size, the limit of 102 entries and
 * edits to a draft. A slot ending in _data lists rows, and Qt Test runs the slot of the same name
 * once per row, fetching the columns by name. The draft tests fill a LibraryDraft by hand, call
 * one rule that changes it in place, and then look at the entries together with verbCount and
 * shown. The file tests work on real files in a temporary folder that is removed when the test
 * ends.
 */
#include "builder/BuilderRules.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "quiz/QuizRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;

// Lets QTest::addColumn and QFETCH carry the enum inside a QVariant. The macro specializes a Qt
// template, so it has to stand outside any namespace and ahead of the first use as a column type.
Q_DECLARE_METATYPE(vb::NewLibraryFile)

namespace {

// What CheckNewLibraryName makes of a typed name.
enum class Named { Ok, Missing, Invalid };

// Folds a result into one value a table row can state. An error kind other than Missing counts as
// Invalid, so a kind added later would show up here as Invalid.
Named outcome(const Result<QString, BadLibraryName>& r) {
    if (r)
        return Named::Ok;
    return r.error().kind == BadLibraryName::Missing ? Named::Missing : Named::Invalid;
}

// Gives each form a text of its own, so that a mixed-up or lost form fails the comparison: "ser"
// gets the forms "ser1" to "ser6". The forms are numbered from 1 in text().
ConjugationEntry verb(const QString& infinitive) {
    ConjugationEntry e;
    e.Infinitive = infinitive;
    for (int i = 1; i <= 6; ++i)
        e.text(i) = infinitive + QString::number(i);
    return e;
}

} // namespace

// Stands after the unnamed namespace because Named must be known first, yet the macro itself has
// to be at global scope.
Q_DECLARE_METATYPE(Named)

class BuilderRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The name column is what remains after the outer blanks are dropped, and it is given for
    // refused names too, because the error carries the name as well.
    void newLibraryName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Named>("status");
        QTest::addColumn<QString>("name");
        const auto Ok = Named::Ok;
        const auto Missing = Named::Missing;
        const auto Invalid = Named::Invalid;
        // Eight characters is the longest name accepted. A name that is too long is reported as
        // Missing, the same kind as an empty one, and not as Invalid.
        QTest::newRow("eight characters") << "SPANISH1" << Ok << "SPANISH1";
        QTest::newRow("nine characters") << "SPANISH12" << Missing << "SPANISH12";
        QTest::newRow("blanks around dropped") << "  WEEK7   " << Ok << "WEEK7";
        // The length counts after trimming: ten characters are typed here, eight remain, and the
        // name passes.
        QTest::newRow("eight inside blanks") << " FRENCH33 " << Ok << "FRENCH33";
        // Nine characters with the extension, so this fails on length. The dot is not the reason,
        // as "A.B" below is accepted.
        QTest::newRow("five letters with .DAT") << "WEEK7.DAT" << Missing << "WEEK7.DAT";
        QTest::newRow("empty (cancelled)") << "" << Missing << "";
        QTest::newRow("only blanks") << "     " << Missing << "";
        QTest::newRow("lower case kept") << "week7" << Ok << "week7";
        QTest::newRow("inner blank") << "MY LIB" << Ok << "MY LIB";
        QTest::newRow("inner dot") << "A.B" << Ok << "A.B";
        // Device names are refused only as a whole: COM needs a digit to be one, and CONSOLE
        // merely begins with CON.
        QTest::newRow("COM alone") << "COM" << Ok << "COM";
        QTest::newRow("CONSOLE") << "CONSOLE" << Ok << "CONSOLE";
        QTest::newRow("accented letter") << "ÉTÉ" << Ok << "ÉTÉ";
        // From here on the names are short enough to pass on length, so each is refused for its
        // characters, its dots or its being a device name.
        QTest::newRow("parent folder") << "../X" << Invalid << "../X";
        QTest::newRow("two dots") << ".." << Invalid << "..";
        QTest::newRow("two dots inside") << "A..B" << Invalid << "A..B";
        QTest::newRow("one dot") << "." << Invalid << ".";
        QTest::newRow("trailing dot") << "LIB." << Invalid << "LIB.";
        QTest::newRow("slash") << "a/b" << Invalid << "a/b";
        QTest::newRow("absolute") << "/tmp/x" << Invalid << "/tmp/x";
        QTest::newRow("backslash") << "a\\b" << Invalid << "a\\b";
        QTest::newRow("drive") << "C:X" << Invalid << "C:X";
        QTest::newRow("less") << "a<b" << Invalid << "a<b";
        QTest::newRow("greater") << "a>b" << Invalid << "a>b";
        QTest::newRow("quote") << "a\"b" << Invalid << "a\"b";
        QTest::newRow("bar") << "a|b" << Invalid << "a|b";
        QTest::newRow("question") << "a?b" << Invalid << "a?b";
        QTest::newRow("star") << "*" << Invalid << "*";
        QTest::newRow("tab") << "a\tb" << Invalid << "a\tb";
        // The character with code 127 has no readable form in a literal, so the text is put
        // together from a QChar.
        QTest::newRow("delete char")
            << QString("a") + QChar(127) << Invalid << QString("a") + QChar(127);
        QTest::newRow("CON") << "CON" << Invalid << "CON";
        QTest::newRow("nul lower") << "nul" << Invalid << "nul";
        QTest::newRow("Com1") << "Com1" << Invalid << "Com1";
        QTest::newRow("LPT9") << "LPT9" << Invalid << "LPT9";
        // The part before the dot decides: AUX stays a device name with an extension behind it.
        QTest::newRow("AUX with extension") << "AUX.X" << Invalid << "AUX.X";
        QTest::newRow("PRN") << " PRN " << Invalid << "PRN";
    }
    void newLibraryName() {
        QFETCH(QString, typed);
        QFETCH(Named, status);
        QFETCH(QString, name);
        const Result<QString, BadLibraryName> result = CheckNewLibraryName(typed);
        QCOMPARE(outcome(result), status);
        // Both branches are needed: the name sits in the value on success and in the error on
        // failure, and reading the wrong side would be invalid.
        QCOMPARE(result ? *result : result.error().name, name);
    }

    // The limit lies between 10 and 11 bytes: a file of up to 10 bytes may be used as new, while
    // one of 11 counts as an existing library.
    void newLibraryFile_data() {
        QTest::addColumn<int>("existingBytes"); // -1: no file
        QTest::addColumn<NewLibraryFile>("expected");
        QTest::newRow("missing file") << -1 << NewLibraryFile::Usable;
        QTest::newRow("empty file") << 0 << NewLibraryFile::Usable;
        QTest::newRow("10 bytes") << 10 << NewLibraryFile::Usable;
        QTest::newRow("11 bytes") << 11 << NewLibraryFile::Existing;
        QTest::newRow("a library") << 256 << NewLibraryFile::Existing;
    }
    void newLibraryFile() {
        QFETCH(int, existingBytes);
        QFETCH(NewLibraryFile, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("NEW.DAT");
        // The row with -1 gets empty content too, since a file that was missing is expected to
        // exist and be empty afterwards.
        const QByteArray content(existingBytes < 0 ? 0 : existingBytes, 'x');
        // Only -1 skips this block; 0 still creates an empty file. The block's end destroys the
        // QFile, which flushes and closes it, so the bytes are on disk before the rule opens the
        // path.
        if (existingBytes >= 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        RealFileSystem fs;
        const Result<NewLibraryFile> opened = OpenNewLibraryFile(fs, path);
        QVERIFY(opened);
        QCOMPARE(*opened, expected);
        // The file exists afterwards and nothing in it was changed.
        QFile f(path);
        // Opening for reading does not create a file, so in the row with -1 this succeeds only if
        // OpenNewLibraryFile made it.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }

    void newLibraryFileThatCannotBeOpened() {
        QTemporaryDir dir;
        // A folder that bears the file's name makes opening fail without relying on access rights,
        // which would not stop a privileged user.
        QVERIFY(QDir(dir.path()).mkdir("LIB.DAT"));
        RealFileSystem fs;
        const Result<NewLibraryFile> opened = OpenNewLibraryFile(fs, dir.filePath("LIB.DAT"));
        QVERIFY(!opened);
        QVERIFY(!opened.error().isEmpty());
    }

    // Only the space counts as a blank. A lone tab is therefore content and survives trimming.
    void blanks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("moreThanBlanks");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blanks") << "   " << false << "";
        QTest::newRow("word in blanks") << "  la casa " << true << "la casa";
        QTest::newRow("tab is not a blank") << "\t" << true << "\t";
    }
    void blanks() {
        QFETCH(QString, text);
        QFETCH(bool, moreThanBlanks);
        QFETCH(QString, trimmed);
        QCOMPARE(HoldsMoreThanBlanks(text), moreThanBlanks);
        QCOMPARE(TrimBlanks(text), trimmed);
    }

    void captions() {
        QCOMPARE(WordCountCaption(0), QString("Word Count=0"));
        QCOMPARE(WordCountCaption(102), QString("Word Count=102"));
        QCOMPARE(ConjugationCaption(3, 17), QString("Verb Conjugation (3 of 17)"));
        // The numbers are printed as given, without adjusting them to each other: "1 of 0" is the
        // caption of a table whose last entry was deleted.
        QCOMPARE(ConjugationCaption(1, 0), QString("Verb Conjugation (1 of 0)"));
    }

    // The size depends on both lengths added together: up to 24 characters give 18 points, 25 to
    // 50 give 12, and 51 gives 8.25. The rows sit on either side of each step, for example 13 + 12
    // = 25.
    void listEditorFont_data() {
        QTest::addColumn<int>("englishLength");
        QTest::addColumn<int>("foreignLength");
        QTest::addColumn<double>("points");
        QTest::newRow("24") << 12 << 12 << 18.0;
        QTest::newRow("25") << 13 << 12 << 12.0;
        QTest::newRow("50") << 0 << 50 << 12.0;
        QTest::newRow("51") << 51 << 0 << 8.25;
        QTest::newRow("empty") << 0 << 0 << 18.0;
    }
    void listEditorFont() {
        QFETCH(int, englishLength);
        QFETCH(int, foreignLength);
        QFETCH(double, points);
        const WordPair w{QString(englishLength, 'e'), QString(foreignLength, 'f')};
        QCOMPARE(ListEditorFontPoints(w), points);
    }

    void categoryFullAt102() {
        QVERIFY(!WordCategoryFull(101));
        QVERIFY(WordCategoryFull(102));
    }

    void removeFirstOfThreeWords() {
        LibraryDraft draft;
        draft.words[0] = {"one", "uno"};
        draft.words[1] = {"two", "dos"};
        draft.words[2] = {"three", "tres"};
        // The arguments are the index to remove and the number of words in use. The words behind
        // the gap move down by one, so "two" lands in slot 0 and "three" in slot 1.
        RemoveWordEntry(draft, 0, 3);
        QCOMPARE(draft.words[0], (WordPair{"two", "dos"}));
        QCOMPARE(draft.words[1], (WordPair{"three", "tres"}));
    }

    void categoryLookup() {
        AppState state;
        // The numbers differ between the categories, so an answer taken from the wrong header
        // field is noticed.
        state.Library.Header.NounCount = 1;
        state.Library.Header.NounStart = 245;
        state.Library.Header.ConjCount = 4;
        state.Library.Header.ConjStart = 251;
        state.Library.Header.PhraseCount = 5;
        state.Library.Header.PhraseStart = 254;
        const auto nouns = CategoryCountAndStart(state, "Nouns");
        QVERIFY(nouns);
        QCOMPARE(nouns->count, 1);
        QCOMPARE(nouns->start, 245);
        const auto conjugations = CategoryCountAndStart(state, "Verb Conj.");
        QVERIFY(conjugations);
        QCOMPARE(conjugations->count, 4);
        const auto phrases = CategoryCountAndStart(state, "Phrases");
        QVERIFY(phrases);
        QCOMPARE(phrases->start, 254);
        // The category name is matched with its exact case; an unknown name gives no result
        // instead of a zero count.
        QVERIFY(!CategoryCountAndStart(state, "nouns"));
    }

    void emptyConjugationTableGetsOneBlankEntry() {
        LibraryDraft draft;
        draft.verbCount = 0;
        draft.shown = 5;
        // A leftover entry and a position of 5 show that the slot is really blanked and shown is
        // reset, not just the count raised to 1.
        draft.conjugations[0] = verb("ser");
        PrepareConjugationTable(draft);
        QCOMPARE(draft.verbCount, 1);
        QCOMPARE(draft.shown, 0);
        QCOMPARE(draft.conjugations[0], ConjugationEntry{});
    }

    // Deleting the shown entry: which entry shows next and how many remain.
    void deleteConjugation_data() {
        // shown counts from 0 while the row names count from 1, so "2 of 5" has shown = 1. The
        // following entry moves into the gap and shown stays, except at the end of the table:
        // deleting index 4 of five leaves shown = 3. With nothing left, shown stays at 0 and never
        // becomes negative.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<int>("shownAfter");
        QTest::addColumn<QStringList>("infinitivesAfter");
        QTest::newRow("2 of 5") << 5 << 1 << 4 << 1 << QStringList{"a", "c", "d", "e"};
        QTest::newRow("5 of 5") << 5 << 4 << 4 << 3 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("1 of 5") << 5 << 0 << 4 << 0 << QStringList{"b", "c", "d", "e"};
        QTest::newRow("the only one") << 1 << 0 << 0 << 0 << QStringList{};
        QTest::newRow("empty table") << 0 << 0 << 0 << 0 << QStringList{};
    }
    void deleteConjugation() {
        QFETCH(int, count);
        QFETCH(int, shown);
        QFETCH(int, countAfter);
        QFETCH(int, shownAfter);
        QFETCH(QStringList, infinitivesAfter);
        LibraryDraft draft;
        const QStringList names{"a", "b", "c", "d", "e"};
        for (int i = 0; i < count; ++i)
            draft.conjugations[static_cast<size_t>(i)] = verb(names[i]);
        draft.verbCount = count;
        draft.shown = shown;
        DeleteConjugation(draft);
        QCOMPARE(draft.verbCount, countAfter);
        QCOMPARE(draft.shown, shownAfter);
        // Only the entries still in use are compared; what lies beyond verbCount is not part of
        // the rule.
        for (int i = 0; i < countAfter; ++i)
            QCOMPARE(draft.conjugations[static_cast<size_t>(i)], verb(infinitivesAfter[i]));
    }

    void addConjugationUpTo102() {
        LibraryDraft draft;
        draft.verbCount = 101;
        draft.shown = 3;
        // Slot 101 lies just beyond the 101 entries in use and holds old text, so the added entry
        // must be blanked and not merely counted in.
        draft.conjugations[101] = verb("old");
        QVERIFY(AddConjugation(draft));
        QCOMPARE(draft.verbCount, 102);
        QCOMPARE(draft.shown, 101);
        QCOMPARE(draft.conjugations[101], ConjugationEntry{});
        // A refused add must leave both the count and the shown entry alone.
        QVERIFY(!AddConjugation(draft));
        QCOMPARE(draft.verbCount, 102);
        QCOMPARE(draft.shown, 101);
    }
};

// Runs with a QCoreApplication only, which is enough because no widget is created here.
QTEST_GUILESS_MAIN(BuilderRulesTest)
#include "BuilderRulesTest.moc"
