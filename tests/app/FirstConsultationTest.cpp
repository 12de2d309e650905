// A whole first consultation as a newcomer goes through it: questions that
// answer the mouse whatever tool is on, recolours that never make the hair
// vanish, the help that tells every command and key.
#include "CompositionTestAccess.h"
#include "ExtensionIconProvider.h"
#include "HairPixels.h"
#include "ImageDialogFilter.h"
#include "ImageFile.h"
#include "ProgramWindows.h"
#include "SaneTestBackend.h"
#include "TBitBtn.h"
#include "TColourPanel.h"
#include "TF_DRAW.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TF_QSTART.h"
#include "TF_THUMBS.h"
#include "TGradientPanel.h"
#include "THSVBox.h"
#include "THairImportDialog.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TOpenImageDialog.h"
#include "TResizeHandle.h"
#include "TSaveImageDialog.h"
#include "TSpeedButton.h"
#include "TThumbGrid.h"
#include "TToolItem.h"
#include "TViewBase.h"
#include "TestSalon.h"
#include "TwainSource.h"
#include "WholePhotoFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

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

// A dark lock on a plain blue backdrop: something the import cuts out.
Picture24 lockOnBackdrop()
{
    Picture24 p(200, 260);
    p.fill(0x30, 0x60, 0xD0);
    for (int y = 30; y < 230; ++y)
        for (int x = 40; x < 160; ++x)
            p.setPixel(x, y, 0x5A3218);
    return p;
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
        int waited = 0;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A person clicks once the box is up and active.
            if (!box || (QApplication::activeWindow() != box && ++waited < 100))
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

    QString m_importTitle;
    int m_importCategory = -1;

    // Imports the lock through the open dialog and the import dialog, as
    // they are first offered.
    void importThroughTheDialogs(const std::function<void()> &command)
    {
        const QString picture = m_salon->AppDir() + QStringLiteral("Mecha.png");
        QVERIFY(ImageFile::save(picture.toStdString(), lockOnBackdrop()).ok);
        TOpenImageDialog::SetRunner([this, picture](TOpenImageDialog &d) {
            m_importTitle = d.Title();
            d.SetFileName(picture);
            return true;
        });
        THairImportDialog::SetRunner([this](THairImportDialog &d) {
            m_importCategory = d.Category();
            d.show();
            QTest::mouseClick(d.BT_IMPORTAR, Qt::LeftButton);
            return d.result() == QDialog::Accepted;
        });
        command();
        TOpenImageDialog::SetRunner({});
        THairImportDialog::SetRunner({});
    }

    static QString selectedHair(int code)
    {
        const TThumbGrid *grid = F_THUMBS->ThumbGrid[code];
        return grid->SelectedImage() < 0 ? QString()
                                         : QFileInfo(grid->ImageFileName(grid->SelectedImage())).fileName();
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
        TOpenImageDialog::SetRunner({});
        THairImportDialog::SetRunner({});
        QDir::setCurrent(QDir::tempPath());
        m_salon.reset();
    }

    // ------------------------------------------------------------ questions

    void theExitQuestionAnswersTheMouseWithTheResizeToolOn()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        QTest::keyClick(F_HAIR, Qt::Key_F3);
        QVERIFY(parts(c)->SH1->Attached());
        QCOMPARE(QWidget::mouseGrabber(), static_cast<QWidget *>(parts(c)->SH1));

        // The real box: no question sink. While it asks, nothing else
        // holds the mouse (a grab would take the box's clicks). The look is
        // kept in no file, so it asks to save it first.
        QVERIFY(answerWithMouse(QStringLiteral("Cancelar"), [] { F_HAIR->Sair1Click(); }));
        QCOMPARE(m_grabberWhileAsked.data(), nullptr);
        QVERIFY(F_HAIR->isVisible());
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        // The resize tool is still on, and has the mouse again once its
        // window is active.
        QVERIFY(parts(c)->SH1->Attached());
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
        QTRY_COMPARE(QWidget::mouseGrabber(), static_cast<QWidget *>(parts(c)->SH1));

        QVERIFY(answerWithMouse(QStringLiteral("Descartar"), [] { F_HAIR->Sair1Click(); }));
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QVERIFY(!F_HAIR->isVisible());
    }

    void aMessageBoxAnswersTheMouseWithTheResizeToolOn()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        F_HAIR->Redimensionar1Click();
        QVERIFY(parts(c)->SH1->Attached());
        TF_HAIR::SetMessageSink({});
        QVERIFY(answerWithMouse(QStringLiteral("OK"), [] {
            F_HAIR->ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"),
                                QStringLiteral("WARNING"));
        }));
        QCOMPARE(m_grabberWhileAsked.data(), nullptr);
        QVERIFY(parts(c)->SH1->Attached());
    }

    // ------------------------------------------------------------ pale colours

    void aPalePointOfTheColourSquareKeepsTheHairVisible()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        const Picture24 hair = parts(c)->Image2->Picture();
        F_HAIR->BT_SLIDERSClick();
        TColourPanel *p = F_HAIR->ColourPanel;
        // The top-left of the square: no saturation, full value.
        QTest::mouseClick(p->HSVBox1, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QTRY_VERIFY(!p->RecomputePending());
        QVERIFY(p->sRed->value() > 200 && p->sGreen->value() > 200 && p->sBlue->value() > 200);
        const Picture24 &shown = parts(c)->Image2->Picture();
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
        const Picture24 hair = parts(c)->ImageAux2->Bitmap();
        QCOMPARE(hair.pixel(20, 20), kPaleHair);
        F_HAIR->Amarelo1Click(); // red and green +100: the pale hair turns white
        const Picture24 &shown = parts(c)->Image2->Picture();
        QCOMPARE(keyOf(shown), 0xFFFFFFu);
        QCOMPARE(visibleHairPixels(hair, shown), hairPixels(hair));
        QCOMPARE(backgroundShown(hair, shown), 0);
        QCOMPARE(shown.pixel(20, 20), 0xFFFFFEu);
        // A preset that leaves the hair apart from the key changes nothing more.
        F_HAIR->Normal1Click();
        QCOMPARE(parts(c)->Image2->Picture(), hair);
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
        const Picture24 &shown = parts(c)->Image2->Picture();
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
        const Picture24 master = parts(c)->ImageAux2->Bitmap();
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
        const Picture24 &shown = parts(c)->Image2->Picture();
        QCOMPARE(keyOf(shown), 0xFFFFFFu);
        QCOMPARE(visibleHairPixels(master, shown), hairPixels(master));
        QCOMPARE(shown.pixel(15, 15), 0xFFFFFEu);
        QCOMPARE(shown.pixel(2, 2), 0xFFFFFFu);
    }

    // ------------------------------------------------------------ capture

    void aCaptureWithNoScannerSaysWhyAndWhereToChooseOne()
    {
        // A SANE configuration that loads no backend: no device at all.
        QTemporaryDir config;
        QVERIFY(config.isValid());
        QFile dll(config.filePath(QStringLiteral("dll.conf")));
        QVERIFY(dll.open(QIODevice::WriteOnly));
        dll.close();
        const QByteArray previous = qgetenv("SANE_CONFIG_DIR");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
        TwainSource::SetProgressDialogEnabled(false);
        F_HAIR->CapturaTWAIN1Click();
        qputenv("SANE_CONFIG_DIR", previous);
        QCOMPARE(m_messages,
                 QStringList({QStringLiteral(
                     "Captura Twain falhou.\nNenhum dispositivo de captura encontrado.\n"
                     "Ligue o scanner ou a câmera e escolha-o em Imagem > Selecionar Captura TWAIN.")}));
        QVERIFY(F_HAIR->statusBar()->currentMessage().startsWith(QStringLiteral("Nenhum dispositivo")));
        QCOMPARE(F_HAIR->CompositionCount(), 0);
    }

    void aChosenScannerThatIsGoneIsNamedInTheStatusBar()
    {
        UseSaneTestBackend();
        TwainSource::SetProgressDialogEnabled(false);
        F_HAIR->Twain->SetSourceName(QStringLiteral("test:99"));
        F_HAIR->CapturaTWAIN1Click();
        QCOMPARE(m_messages, QStringList({QStringLiteral("Captura Twain falhou.")}));
        QCOMPARE(
            F_HAIR->statusBar()->currentMessage(),
            QStringLiteral("Dispositivo de captura não encontrado. "
                           "Ligue o scanner ou a câmera e escolha-o em Imagem > Selecionar Captura TWAIN."));
        QVERIFY(F_HAIR->MenuItem(QStringLiteral("SelecionarCapturaTWAIN1")));
    }

    // ------------------------------------------------------------ texts

    void theFileDialogsNameTheirFormatsAndFoldersInPortuguese()
    {
        for (const QString &filter : {F_HAIR->OD_ABRIR->Filter(), F_HAIR->SD_SALVAR->Filter()}) {
            const QStringList entries = ImageDialogFilter::ToEntries(filter);
            QVERIFY(entries.first().startsWith(QStringLiteral("Todas as imagens (*.jpg *.jpeg")));
            QVERIFY(entries.contains(QStringLiteral("Arquivos JPEG (*.jpg *.jpeg)")));
            QCOMPARE(entries.at(6), QStringLiteral("Arquivos BMP (*.bmp)"));
            QVERIFY2(!filter.contains(QStringLiteral(" files")) &&
                         !filter.contains(QStringLiteral("All graphics")),
                     qPrintable(filter));
            // Only the names changed: the same patterns, in the same places.
            QCOMPARE(ImageDialogFilter::Extensions(filter, 6), QStringList({QStringLiteral("bmp")}));
        }
        QCOMPARE(ImageDialogFilter::ToEntries(F_HAIR->OD_ABRIR->Filter()).last(),
                 QStringLiteral("Arquivos WebP (*.webp)"));
        // The save dialog still starts at BMP and writes what is chosen.
        QCOMPARE(F_HAIR->SD_SALVAR->FilterIndex(), TSaveImageDialog::kBmpFilterIndex);
        ExtensionIconProvider icons;
        QCOMPARE(icons.type(QFileInfo(m_salon->AppDir())), QStringLiteral("Pasta"));
    }

    void theCataloguesTabsAllShowWithoutArrows()
    {
        F_HAIR->ToolItem(QStringLiteral("BT_CC"))->trigger();
        QVERIFY(F_THUMBS->isVisible());
        QTabBar *tabs = F_THUMBS->PageControl1->tabBar();
        const int screen = F_THUMBS->screen()->availableGeometry().width();
        if (screen < 1000) {
            // A small screen (the test's own): the window takes all of its
            // width before any tab needs the arrows.
            QCOMPARE(F_THUMBS->width(), screen);
            QSKIP("all tabs fit only on a wider screen");
        }
        QVERIFY2(tabs->sizeHint().width() <= tabs->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(tabs->sizeHint().width()).arg(tabs->width())));
        // Every tab's text whole: its rectangle inside the bar.
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY(tabs->rect().contains(tabs->tabRect(i)));
    }

    void theFileDialogsColumnsShowTheirTextsWhole()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Fotos da semana")));
        QVERIFY(ImageFile::save((dir.path() + QStringLiteral("/Cliente.png")).toStdString(), lockOnBackdrop())
                    .ok);
        F_HAIR->OD_ABRIR->SetInitialDir(dir.path());
        QStringList cut;
        bool seen = false;
        // The sizes and dates arrive from the listing thread after the rows,
        // and the columns follow at the next layout: a column counts as cut
        // only when it stays so for a second.
        int looks = 0;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (!details || details->model()->rowCount(details->rootIndex()) < 2)
                return; // still listing
            seen = true;
            cut.clear();
            QHeaderView *header = details->header();
            for (int column = 1; column < header->count(); ++column)
                if (!header->isSectionHidden(column) &&
                    header->sectionSize(column) <
                        static_cast<QAbstractItemView *>(details)->sizeHintForColumn(column))
                    cut << QString::number(column);
            if (auto *places = dialog->findChild<QAbstractItemView *>(QStringLiteral("sidebar")))
                if (places->viewport()->width() < places->sizeHintForColumn(0))
                    cut << QStringLiteral("sidebar");
            if (cut.isEmpty() || ++looks >= 50) {
                poll.stop();
                dialog->reject();
            }
        });
        poll.start();
        QVERIFY(!F_HAIR->OD_ABRIR->Execute());
        QVERIFY(seen);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(','))));
    }

    // ------------------------------------------------------------ help

    void theHelpNamesEveryEntryWithAKeyAndTheAdditions()
    {
        QFile file(QStringLiteral(QUENDA_SOURCE_DIR "/salon/QUENDA.HLP"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        const QString help = document.toPlainText().simplified();

        // A key stands on its own: "F1" is not found inside "F10" or "Ctrl+F1".
        const auto mentionsKey = [&help](QString key) {
            key.replace(QStringLiteral("Ins"), QStringLiteral("Insert"))
                .replace(QStringLiteral("Del"), QStringLiteral("Delete"));
            const QRegularExpression alone(QStringLiteral("(?<![\\w+])") + QRegularExpression::escape(key) +
                                           QStringLiteral("(?![\\w+])"));
            return help.contains(alone);
        };
        const auto captionOf = [](const QAction *a) {
            QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
            return caption.remove(QLatin1Char('&')).remove(QStringLiteral("...")).trimmed();
        };
        QStringList missing;
        int entriesWithKeys = 0;
        std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
            for (const QAction *a : actions) {
                if (a->menu()) {
                    walk(a->menu()->actions());
                    continue;
                }
                QString key = a->shortcut().toString(QKeySequence::PortableText);
                if (key.isEmpty())
                    key = a->text().section(QLatin1Char('\t'), 1);
                if (key.isEmpty() || a->objectName().startsWith(QLatin1String("WindowListEntry")))
                    continue;
                ++entriesWithKeys;
                if (!mentionsKey(key))
                    missing << key;
                if (!help.contains(captionOf(a), Qt::CaseInsensitive))
                    missing << captionOf(a);
            }
        };
        walk(F_HAIR->menuBar()->actions());
        walk(F_DRAW->menuBar()->actions());
        QVERIFY(entriesWithKeys > 30);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));

        for (const char *addition :
             {"Bordas Suaves", "Salvar em Alta Resolução", "Salvar Antes e Depois", "Importar Cabelo", "HEIC",
              "WebP", "Selecionar Captura TWAIN", "Ajustar à Janela"})
            QVERIFY2(help.contains(QString::fromUtf8(addition)), addition);
    }

    void theFirstStepsGiveTheExampleTheyAnnounce()
    {
        F_HAIR->QuickStartClick();
        auto *page = F_QSTART->PageControl1->widget(0)->findChild<QTextBrowser *>(QStringLiteral("PageText"));
        QVERIFY(page);
        const QString text = page->toPlainText().simplified();
        const int at = text.indexOf(QStringLiteral("Por exemplo:"));
        QVERIFY(at >= 0);
        // Something follows before the next line ("ou").
        const QString after = text.mid(at + 12).section(QStringLiteral(" ou "), 0, 0).trimmed();
        QCOMPARE(after, QStringLiteral("na página Fotos, clique em Modelo.JPG."));
        F_QSTART->close();
    }

    // ------------------------------------------------------------ colour panel

    void f10OpensThePanelBesideTheCompositionAndClosesItAgain()
    {
        TF_FILHO *c = openWithHair();
        QVERIFY(c);
        QWidget *panel = F_HAIR->GradientPanel1;
        QTest::keyClick(F_HAIR, Qt::Key_F10);
        QVERIFY(panel->isVisible());
        QVERIFY(F_HAIR->ColourPanelOpen);
        // Beside the composition's window, not over it, and inside the area.
        const QWidget *window = c->parentWidget();
        const QRect composition(window->mapTo(F_HAIR, QPoint(0, 0)), window->size());
        QVERIFY2(!panel->geometry().intersects(composition),
                 qPrintable(QStringLiteral("%1,%2").arg(panel->x()).arg(panel->y())));
        const QWidget *area = F_HAIR->MdiArea();
        QVERIFY(QRect(area->mapTo(F_HAIR, QPoint(0, 0)), area->size()).contains(panel->geometry()));

        QTest::keyClick(F_HAIR, Qt::Key_F10);
        QVERIFY(!panel->isVisible());
        QVERIFY(!F_HAIR->ColourPanelOpen);
        QTest::keyClick(F_HAIR, Qt::Key_F10);
        QVERIFY(panel->isVisible());
        QTest::keyClick(F_HAIR, Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(!F_HAIR->ColourPanelOpen);
        // With the panel gone, Escape is nobody's shortcut any more.
        QVERIFY(F_HAIR->ToolItem(QStringLiteral("BT_SCROLL"))->isChecked());
    }

    void thePanelOpensWhereItWasMovedTo()
    {
        QVERIFY(openWithHair());
        QWidget *panel = F_HAIR->GradientPanel1;
        QTest::keyClick(F_HAIR, Qt::Key_F10);
        QVERIFY(panel->isVisible());
        const QPoint grip(120, 3); // the title strip
        QTest::mousePress(panel, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-60, 90)),
                         panel->mapToGlobal(QPointF(grip + QPoint(-60, 90))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, grip + QPoint(-60, 90));
        const QPoint movedTo = panel->pos();
        QTest::keyClick(F_HAIR, Qt::Key_F10);
        QVERIFY(!panel->isVisible());
        // Another composition, elsewhere: the panel stays where it was put.
        QVERIFY(openWithHair());
        QTest::keyClick(F_HAIR, Qt::Key_F10);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->pos(), movedTo);
    }

    // ------------------------------------------------------------ windows

    void tiledCompositionsEachShowTheirWholePhoto()
    {
        TF_FILHO *zoomed = openWithHair();
        QVERIFY(zoomed);
        // Only a corner in sight, as a flag's corner would be.
        parts(zoomed)->Image1->SetZoom(300);
        parts(zoomed)->Image1->SetViewXY(200, 150);
        parts(zoomed)->Image2->move(40, 30);
        const QPoint hairOnPhoto(parts(zoomed)->Image1->ClientToPictureX(40),
                                 parts(zoomed)->Image1->ClientToPictureY(30));
        QVERIFY(openWithHair());
        QVERIFY(openWithHair());
        F_HAIR->MenuItem(QStringLiteral("LadoALado1"))->trigger();
        const int border = TViewBase::kBorderWidth;
        for (TF_FILHO *c : F_HAIR->Compositions()) {
            const int zoom = parts(c)->Image1->Zoom();
            const int roomW = c->width() - 2 * border, roomH = c->height() - 2 * border;
            QCOMPARE(zoom, WholePhotoFit::LargestZoom(400, 300, roomW, roomH));
            QVERIFY(WholePhotoFit::Zoomed(400, zoom) <= roomW && WholePhotoFit::Zoomed(300, zoom) <= roomH);
            QCOMPARE(parts(c)->Image1->ViewX(), 0);
            QCOMPARE(parts(c)->Image1->ViewY(), 0);
        }
        // The hair stays on the same part of the photo.
        const QPoint hairNow(parts(zoomed)->Image1->ClientToPictureX(parts(zoomed)->Image2->x()),
                             parts(zoomed)->Image1->ClientToPictureY(parts(zoomed)->Image2->y()));
        QVERIFY2((hairNow - hairOnPhoto).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(hairNow.x()).arg(hairNow.y())));
    }

    void cascadedWindowsEachFitTheFreeArea()
    {
        for (int i = 0; i < 6; ++i)
            QVERIFY(openWithHair());
        TF_FILHO *active = F_HAIR->ActiveComposition();
        // Each as large as the area, as "Foto Inteira" leaves a big photo.
        for (QMdiSubWindow *w : F_HAIR->MdiArea()->subWindowList())
            w->resize(F_HAIR->MdiArea()->viewport()->size());
        F_HAIR->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(active->parentWidget()));
        F_HAIR->MenuItem(QStringLiteral("Cascata1"))->trigger();
        const QRect free(QPoint(0, 0), F_HAIR->MdiArea()->viewport()->size());
        QSet<int> tops;
        QList<QSize> sizes;
        QPoint reach(0, 0);
        for (QMdiSubWindow *w : F_HAIR->MdiArea()->subWindowList(QMdiArea::StackingOrder)) {
            QVERIFY2(
                free.contains(w->geometry()),
                qPrintable(
                    QStringLiteral("%1 %2 %3 %4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
            tops << w->y();
            sizes << w->size();
            QVERIFY(w->geometry().right() >= reach.x() && w->geometry().bottom() >= reach.y());
            reach = w->geometry().bottomRight();
        }
        QCOMPARE(tops.size(), 6); // one step apart, none hidden behind another
        // All of one size, the top one reaching the area's far corner: the
        // free area is used, not a corner of it.
        QCOMPARE(QSet<QSize>(sizes.begin(), sizes.end()).size(), 1);
        QVERIFY(free.right() - reach.x() < 40 && free.bottom() - reach.y() < 40);
        QCOMPARE(F_HAIR->ActiveComposition(), active);
    }

    // ------------------------------------------------------------ import

    void theImportStartsAtTheOpenPageAndShowsWhereTheHairWent()
    {
        // A photo of the first category is open; the browser shows another.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QCOMPARE(parts(F_HAIR->ActiveComposition())->lblTipo, QStringLiteral("0"));
        F_HAIR->ToolItem(QStringLiteral("BT_LC"))->trigger(); // "Longos e Claros", code 4
        QVERIFY(F_THUMBS->isVisible());
        // The user turns to "Longos/Escuros" by its tab, then back.
        QTabBar *tabs = F_THUMBS->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
        QCOMPARE(F_THUMBS->PageControl1->currentIndex(), 6);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
        const QString openTitle = F_HAIR->OD_ABRIR->Title();
        importThroughTheDialogs([] { F_HAIR->MenuItem(QStringLiteral("ImportarCabelo1"))->trigger(); });
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(m_importTitle, QStringLiteral("Importar Cabelo"));
        QCOMPARE(F_HAIR->OD_ABRIR->Title(), openTitle); // opening photos keeps its own title
        QCOMPARE(m_importCategory, 4);
        QVERIFY(QFile::exists(m_salon->AppDir() + QStringLiteral("Quenda5/Longos e Claros/4.GIF")));
        QCOMPARE(F_HAIR->statusBar()->currentMessage(),
                 QStringLiteral("Cabelo importado em Longos e Claros, número 4."));
        QCOMPARE(F_THUMBS->PageControl1->currentIndex(), 5);
        QCOMPARE(selectedHair(4), QStringLiteral("4.GIF"));
        // Selected, not chosen: no composition was asked for.
        QCOMPARE(F_HAIR->CompositionCount(), 1);
    }

    void theImportStartsAtThePageShownLastWhenTheBrowserIsClosed()
    {
        F_HAIR->ToolItem(QStringLiteral("BT_CC"))->trigger();
        // Turned to by its tab: "Masculinos", code 6.
        QTabBar *tabs = F_THUMBS->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(7).center());
        F_THUMBS->close();
        importThroughTheDialogs([] { F_HAIR->ImportarCabelo1Click(); });
        QCOMPARE(m_importCategory, 6);
        QCOMPARE(F_HAIR->statusBar()->currentMessage(),
                 QStringLiteral("Cabelo importado em Masculinos, número 4."));
        // The page shows the new hair selected when it is next opened.
        F_HAIR->ToolItem(QStringLiteral("BT_M"))->trigger();
        QCOMPARE(F_THUMBS->ThumbGrid[6]->ImageCount(), 4);
        QCOMPARE(selectedHair(6), QStringLiteral("4.GIF"));
    }

    void aPageButtonImportIntoAnotherCategoryShowsThatOne()
    {
        F_HAIR->ToolItem(QStringLiteral("BT_CE"))->trigger(); // code 1
        const QString picture = m_salon->AppDir() + QStringLiteral("Mecha.png");
        QVERIFY(ImageFile::save(picture.toStdString(), lockOnBackdrop()).ok);
        TOpenImageDialog::SetRunner([picture](TOpenImageDialog &d) {
            d.SetFileName(picture);
            return true;
        });
        THairImportDialog::SetRunner([](THairImportDialog &d) {
            d.show();
            d.CB_CATEGORIA->setCurrentIndex(3); // the user picks "Médios e Escuros"
            QTest::mouseClick(d.BT_IMPORTAR, Qt::LeftButton);
            return d.result() == QDialog::Accepted;
        });
        QTest::mouseClick(F_THUMBS->BT_Importar[1], Qt::LeftButton);
        QCOMPARE(F_HAIR->statusBar()->currentMessage(),
                 QStringLiteral("Cabelo importado em Médios e Escuros, número 4."));
        QCOMPARE(F_THUMBS->PageControl1->currentIndex(), 4);
        QCOMPARE(selectedHair(3), QStringLiteral("4.GIF"));
    }
};

QTEST_MAIN(FirstConsultationTest)
#include "FirstConsultationTest.moc"
