/*
 * Checks the rules of speech that need no speech service: which languages have a code, which of
 * the offered locales is taken, how a verb is put into words, and what the user reads when no
 * voice is ready. The first three run from tables in the _data functions, one row for each case.
 * An empty expected text stands for "nothing": no code, no locale or nothing to say.
 */
#include "base/Speech.h"

#include <QTest>

using namespace vb;

class SpeechRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void languageCodes_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::newRow("Spanish") << "Spanish"
                                 << "es";
        QTest::newRow("French") << "French"
                                << "fr";
        QTest::newRow("German") << "German"
                                << "de";
        QTest::newRow("Italian") << "Italian"
                                 << "it";
        // The lookup is case-sensitive, so a name in small letters finds no code.
        QTest::newRow("names compare exactly") << "spanish"
                                               << "";
        QTest::newRow("no library") << ""
                                    << "";
        QTest::newRow("English is never spoken") << "English"
                                                 << "";
    }
    void languageCodes() {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QCOMPARE(SpeechLanguageCode(language), code);
    }

    // The locale a language is spoken in: its home country's when offered,
    // else any of the same language, never one of another language.
    void chosenLocale_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("chosen");
        // The order matters: es_419 stands before es_ES, and fr_BE and fr_CH before fr_FR. A rule
        // that took the first locale of the language would fail the Spanish and French rows.
        const QStringList espeak{"en_GB", "es_419", "es_ES", "fr_BE", "fr_CH",
                                 "fr_FR", "de_DE",  "it_IT", "pt_BR"};
        QTest::newRow("Spanish of Spain before Latin America") << espeak << "es"
                                                               << "es_ES";
        QTest::newRow("French of France before Belgium") << espeak << "fr"
                                                         << "fr_FR";
        QTest::newRow("German") << espeak << "de"
                                << "de_DE";
        QTest::newRow("Italian") << espeak << "it"
                                 << "it_IT";
        // de_DE is not offered, so the first German locale in the list wins: de_AT before de_CH.
        QTest::newRow("only another country's") << QStringList{"en_US", "de_AT", "de_CH"} << "de"
                                                << "de_AT";
        QTest::newRow("no voice of the language") << QStringList{"en_US", "pt_PT"} << "it"
                                                  << "";
        QTest::newRow("no voices at all") << QStringList{} << "es"
                                          << "";
        // pt_BR is on offer, yet nothing is chosen. A matching locale is not enough; the code must
        // also be one that the program speaks.
        QTest::newRow("a code the program never speaks") << espeak << "pt"
                                                         << "";
    }
    void chosenLocale() {
        QFETCH(QStringList, offered);
        QFETCH(QString, code);
        QFETCH(QString, chosen);
        QList<QLocale> locales;
        for (const QString& name : offered)
            locales.append(QLocale(name));
        const std::optional<QLocale> locale = ChooseSpeechLocale(locales, code);
        // No locale becomes an empty string, which lets the table express that case as "". QString
        // treats null and empty as equal.
        QCOMPARE(locale ? locale->name() : QString(), chosen);
    }

    void conjugationSpeech_data() {
        QTest::addColumn<QString>("infinitive");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("formsSaid");
        // The infinitive ends with a full stop and the forms are joined by commas. The last column
        // is the same text without the infinitive.
        QTest::newRow("a whole verb")
            << "hablar" << QStringList{"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"}
            << "hablar. hablo, hablas, habla, hablamos, habláis, hablan"
            << "hablo, hablas, habla, hablamos, habláis, hablan";
        // Of the six forms, "" and the one of two blanks are dropped, while " ist" and "seid " are
        // trimmed, which leaves four. No doubled comma marks the gaps.
        QTest::newRow("blank forms are left out, blanks around texts too")
            << " sein " << QStringList{"bin", "", "  ", " ist", "sind", "seid "}
            << "sein. bin, ist, sind, seid"
            << "bin, ist, sind, seid";
        // Without forms the infinitive stands alone, with no full stop after it.
        QTest::newRow("no forms") << "venir" << QStringList{"", "", "", "", "", ""} << "venir"
                                  << "";
        QTest::newRow("no infinitive") << "" << QStringList{"a", "b", "", "", "", ""} << "a, b"
                                       << "a, b";
    }
    void conjugationSpeech() {
        QFETCH(QString, infinitive);
        QFETCH(QStringList, forms);
        QFETCH(QString, said);
        QFETCH(QString, formsSaid);
        // Both functions take exactly six forms, so every row must supply six, with blanks for the
        // missing ones. A shorter list would be read past its end.
        std::array<QString, 6> six;
        for (size_t i = 0; i < six.size(); ++i)
            six[i] = forms[qsizetype(i)];
        QCOMPARE(ConjugationSpeech(infinitive, six), said);
        QCOMPARE(FormsSpeech(six), formsSaid);
    }

    void reasons() {
        QCOMPARE(NoVoiceText("Italian"),
                 QString("No Italian voice is installed (Debian: speech-dispatcher-espeak-ng)"));
        // No library open: no language left out of the sentence.
        QCOMPARE(NoVoiceText(""), QString("Load a library to hear its foreign words"));
        QCOMPARE(AskingForVoiceText("French"),
                 QString("Asking the speech service for a French voice..."));
    }
};

// No window is involved, so a QCoreApplication is enough and the tests need no display.
QTEST_GUILESS_MAIN(SpeechRulesTest)
#include "SpeechRulesTest.moc"
