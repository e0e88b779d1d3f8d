// The rules that keep the sample lessons in data/samples fair to a learner
// who types the answer: what the question shows is enough to know it.
#include "TestFiles.h"
#include "library/Csv.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// As many entries as a category of a library holds.
constexpr qsizetype MaxEntriesInCategory = 102;

const QStringList Categories = {"nouns", "verbs", "misc", "conj", "phrases"};

struct Entries {
    QString error;
    QList<CsvRow> rows; // without the header row
};

Entries read(const QString& language, const QString& category) {
    const QString path = QStringLiteral(VERBANTO_SAMPLES "/%1/%2.csv").arg(language, category);
    const QByteArray bytes = slurp(path);
    if (bytes.isEmpty())
        return {path + QStringLiteral(": missing or empty"), {}};
    CsvResult csv = ParseCsv(bytes);
    if (!csv)
        return {QStringLiteral("%1, line %2: %3")
                    .arg(path)
                    .arg(csv.error().line)
                    .arg(csv.error().message),
                {}};
    QList<CsvRow>& rows = *csv;
    const QString header = category == QLatin1String("conj")
                               ? QStringLiteral("Infinitive,Form1,Form2,Form3,Form4,Form5,Form6")
                               : QStringLiteral("English,Foreign");
    if (rows.isEmpty() || rows.first().fields.join(u',') != header)
        return {path + QStringLiteral(": the first row is not ") + header, {}};
    rows.removeFirst();
    const qsizetype columns = header.count(u',') + 1;
    for (const CsvRow& row : rows) {
        if (row.fields.size() != columns)
            return {QStringLiteral("%1, line %2: %3 fields, not %4")
                        .arg(path)
                        .arg(row.line)
                        .arg(row.fields.size())
                        .arg(columns),
                    {}};
    }
    return {QString(), rows};
}

// A cue in brackets at the end of an English text: "the water (f.)",
// "How are you? (formal)". Empty when there is none.
const QRegularExpression CueAtEnd(QStringLiteral(" \\(([^()]+)\\)$"));

QString cueOf(const QString& english) {
    const QRegularExpressionMatch m = CueAtEnd.match(english);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString withoutCue(const QString& english) {
    return QString(english).remove(CueAtEnd);
}

// Where the English text says nothing else, a text is compared without case
// and without a cue in brackets anywhere ("to know (a fact)" is "to know").
QString bare(const QString& text) {
    static const QRegularExpression cue(QStringLiteral("\\s*\\([^()]*\\)"));
    return QString(text).remove(cue).simplified().toLower();
}

QString where(const CsvRow& row) {
    return QStringLiteral("line %1 \"%2\"").arg(row.line).arg(row.fields.join(u','));
}

// The words of a foreign text, split at blanks, hyphens and apostrophes,
// each elided word keeping its apostrophe ("t'appelles" gives "t'").
QStringList wordsOf(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[\\w]+'?"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words.append(it.next().captured(0));
    return words;
}

} // namespace

class SampleCsvTest : public QObject {
    Q_OBJECT
private:
    static void languages() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"spanish", "french", "german", "italian"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

private Q_SLOTS:
    // Every category is there, readable as the tool reads it, within the
    // limit of a library.
    void categoriesFit_data() { languages(); }
    void categoriesFit() {
        QFETCH(QString, language);
        for (const QString& category : Categories) {
            const Entries e = read(language, category);
            QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
            QVERIFY2(!e.rows.isEmpty(), qPrintable(category + QStringLiteral(" has no entry")));
            QVERIFY2(
                e.rows.size() <= MaxEntriesInCategory,
                qPrintable(QStringLiteral("%1 has %2 entries").arg(category).arg(e.rows.size())));
        }
    }

    // No question has two right answers: within a category no two English
    // texts are the same, neither exactly nor without their cues unless both
    // cues tell them apart ("tall (m.)" and "tall (f.)", never "the glass"
    // and "the glass (m.)"); no two foreign texts or infinitives are the same.
    void noTwoEntriesAlike_data() { languages(); }
    void noTwoEntriesAlike() {
        QFETCH(QString, language);
        for (const QString& category : Categories) {
            const Entries e = read(language, category);
            QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
            QHash<QString, CsvRow> english, bareEnglish, foreign;
            for (const CsvRow& row : e.rows) {
                const QString what = category + u' ' + where(row);
                if (category == QLatin1String("conj")) {
                    const QString infinitive = row.fields[0].trimmed();
                    QVERIFY2(!foreign.contains(infinitive),
                             qPrintable(what + QStringLiteral(": the infinitive twice")));
                    foreign.insert(infinitive, row);
                    continue;
                }
                const QString en = row.fields[0].simplified().toLower();
                const QString fo = row.fields[1].simplified();
                QVERIFY2(!english.contains(en),
                         qPrintable(what + QStringLiteral(": the same English as ") +
                                    where(english.value(en))));
                QVERIFY2(!foreign.contains(fo),
                         qPrintable(what + QStringLiteral(": the same foreign text as ") +
                                    where(foreign.value(fo))));
                english.insert(en, row);
                foreign.insert(fo, row);

                const QString b = bare(row.fields[0]);
                if (bareEnglish.contains(b)) {
                    const CsvRow& other = bareEnglish.value(b);
                    QVERIFY2(bare(other.fields[0]) != other.fields[0].simplified().toLower() &&
                                 b != en,
                             qPrintable(what + QStringLiteral(": told apart from ") + where(other) +
                                        QStringLiteral(" by one cue only")));
                }
                bareEnglish.insert(b, row);
            }
        }
    }

    // Every phrase ends with its own mark, ".", "?" or "!", the same in the
    // English and the foreign text; a cue in brackets may follow the English
    // one ("How are you? (formal)"). French sets a blank before "?" and "!",
    // the others none; Spanish opens a question with "¿" and an exclamation
    // with "¡".
    void phrasesEndWithTheirMark_data() { languages(); }
    void phrasesEndWithTheirMark() {
        QFETCH(QString, language);
        const Entries e = read(language, QStringLiteral("phrases"));
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
        const bool french = language == QLatin1String("french");
        for (const CsvRow& row : e.rows) {
            const QString english = withoutCue(row.fields[0]);
            const QString foreign = row.fields[1];
            const QString what = QStringLiteral("phrases ") + where(row);
            QVERIFY2(english.endsWith(u'.') || english.endsWith(u'?') || english.endsWith(u'!'),
                     qPrintable(what + QStringLiteral(": the English ends without . ? or !")));
            QVERIFY2(!english.chopped(1).endsWith(u' '),
                     qPrintable(what + QStringLiteral(": a blank before the English mark")));
            const QChar mark = english.back();
            QVERIFY2(
                foreign.endsWith(mark),
                qPrintable(what + QStringLiteral(": the foreign text does not end with ") + mark));
            const bool blankBefore = foreign.chopped(1).endsWith(u' ');
            const bool blankWanted = french && mark != u'.';
            QVERIFY2(blankBefore == blankWanted,
                     qPrintable(what +
                                (blankWanted ? QStringLiteral(": French wants a blank before ")
                                             : QStringLiteral(": no blank belongs before ")) +
                                mark));
            if (language == QLatin1String("spanish") && mark != u'.') {
                const QChar opening = mark == u'?' ? QChar(0xBF) : QChar(0xA1);
                QVERIFY2(foreign.contains(opening),
                         qPrintable(what + QStringLiteral(": Spanish opens it with ") + opening));
            }
        }
    }

    // A phrase that says "you" in one register says which in the English:
    // "(formal)" (or "(plural)" where that is meant) or "(informal)".
    void phrasesTellTheRegister_data() { languages(); }
    void phrasesTellTheRegister() {
        QFETCH(QString, language);
        // Words that are "you" (or its forms) in one register only.
        static const QHash<QString, QPair<QStringList, QStringList>> you = {
            {"spanish", {{"usted", "ustedes"}, {"tú", "te", "ti", "contigo"}}},
            {"french", {{"vous"}, {"tu", "te", "t'", "toi"}}},
            {"german", {{"Sie", "Ihnen", "Ihr", "Ihre"}, {"du", "dir", "dich", "dein", "deine"}}},
            {"italian", {{"Lei", "La", "Le"}, {"tu", "ti", "te", "tuo", "tua"}}},
        };
        const Entries e = read(language, QStringLiteral("phrases"));
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
        // German and Italian tell the formal "you" by its capital letter,
        // which says nothing at the start of a sentence ("Sie" may be "she").
        const bool capitalTells =
            language == QLatin1String("german") || language == QLatin1String("italian");
        for (const CsvRow& row : e.rows) {
            const QStringList words = wordsOf(row.fields[1]);
            auto says = [&](const QStringList& list, bool byCapital) {
                for (qsizetype i = 0; i < words.size(); ++i) {
                    if (byCapital ? i > 0 && list.contains(words[i])
                                  : list.contains(words[i].toLower()))
                        return true;
                }
                return false;
            };
            const bool formal = says(you[language].first, capitalTells);
            const bool informal = says(you[language].second, false);
            const QString cue = cueOf(row.fields[0]);
            const QString what = QStringLiteral("phrases ") + where(row);
            QVERIFY2(!(formal && informal), qPrintable(what + QStringLiteral(": both registers")));
            if (formal)
                QVERIFY2(cue == QLatin1String("formal") || cue == QLatin1String("plural"),
                         qPrintable(what + QStringLiteral(": the English lacks \"(formal)\"")));
            if (informal)
                QVERIFY2(cue == QLatin1String("informal"),
                         qPrintable(what + QStringLiteral(": the English lacks \"(informal)\"")));
        }
    }

    // A noun whose article hides the gender says it in the English: after
    // an elided l' "(m.)" or "(f.)", after a plural article "(m. pl.)" or
    // "(f. pl.)" (German "(n. pl.)" too). Every gender cue is one of those.
    void nounsShowTheGender_data() { languages(); }
    void nounsShowTheGender() {
        QFETCH(QString, language);
        static const QHash<QString, QStringList> pluralArticles = {
            {"spanish", {"los ", "las "}},
            {"french", {"les "}},
            {"german", {}},
            {"italian", {"i ", "gli ", "le "}},
        };
        const QStringList genders = {"m.", "f."};
        const QStringList plurals = {"m. pl.", "f. pl.", "n. pl."};
        const Entries e = read(language, QStringLiteral("nouns"));
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
        for (const CsvRow& row : e.rows) {
            const QString cue = cueOf(row.fields[0]);
            const QString foreign = row.fields[1];
            const QString what = QStringLiteral("nouns ") + where(row);
            if (!cue.isEmpty())
                QVERIFY2(genders.contains(cue) || plurals.contains(cue),
                         qPrintable(what + QStringLiteral(": not a gender cue")));
            if (foreign.startsWith(QLatin1String("l'")))
                QVERIFY2(genders.contains(cue),
                         qPrintable(what + QStringLiteral(": l' hides the gender")));
            for (const QString& article : pluralArticles[language]) {
                if (foreign.startsWith(article))
                    QVERIFY2(plurals.contains(cue),
                             qPrintable(what + QStringLiteral(": a plural without its cue")));
            }
        }
    }

    // The lesson counts from one to ten and names every day of the week.
    void miscHasNumbersAndDays_data() { languages(); }
    void miscHasNumbersAndDays() {
        QFETCH(QString, language);
        const Entries e = read(language, QStringLiteral("misc"));
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
        QSet<QString> english;
        for (const CsvRow& row : e.rows)
            english.insert(row.fields[0]);
        for (const char* word :
             {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
              "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}) {
            QVERIFY2(english.contains(QLatin1String(word)),
                     qPrintable(QStringLiteral("misc lacks \"%1\"").arg(QLatin1String(word))));
        }
    }
};

QTEST_GUILESS_MAIN(SampleCsvTest)
#include "SampleCsvTest.moc"
