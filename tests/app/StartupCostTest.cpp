// What the start-up leaves for later: toolbar glyphs drawn at the size
// shown, the same pixels as drawing them all at start.
#include "GlyphIconEngine.h"
#include "ToolbarGlyphs.h"

#include <QApplication>
#include <QTest>

class StartupCostTest : public QObject
{
    Q_OBJECT

private slots:
    void glyphsAreTheSamePixelsAtEveryOfferedSize()
    {
        for (const QString name : {QStringLiteral("BT_Abrir"), QStringLiteral("BT_SLIDERS"),
                                   QStringLiteral("Composition"), QStringLiteral("BT_Imprimir")}) {
            const QIcon icon = ToolbarGlyphs::Glyph(name);
            QCOMPARE(icon.availableSizes(), GlyphIconEngine::Sizes());
            for (const QSize &size : GlyphIconEngine::Sizes()) {
                const QImage drawn = icon.pixmap(size).toImage();
                QCOMPARE(drawn.size(), size);
                QCOMPARE(drawn, ToolbarGlyphs::Picture(name, size.width()).toImage());
            }
        }
    }

    void glyphsBetweenSizesAndDisabledOnes()
    {
        const QIcon icon = ToolbarGlyphs::Glyph(QStringLiteral("BT_Abrir"));
        // Between two offered sizes the larger one is shrunk; beyond the
        // largest, the largest is given as it is.
        QCOMPARE(icon.pixmap(QSize(20, 20)).size(), QSize(20, 20));
        QCOMPARE(icon.actualSize(QSize(20, 20)), QSize(20, 20));
        QCOMPARE(icon.pixmap(QSize(64, 64)).size(), QSize(48, 48));
        const QImage normal = icon.pixmap(QSize(22, 22)).toImage();
        const QImage disabled = icon.pixmap(QSize(22, 22), QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), normal.size());
        QVERIFY(disabled != normal);
        // A copy of the icon draws the same.
        QIcon copy = icon;
        copy.detach();
        QCOMPARE(copy.pixmap(QSize(22, 22)).toImage(), normal);
    }
};

QTEST_MAIN(StartupCostTest)
#include "StartupCostTest.moc"
