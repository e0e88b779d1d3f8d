/*
 * Compares the icons DeferredIconStyle hands out with those of a plain Fusion style, both in
 * pixels and in reported size. It also checks that such an icon can still be asked for a pixmap
 * once its style is destroyed. Each test builds its own styles, so no state passes between them.
 */
#include "app/DeferredIconStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <memory>

using namespace vb;

namespace {

QImage picture(const QIcon& icon, int size) {
    return icon.pixmap(size, size).toImage();
}

} // namespace

class DeferredIconStyleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every picture the style hands out is the base style's, whether it is
    // read at once or only when first drawn.
    void picturesAreTheBaseStyles_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("size");
        QTest::newRow("menu bar overflow, 16")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16;
        QTest::newRow("menu bar overflow, 32")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 32;
        QTest::newRow("vertical overflow") << int(QStyle::SP_ToolBarVerticalExtensionButton) << 16;
        QTest::newRow("child window close") << int(QStyle::SP_TitleBarCloseButton) << 16;
        QTest::newRow("message box warning") << int(QStyle::SP_MessageBoxWarning) << 32;
    }
    void picturesAreTheBaseStyles() {
        QFETCH(int, which);
        QFETCH(int, size);
        const auto icon = static_cast<QStyle::StandardPixmap>(which);
        // The reference is a separate Fusion instance, so the expected picture never passes
        // through the style under test.
        std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        DeferredIconStyle style(QStyleFactory::create(QStringLiteral("Fusion")));

        const QIcon deferred = style.standardIcon(icon);
        QVERIFY(!deferred.isNull());
        const QImage expected = picture(base->standardIcon(icon), size);
        // Two null images compare equal, so without this check a reference that draws nothing
        // could hide a failure.
        QVERIFY(!expected.isNull());
        QCOMPARE(picture(deferred, size), expected);
        QCOMPARE(deferred.actualSize(QSize(size, size)),
                 base->standardIcon(icon).actualSize(QSize(size, size)));
    }

    // A button may keep its icon after the style that made it has gone.
    void deferredIconOutlivesItsStyle() {
        QIcon icon;
        {
            DeferredIconStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
            icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        }
        // Nothing was drawn while the style lived, so the picture has no source left: the request
        // must give a null pixmap and not reach into the destroyed style.
        QVERIFY(icon.pixmap(16, 16).isNull());
    }
};

QTEST_MAIN(DeferredIconStyleTest)
#include "DeferredIconStyleTest.moc"
