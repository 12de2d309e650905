// What a newcomer meets first: leaving asks before compositions go, the
// Janela menu arranges and lists the compositions, "Foto Inteira" shows the
// whole photo with the hair where it was, saving to a read-only format says
// what can be written, and Escape closes the help.
#include "CompositionTestAccess.h"
#include "MainWindowFixture.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TF_QSTART.h"
#include "TF_SOBRE.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TSaveImageDialog.h"
#include "TToolItem.h"
#include "WholePhotoFit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

// Each test starts from a fresh salon and fresh program windows made by init; every question the
// program asks goes through a sink that records it in m_questions and answers with m_answer, and
// messages shown land in the fixture's m_messages.
class NewcomerTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Each question as "caption|text", in the order asked.
    QStringList m_questions;
    // The answer given to every question: false ("Não") unless a test sets it to true.
    bool m_answer = false;

    // Each call opens the salon's photo again in a new composition, so three calls give three
    // windows.
    void openPhoto() { F_HAIR->OpenPhotoFile(m_salon->PhotoPath()); }

    void pressOnFrame(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The frame is made active and waited for, so the key reaches the frame's shortcuts rather
        // than whatever window had focus.
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
        QTest::keyClick(F_HAIR, key, modifiers);
    }

    QStringList windowList() const
    {
        // Only the list's entries, named WindowListEntry…, are read; a checked entry starts with
        // "* " and the others with two spaces, so whole lists compare as strings.
        QStringList texts;
        for (QAction *a : F_HAIR->MenuItem(QStringLiteral("Janela1"))->menu()->actions())
            if (a->objectName().startsWith(QLatin1String("WindowListEntry")))
                texts << (a->isChecked() ? QStringLiteral("* ") : QStringLiteral("  ")) + a->text();
        return texts;
    }

private slots:
    void init()
    {
        PrepareSalon(2);
        m_questions.clear();
        m_answer = false;
        // The sink is set before the windows open, so any question asked while they are created is
        // already recorded.
        TF_HAIR::SetQuestionSink([this](const QString &text, const QString &caption) {
            m_questions << caption + QLatin1Char('|') + text;
            return m_answer;
        });
        OpenProgramWindows(QSize(1000, 800));
    }

    void cleanup()
    {
        // The save dialog runner is cleared and the program closed before the sink goes, so a
        // question asked while closing still reaches this test's sink.
        TSaveImageDialog::SetRunner({});
        CloseProgram();
        TF_HAIR::SetQuestionSink({});
    }

    // ------------------------------------------------------------ leaving

    void ctrlXWithCompositionsAsksAndNaoKeepsEverything()
    {
        openPhoto();
        openPhoto();
        TF_FILHO *active = F_HAIR->ActiveComposition();
        pressOnFrame(Qt::Key_X, Qt::ControlModifier);
        // One question, with caption QUENDA, asked by Ctrl+X while compositions are open.
        QCOMPARE(m_questions, QStringList({QStringLiteral(
                                  "QUENDA|Deseja sair do Quenda? As composições abertas serão fechadas.")}));
        QVERIFY(F_HAIR->isVisible());
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        // Answering "Não" leaves the frame, both compositions and the active one as they were,
        // with saving still available.
        QCOMPARE(F_HAIR->ActiveComposition(), active);
        QVERIFY(F_HAIR->MenuItem(QStringLiteral("Salvar1"))->isEnabled());
        // Asked again next time: a "Não" is not remembered as a "Sim".
        pressOnFrame(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(m_questions.size(), 2);
        QCOMPARE(F_HAIR->CompositionCount(), 2);
    }

    void ctrlXAnsweredSimClosesEverythingOnce()
    {
        openPhoto();
        m_answer = true;
        pressOnFrame(Qt::Key_X, Qt::ControlModifier);
        // QTRY waits for the count: the compositions may close only once pending events are
        // processed.
        QCOMPARE(m_questions.size(), 1); // not asked again by the window's own close
        QVERIFY(!F_HAIR->isVisible());
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
    }

    void closeBoxAsksToo()
    {
        openPhoto();
        // close() returns false when the close is refused by the "Não" answer.
        QVERIFY(!F_HAIR->close());
        QCOMPARE(m_questions.size(), 1);
        QVERIFY(F_HAIR->isVisible());
        // The refusal keeps the one composition open; with "Sim" the same close succeeds.
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        m_answer = true;
        QVERIFY(F_HAIR->close());
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
    }

    void withNothingOpenTheProgramEndsWithoutAQuestion()
    {
        // With no composition open, Ctrl+X ends the program without asking.
        pressOnFrame(Qt::Key_X, Qt::ControlModifier);
        QVERIFY(m_questions.isEmpty());
        QVERIFY(!F_HAIR->isVisible());
    }

    void theQuestionIsTranslated()
    {
        QFile f(m_salon->AppDir() + QStringLiteral("language.lng"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A [Messages] line maps the Portuguese question to its translation; the caption QUENDA is
        // left as it is.
        f.write("[Messages]\nDeseja sair do Quenda? As composições abertas serão fechadas.=Leave?\n");
        f.close();
        openPhoto();
        // The Sair entry asks the same question as Ctrl+X, now translated.
        F_HAIR->Sair1Click();
        QCOMPARE(m_questions, QStringList({QStringLiteral("QUENDA|Leave?")}));
        // Answered "Não", so the frame stays shown.
        QVERIFY(F_HAIR->isVisible());
    }

    // ------------------------------------------------------------ Janela menu

    void janelaEntriesComeAfterArrangeIconsAndTheRuleKeepsItsPlaces()
    {
        // Janela follows the Consulta menu.
        const QStringList names = {"ArranjarIcones1", "LadoALado1", "Cascata1", "N8"};
        // Menu index 7 counts from 0 along the bar: Arquivo, Editar, Imagem, Ajuste de Imagem,
        // Desenho, VirtualColor, Consulta, Janela.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(F_HAIR->MenuEntry(7, i)->objectName(), names[i]);
        QCOMPARE(F_HAIR->MenuItem("LadoALado1")->Caption(), QStringLiteral("Lado a &Lado"));
        QCOMPARE(F_HAIR->MenuItem("Cascata1")->Caption(), QStringLiteral("&Cascata"));
        QCOMPARE(F_HAIR->MenuItem("FotoInteira1")->Caption(), QStringLiteral("Foto &Inteira"));
        QCOMPARE(F_HAIR->MenuItem("FotoInteira1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
        // "Foto Inteira" is appended to Imagem: the rule's entries 0 to 3
        // are still Replay, Zoom Out, Zoom In and Tamanho Original.
        const QStringList ruled = {"Replay1", "Zoom1", "Zoom2", "tamanhoOriginal1"};
        // Menu index 2 is Imagem; its first four entries keep the positions the enabling rule
        // expects.
        for (int i = 0; i < ruled.size(); ++i)
            QCOMPARE(F_HAIR->MenuEntry(2, i)->objectName(), ruled[i]);
        // CapturaTWAIN1 stays at index 5 of Imagem.
        QCOMPARE(F_HAIR->MenuEntry(2, 5)->objectName(), QStringLiteral("CapturaTWAIN1"));
        const QList<QAction *> imagem = F_HAIR->MenuAction(2)->menu()->actions();
        // Foto Inteira comes after Visualizador42 in Imagem, i.e. added at its end.
        QVERIFY(imagem.indexOf(F_HAIR->MenuItem("FotoInteira1")) >
                imagem.indexOf(F_HAIR->MenuItem("Visualizador42")));

        // FormActivate applies the enabling rule with nothing open: composition entries off,
        // capture and arranging on.
        F_HAIR->FormActivate();
        QVERIFY(!F_HAIR->MenuItem("Replay1")->isEnabled());
        QVERIFY(!F_HAIR->MenuItem("FotoInteira1")->isEnabled());
        QVERIFY(F_HAIR->MenuItem("CapturaTWAIN1")->isEnabled());
        QVERIFY(F_HAIR->MenuItem("LadoALado1")->isEnabled());
        openPhoto();
        // Once a composition is open, every ruled entry and Foto Inteira are enabled.
        for (const QString &name : ruled)
            QVERIFY2(F_HAIR->MenuItem(name)->isEnabled(), qPrintable(name));
        QVERIFY(F_HAIR->MenuItem("FotoInteira1")->isEnabled());
        // Closing the only composition switches them off again.
        F_HAIR->Fechar1Click();
        QVERIFY(!F_HAIR->MenuItem("tamanhoOriginal1")->isEnabled());
        QVERIFY(!F_HAIR->MenuItem("FotoInteira1")->isEnabled());
    }

    void theWindowListChecksTheActiveComposition()
    {
        // With nothing open the menu lists no window.
        QVERIFY(windowList().isEmpty());
        openPhoto();
        openPhoto();
        openPhoto();
        const QList<QMdiSubWindow *> windows = F_HAIR->MdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(windows.size(), 3);
        // Each entry's text is the photo file, the hair number and the category name.
        const QString entry = QStringLiteral("Modelo.BMP - 1 - Curtos e Claros");
        // Entries get a mnemonic &1, &2, &3 in creation order; the last one opened is active and
        // therefore checked.
        QCOMPARE(windowList(), QStringList({"  &1 " + entry, "  &2 " + entry, "* &3 " + entry}));
        // Choosing an entry makes its composition the active one.
        QMenu *janela = F_HAIR->MenuItem("Janela1")->menu();
        // Entries are direct children of the Janela menu; WindowListEntry1 is the first
        // composition created.
        janela->findChild<QAction *>(QStringLiteral("WindowListEntry1"), Qt::FindDirectChildrenOnly)
            ->trigger();
        QCOMPARE(F_HAIR->MdiArea()->activeSubWindow(), windows[0]);
        QCOMPARE(windowList(), QStringList({"* &1 " + entry, "  &2 " + entry, "  &3 " + entry}));
        // A closed composition leaves the list.
        F_HAIR->Fechar1Click();
        QTRY_COMPARE(F_HAIR->CompositionCount(), 2);
        // aboutToShow is emitted as when the menu opens, so the list is rebuilt without the closed
        // composition.
        emit janela->aboutToShow();
        QCOMPARE(windowList().size(), 2);
    }

    void tileLaysTheCompositionsSideBySideAndCascadeStacksThem()
    {
        openPhoto();
        openPhoto();
        openPhoto();
        const QList<QMdiSubWindow *> windows = F_HAIR->MdiArea()->subWindowList();
        F_HAIR->MenuItem("LadoALado1")->trigger();
        const QRect area = F_HAIR->MdiArea()->viewport()->rect();
        for (int i = 0; i < windows.size(); ++i) {
            // After tiling, each window lies inside the free area and overlaps none of the others.
            QVERIFY(area.contains(windows[i]->geometry()));
            for (int j = i + 1; j < windows.size(); ++j)
                QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
        }
        F_HAIR->MenuItem("Cascata1")->trigger();
        QList<QPoint> corners;
        // Stacking order runs from bottom to top; after cascading, each window's corner lies right
        // of and below the one beneath it.
        for (QMdiSubWindow *w : F_HAIR->MdiArea()->subWindowList(QMdiArea::StackingOrder))
            corners << w->pos();
        QCOMPARE(corners.size(), 3);
        QVERIFY(corners[1].x() > corners[0].x() && corners[1].y() > corners[0].y());
        QVERIFY(corners[2].x() > corners[1].x() && corners[2].y() > corners[1].y());
    }

    // ------------------------------------------------------------ whole photo

    void fotoInteiraShowsTheWholePhotoWithTheHairInPlace()
    {
        openPhoto();
        TF_FILHO *c = F_HAIR->ActiveComposition();
        // Inserir adds a hair, which is then moved, zoomed to 150 % and scrolled so the fit has to
        // move and scale it.
        F_HAIR->Inserir1Click();
        parts(c)->Image2->move(30, 40);
        parts(c)->Image1->SetZoom(150);
        parts(c)->Image1->SetViewXY(20, 10);
        const QSize hairBefore = parts(c)->Image2->size();
        // The photo point under the hair's corner, before.
        const int photoX = parts(c)->Image1->ClientToPictureX(30);
        const int photoY = parts(c)->Image1->ClientToPictureY(40);
        // Ctrl+Shift+F is Foto Inteira's shortcut.
        pressOnFrame(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);

        auto *window = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        const QRect area = F_HAIR->MdiArea()->viewport()->rect();
        // The window goes to the area's top-left and takes its whole size.
        QCOMPARE(window->pos(), QPoint(0, 0));
        QCOMPARE(window->size(), area.size()); // as large as the free area
        const int zoom = parts(c)->Image1->Zoom();
        // The largest whole percent showing all of the 400 x 300 photo.
        const QSize inner = parts(c)->Image1->ClientArea()->size();
        QVERIFY(WholePhotoFit::Zoomed(400, zoom) <= inner.width());
        QVERIFY(WholePhotoFit::Zoomed(300, zoom) <= inner.height());
        QVERIFY(WholePhotoFit::Zoomed(400, zoom + 1) > inner.width() ||
                WholePhotoFit::Zoomed(300, zoom + 1) > inner.height());
        // The view is scrolled back to the photo's origin.
        QCOMPARE(parts(c)->Image1->ViewX(), 0);
        QCOMPARE(parts(c)->Image1->ViewY(), 0);
        // The hair still covers the same photo point, and grew with the zoom.
        QVERIFY(qAbs(parts(c)->Image1->ClientToPictureX(parts(c)->Image2->x()) - photoX) <= 1);
        QVERIFY(qAbs(parts(c)->Image1->ClientToPictureY(parts(c)->Image2->y()) - photoY) <= 1);
        // The hair scales by the zoom ratio from 150 %, within one pixel: e.g. a 90-pixel hair at
        // 200 % becomes 90 × 200 / 150 = 120.
        QVERIFY(qAbs(parts(c)->Image2->width() - hairBefore.width() * zoom / 150) <= 1);
        QVERIFY(qAbs(parts(c)->Image2->height() - hairBefore.height() * zoom / 150) <= 1);
        // The L and T fields show the hair's new position as numbers.
        QCOMPARE(parts(c)->L, QString::number(parts(c)->Image2->x()));
        QCOMPARE(parts(c)->T, QString::number(parts(c)->Image2->y()));
        // What is drawn there is the hair.
        const QImage shown = c->grab().toImage();
        const QPoint inside =
            parts(c)->Image2->mapTo(c, QPoint(parts(c)->Image2->width() / 2, parts(c)->Image2->height() / 2));
        // The pixel at the hair's centre, mapped into the composition's coordinates, is compared
        // with alpha masked off.
        QCOMPARE(shown.pixel(inside) & 0xFFFFFF, TestSalon::HairColour(0, 1) & 0xFFFFFF);
        // No message was shown along the way.
        QVERIFY(m_messages.isEmpty());
    }

    void abrirFotoInteiraOpensEveryNewWindowShowingItsWholePhoto()
    {
        // The setting is switched on directly; it runs no command, and the next windows opened
        // read it.
        F_HAIR->MenuItem(QStringLiteral("AbrirFotoInteira1"))->setChecked(true);
        const QRect area = F_HAIR->MdiArea()->viewport()->rect();
        auto windowOf = [](TF_FILHO *c) { return qobject_cast<QMdiSubWindow *>(c->parentWidget()); };
        // All of the 400 x 300 photo in sight, and no larger zoom would fit
        // in the area: the window uses the workspace.
        auto showsItAllLargely = [&](TF_FILHO *c) {
            const QSize inner = parts(c)->Image1->ClientArea()->size();
            const int zoom = parts(c)->Image1->Zoom();
            QVERIFY(WholePhotoFit::Zoomed(400, zoom) <= inner.width());
            QVERIFY(WholePhotoFit::Zoomed(300, zoom) <= inner.height());
            QCOMPARE(parts(c)->Image1->ViewX(), 0);
            QCOMPARE(parts(c)->Image1->ViewY(), 0);
            // The window reaches the area's far edge on one side.
            const QRect window = windowOf(c)->geometry();
            QVERIFY(area.contains(window));
            // On failure the message gives the window's geometry; within 8 pixels of the right or
            // bottom edge counts as reaching it.
            QVERIFY2(area.right() - window.right() <= 8 || area.bottom() - window.bottom() <= 8,
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(window.x())
                                    .arg(window.y())
                                    .arg(window.width())
                                    .arg(window.height())));
        };

        openPhoto();
        TF_FILHO *first = F_HAIR->ActiveComposition();
        showsItAllLargely(first);
        // The first window opens at the area's top-left, enlarged past 100 % to use the area.
        QCOMPARE(windowOf(first)->pos(), QPoint(0, 0));
        QVERIFY(parts(first)->Image1->Zoom() > 100);

        // A hair picked and a Replay open further windows, each whole, one
        // step lower, the hair over the same part of the face.
        F_HAIR->Inserir1Click();
        parts(first)->Image2->move(50, 60);
        // The hair is moved and its place remembered before the next windows open; both are
        // checked against the photo point under 50,60.
        first->RememberHairPlace();
        const int photoX = parts(first)->Image1->ClientToPictureX(50);
        const int photoY = parts(first)->Image1->ClientToPictureY(60);
        F_HAIR->InsertHair(QStringLiteral("2"));
        TF_FILHO *picked = F_HAIR->ActiveComposition();
        QVERIFY(picked != first);
        showsItAllLargely(picked);
        // The second window opens lower than the first, and the replay's window lower again.
        QVERIFY(windowOf(picked)->pos().y() > 0);
        QVERIFY(qAbs(parts(picked)->Image1->ClientToPictureX(parts(picked)->Image2->x()) - photoX) <= 1);
        QVERIFY(qAbs(parts(picked)->Image1->ClientToPictureY(parts(picked)->Image2->y()) - photoY) <= 1);
        F_HAIR->Replay1Click();
        TF_FILHO *replayed = F_HAIR->ActiveComposition();
        QVERIFY(replayed != picked);
        showsItAllLargely(replayed);
        QVERIFY(windowOf(replayed)->pos().y() > windowOf(picked)->pos().y());
        QVERIFY(qAbs(parts(replayed)->Image1->ClientToPictureX(parts(replayed)->Image2->x()) - photoX) <= 1);
        QVERIFY(qAbs(parts(replayed)->Image1->ClientToPictureY(parts(replayed)->Image2->y()) - photoY) <= 1);

        // Side by side, each still shows its whole photo.
        F_HAIR->MenuItem("LadoALado1")->trigger();
        // After tiling, each window's zoom still shows all of its photo, and each lies inside the
        // area.
        const QList<QMdiSubWindow *> windows = F_HAIR->MdiArea()->subWindowList();
        QCOMPARE(windows.size(), 3);
        for (QMdiSubWindow *w : windows) {
            auto *c = qobject_cast<TF_FILHO *>(w->widget());
            const QSize inner = parts(c)->Image1->ClientArea()->size();
            QVERIFY(WholePhotoFit::Zoomed(400, parts(c)->Image1->Zoom()) <= inner.width());
            QVERIFY(WholePhotoFit::Zoomed(300, parts(c)->Image1->Zoom()) <= inner.height());
            QVERIFY(area.contains(w->geometry()));
        }
        QVERIFY(m_messages.isEmpty());
    }

    void fotoInteiraLeavesOpeningAndInsertAsTheyWere()
    {
        // "Abrir Foto Inteira" off, as built: the small window at 100 %.
        QVERIFY(!F_HAIR->MenuItem(QStringLiteral("AbrirFotoInteira1"))->isChecked());
        openPhoto();
        F_HAIR->FotoInteira1Click();
        openPhoto();
        TF_FILHO *second = F_HAIR->ActiveComposition();
        // With the setting off, a new window opens at 100 % at the composition's fixed client
        // size, even after the first was fitted.
        QCOMPARE(parts(second)->Image1->Zoom(), 100);
        QCOMPARE(second->size(), QSize(TF_FILHO::kClientWidth, TF_FILHO::kClientHeight));
    }

    // ------------------------------------------------------------ files

    void savingToAFormatThatIsOnlyReadSaysWhatCanBeWritten()
    {
        openPhoto();
        // Extensions that are only read; EMF in capitals is refused as well.
        for (const char *ext : {"wmf", "EMF", "ico", "cur", "avi"}) {
            const QString name = m_salon->AppDir() + QStringLiteral("foto.") + QLatin1String(ext);
            // The runner fills in the file name and returns true, as if the user had accepted the
            // dialog.
            TSaveImageDialog::SetRunner([name](TSaveImageDialog &d) {
                d.SetFileName(name);
                return true;
            });
            m_messages.clear();
            F_HAIR->Salvarcomo1Click();
            // One message, listing the formats that can be written, followed by the native path;
            // no file is written.
            QCOMPARE(m_messages,
                     QStringList({QStringLiteral("Este formato só pode ser lido. Grave em JPEG, GIF, "
                                                 "TIFF, PCX, PNG ou BMP.\n") +
                                  QDir::toNativeSeparators(name)}));
            QVERIFY(!QFile::exists(name));
        }
        // An extension nobody knows still says so.
        TSaveImageDialog::SetRunner([this](TSaveImageDialog &d) {
            d.SetFileName(m_salon->AppDir() + QStringLiteral("foto.xyz"));
            return true;
        });
        m_messages.clear();
        F_HAIR->Salvarcomo1Click();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("Extensão de arquivo desconhecida.\n")));
    }

    void aMissingHairNamesItsFile()
    {
        // Hairs 1 and 2 of the category are removed; opening still gives one composition and one
        // message naming the first missing file.
        QVERIFY(QFile::remove(m_salon->AppDir() + QStringLiteral("Quenda5/Curtos e Claros/1.GIF")));
        QVERIFY(QFile::remove(m_salon->AppDir() + QStringLiteral("Quenda5/Curtos e Claros/2.GIF")));
        openPhoto();
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].startsWith(QStringLiteral("Arquivo não encontrado.\n")),
                 qPrintable(m_messages[0]));
        // The path in the message uses the platform's separators.
        QVERIFY2(m_messages[0].endsWith(QDir::toNativeSeparators(QStringLiteral("Curtos e Claros/1.GIF"))),
                 qPrintable(m_messages[0]));
    }

    void firstStepsAndAboutFitTheScreenInEnglish()
    {
        // The windows are destroyed and created again so they read the English language file
        // written in between.
        ProgramWindows::Destroy();
        // QUENDA_SOURCE_DIR is a macro holding the source tree path, so the copied file is the
        // project's own English translation.
        QFile english(QStringLiteral(QUENDA_SOURCE_DIR "/docs/language.lng"));
        QVERIFY(english.open(QIODevice::ReadOnly));
        QFile lng(m_salon->AppDir() + QStringLiteral("language.lng"));
        QVERIFY(lng.open(QIODevice::WriteOnly));
        lng.write(english.readAll());
        lng.close();
        ProgramWindows::Create(m_salon->AppDir());
        F_HAIR->QuickStartClick();
        QVERIFY(QTest::qWaitForWindowExposed(F_QSTART));
        // Available geometry leaves out taskbars and docks, the space the window really has.
        const QRect screen = F_QSTART->screen()->availableGeometry();
        QVERIFY2(F_QSTART->frameGeometry().width() <= screen.width(),
                 qPrintable(QString::number(F_QSTART->width())));
        QVERIFY(F_QSTART->frameGeometry().height() <= screen.height());
        // Every page's text is all on show: nothing to scroll, no picture
        // laid over a sentence (they flow inside the text).
        for (int page = 0; page < F_QSTART->PageControl1->count(); ++page) {
            F_QSTART->PageControl1->setCurrentIndex(page);
            auto *text = F_QSTART->PageControl1->currentWidget()->findChild<QTextBrowser *>();
            QVERIFY(text);
            QTRY_VERIFY(text->isVisible());
            // A maximum of 0 means the page's text fits with nothing to scroll.
            QCOMPARE(text->verticalScrollBar()->maximum(), 0);
            QVERIFY(
                text->toPlainText().contains(page == 0 ? QStringLiteral("Modelo.JPG") : QStringLiteral(" ")));
        }
        QVERIFY(F_QSTART->findChild<QTextBrowser *>()->toPlainText().contains(
            QStringLiteral("and open the photo")));

        // The about box: each text gets the height its wrapped lines need.
        F_SOBRE->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_SOBRE));
        for (QLabel *label : F_SOBRE->findChildren<QLabel *>()) {
            // Empty labels and labels that do not wrap are skipped.
            if (label->text().isEmpty() || !label->wordWrap())
                continue;
            // heightForWidth gives the height the wrapped text needs at the label's current width.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
            // The label's rectangle, mapped into the about box's coordinates, must lie inside the
            // box.
            QVERIFY(F_SOBRE->rect().contains(
                label->geometry().translated(label->parentWidget()->mapTo(F_SOBRE, QPoint()))));
        }
        QVERIFY(F_SOBRE->frameGeometry().width() <= screen.width());
        F_SOBRE->hide();
    }

    void escapeClosesTheHelp()
    {
        // A small HTML page written as the help file; the frame shows it in a child named
        // HelpViewer.
        QFile help(m_salon->AppDir() + QStringLiteral("QUENDA.HLP"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("<html><body><h1>Ajuda</h1></body></html>");
        help.close();
        F_HAIR->Ajuda2Click();
        auto *viewer = F_HAIR->findChild<QWidget *>(QStringLiteral("HelpViewer"));
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        // Escape goes to the focused widget if there is one, otherwise to the viewer.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : viewer, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
    }
};

QTEST_MAIN(NewcomerTest)
#include "NewcomerTest.moc"
