// What the start-up no longer reads or builds before it is needed: the
// program icon's files, the style's standard icons, the toolbar's section
// captions made without style sheets. Each must look exactly as before.
#include "DeferredIconEngine.h"
#include "DeferredIconStyle.h"
#include "FileIconEngine.h"
#include "MainToolBar.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <memory>

namespace {
QList<FileIconEngine::Entry> programIconFiles()
{
    QList<FileIconEngine::Entry> entries;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        entries.append({size, QStringLiteral(":/icons/quenda-%1.png").arg(size)});
    return entries;
}

QImage rgba(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

class DeferredStartTest : public QObject
{
    Q_OBJECT

private slots:
    void programIconReadsOnlyTheSizesAsked()
    {
        auto *engine = new FileIconEngine(programIconFiles());
        const QIcon icon(engine);
        QCOMPARE(icon.availableSizes().size(), 8);
        QVERIFY(!icon.isNull());
        QCOMPARE(engine->FilesRead(), 0);

        // The picture asked for is the file's own, read once.
        const QImage own(QStringLiteral(":/icons/quenda-32.png"));
        QCOMPARE(rgba(icon.pixmap(QSize(32, 32))), own.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(engine->FilesRead(), 1);
        icon.pixmap(QSize(32, 32));
        QCOMPARE(engine->FilesRead(), 1);

        // Between two sizes the larger file is shrunk; beyond the largest,
        // the largest is given as it is.
        QCOMPARE(icon.pixmap(QSize(20, 20)).size(), QSize(20, 20));
        QCOMPARE(engine->FilesRead(), 2);
        QCOMPARE(icon.pixmap(QSize(400, 400)).size(), QSize(256, 256));
        QCOMPARE(icon.actualSize(QSize(400, 400)), QSize(256, 256));
        QCOMPARE(icon.actualSize(QSize(20, 20)), QSize(20, 20));
        QVERIFY(icon.pixmap(QSize(0, 0)).isNull());
        // A disabled picture differs from the normal one, at the same size.
        const QImage disabled = rgba(icon.pixmap(QSize(32, 32), QIcon::Disabled));
        QCOMPARE(disabled.size(), QSize(32, 32));
        QVERIFY(disabled != rgba(icon.pixmap(QSize(32, 32))));
        // A copy draws the same.
        QIcon copy = icon;
        copy.detach();
        QCOMPARE(rgba(copy.pixmap(QSize(20, 20))), rgba(icon.pixmap(QSize(20, 20))));
    }

    void programIconWithAMissingOrWrongFileDrawsNothingThere()
    {
        auto *engine = new FileIconEngine({{16, QStringLiteral(":/icons/no-such-file.png")},
                                           {32, QStringLiteral(":/icons/quenda-48.png")}});
        const QIcon icon(engine);
        QVERIFY(icon.pixmap(QSize(16, 16)).isNull());
        // A 48-pixel picture standing for 32 would be drawn cut or blurred.
        QVERIFY(icon.pixmap(QSize(32, 32)).isNull());
        QCOMPARE(engine->FilesRead(), 2);
        const QIcon empty(new FileIconEngine({}));
        QVERIFY(empty.isNull());
        QVERIFY(empty.pixmap(QSize(16, 16)).isNull());
    }

    void deferredIconIsMadeOnceWhenFirstAsked()
    {
        int made = 0;
        auto *engine = new DeferredIconEngine([&made] {
            ++made;
            QPixmap pm(24, 24);
            pm.fill(Qt::red);
            return QIcon(pm);
        });
        const QIcon icon(engine);
        QCOMPARE(made, 0);
        QVERIFY(!engine->Made());
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(24, 24)});
        QCOMPARE(made, 1);
        QCOMPARE(icon.pixmap(QSize(24, 24)).toImage().pixelColor(3, 3), QColor(Qt::red));
        QVERIFY(!icon.isNull());
        QCOMPARE(made, 1);
        // A copy made after the icon keeps it and does not make another.
        QIcon copy = icon;
        copy.detach();
        QCOMPARE(copy.pixmap(QSize(24, 24)).toImage().pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(made, 1);
        // A maker that gives nothing is a null icon, not a crash.
        const QIcon nothing(new DeferredIconEngine([] { return QIcon(); }));
        QVERIFY(nothing.isNull());
        QVERIFY(nothing.pixmap(QSize(16, 16)).isNull());
    }

    void standardIconsLookAsTheBaseStyleDraws()
    {
        std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        DeferredIconStyle deferred;
        deferred.setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        for (QStyle::StandardPixmap sp :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
              QStyle::SP_MessageBoxWarning, QStyle::SP_DirOpenIcon, QStyle::SP_TitleBarCloseButton}) {
            const QIcon expected = plain->standardIcon(sp);
            const QIcon got = deferred.standardIcon(sp);
            QCOMPARE(got.availableSizes(), expected.availableSizes());
            for (int size : {8, 16, 32}) {
                const QSize s(size, size);
                QCOMPARE(rgba(got.pixmap(s)), rgba(expected.pixmap(s)));
                QCOMPARE(rgba(got.pixmap(s, QIcon::Disabled)), rgba(expected.pixmap(s, QIcon::Disabled)));
            }
        }
        // An icon asked for with a widget that is gone by the time it is
        // drawn still draws.
        QIcon late;
        {
            QWidget widget;
            QStyleOption option;
            option.initFrom(&widget);
            late = deferred.standardIcon(QStyle::SP_MessageBoxQuestion, &option, &widget);
        }
        QCOMPARE(rgba(late.pixmap(QSize(32, 32))),
                 rgba(plain->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(QSize(32, 32))));
    }

    void installedOnceAsTheApplicationsStyle()
    {
        DeferredIconStyle::Install();
        QStyle *first = QApplication::style();
        QVERIFY(qobject_cast<DeferredIconStyle *>(first));
        DeferredIconStyle::Install();
        QCOMPARE(QApplication::style(), first);
    }

    void sectionCaptionLooksAsItsStyleSheetDid()
    {
        for (const QString &section :
             {QStringLiteral("Foto"), QStringLiteral("Cabelos"), QStringLiteral("Cor")}) {
            std::unique_ptr<QLabel> caption(MainToolBar::SectionCaption(section, nullptr));
            QCOMPARE(caption->objectName(), QStringLiteral("Section") + section);
            QLabel sheet(section);
            sheet.setFont(caption->font());
            sheet.setStyleSheet(QStringLiteral("color: #505050; padding: 0 3px;"));
            QCOMPARE(caption->sizeHint(), sheet.sizeHint());
            const QSize size(caption->sizeHint().width(), 29);
            caption->resize(size);
            sheet.resize(size);
            QCOMPARE(rgba(caption->grab()), rgba(sheet.grab()));
        }
    }
};

QTEST_MAIN(DeferredStartTest)
#include "DeferredStartTest.moc"
