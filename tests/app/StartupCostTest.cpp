// What the start-up leaves for later: toolbar glyphs drawn at the size
// shown, the same pixels as drawing them all at start; the first-steps
// pages composed when that window is first shown.
#include "GlyphIconEngine.h"
#include "ProgramWindows.h"
#include "TF_QSTART.h"
#include "TestSalon.h"
#include "ToolbarGlyphs.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

class StartupCostTest : public QObject
{
    Q_OBJECT

private slots:
    void glyphsAreTheSamePixelsAtEveryOfferedSize()
    {
        for (const QString &name : {QStringLiteral("BT_Abrir"), QStringLiteral("BT_SLIDERS"),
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

    void firstStepsPagesAreComposedWhenFirstShown()
    {
        TestSalon salon(1);
        ProgramWindows::Create(salon.AppDir());
        const QList<QTextBrowser *> pages = F_QSTART->findChildren<QTextBrowser *>();
        QCOMPARE(pages.size(), 4);
        for (const QTextBrowser *page : pages)
            QVERIFY(page->toPlainText().isEmpty());
        F_QSTART->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_QSTART));
        for (const QTextBrowser *page : pages)
            QVERIFY(!page->toPlainText().isEmpty());
        // The glyph pictures are in the pages' documents, at the text's size.
        QVERIFY(pages.first()->toHtml().contains(QStringLiteral("glyph:")));
        // A font change later composes the pages again (pictures follow it).
        const QString before = pages.first()->toHtml();
        QFont bigger = F_QSTART->font();
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        F_QSTART->setFont(bigger);
        QVERIFY(pages.first()->toHtml() != before);
        ProgramWindows::Destroy();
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
