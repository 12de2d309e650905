// A whole first consultation as a newcomer goes through it: questions that
// answer the mouse whatever tool is on, recolours that never make the hair
// vanish, the help that tells every command and key.
#include "HairPixels.h"
#include "ProgramWindows.h"
#include "TColourPanel.h"
#include "TF_DRAW.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "THSVBox.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TResizeHandle.h"
#include "TSpeedButton.h"
#include "TToolItem.h"
#include "TestSalon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// A hair whose pixels a pale tint turns white like its background.
constexpr std::uint32_t kPaleHair = 0xC8C8FF;

Picture24 hairOf(std::uint32_t colour, int width = 60, int height = 40)
{
    Picture24 hair(width, height);
    hair.fill(255, 255, 255);
    for (int y = 5; y < height - 5; ++y)
        for (int x = 5; x < width - 5; ++x)
            hair.setPixel(x, y, colour);
    return hair;
}

std::uint32_t keyOf(const Picture24 &p)
{
    return p.pixel(0, p.height() - 1);
}

// Pixels of `shown` that differ from its key, where `source` has hair.
int visibleHairPixels(const Picture24 &source, const Picture24 &shown)
{
    int visible = 0;
    const std::uint32_t sourceKey = keyOf(source);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (source.pixel(x, y) != sourceKey && shown.pixel(x, y) != keyOf(shown))
                ++visible;
    return visible;
}

int hairPixels(const Picture24 &source)
{
    int count = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            count += source.pixel(x, y) != keyOf(source);
    return count;
}

// Background pixels that no longer have the key colour.
int backgroundShown(const Picture24 &source, const Picture24 &shown)
{
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (source.pixel(x, y) == keyOf(source) && shown.pixel(x, y) != keyOf(shown))
                ++count;
    return count;
}

} // namespace

class FirstConsultationTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSalon> m_salon;
    QStringList m_messages;
    /** Whoever held the mouse when the box was answered. */
    QPointer<QWidget> m_grabberWhileAsked;

    TF_FILHO *openWithHair(int hairNumber = 1)
    {
        const int before = F_HAIR->CompositionCount();
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        if (F_HAIR->CompositionCount() != before + 1)
            return nullptr;
        TF_FILHO *c = F_HAIR->ActiveComposition();
        if (hairNumber != 1)
            c->ChangeHair(hairNumber);
        F_HAIR->Inserir1Click();
        return c;
    }

    /**
     * Answers the next modal box by a real mouse click on the button with
     * `caption`, while `ask` runs. Returns false when the box did not take
     * the click; the box is then closed without an answer so the test goes on.
     */
    bool answerWithMouse(const QString &caption, const std::function<void()> &ask)
    {
        bool answered = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>()) {
                if (b->text().remove(QLatin1Char('&')) == caption) {
                    // Through the box's window, as the window system sends
                    // it, so a mouse grab elsewhere has its say. (No move
                    // first: under X a grabbed pointer's moves go to the
                    // grabbing window, which the box blocks.)
                    const QPoint at = b->mapTo(box, b->rect().center());
                    m_grabberWhileAsked = QWidget::mouseGrabber();
                    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, at);
                    answered = !box->isVisible();
                    break;
                }
            }
            if (box->isVisible())
                box->reject();
        });
        poll.start();
        ask();
        return answered;
    }

private slots:
    void init()
    {
        m_salon = std::make_unique<TestSalon>(3);
        m_messages.clear();
        TF_HAIR::SetMessageSink([this](const QString &text, const QString &) { m_messages << text; });
        ProgramWindows::Create(m_salon->AppDir());
        F_HAIR->resize(1100, 800);
        F_HAIR->show();
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
    }

    void cleanup()
    {
        ProgramWindows::Destroy();
        TF_HAIR::SetMessageSink({});
        TF_HAIR::SetQuestionSink({});
        QDir::setCurrent(QDir::tempPath());
        m_salon.reset();
    }

    // ------------------------------------------------------------ questions

    void theExitQuestionAnswersTheMouseWithTheResizeToolOn()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        QTest::keyClick(F_HAIR, Qt::Key_F3);
        QVERIFY(c->SH1->Attached());
        QCOMPARE(QWidget::mouseGrabber(), static_cast<QWidget *>(c->SH1));

        // The real box: no question sink. While it asks, nothing else
        // holds the mouse (a grab would take the box's clicks).
        QVERIFY(answerWithMouse(QStringLiteral("Não"), [] { F_HAIR->Sair1Click(); }));
        QCOMPARE(m_grabberWhileAsked.data(), nullptr);
        QVERIFY(F_HAIR->isVisible());
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        // The resize tool is still on, and has the mouse again once its
        // window is active.
        QVERIFY(c->SH1->Attached());
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
        QTRY_COMPARE(QWidget::mouseGrabber(), static_cast<QWidget *>(c->SH1));

        QVERIFY(answerWithMouse(QStringLiteral("Sim"), [] { F_HAIR->Sair1Click(); }));
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QVERIFY(!F_HAIR->isVisible());
    }

    void aMessageBoxAnswersTheMouseWithTheResizeToolOn()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        F_HAIR->Redimensionar1Click();
        QVERIFY(c->SH1->Attached());
        TF_HAIR::SetMessageSink({});
        QVERIFY(answerWithMouse(QStringLiteral("OK"), [] {
            F_HAIR->ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"),
                                QStringLiteral("WARNING"));
        }));
        QCOMPARE(m_grabberWhileAsked.data(), nullptr);
        QVERIFY(c->SH1->Attached());
    }

    // ------------------------------------------------------------ pale colours

    void aPalePointOfTheColourSquareKeepsTheHairVisible()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 hair = c->Image2->Picture();
        F_HAIR->BT_SLIDERSClick();
        TColourPanel *p = F_HAIR->ColourPanel;
        // The top-left of the square: no saturation, full value.
        QTest::mouseClick(p->HSVBox1, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QTRY_VERIFY(!p->RecomputePending());
        QVERIFY(p->sRed->value() > 200 && p->sGreen->value() > 200 && p->sBlue->value() > 200);
        const Picture24 &shown = c->Image2->Picture();
        QCOMPARE(keyOf(shown), 0xFFFFFFu);
        QCOMPARE(visibleHairPixels(hair, shown), hairPixels(hair));
        QCOMPARE(backgroundShown(hair, shown), 0);
        QCOMPARE(shown.pixel(20, 20), 0xFFFFFEu);
    }

    void aPresetThatWhitensPaleHairKeepsItVisible()
    {
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Curtos e Claros/3.GIF"), hairOf(kPaleHair)));
        TF_FILHO *c = openWithHair(3);
        QVERIFY(c);
        const Picture24 hair = c->ImageAux2->Bitmap();
        QCOMPARE(hair.pixel(20, 20), kPaleHair);
        F_HAIR->Amarelo1Click(); // red and green +100: the pale hair turns white
        const Picture24 &shown = c->Image2->Picture();
        QCOMPARE(keyOf(shown), 0xFFFFFFu);
        QCOMPARE(visibleHairPixels(hair, shown), hairPixels(hair));
        QCOMPARE(backgroundShown(hair, shown), 0);
        QCOMPARE(shown.pixel(20, 20), 0xFFFFFEu);
        // A preset that leaves the hair apart from the key changes nothing more.
        F_HAIR->Normal1Click();
        QCOMPARE(c->Image2->Picture(), hair);
    }

    void flipOfAHairReachingTheBottomRightKeepsTheBackgroundTheKey()
    {
        // A long hair cut off at the bottom, on the right side only.
        Picture24 hair(60, 40);
        hair.fill(255, 255, 255);
        for (int y = 10; y < 40; ++y)
            for (int x = 30; x < 60; ++x)
                hair.setPixel(x, y, 0x402010);
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Curtos e Claros/3.GIF"), hair));
        TF_FILHO *c = openWithHair(3);
        QVERIFY(c);
        F_HAIR->Flip1Click();
        const Picture24 &shown = c->Image2->Picture();
        QCOMPARE(keyOf(shown), 0xFFFFFFu);
        Picture24 mirrored = hair;
        MirrorHair(mirrored);
        // The plain mirror, but for the corner that names the key: the hair
        // shows, the white background is left out.
        int hairShown = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (!(x == 0 && y == 39)) {
                    QCOMPARE(shown.pixel(x, y), mirrored.pixel(x, y));
                    hairShown += shown.pixel(x, y) != keyOf(shown);
                }
        QCOMPARE(hairShown, 30 * 30 - 1);
        QCOMPARE(shown.pixel(1, 39), 0x402010u);
    }

    void retouchedHairPaintedInTheKeyColourStaysVisible()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 master = c->ImageAux2->Bitmap();
        bool ran = false;
        QTimer::singleShot(0, F_DRAW, [&] {
            ran = F_DRAW->isVisible();
            // Paint part of the hair white, the background's colour.
            Picture24 edited = F_DRAW->Image->Bitmap();
            for (int y = 10; y < 20; ++y)
                for (int x = 10; x < 30; ++x)
                    edited.setPixel(x, y, 0xFFFFFF);
            F_DRAW->Image->SetBitmap(edited);
            QTest::mouseClick(F_DRAW->QuendaButton1, Qt::LeftButton);
            if (F_DRAW->isVisible())
                F_DRAW->close();
        });
        F_HAIR->RetoqueCabelo1Click();
        QVERIFY(ran);
        const Picture24 &shown = c->Image2->Picture();
        QCOMPARE(keyOf(shown), 0xFFFFFFu);
        QCOMPARE(visibleHairPixels(master, shown), hairPixels(master));
        QCOMPARE(shown.pixel(15, 15), 0xFFFFFEu);
        QCOMPARE(shown.pixel(2, 2), 0xFFFFFFu);
    }
};

QTEST_MAIN(FirstConsultationTest)
#include "FirstConsultationTest.moc"
