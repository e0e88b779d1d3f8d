#include "quiz/ConjugationTestWindow.h"
#include "quiz/FillInTheBlankWindow.h"
#include "quiz/MultipleChoiceWindow.h"

#include "LibraryBytes.h"
#include "QuizFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vb;
using namespace vb::test;

namespace {

const QString NoSpanishVoice =
    QStringLiteral("No Spanish voice is installed (Debian: speech-dispatcher-espeak-ng)");
const QStringList Hablar{"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"};
const QStringList Comer{"como", "comes", "come", "comemos", "coméis", "comen"};
const QString HablarForms = QStringLiteral("hablo, hablas, habla, hablamos, habláis, hablan");

QList<WordPair> fiveWords() {
    QList<WordPair> w;
    for (int i = 0; i < 5; ++i)
        w.append({QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
    return w;
}

void setVerbs(QuizFixture& f) {
    f.setVerbs({Verb(QStringLiteral("hablar"), Hablar), Verb(QStringLiteral("comer"), Comer)});
}

QPushButton* speakButton(QWidget* form) {
    return named<QPushButton>(form, QStringLiteral("cmdSpeak"));
}

// The texts spoken so far, each with its language when it is not Spanish.
QStringList spoken(const QuizFixture& f) {
    QStringList said;
    for (const SpokenText& s : f.platform.spoken)
        said.append(s.language == QLatin1String("Spanish") ? s.text
                                                           : s.text + " (" + s.language + ")");
    return said;
}

enum class Window { MultipleChoice, FillInTheBlank, Conjugation };

QWidget* open(QuizFixture& f, Window window) {
    switch (window) {
    case Window::MultipleChoice:
        f.setWords(fiveWords());
        return MultipleChoiceWindow::open(*f.ctx, f.session(SessionMode::MultipleChoice));
    case Window::FillInTheBlank:
        f.setWords(fiveWords());
        return FillInTheBlankWindow::open(*f.ctx, f.session());
    case Window::Conjugation:
        setVerbs(f);
        return ConjugationTestWindow::open(*f.ctx, f.session());
    }
    return nullptr;
}

// Answers the question shown (right or wrong) in a word test.
void answerWord(QuizFixture& f, QWidget* form, bool right) {
    const Session* session = nullptr;
    if (auto* mc = qobject_cast<MultipleChoiceWindow*>(form))
        session = &mc->session();
    else if (auto* fb = qobject_cast<FillInTheBlankWindow*>(form))
        session = &fb->session();
    const WordPair asked = session ? *session->current().word() : WordPair{};
    const QString expected = f.state.Settings.ForeignToEnglish ? asked.English : asked.Foreign;
    if (auto* mc = qobject_cast<MultipleChoiceWindow*>(form)) {
        for (int i = 1; i <= 4; ++i) {
            auto* o = named<QRadioButton>(mc, QStringLiteral("Option%1").arg(i));
            if ((o->text() == expected) == right) {
                o->click();
                return;
            }
        }
        QFAIL("no option to choose");
    }
    named<QLineEdit>(form, "txtAnswer")->setText(right ? expected : QStringLiteral("wrong"));
    QVERIFY(clickNamed(form, "cmdOK"));
}

} // namespace

Q_DECLARE_METATYPE(Window)

class QuizSpeechTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordTests_data() {
        QTest::addColumn<Window>("window");
        QTest::newRow("multiple choice") << Window::MultipleChoice;
        QTest::newRow("fill in the blank") << Window::FillInTheBlank;
    }

    // Asked in the foreign language, Speak says the question shown.
    void foreignQuestionIsSaid_data() { wordTests_data(); }
    void foreignQuestionIsSaid() {
        QFETCH(Window, window);
        QuizFixture f;
        QWidget* form = open(f, window);
        QPushButton* speak = speakButton(form);
        QVERIFY(speak);
        QCOMPARE(speak->text(), QString("S&peak"));
        QVERIFY(speak->isEnabled());
        QVERIFY(speak->toolTip().isEmpty());
        QVERIFY(spoken(f).isEmpty()); // the option is off
        QVERIFY(clickNamed(form, "cmdSpeak"));
        answerWord(f, form, false);
        QVERIFY(clickNamed(form, "cmdSpeak"));
        QCOMPARE(spoken(f), QStringList({"foreign 0", "foreign 1"}));
    }

    // Asked in English, nothing foreign shows until an answer is judged; then
    // Speak says the right answer of that question, right or wrong.
    void englishQuestionSaysTheJudgedAnswer_data() { wordTests_data(); }
    void englishQuestionSaysTheJudgedAnswer() {
        QFETCH(Window, window);
        QuizFixture f;
        f.state.Settings.ForeignToEnglish = false;
        f.state.Options.SpeakForeignWords = true;
        QWidget* form = open(f, window);
        QVERIFY(!speakButton(form)->isEnabled());
        answerWord(f, form, true);
        QVERIFY(clickNamed(form, "cmdSpeak"));
        answerWord(f, form, false);
        QVERIFY(clickNamed(form, "cmdSpeak"));
        // The option says no English question.
        QCOMPARE(spoken(f), QStringList({"foreign 0", "foreign 1"}));
    }

    // With the option on, each foreign question is said as it shows.
    void theOptionSaysEachForeignQuestion_data() { wordTests_data(); }
    void theOptionSaysEachForeignQuestion() {
        QFETCH(Window, window);
        QuizFixture f("French");
        f.state.Options.SpeakForeignWords = true;
        QWidget* form = open(f, window);
        QCOMPARE(spoken(f), QStringList({"foreign 0 (French)"}));
        answerWord(f, form, true);
        answerWord(f, form, false);
        QCOMPARE(spoken(f),
                 QStringList({"foreign 0 (French)", "foreign 1 (French)", "foreign 2 (French)"}));
    }

    void conjugationSaysTheInfinitiveThenTheForms() {
        QuizFixture f;
        QWidget* form = open(f, Window::Conjugation);
        QVERIFY(clickNamed(form, "cmdSpeak"));
        QVERIFY(clickNamed(form, "cmdOK"));
        QVERIFY(clickNamed(form, "cmdSpeak"));
        QVERIFY(clickNamed(form, "cmdNext"));
        QVERIFY(clickNamed(form, "cmdSpeak"));
        QCOMPARE(spoken(f), QStringList({"hablar", HablarForms, "comer"}));
    }

    void theOptionSaysEachInfinitive() {
        QuizFixture f;
        f.state.Options.SpeakForeignWords = true;
        QWidget* form = open(f, Window::Conjugation);
        QVERIFY(clickNamed(form, "cmdOK"));
        QCOMPARE(spoken(f), QStringList({"hablar"}));
        QVERIFY(clickNamed(form, "cmdNext"));
        QCOMPARE(spoken(f), QStringList({"hablar", "comer"}));
    }

    // Without a voice the button is disabled and says why; the option says
    // nothing, and the test goes on as before.
    void noVoice_data() {
        QTest::addColumn<Window>("window");
        QTest::newRow("multiple choice") << Window::MultipleChoice;
        QTest::newRow("fill in the blank") << Window::FillInTheBlank;
        QTest::newRow("conjugation") << Window::Conjugation;
    }
    void noVoice() {
        QFETCH(Window, window);
        QuizFixture f;
        f.platform.voices = {QStringLiteral("French")};
        f.state.Options.SpeakForeignWords = true;
        QWidget* form = open(f, window);
        QPushButton* speak = speakButton(form);
        QVERIFY(!speak->isEnabled());
        QCOMPARE(speak->toolTip(), NoSpanishVoice);
        if (window == Window::Conjugation) {
            QVERIFY(clickNamed(form, "cmdOK"));
            QVERIFY(clickNamed(form, "cmdNext"));
        } else {
            answerWord(f, form, true);
        }
        QVERIFY(!speak->isEnabled());
        QCOMPARE(speak->toolTip(), NoSpanishVoice);
        QVERIFY(f.platform.spoken.isEmpty());
        QVERIFY(f.platform.speechQuestions.contains("Spanish"));
    }

    // While the speech service is still being asked the button waits,
    // disabled; the first question is said when the voices come, unless
    // another question showed meanwhile.
    void theFirstQuestionWaitsForTheService() {
        QuizFixture f;
        f.platform.speechAsking = true;
        f.state.Options.SpeakForeignWords = true;
        QWidget* form = open(f, Window::MultipleChoice);
        QPushButton* speak = speakButton(form);
        QVERIFY(!speak->isEnabled());
        QCOMPARE(speak->toolTip(), QString("Asking the speech service for a Spanish voice..."));
        QVERIFY(f.platform.spoken.isEmpty());
        f.platform.answerSpeech();
        QVERIFY(speak->isEnabled());
        QVERIFY(speak->toolTip().isEmpty());
        QCOMPARE(spoken(f), QStringList({"foreign 0"}));
        f.platform.answerSpeech(); // a second answer says nothing again
        QCOMPARE(spoken(f), QStringList({"foreign 0"}));
    }

    // A busy service answers after the time the buttons wait for: they show
    // no voice meanwhile, but the question shown is still said when the
    // voices come, however late; a question answered meanwhile is not, the
    // one that replaced it is.
    void aLateAnswerStillSaysTheQuestion_data() {
        QTest::addColumn<Window>("window");
        QTest::addColumn<int>("answeredMeanwhile");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("multiple choice") << Window::MultipleChoice << 0 << QStringList{"foreign 0"};
        QTest::newRow("fill in the blank")
            << Window::FillInTheBlank << 0 << QStringList{"foreign 0"};
        QTest::newRow("two questions answered meanwhile")
            << Window::FillInTheBlank << 2 << QStringList{"foreign 2"};
    }
    void aLateAnswerStillSaysTheQuestion() {
        QFETCH(Window, window);
        QFETCH(int, answeredMeanwhile);
        QFETCH(QStringList, said);
        QuizFixture f;
        f.platform.speechAsking = true;
        f.state.Options.SpeakForeignWords = true;
        const QStringList voices = f.platform.voices;
        QWidget* form = open(f, window);
        // The time limit passes without an answer: no voice, for now.
        f.platform.voices.clear();
        f.platform.answerSpeech();
        QVERIFY(!speakButton(form)->isEnabled());
        QCOMPARE(speakButton(form)->toolTip(), NoSpanishVoice);
        for (int i = 0; i < answeredMeanwhile; ++i)
            answerWord(f, form, true);
        QVERIFY(f.platform.spoken.isEmpty());
        // The service answers at last.
        f.platform.voices = voices;
        f.platform.answerSpeech();
        QVERIFY(speakButton(form)->isEnabled());
        QCOMPARE(spoken(f), said);
        f.platform.answerSpeech();
        QCOMPARE(spoken(f), said);
    }

    void aServiceWithoutVoiceSaysNothingLater() {
        QuizFixture f;
        f.platform.speechAsking = true;
        f.platform.voices.clear();
        f.state.Options.SpeakForeignWords = true;
        QWidget* form = open(f, Window::Conjugation);
        f.platform.answerSpeech();
        QVERIFY(!speakButton(form)->isEnabled());
        QCOMPARE(speakButton(form)->toolTip(), NoSpanishVoice);
        QVERIFY(f.platform.spoken.isEmpty());
    }

    // S&peak takes a key no other button of the window uses.
    void accessKeysDoNotClash_data() { noVoice_data(); }
    void accessKeysDoNotClash() {
        QFETCH(Window, window);
        QuizFixture f;
        QWidget* form = open(f, window);
        const QStringList keys = accessKeys(form);
        QVERIFY2(keys.contains("P"), qPrintable(keys.join(' ')));
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        // Speaking leaves the focus where the learner types or chooses.
        QCOMPARE(speakButton(form)->focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(QuizSpeechTest)
#include "QuizSpeechTest.moc"
