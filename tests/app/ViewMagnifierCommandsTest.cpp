// The magnified view in a real window: it magnifies photo and hair
// together and leaves the look, and so its export, exactly as it was.
#include "CompositionTestAccess.h"
#include "FacePlaces.h"
#include "ImageFile.h"
#include "MagnifierView.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TSaveImageDialog.h"
#include "TestSalon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

// Each test starts from a new salon. Cleanup destroys the windows and clears the message sink and
// the save-dialog runner, so no hook outlives its test.
class ViewMagnifierCommandsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSalon> m_salon;
    QStringList m_messages;

    // The save dialog is replaced by a runner that sets the file name and accepts. The
    // high-resolution save command is triggered and the file is read back; a failed load leaves
    // the picture null, which the caller checks.
    Picture24 exportFullResolution(const QString &name)
    {
        const QString file = m_salon->AppDir() + name;
        TSaveImageDialog::SetRunner([file](TSaveImageDialog &d) {
            d.SetFileName(file);
            return true;
        });
        F_HAIR->MenuItem(QStringLiteral("SalvarAltaResolucao1"))->trigger();
        Picture24 p;
        ImageFile::load(file.toStdString(), p);
        return p;
    }

    // The wheel event is sent straight to the widget, 40% across and 30% down. A delta of 120 is
    // one standard notch; a positive value turns away from the user.
    static void wheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(target->width() * 0.4, target->height() * 0.3);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    }

    // Commands are found by their menu item's object name and triggered as a user would.
    void trigger(const char *name) { F_HAIR->MenuItem(QLatin1String(name))->trigger(); }

private slots:
    void init() { m_salon = std::make_unique<TestSalon>(3); }

    void cleanup()
    {
        ProgramWindows::Destroy();
        TF_HAIR::SetMessageSink({});
        TSaveImageDialog::SetRunner({});
        QDir::setCurrent(QDir::tempPath());
        m_salon.reset();
    }

    void magnifyingInAndOutLeavesTheExportAfterAFaceFitAsItWas()
    {
        // A portrait with a face, and a hair whose face place is known.
        const QImage sample(QStringLiteral(QUENDA_TEST_PHOTOS "/grace_hopper.jpg"));
        QVERIFY(!sample.isNull());
        const QString portrait = m_salon->AppDir() + QStringLiteral("Retrato.jpg");
        // The sample is scaled to cover 900x1200 and then cropped, so the portrait has exactly
        // that size.
        QVERIFY(sample.scaled(900, 1200, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                    .copy(0, 0, 900, 1200)
                    .save(portrait, "JPG", 95));
        {
            QFile faces(m_salon->AppDir() + QStringLiteral("Quenda5/") + TestSalon::Categories().at(0) +
                        QStringLiteral("/Rostos.ini"));
            QVERIFY(faces.open(QIODevice::WriteOnly));
            // One face place is given for hair 1 in the first category folder.
            const std::string text = FacePlaces::Format({{1, {10, 30, 40, 40}}});
            faces.write(text.data(), qint64(text.size()));
        }
        TF_HAIR::SetMessageSink([this](const QString &text, const QString &) { m_messages << text; });
        ProgramWindows::Create(m_salon->AppDir());
        F_HAIR->resize(1200, 900);
        F_HAIR->show();
        F_HAIR->OpenPhotoFile(portrait);
        F_HAIR->InsertHair(QStringLiteral("1"));
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        c->SetClientSize(500, 600);

        // No message means the face fit ran without complaint.
        trigger("AjustarRosto1");
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        // The placement and revision are recorded here, so it can be shown later that magnifying
        // changed neither.
        const PhotoRect fitted = c->Model().Placement();
        const std::uint64_t revision = c->Model().Revision();
        const Picture24 before = exportFullResolution(QStringLiteral("antes.png"));
        QVERIFY(!before.isNull());

        MagnifierView *magnifier = c->Magnifier();
        QVERIFY(magnifier && magnifier->isHidden());
        QCOMPARE(F_HAIR->MenuItem(QStringLiteral("AmpliarVista1"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl++")));
        QCOMPARE(F_HAIR->MenuItem(QStringLiteral("ReduzirVista1"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+-")));
        // Ctrl + wheel over the photo starts it; a plain wheel does not.
        wheel(c->PhotoView()->ClientArea(), 120, Qt::NoModifier);
        QVERIFY(!magnifier->Magnifier().IsMagnified());
        wheel(c->PhotoView()->ClientArea(), 120, Qt::ControlModifier);
        QVERIFY(magnifier->Magnifier().IsMagnified());
        QVERIFY(magnifier->isVisible());
        // Four zoom-in commands and one more Ctrl+wheel step must reach a factor of at least 6.
        for (int i = 0; i < 4; ++i)
            trigger("AmpliarVista1");
        wheel(magnifier->viewport(), 120, Qt::ControlModifier);
        const double factor = magnifier->Magnifier().Factor();
        QVERIFY(factor >= 6);
        // The magnified view draws photo and hair at that scale.
        const RenderView base = c->ViewOfPhoto();
        const Picture24 &shown = magnifier->Shown();
        // The magnified picture is drawn at the viewport's width and not at the photo's size.
        QCOMPARE(shown.width(), magnifier->viewport()->width());
        // The visible view's scale is the photo view's scale multiplied by the factor.
        QCOMPARE(magnifier->Magnifier().Visible(base, 1, 1).scale, base.scale * factor);
        wheel(magnifier->viewport(), -120, Qt::ControlModifier);
        trigger("ReduzirVista1");
        trigger("AmpliarVista1");
        // Vista1001 ends magnifying at once and hides the view.
        trigger("Vista1001");
        QVERIFY(magnifier->isHidden());
        QVERIFY(!magnifier->Magnifier().IsMagnified());
        // Zooming in and back out from the plain view returns to it hidden, not to a view at
        // factor 1.
        trigger("AmpliarVista1");
        trigger("ReduzirVista1");
        QVERIFY(magnifier->isHidden());

        // Nothing of the look moved: the export is the same, pixel for pixel.
        QCOMPARE(c->Model().Revision(), revision);
        QCOMPARE(c->Model().Placement(), fitted);
        const Picture24 after = exportFullResolution(QStringLiteral("depois.png"));
        QCOMPARE(after.width(), before.width());
        QCOMPARE(after.height(), before.height());
        // The two exports must match pixel for pixel, not only in size.
        QVERIFY(after == before);
        QVERIFY(m_messages.isEmpty());
    }

    // With no composition open, the view commands must not fail and must not open a composition.
    void withoutACompositionTheCommandsDoNothing()
    {
        ProgramWindows::Create(m_salon->AppDir());
        trigger("AmpliarVista1");
        trigger("ReduzirVista1");
        trigger("Vista1001");
        QCOMPARE(F_HAIR->CompositionCount(), 0);
    }
};

QTEST_MAIN(ViewMagnifierCommandsTest)
#include "ViewMagnifierCommandsTest.moc"
