/*
 * Drives the Speak button of the word editor and the conjugation editor through the real windows,
 * while the fixture's platform supplies the answers to questions, the list of voices and a record
 * of what was spoken. A test first walks through creating a library, picks a language and a
 * category, types into the boxes and clicks Speak. It then compares the recorded texts and
 * languages, along with the button's state and the keyboard focus. Answers have to be queued
 * before the command that asks for them.
 */
#include "BuilderFixture.h"
#include "builder/BuilderCommands.h"

using namespace vb;
using namespace vb::test;

namespace {

// The word editor on a new library of `language`, its language chosen by the
// teacher, then the category chosen (Option5 the Nouns, Option8 the
// conjugations).
WordEditorWindow* NewWordEditor(BuilderFixture& f, const char* language,
                                const char* category = "Option5") {
    // Queued first, because AddNewLibrary asks its questions while it runs.
    f.platform.answers = {MsgAnswer::Yes};
    f.platform.inputAnswers = {"WEEK7"};
    AddNewLibrary(f.ctx);
    WordEditorWindow* w = f.form5();
    if (!w)
        return nullptr;
    // The language is found by the button's caption, so the tests do not depend on which of the
    // four options carries it. A language that matches no caption clicks nothing.
    for (const char* option : {"Option1", "Option2", "Option3", "Option4"}) {
        auto* o = named<QAbstractButton>(w, option);
        if (o->text() == QLatin1String(language))
            o->click();
    }
    clickNamed(w, category);
    return w;
}

QPushButton* Speak(QWidget* w) {
    return named<QPushButton>(w, "cmdSpeak");
}

// Joins text and language into one string, such as "la casa in Italian", so a single comparison
// checks both and the order of speaking.
QStringList Spoken(const BuilderFixture& f) {
    QStringList said;
    for (const SpokenText& s : f.platform.spoken)
        said.append(s.text + " in " + s.language);
    return said;
}

} // namespace

class BuilderSpeechTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Speak says the foreign text as typed, in the library's new language;
    // the caret stays in the box.
    void wordEditorSaysTheForeignText() {
        BuilderFixture f;
        f.state.Options.SpeakForeignWords = true; // the builder says nothing by itself
        WordEditorWindow* w = NewWordEditor(f, "Italian");
        QVERIFY(w);
        QCOMPARE(f.state.Library.Header.LanguageName, QString("Italian"));
        QPushButton* speak = Speak(w);
        QVERIFY(speak && !speak->isHidden());
        QCOMPARE(speak->text(), QString("S&peak"));
        QVERIFY(!speak->isEnabled()); // nothing typed yet
        Box(w, "Text1")->setText("house");
        Box(w, "Text2")->setFocus();
        // The blanks at both ends are typed on purpose: the list of spoken texts at the end
        // expects "la casa" without them.
        QTest::keyClicks(Box(w, "Text2"), " la casa ");
        QVERIFY(speak->isEnabled());
        QVERIFY(clickNamed(w, "cmdSpeak"));
        // The editor must give the focus back to the text box, or the Return key that follows
        // would not continue the typing where it was.
        QCOMPARE(QApplication::focusWidget(), Box(w, "Text2"));
        QTest::keyClick(Box(w, "Text2"), Qt::Key_Return);
        QVERIFY(!speak->isEnabled()); // the entry was stored, the box is empty
        QCOMPARE(Spoken(f), QStringList({"la casa in Italian"}));
    }

    void speakShowsWithTheTextBoxes() {
        BuilderFixture f;
        f.platform.answers = {MsgAnswer::Yes};
        f.platform.inputAnswers = {"WEEK7"};
        AddNewLibrary(f.ctx);
        QVERIFY(f.form5());
        // No category has been clicked yet, so the text boxes are not in use and Speak is hidden
        // with them.
        QVERIFY(Speak(f.form5())->isHidden());
    }

    // The conjugation editor says the box being typed; P is Prior's key
    // there, so Speak takes K.
    void conjugationEditorSaysTheBoxBeingTyped() {
        BuilderFixture f;
        NewWordEditor(f, "French", "Option8");
        ConjugationEditorWindow* w = f.form8();
        QVERIFY(w);
        QPushButton* speak = Speak(w);
        QVERIFY(speak);
        QCOMPARE(speak->text(), QString("Spea&k"));
        QVERIFY(!speak->isEnabled());
        TypeAndEnter(w, "Infinitive", "parler");
        QTest::keyClicks(Box(w, "Text1"), "parle");
        QVERIFY(clickNamed(w, "cmdSpeak"));
        QCOMPARE(QApplication::focusWidget(), Box(w, "Text1"));
        // Speak follows the focus: after "parle" from the first form, the same button says the
        // infinitive. Moving on to the empty second form disables it.
        Box(w, "Infinitive")->setFocus();
        QVERIFY(clickNamed(w, "cmdSpeak"));
        Box(w, "Text2")->setFocus();
        QVERIFY(!speak->isEnabled());
        QCOMPARE(Spoken(f), QStringList({"parle in French", "parler in French"}));
        const QStringList keys = accessKeys(w);
        // A set drops duplicates, so equal sizes mean that no two controls share an access key.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        QVERIFY(keys.contains("K") && keys.contains("P"));
    }

    void noVoice_data() {
        QTest::addColumn<bool>("conjugations");
        QTest::newRow("word editor") << false;
        QTest::newRow("conjugation editor") << true;
    }
    void noVoice() {
        QFETCH(bool, conjugations);
        BuilderFixture f;
        // Only an Italian voice exists while the library is German, so there is nothing to speak
        // with in either editor.
        f.platform.voices = {QStringLiteral("Italian")};
        WordEditorWindow* w5 = NewWordEditor(f, "German", conjugations ? "Option8" : "Option5");
        QWidget* w = conjugations ? static_cast<QWidget*>(f.form8()) : w5;
        QVERIFY(w);
        TypeAndEnter(w, conjugations ? "Infinitive" : "Text1", "sein");
        QVERIFY(!Speak(w)->isEnabled());
        // Speak is also disabled for an empty box; the tooltip is what shows that the missing
        // voice is the reason, and it names the library's language.
        QCOMPARE(Speak(w)->toolTip(),
                 QString("No German voice is installed (Debian: speech-dispatcher-espeak-ng)"));
        QVERIFY(f.platform.spoken.isEmpty());
    }

    void wordEditorKeysDoNotClash() {
        BuilderFixture f;
        WordEditorWindow* w = NewWordEditor(f, "Spanish");
        const QStringList keys = accessKeys(w);
        // P belongs to Speak here ("S&peak"), unlike in the conjugation editor, where it is taken.
        QCOMPARE(keys, QStringList({"C", "E", "P", "S"}));
    }
};

// Needs a full QApplication, since the tests create widgets and rely on keyboard focus.
QTEST_MAIN(BuilderSpeechTest)
#include "BuilderSpeechTest.moc"
