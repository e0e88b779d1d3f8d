/*
 * Checks how a typed answer is judged against the stored text, and how the leniency used is put
 * into words below the score. Most cases are rows of one table that write the options as letters.
 * judging() passes each row to CheckAnswer and turns the verdict back into the same letters, so a
 * row states both whether the answer is right and which options it needed. The remaining tests
 * cover the options taken from the menu state, the texts shown to the learner and the overrule of
 * a wrong answer in a session.
 */
#include "practice/AnswerCheck.h"
#include "base/AppState.h"
#include "practice/Session.h"
#include "quiz/QuizRules.h"

#include <QTest>

using namespace vb;

namespace {

// Options as letters in the order of the menu: C capitals, A accents,
// P punctuation, M any one meaning.
AnswerOptions optionsOf(const QString& letters) {
    // Each letter is looked up on its own, so their order does not matter and an empty string
    // leaves all four options off.
    AnswerOptions o;
    o.IgnoreCapitals = letters.contains(u'C');
    o.IgnoreAccents = letters.contains(u'A');
    o.IgnorePunctuation = letters.contains(u'P');
    o.AcceptAnyMeaning = letters.contains(u'M');
    return o;
}

// The letters come out in the fixed order C, A, P, M, so the verdict column must use that order
// too: "CAM" can match, "MCA" cannot.
QString lettersOf(const AnswerOptions& o) {
    QString s;
    if (o.IgnoreCapitals)
        s += u'C';
    if (o.IgnoreAccents)
        s += u'A';
    if (o.IgnorePunctuation)
        s += u'P';
    if (o.AcceptAnyMeaning)
        s += u'M';
    return s;
}

// "wrong", "exact", or the letters of the options the answer needed.
QString verdictText(const AnswerVerdict& v) {
    // Wrong is tested first, so a wrong verdict reads "wrong" whatever its Needed set holds. A
    // right one without needed options reads "exact".
    if (!v.Right)
        return QStringLiteral("wrong");
    return v.Needed.any() ? lettersOf(v.Needed) : QStringLiteral("exact");
}

} // namespace

class AnswerCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void judging_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("form"); // a conjugation form, else a fill-in answer
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("verdict");
        // form comes last with a default so that the many fill-in rows can leave it out. The
        // values are streamed in the order of the columns, where form stands before options.
        const auto row = [](const char* name, const QString& stored, const QString& typed,
                            const QString& options, const QString& verdict, bool form = false) {
            QTest::newRow(name) << stored << typed << form << options << verdict;
        };

        // Every option off: the two comparisons as they were.
        row("off: outer blanks of an answer", "el perro", "  el perro ", "", "exact");
        row("off: a capital", "el perro", "El perro", "", "wrong");
        row("off: an accent", "el niño", "el nino", "", "wrong");
        row("off: empty against empty", "", "  ", "", "exact");
        // A conjugation form is compared with its blanks, while a fill-in answer loses its outer
        // blanks first. The same trailing blank is therefore wrong here and harmless there.
        row("off: a form's trailing blank", "hablo", "hablo ", "", "wrong", true);
        row("off: a form exactly", "hablo", "hablo", "", "exact", true);

        // Ignore Capitals.
        row("capitals", "el perro", "El PERRO", "C", "C");
        // Both sides must be case-folded, not just lowercased: folding turns ß into ss, whereas
        // lowercasing STRASSE gives strasse and leaves the ß of the stored word unmatched.
        row("capitals: sharp s and SS", "Straße", "STRASSE", "C", "C");
        row("capitals: sharp s and ss", "straße", "Strasse", "C", "C");
        row("capitals: capital sharp s", "STRAẞE", "strasse", "C", "C");
        row("capitals: capital sharp s typed SS", "STRAẞE", "STRASSE", "C", "C");
        row("capitals: accented capital", "école", "École", "C", "C");
        // Only the difference in case is forgiven. The missing accent on the E remains and makes
        // the answer wrong.
        row("capitals: the accent still counts", "école", "Ecole", "C", "wrong");
        row("capitals: a wrong letter", "el perro", "El pero", "C", "wrong");
        row("capitals: a form", "hablo", "Hablo", "C", "C", true);
        row("capitals: a form's blank still counts", "hablo", "Hablo ", "C", "wrong", true);

        // Ignore Accents.
        row("accents: árbol", "árbol", "arbol", "A", "A");
        row("accents: école", "école", "ecole", "A", "A");
        row("accents: ñ", "el niño", "el nino", "A", "A");
        row("accents: ü", "pingüino", "pinguino", "A", "A");
        // The typed text is an e followed by a combining accent, so it differs from the stored
        // single character and counts as right only through the option.
        row("accents: typed decomposed", "école", QStringLiteral("e\u0301cole"), "A", "A");
        row("accents: sharp s as ss", "Straße", "Strasse", "A", "A");
        // ß stands for two letters, so a single s leaves one letter missing.
        row("accents: sharp s is no s", "Straße", "Strase", "A", "wrong");
        row("accents: capitals still count", "árbol", "Arbol", "A", "wrong");
        // Without its accents ß becomes ss and ẞ becomes SS, each in its own case. SS therefore
        // differs from ß by capitals, which this option does not forgive, but matches ẞ in the
        // next row.
        row("accents: SS for ß is a capital", "Straße", "STRASSE", "A", "wrong");
        row("accents: capital sharp s as SS", "STRAẞE", "STRASSE", "A", "A");
        // Unicode does not decompose œ into o and e as it does é into e and an accent, so it stays
        // a letter of its own.
        row("accents: œ is a letter", "cœur", "coeur", "A", "wrong");
        row("accents: a wrong letter", "árbol", "arbal", "A", "wrong");
        row("accents: typed right", "árbol", "árbol", "A", "exact");
        row("accents: a form", "habláis", "hablais", "A", "A", true);

        // Ignore Punctuation.
        row("punctuation: blank before ?", "Où est la gare ?", "Où est la gare?", "P", "P");
        row("punctuation: no blank before ?", "Où est la gare?", "Où est la gare ?", "P", "P");
        row("punctuation: left out", "¿Dónde está?", "Dónde está", "P", "P");
        row("punctuation: comma and blank", "Sí, señor", "Sí señor", "P", "P");
        row("punctuation: comma without blank", "Sí, señor", "Sí,señor", "P", "P");
        // Where a mark stands between two words, the mark and its blank may both be left out. A
        // blank added inside a word, with no mark there, is still wrong, as "el pe rro" shows.
        row("punctuation: comma and blank left out", "Sí, señor", "Síseñor", "P", "P");
        row("punctuation: marks typed inside a word", "OK", "O.K.", "P", "P");
        row("punctuation: a mark typed between words", "el perro", "el, perro", "P", "P");
        row("punctuation: a prefix", "el perro", "el", "P", "wrong");
        row("punctuation: an extension", "el perro", "el perro grande", "P", "wrong");
        // The typed text must cover the whole stored text. Stopping at a mark does not make the
        // first part a full answer.
        row("punctuation: a prefix up to a mark", "Sí, señor", "Sí", "P", "wrong");
        row("punctuation: quotation marks", "\"adiós\"", "adiós", "P", "P");
        row("punctuation: runs of blanks", "el perro", "el   perro", "P", "P");
        row("punctuation: a blank inside a word", "el perro", "el pe rro", "P", "wrong");
        // Apostrophe and hyphen belong to the spelling of a word, so they are not among the marks
        // that may be left out.
        row("punctuation: the apostrophe counts", "l'eau", "leau", "P", "wrong");
        row("punctuation: the hyphen counts", "peut-être", "peut être", "P", "wrong");
        row("punctuation: capitals still count", "¡Hola!", "hola", "P", "wrong");
        row("punctuation: marks only", "¡Hola!", "¡!", "P", "wrong");
        // Without its mark the stored text is empty, and an empty answer must not match that.
        // Empty against empty is right only when the stored text itself is empty.
        row("punctuation: nothing left of the text", "?", "", "P", "wrong");
        // For a form, this option also forgives the outer blanks that are wrong with every option
        // off.
        row("punctuation: a form's blanks", "hablo", " hablo ", "P", "P", true);

        // Accept Any One Meaning.
        row("meaning: the first", "to do, to make", "to do", "M", "M");
        row("meaning: the second", "to do, to make", "to make", "M", "M");
        row("meaning: semicolon", "to do; to make", "to make", "M", "M");
        row("meaning: slash", "el día / la jornada", "la jornada", "M", "M");
        // The full text is right without splitting it into meanings, so the option is not named
        // although it is on.
        row("meaning: the whole text", "to do, to make", "to do, to make", "M", "exact");
        row("meaning: two joined", "to do, to make", "to do to make", "M", "wrong");
        row("meaning: part of one", "to do, to make", "to", "M", "wrong");
        row("meaning: brackets left out", "to know (a fact)", "to know", "M", "M");
        row("meaning: brackets kept", "to know (a fact)", "to know (a fact)", "M", "exact");
        row("meaning: brackets in the middle", "el (la) estudiante", "el estudiante", "M", "M");
        // Leaving out a bracket takes its words along. What remains here is "erinnern", with or
        // without a whole bracket, so "sich" without its brackets matches nothing.
        row("meaning: brackets go with their text", "(sich) erinnern (an)", "sich erinnern", "M",
            "wrong");
        // Each bracket can be left out on its own: "(sich)" is kept and "(an)" dropped.
        row("meaning: one bracket of two", "(sich) erinnern (an)", "(sich) erinnern", "M", "M");
        row("meaning: brackets inside meanings", "to know (a fact), to know (a person)", "to know",
            "M", "M");
        row("meaning: one bracketed meaning", "to know (a fact), to know (a person)",
            "to know (a person)", "M", "M");
        // A comma inside brackets does not separate meanings, so "(a, b) c" is one meaning. It can
        // be typed in full or as "c", but not from the comma on.
        row("meaning: no split inside brackets", "(a, b) c", "b) c", "M", "wrong");
        row("meaning: after the brackets", "(a, b) c", "c", "M", "M");
        // Without a closing bracket there is nothing to leave out, so "(a fact" remains part of
        // the required text.
        row("meaning: an open bracket is text", "to know (a fact", "to know", "M", "wrong");
        row("meaning: nothing left of the text", "(something)", "", "M", "wrong");
        // The gap between two commas is not a meaning, so a blank answer cannot match it.
        row("meaning: an empty meaning", "to do, , to make", "  ", "M", "wrong");
        row("meaning: many brackets all left out", "a (1) b (2) c (3) d (4) e (5)", "a b c d e",
            "M", "M");
        // With five brackets, leaving out all of them is accepted but leaving out just the first
        // is not. With four, the rows below accept the first, the last or two in the middle and at
        // the end being left out.
        row("meaning: many brackets one by one", "a (1) b (2) c (3) d (4) e (5)",
            "a b (2) c (3) d (4) e (5)", "M", "wrong");
        row("meaning: four brackets, the first left out", "a (1) b (2) c (3) d (4)",
            "a b (2) c (3) d (4)", "M", "M");
        row("meaning: four brackets, the last left out", "a (1) b (2) c (3) d (4)",
            "a (1) b (2) c (3) d", "M", "M");
        row("meaning: four brackets, two left out", "a (1) b (2) c (3) d (4)", "a (1) b c (3) d",
            "M", "M");
        row("meaning: a wrong letter", "to do, to make", "to mak", "M", "wrong");

        // The options together; the verdict names only those it took.
        row("together: French question", "Où est la gare ?", "ou est la gare", "CAP", "CAP");
        // All four options are on, yet only the missing mark with its blank has to be forgiven, so
        // the verdict names P alone.
        row("together: fewest named", "Où est la gare ?", "Où est la gare", "CAPM", "P");
        // Either option alone accepts this answer, as the rows for each of them show. This row
        // fixes which one is named when both are on: accents.
        row("together: capital sharp s needs accents", "STRAẞE", "STRASSE", "CA", "A");
        // The comma separates two meanings and "ecole" matches the first. Its capital and accent
        // need C and A, the choice of one meaning needs M, and P is not named.
        row("together: meaning with capitals and accents", "École, lycée", "ecole", "CAPM", "CAM");
        row("together: brackets and capitals", "to know (a fact)", "To know", "CM", "CM");
        row("together: exact", "el perro", "el perro", "CAPM", "exact");
        row("together: a wrong letter", "el perro", "el pero", "CAPM", "wrong");
        row("together: l'eau", "l'eau", "L EAU", "CAPM", "wrong");
        row("together: blanks only", "el perro", "   ", "CAPM", "wrong");
        row("together: empty against empty", "", "", "CAPM", "exact");
        row("together: nothing but marks", "(¿?)", "", "CAPM", "wrong");
    }
    // Each row is judged twice: with its own options, and again with none. The second pass must
    // agree with the plain comparison for that kind of answer, so every row also guards the strict
    // rule.
    void judging() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, form);
        QFETCH(QString, options);
        QFETCH(QString, verdict);
        const AnswerKind kind = form ? AnswerKind::Form : AnswerKind::TypedAnswer;
        const AnswerVerdict v = CheckAnswer(typed, stored, kind, optionsOf(options));
        QCOMPARE(verdictText(v), verdict);
        // An answer is forgiven only if it is right and needed an option, so wrong and exact
        // answers both give false.
        QCOMPARE(v.forgiven(), verdict != "wrong" && verdict != "exact");
        // With every option off the verdict is that of the exact comparison.
        const AnswerVerdict off = CheckAnswer(typed, stored, kind, {});
        QCOMPARE(off.Right, form ? FormIsRight(typed, stored) : TypedAnswerIsRight(typed, stored));
        QVERIFY(!off.forgiven());
    }

    void optionsFromTheMenu() {
        OptionsState s;
        s.IgnoreAccents = true;
        s.AcceptAnyMeaning = true;
        // This setting is not about judging answers, so it must not switch on any of the four
        // options.
        s.SpeakForeignWords = true;
        QCOMPARE(lettersOf(AnswerOptionsOf(s)), QStringLiteral("AM"));
        AnswerOptions used = optionsOf("C");
        // Joining adds to the options already set: C stays on and P comes in, which is how the
        // needs of several answers can be gathered.
        used |= optionsOf("P");
        QCOMPARE(lettersOf(used), QStringLiteral("CP"));
    }

    void leniencyLine_data() {
        QTest::addColumn<int>("overruled");
        QTest::addColumn<QString>("used");
        QTest::addColumn<bool>("forms");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing") << 0 << "" << false << "";
        QTest::newRow("one answer") << 1 << "" << false << "(1 answer counted right by you)";
        QTest::newRow("answers") << 2 << "" << false << "(2 answers counted right by you)";
        QTest::newRow("one form") << 1 << "" << true << "(1 form counted right by you)";
        QTest::newRow("forms") << 3 << "" << true << "(3 forms counted right by you)";
        QTest::newRow("capitals") << 0 << "C" << false << "(capitals ignored)";
        QTest::newRow("two ignored") << 0 << "CA" << false << "(capitals and accents ignored)";
        QTest::newRow("three ignored")
            << 0 << "CAP" << false << "(capitals, accents and punctuation ignored)";
        QTest::newRow("meaning") << 0 << "M" << false << "(any one meaning accepted)";
        QTest::newRow("accents and meaning")
            << 0 << "AM" << false << "(accents ignored, any one meaning accepted)";
        // A semicolon parts the learner's own overrules from the options. Among the options,
        // commas and a final "and" join what was ignored, and the accepted meaning follows after a
        // comma.
        QTest::newRow("overrides and options")
            << 2 << "CA" << false
            << "(2 answers counted right by you; capitals and accents ignored)";
        QTest::newRow("everything")
            << 1 << "CAPM" << true
            << "(1 form counted right by you; capitals, accents and punctuation ignored, any one "
               "meaning accepted)";
    }
    void leniencyLine() {
        QFETCH(int, overruled);
        QFETCH(QString, used);
        QFETCH(bool, forms);
        QFETCH(QString, line);
        // The values are given in the order of the members, first the overruled count, then the
        // options used.
        const Leniency l{overruled, optionsOf(used)};
        const ScoreUnit unit = forms ? ScoreUnit::Forms : ScoreUnit::Answers;
        QCOMPARE(LeniencyLine(l, unit), line);
        const QString score = QuizScoreText(3, 4);
        // Without leniency the score text must come back unchanged, with no empty line added.
        // Otherwise the line follows after a carriage return and line feed.
        QCOMPARE(WithLeniencyLine(score, l, unit),
                 line.isEmpty() ? score : score + QStringLiteral("\r\n") + line);
    }

    void exactlyTexts() {
        // A single text gets the wording for the last answer, while a list gets the shorter
        // wording with its entries joined by a comma and a blank.
        QCOMPARE(ExactlyText(QStringLiteral("où ?")), QStringLiteral("Last answer, exactly: où ?"));
        QCOMPARE(ExactlyText(QStringList{"hablo", "habláis"}),
                 QStringLiteral("Exactly: hablo, habláis"));
    }

    // The learner's override moves one wrong answer to the right ones, once,
    // and only the last answer.
    void countWrongAnswerAsRight() {
        // The nine entries are left empty because the verdicts are handed in, and the checks tell
        // the items apart by index.
        std::vector<WordPair> words(9);
        Session s({}, WordItems(words, {}, Category::Nouns, Direction::ForeignToEnglish),
                  {0, 4, 7, 2, 1, 3, 5, 6, 8});
        s.answer({true, {}});
        QVERIFY(!s.canCountLastAsRight()); // never wrong
        QCOMPARE(s.countLastAsRight(), 0);
        s.answer({false, {}});
        // The second question asked is item 4, so the overrule must mark that item and not stored
        // item 1.
        QCOMPARE(s.countLastAsRight(), 1);
        QCOMPARE(s.rightCount(), 2);
        QCOMPARE(s.wrongCount(), 0);
        QCOMPARE(s.answerTo(4).verdict, Verdict::Right);
        QCOMPARE(s.countLastAsRight(), 0); // already right
        // This wrong answer falls on item 7, third in the order, and is not overruled. It stays
        // wrong, and Overruled remains at 1 because the two refused calls added nothing.
        s.answer({false, {}});
        QCOMPARE(s.answerTo(7).verdict, Verdict::Wrong);
        QCOMPARE(s.answerTo(2).verdict, Verdict::Unanswered); // not answered
        QCOMPARE(s.rightCount(), 2);
        QCOMPARE(s.wrongCount(), 1);
        QCOMPARE(s.leniency().Overruled, 1);
    }
};

// This main creates no application object, so tests added here must do without an event loop or a
// window.
QTEST_APPLESS_MAIN(AnswerCheckTest)
#include "AnswerCheckTest.moc"
