#include "practice/AnswerCheck.h"

#include "base/AppState.h"
#include "base/TextRules.h"

#include <algorithm>
#include <vector>

namespace vb {

bool TypedAnswerIsRight(const QString& typed, const QString& expected) {
    return TrimBlanks(typed) == expected;
}

AnswerOptions& AnswerOptions::operator|=(const AnswerOptions& other) {
    IgnoreCapitals = IgnoreCapitals || other.IgnoreCapitals;
    IgnoreAccents = IgnoreAccents || other.IgnoreAccents;
    IgnorePunctuation = IgnorePunctuation || other.IgnorePunctuation;
    AcceptAnyMeaning = AcceptAnyMeaning || other.AcceptAnyMeaning;
    return *this;
}

AnswerOptions AnswerOptionsOf(const OptionsState& options) {
    AnswerOptions o;
    o.IgnoreCapitals = options.IgnoreCapitals;
    o.IgnoreAccents = options.IgnoreAccents;
    o.IgnorePunctuation = options.IgnorePunctuation;
    o.AcceptAnyMeaning = options.AcceptAnyMeaning;
    return o;
}

namespace {

constexpr QChar Blank{u' '};
constexpr QChar SharpS{0x00DF};
constexpr QChar CapitalSharpS{0x1E9E};

// The options in the order of the menu.
constexpr bool AnswerOptions::*MenuOrder[] = {
    &AnswerOptions::IgnoreCapitals,
    &AnswerOptions::IgnoreAccents,
    &AnswerOptions::IgnorePunctuation,
    &AnswerOptions::AcceptAnyMeaning,
};

// --- Letters ------------------------------------------------------------------

// The text as Ignore Accents and Ignore Capitals compare it. Accents go first,
// so that a capital that decomposes ("İ") still folds with its base letter.
QString comparedLetters(const QString& text, const AnswerOptions& o) {
    QString s = text;
    if (o.IgnoreAccents) {
        s = s.normalized(QString::NormalizationForm_D);
        s.removeIf([](QChar c) { return c.isMark(); });
        // The sharp s is a letter of its own, not an accented s; its other
        // spelling is "ss".
        s.replace(SharpS, QStringLiteral("ss"));
        s.replace(CapitalSharpS, QStringLiteral("SS"));
    }
    if (o.IgnoreCapitals) {
        // Full case folding: QString's own folding is the simple one, which
        // leaves "ß" alone; the upper case of "ß" is "SS".
        s = s.toUpper().toCaseFolded();
        s.replace(SharpS, QStringLiteral("ss"));
    }
    return s;
}

// --- Punctuation ----------------------------------------------------------------

bool isMark(QChar c) {
    static const QString marks = QStringLiteral(".,;:!?\u00A1\u00BF\"");
    return marks.contains(c);
}

enum class Gap { None, Hard, Soft };

// One character of a text as Ignore Punctuation reads it, or one gap: a run
// of blanks (hard: it must be matched by a gap) or a run of blanks and marks
// holding at least one mark (soft: it may be matched by a gap or by nothing).
struct Token {
    QChar ch;
    Gap gap = Gap::None;
};

std::vector<Token> tokens(const QString& text) {
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != Blank && !isMark(c)) {
            out.push_back({c, Gap::None});
            ++i;
            continue;
        }
        bool soft = false;
        while (i < text.size() && (text.at(i) == Blank || isMark(text.at(i)))) {
            soft = soft || isMark(text.at(i));
            ++i;
        }
        // Gaps at either end do not count.
        if (!out.empty() && i < text.size())
            out.push_back({Blank, soft ? Gap::Soft : Gap::Hard});
    }
    return out;
}

// Gaps never stand side by side, so taking a soft gap as nothing only when
// the other side holds a character finds a match wherever there is one.
bool sameTokens(const std::vector<Token>& a, const std::vector<Token>& b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const Token& x = a[i];
        const Token& y = b[j];
        if (x.gap != Gap::None && y.gap != Gap::None) {
            ++i;
            ++j;
        } else if (x.gap == Gap::Soft) {
            ++i;
        } else if (y.gap == Gap::Soft) {
            ++j;
        } else if (x.gap != Gap::None || y.gap != Gap::None || x.ch != y.ch) {
            return false;
        } else {
            ++i;
            ++j;
        }
    }
    return i == a.size() && j == b.size();
}

// --- Meanings and brackets ------------------------------------------------------

struct Span {
    qsizetype open;
    qsizetype close;
};

// The outermost pairs of matching round brackets; a bracket without its
// partner is an ordinary character.
QList<Span> bracketGroups(const QString& text) {
    QList<Span> pairs;
    QList<qsizetype> opens;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'(') {
            opens.append(i);
        } else if (text.at(i) == u')' && !opens.isEmpty()) {
            pairs.append({opens.takeLast(), i});
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Span& x, const Span& y) { return x.open < y.open; });
    QList<Span> outer;
    for (const Span& p : pairs)
        if (outer.isEmpty() || p.open > outer.last().close)
            outer.append(p);
    return outer;
}

bool inside(const QList<Span>& groups, qsizetype i) {
    for (const Span& g : groups)
        if (i >= g.open && i <= g.close)
            return true;
    return false;
}

// Runs of blanks as one blank, none at either end.
QString collapsedBlanks(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == Blank && (out.isEmpty() || out.back() == Blank))
            continue;
        out.append(c);
    }
    return TrimBlanks(out);
}

// Every bracket group may be left out by itself; a text with more than this
// many gives only itself and the text without any of them.
constexpr int MaxGroupsLeftOutOneByOne = 4;

void addWithBracketsLeftOut(const QString& text, QStringList& out) {
    const auto add = [&out](const QString& t) {
        if (!t.isEmpty() && !out.contains(t))
            out.append(t);
    };
    add(text);
    const QList<Span> groups = bracketGroups(text);
    if (groups.isEmpty())
        return;
    const qsizetype n = groups.size();
    const unsigned all = (1u << std::min<qsizetype>(n, MaxGroupsLeftOutOneByOne)) - 1;
    for (unsigned mask = 1; mask <= all; ++mask) {
        QString shortened;
        qsizetype from = 0;
        for (qsizetype g = 0; g < n; ++g) {
            const bool leftOut = n > MaxGroupsLeftOutOneByOne || (mask & (1u << g)) != 0;
            if (!leftOut)
                continue;
            shortened += text.mid(from, groups[g].open - from);
            from = groups[g].close + 1;
        }
        shortened += text.mid(from);
        add(collapsedBlanks(shortened));
        if (n > MaxGroupsLeftOutOneByOne)
            break;
    }
}

// --- Judging ----------------------------------------------------------------------

bool matchesUnder(const QString& typed, const QString& stored, AnswerKind kind,
                  const AnswerOptions& o) {
    const QString answer =
        comparedLetters(kind == AnswerKind::TypedAnswer ? TrimBlanks(typed) : typed, o);
    QStringList candidates{stored};
    if (o.AcceptAnyMeaning)
        candidates += MeaningsOf(stored);
    if (o.IgnorePunctuation) {
        const std::vector<Token> a = tokens(answer);
        if (a.empty())
            return false;
        for (const QString& c : candidates)
            if (sameTokens(a, tokens(comparedLetters(c, o))))
                return true;
        return false;
    }
    if (answer.isEmpty())
        return false;
    for (const QString& c : candidates)
        if (answer == comparedLetters(c, o))
            return true;
    return false;
}

} // namespace

QStringList MeaningsOf(const QString& stored) {
    QStringList out;
    const QString whole = TrimBlanks(stored);
    addWithBracketsLeftOut(whole, out);
    const QList<Span> groups = bracketGroups(whole);
    QStringList meanings;
    qsizetype from = 0;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const QChar c = whole.at(i);
        if ((c == u',' || c == u';' || c == u'/') && !inside(groups, i)) {
            meanings.append(whole.mid(from, i - from));
            from = i + 1;
        }
    }
    if (meanings.isEmpty())
        return out;
    meanings.append(whole.mid(from));
    for (const QString& m : meanings)
        addWithBracketsLeftOut(TrimBlanks(m), out);
    return out;
}

AnswerVerdict CheckAnswer(const QString& typed, const QString& stored, AnswerKind kind,
                          const AnswerOptions& options) {
    const bool exact = kind == AnswerKind::TypedAnswer ? TypedAnswerIsRight(typed, stored)
                                                       : FormIsRight(typed, stored);
    if (exact)
        return {true, {}};
    if (!options.any() || !matchesUnder(typed, stored, kind, options))
        return {false, {}};
    // Leave out, in the order of the menu, each option the answer is right
    // without.
    AnswerOptions needed = options;
    for (bool AnswerOptions::*option : MenuOrder) {
        if (!(needed.*option))
            continue;
        AnswerOptions fewer = needed;
        fewer.*option = false;
        if (fewer.any() && matchesUnder(typed, stored, kind, fewer))
            needed = fewer;
    }
    return {true, needed};
}

// --- Texts ------------------------------------------------------------------------

namespace {

// "a", "a and b", "a, b and c".
QString listed(const QStringList& items) {
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

} // namespace

QString LeniencyLine(const Leniency& leniency, ScoreUnit unit) {
    QStringList parts;
    if (leniency.Overruled > 0) {
        const bool one = leniency.Overruled == 1;
        const QString noun = unit == ScoreUnit::Answers
                                 ? (one ? QStringLiteral("answer") : QStringLiteral("answers"))
                                 : (one ? QStringLiteral("form") : QStringLiteral("forms"));
        parts.append(QString::number(leniency.Overruled) + QLatin1Char(' ') + noun +
                     QStringLiteral(" counted right by you"));
    }
    const AnswerOptions& used = leniency.Used;
    QStringList ignored;
    if (used.IgnoreCapitals)
        ignored.append(QStringLiteral("capitals"));
    if (used.IgnoreAccents)
        ignored.append(QStringLiteral("accents"));
    if (used.IgnorePunctuation)
        ignored.append(QStringLiteral("punctuation"));
    QStringList options;
    if (!ignored.isEmpty())
        options.append(listed(ignored) + QStringLiteral(" ignored"));
    if (used.AcceptAnyMeaning)
        options.append(QStringLiteral("any one meaning accepted"));
    if (!options.isEmpty())
        parts.append(options.join(QStringLiteral(", ")));
    if (parts.isEmpty())
        return {};
    return QLatin1Char('(') + parts.join(QStringLiteral("; ")) + QLatin1Char(')');
}

QString WithLeniencyLine(const QString& scoreText, const Leniency& leniency, ScoreUnit unit) {
    const QString line = LeniencyLine(leniency, unit);
    return line.isEmpty() ? scoreText : scoreText + QStringLiteral("\r\n") + line;
}

QString ExactlyText(const QString& stored) {
    // It stays under the next question's box: it names the answer it is about.
    return QStringLiteral("Last answer, exactly: ") + stored;
}

QString ExactlyText(const QStringList& forms) {
    // The verb's boxes stay on the screen until Next.
    return QStringLiteral("Exactly: ") + forms.join(QStringLiteral(", "));
}

} // namespace vb
