// "Coloração..." in real windows: the chart read from the salon folder, a
// click recolouring the active hair, the recipe following the hair through
// Left/Right, replay and presets, and a broken chart told to the user.
#include "CompositionTestAccess.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TMenuItem.h"
#include "TShadePanel.h"
#include "TToolItem.h"
#include "TestSalon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// The hair's pixel in the middle of the overlay (the test hairs are plain
// rectangles on white).
std::uint32_t middleOf(TF_FILHO *c)
{
    // Reads the hair overlay's own picture, not the window's grab; integer halving picks the
    // centre, so a 50 x 35 hair gives pixel (25, 17), which lies inside the plain rectangle.
    const Picture24 &p = parts(c)->Image2->Picture();
    return p.pixel(p.width() / 2, p.height() / 2);
}

} // namespace

// Each slot runs against a fresh salon and a freshly created set of program windows; the chart is
// written into the salon folder before start(), and the panel is looked up by name after the chart
// command runs.
class ShadeCommandsTest : public QObject
{
    Q_OBJECT

private:
    // Built in init() with 3 and reset in cleanup() only after the program windows are destroyed.
    std::unique_ptr<TestSalon> m_salon;
    // Filled by the message sink that start() installs, so tests can count or search what the
    // program told the user.
    QStringList m_messages;

    // On a failed open, QVERIFY returns from this helper only, with the test already marked
    // failed.
    void writeChart(const QByteArray &text)
    {
        QFile chart(m_salon->AppDir() + QStringLiteral("Coloracao.txt"));
        QVERIFY(chart.open(QIODevice::WriteOnly));
        chart.write(text);
    }

    void shippedChart()
    {
        // The path comes from the QUENDA_CHART_FILE macro; its contents are copied so the program
        // reads the shipped chart from the salon folder as it would for a user.
        QFile shipped(QStringLiteral(QUENDA_CHART_FILE));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        writeChart(shipped.readAll());
    }

    // The sink is set before Create so messages raised while building the windows are caught too;
    // an empty photo argument means the salon's own photo.
    TF_FILHO *start(const QString &photo = QString())
    {
        m_messages.clear();
        TF_HAIR::SetMessageSink([this](const QString &text, const QString &) { m_messages << text; });
        ProgramWindows::Create(m_salon->AppDir());
        F_HAIR->resize(1200, 900);
        F_HAIR->show();
        F_HAIR->OpenPhotoFile(photo.isEmpty() ? m_salon->PhotoPath() : photo);
        // Anything but exactly one composition means the photo did not open as expected; the null
        // return makes the caller's QVERIFY(c) fail.
        if (F_HAIR->CompositionCount() != 1)
            return nullptr;
        // Hair "1" goes into that composition, which stays the active one returned.
        F_HAIR->InsertHair(QStringLiteral("1"));
        return F_HAIR->ActiveComposition();
    }

    // Null until the chart command has built the panel once.
    TShadePanel *panel() const { return F_HAIR->findChild<TShadePanel *>(QStringLiteral("F_COLORACAO")); }

    void click(const QString &code)
    {
        // A missing cell or one that is not a QToolButton gives null, and the failure names the
        // code.
        auto *cell = qobject_cast<QToolButton *>(panel()->Cell(code));
        QVERIFY2(cell, qPrintable(code));
        cell->click();
    }

private slots:
    void init() { m_salon = std::make_unique<TestSalon>(3); }

    void cleanup()
    {
        // Windows go first, while the sink and the salon they use still exist.
        ProgramWindows::Destroy();
        TF_HAIR::SetMessageSink({});
        QDir::setCurrent(QDir::tempPath());
        m_salon.reset();
    }

    void entryAndButtonOpenTheChart()
    {
        shippedChart();
        TF_FILHO *c = start();
        QVERIFY(c);
        TMenuItem *entry = F_HAIR->MenuItem(QStringLiteral("Coloracao1"));
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        QVERIFY(F_HAIR->ToolItem(QStringLiteral("BT_COLORACAO")));
        // The panel is not built until the command first runs.
        QVERIFY(!panel());
        QElapsedTimer opening;
        opening.start();
        entry->trigger();
        QVERIFY(panel() && panel()->isVisible());
        // The time is only printed, never checked.
        qInfo("chart panel opened in %lld ms", opening.elapsed());
        // The shipped chart holds 90 shades, and an empty message list shows it loaded without
        // complaint.
        QCOMPARE(panel()->Chart().Shades().size(), std::size_t(90));
        QVERIFY(panel()->Cell(QStringLiteral("6.66")));
        QVERIFY(m_messages.isEmpty());
        // Shown again, not built twice.
        TShadePanel *first = panel();
        F_HAIR->ToolItem(QStringLiteral("BT_COLORACAO"))->trigger();
        // The toolbar button reuses the panel built by the menu entry: one instance, the same
        // pointer.
        QCOMPARE(F_HAIR->findChildren<TShadePanel *>().size(), qsizetype(1));
        QCOMPARE(panel(), first);
    }

    void theChartOpensBesideTheFaceKeepsItsWidthAndEscapeClosesIt()
    {
        shippedChart();
        TF_FILHO *c = start();
        QVERIFY(c);
        // The test screen is small: the composition at its left leaves room.
        qobject_cast<QMdiSubWindow *>(c->parentWidget())->move(0, 0);
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        QVERIFY(panel() && panel()->isVisible());
        const QRect composition(c->mapToGlobal(QPoint(0, 0)), c->size());
        QVERIFY2(!panel()->frameGeometry().intersects(composition),
                 qPrintable(QStringLiteral("panel %1,%2 %3x%4 composition %5,%6 %7x%8 screen %9")
                                .arg(panel()->frameGeometry().x())
                                .arg(panel()->frameGeometry().y())
                                .arg(panel()->frameGeometry().width())
                                .arg(panel()->frameGeometry().height())
                                .arg(composition.x())
                                .arg(composition.y())
                                .arg(composition.width())
                                .arg(composition.height())
                                .arg(panel()->screen()->availableGeometry().width())));
        // Beyond not overlapping, the panel must sit to the right of the composition.
        QVERIFY(panel()->frameGeometry().left() >= composition.right());

        // A long recipe wraps its line; the panel does not grow over the photo.
        const int width = panel()->width();
        click(QStringLiteral("9.3"));
        panel()->findChild<QGroupBox *>(QStringLiteral("Mechas"))->setChecked(true);
        panel()->findChild<QGroupBox *>(QStringLiteral("Degrade"))->setChecked(true);
        panel()->findChild<QCheckBox *>(QStringLiteral("LuzDaFoto"))->setChecked(true);
        // Shade plus highlights, ombré and light matching together give a caption over 40
        // characters, long enough to need wrapping.
        QVERIFY(c->Model().Shade().Caption().size() > 40);
        QCoreApplication::processEvents();
        panel()->adjustSize();
        // adjustSize after processing events must not widen the panel to fit that caption.
        QCOMPARE(panel()->width(), width);

        QTest::keyClick(panel(), Qt::Key_Escape);
        // Escape only hides the panel; panel() still finds it, so the reopen below shows the same
        // widget.
        QVERIFY(!panel()->isVisible());
        // Opened again, still beside the composition.
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        QVERIFY(panel()->isVisible());
        QVERIFY(!panel()->frameGeometry().intersects(composition));
    }

    void clickRecoloursAndTheRecipeFollowsTheHair()
    {
        shippedChart();
        TF_FILHO *c = start();
        QVERIFY(c);
        // Taken before any shade, to prove the click changes the hair.
        const std::uint32_t natural = middleOf(c);
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        click(QStringLiteral("9.3"));
        QCOMPARE(c->Model().Shade().shade.Code(), std::string("9.3"));
        QVERIFY(middleOf(c) != natural);
        QVERIFY(c->Model().HairRecoloured());
        const Picture24 &shown = parts(c)->Image2->Picture();
        // The bottom-left pixel is the white background around the rectangle hair, which
        // recolouring must leave white.
        QCOMPARE(shown.pixel(0, shown.height() - 1), 0xFFFFFFu);
        QCOMPARE(QString::fromStdString(c->Model().Shade().Caption()),
                 QStringLiteral("9.3 Louro Claríssimo Dourado"));

        // Right: the next hair in the same shade.
        c->ChangeHair(2); // what the Right key does
        QCOMPARE(c->Model().Hair().number, 2);
        QCOMPARE(c->Model().Shade().shade.Code(), std::string("9.3"));
        // Hair 2 must show the carried shade, not its plain test colour.
        QVERIFY(middleOf(c) != TestSalon::HairColour(0, 2));

        // Replay copies it onto the following hair.
        F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
        TF_FILHO *replayed = F_HAIR->ActiveComposition();
        // Replay opens a new composition, which becomes the active one.
        QVERIFY(replayed && replayed != c);
        QCOMPARE(replayed->Model().Shade(), c->Model().Shade());
        QVERIFY(middleOf(replayed) != TestSalon::HairColour(0, replayed->Model().Hair().number));

        // A preset takes the hair back to the presets' path.
        F_HAIR->MenuItem(QStringLiteral("Amarelo1"))->trigger();
        // Choosing a preset empties the recipe back to a default ShadeRecipe and records preset 1.
        QCOMPARE(replayed->Model().Shade(), ShadeRecipe{});
        QCOMPARE(replayed->Model().Preset(), 1);
    }

    void sliderChangesReachTheHairAndNoColouringReturns()
    {
        shippedChart();
        TF_FILHO *c = start();
        QVERIFY(c);
        // A copy, so later recolouring cannot change what is compared at the end.
        const Picture24 master = *c->Model().HairMaster();
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        click(QStringLiteral("4.6"));
        const std::uint32_t full = middleOf(c);
        panel()->findChild<QSlider *>(QStringLiteral("Intensidade"))->setValue(40);
        QCOMPARE(c->Model().Shade().intensity, 40);
        QVERIFY(middleOf(c) != full);
        panel()->findChild<QPushButton *>(QStringLiteral("SemColoracao"))->click();
        QVERIFY(c->Model().Shade().shade.IsNone());
        // "No colouring" must give back the master pixels exactly, not an approximation.
        QCOMPARE(parts(c)->Image2->Picture(), master);
    }

    // The roots of a Degradê are picked in the list beside the ends and
    // are the chart's chosen shade: either one shows the other's choice.
    void degradeRootsArePickedBesideTheEnds()
    {
        shippedChart();
        TF_FILHO *c = start();
        QVERIFY(c);
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        auto *roots = panel()->findChild<QComboBox *>(QStringLiteral("TomRaizes"));
        QVERIFY(roots);
        // With no shade chosen yet, the roots list selects nothing.
        QCOMPARE(roots->currentIndex(), -1); // no shade yet
        panel()->findChild<QGroupBox *>(QStringLiteral("Degrade"))->setChecked(true);
        // Items carry the shade code as data, so findData picks "5.0" by code.
        roots->setCurrentIndex(roots->findData(QStringLiteral("5.0")));
        QCOMPARE(c->Model().Shade().shade.Code(), std::string("5.0"));
        QVERIFY(c->Model().Shade().ombre);
        // Choosing in the list also checks the matching chart cell.
        QVERIFY(qobject_cast<QToolButton *>(panel()->Cell(QStringLiteral("5.0")))->isChecked());
        const std::uint32_t fromList = middleOf(c);
        click(QStringLiteral("3.0"));
        // A chart click moves the list's selection to the same code, and ombré stays on.
        QCOMPARE(roots->currentData().toString(), QStringLiteral("3.0"));
        QCOMPARE(c->Model().Shade().shade.Code(), std::string("3.0"));
        QVERIFY(middleOf(c) != fromList);
        QVERIFY(c->Model().Shade().ombre);
        panel()->findChild<QPushButton *>(QStringLiteral("SemColoracao"))->click();
        // Clearing the colour clears the list back to no selection.
        QCOMPARE(roots->currentIndex(), -1);
    }

    void lightMatchWithoutAFaceIsToldAndChangesNothing()
    {
        shippedChart();
        TF_FILHO *c = start();
        QVERIFY(c);
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        click(QStringLiteral("7.0"));
        // Snapshot taken after the shade, so only the light option can change it.
        const Picture24 before = parts(c)->Image2->Picture();
        // The test photo is a plain picture: no face to measure.
        panel()->findChild<QCheckBox *>(QStringLiteral("LuzDaFoto"))->setChecked(true);
        QVERIFY(c->Model().Shade().matchLight);
        QVERIFY(!c->Model().Shade().light.measured);
        // With no face found, the option stays checked but nothing is measured and the pixels stay
        // as they were.
        QCOMPARE(parts(c)->Image2->Picture(), before);
        QVERIFY(m_messages.contains(QStringLiteral("Nenhum rosto encontrado na foto.")));
    }

    void lightMatchMeasuresTheFaceAndUncheckingReturns()
    {
        shippedChart();
        // The face photo is copied into the salon folder and opened from there.
        QVERIFY(QFile::copy(QStringLiteral(QUENDA_TEST_PHOTOS "/grace_hopper.jpg"),
                            m_salon->AppDir() + QStringLiteral("Rosto.jpg")));
        TF_FILHO *c = start(m_salon->AppDir() + QStringLiteral("Rosto.jpg"));
        // If opening fails, the collected messages go into the failure text.
        QVERIFY2(c, qPrintable(m_messages.join(QLatin1Char('|'))));
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        click(QStringLiteral("7.0"));
        const Picture24 unmatched = parts(c)->Image2->Picture();
        auto *light = panel()->findChild<QCheckBox *>(QStringLiteral("LuzDaFoto"));
        light->setChecked(true);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        const ShadeRecipe matched = c->Model().Shade();
        QVERIFY(matched.light.measured);
        // A measured face lightness must fall strictly between 20 and 90.
        QVERIFY(matched.light.lightness > 20 && matched.light.lightness < 90);
        QVERIFY(parts(c)->Image2->Picture() != unmatched);
        light->setChecked(false);
        QVERIFY(!c->Model().Shade().matchLight);
        // Unchecking restores the exact picture from before matching.
        QCOMPARE(parts(c)->Image2->Picture(), unmatched);
    }

    void brokenChartIsToldLineByLine()
    {
        // Two rows: the first has a valid colour, the second an invalid one.
        writeChart("7;0;Louro Médio;#A07850\n7;1;Sem cor válida;#XYZ\n");
        QVERIFY(start());
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        QCOMPARE(m_messages.size(), qsizetype(1));
        QVERIFY(m_messages.first().contains(QStringLiteral("Linha 2")));
        QVERIFY(panel());
        QCOMPARE(panel()->Chart().Shades().size(), std::size_t(1));

        // The windows are destroyed before the chart file is removed, so the second start reads a
        // salon with no chart.
        ProgramWindows::Destroy();
        QFile::remove(m_salon->AppDir() + QStringLiteral("Coloracao.txt"));
        QVERIFY(start());
        // Cleared after start so only the command's own message is counted.
        m_messages.clear();
        F_HAIR->MenuItem(QStringLiteral("Coloracao1"))->trigger();
        QCOMPARE(m_messages.size(), qsizetype(1));
        // With no chart at all, the user is told once and no panel is built.
        QVERIFY(!panel());
    }
};

QTEST_MAIN(ShadeCommandsTest)
#include "ShadeCommandsTest.moc"
