#include "widgets/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace vb;

namespace {

// A window with a keyboard row of twelve keys in 18-point bold, a 24-point
// question and an 8.25-point caption.
struct Keyboard {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QList<QPushButton*> keys;
    QLabel* question;
    QLabel* caption;

    Keyboard() {
        form->setFont(BoldFont(18));
        auto* layout = new QGridLayout(form.get());
        question = MakeLabel(form.get(), "lblQuestion", "la palabra", 24);
        caption = MakeLabel(form.get(), "lblQuest", "Spanish:", 8.25);
        layout->addWidget(caption, 0, 0, 1, 12);
        layout->addWidget(question, 1, 0, 1, 12);
        const QString letters = QStringLiteral("QWERTYUIOPMW");
        for (int i = 0; i < letters.size(); ++i) {
            keys.append(MakeKey(form.get(), QStringLiteral("cmd") + letters[i], letters.mid(i, 1)));
            layout->addWidget(keys.last(), 2, i);
        }
    }
    int naturalWidth() const { return form->minimumSizeHint().width(); }
};

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Keys shrink toward their captions before any text does.
    void keysShrinkFirst() {
        Keyboard k;
        const int natural = k.keys[0]->sizeHint().width();
        const int narrowest = k.naturalWidth();
        QVERIFY(narrowest < 12 * natural);
        QVERIFY(FitToSpace(k.form.get(), {narrowest, 400}));
        QCOMPARE(k.keys[0]->font().pointSizeF(), 18.0);
        QCOMPARE(k.question->font().pointSizeF(), 24.0);
        k.form->resize(12 * natural + 200, 400);
        QCOMPARE(k.keys[0]->width(), k.keys[1]->width());
        QVERIFY(k.keys[0]->width() >= natural);
    }

    // Where the keys at their narrowest do not fit, the fonts shrink together,
    // never below 9 points; the small caption keeps its size; with room again
    // every font has its given size back.
    void fontsShrinkAndGrowBack() {
        Keyboard k;
        const QSize natural = k.form->minimumSizeHint();
        const QSize space(natural.width() * 85 / 100, natural.height());
        QVERIFY(FitToSpace(k.form.get(), space));
        QVERIFY(k.form->minimumSizeHint().width() <= space.width());
        const double keyPoints = k.keys[0]->font().pointSizeF();
        QVERIFY2(keyPoints < 18 && keyPoints >= SmallestPointSize,
                 qPrintable(QString::number(keyPoints)));
        QVERIFY(k.question->font().pointSizeF() < 24);
        QCOMPARE(k.caption->font().pointSizeF(), 8.25);
        QVERIFY(k.keys[0]->font().bold());

        // Not even at 9 points: as small as allowed, and told so.
        QVERIFY(!FitToSpace(k.form.get(), {natural.width() / 6, natural.height()}));
        QCOMPARE(k.keys[0]->font().pointSizeF(), SmallestPointSize);
        QCOMPARE(k.caption->font().pointSizeF(), 8.25);

        QVERIFY(FitToSpace(k.form.get(), natural + QSize(100, 100)));
        QCOMPARE(k.keys[0]->font().pointSizeF(), 18.0);
        QCOMPARE(k.question->font().pointSizeF(), 24.0);
    }

    // A font the program sets after a fitting is the one it keeps where
    // there is room.
    void aFontSetLaterIsTheGivenOne() {
        Keyboard k;
        const QSize natural = k.form->minimumSizeHint();
        QVERIFY(FitToSpace(k.form.get(), {natural.width() * 85 / 100, natural.height()}));
        k.question->setFont(BoldFont(13.5));
        QVERIFY(FitToSpace(k.form.get(), natural + QSize(100, 100)));
        QCOMPARE(k.question->font().pointSizeF(), 13.5);
        QCOMPARE(k.keys[0]->font().pointSizeF(), 18.0);
    }
};

QTEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
