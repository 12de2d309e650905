// "Salvar Consulta..." and "Abrir Consulta..." in the real program: every
// composition comes back as it was saved (model, drawing, window, view,
// caption), a restored composition answers the commands as the original
// does, a photo missing on this computer comes from the file, and a bad
// file is refused with a message and nothing opened.
#include "ConsultationCommands.h"

#include "CompositionRenderer.h"
#include "CompositionTestAccess.h"
#include "ConsultationFile.h"
#include "FacePlaces.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "OwnHairControl.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TSaveImageDialog.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// What a composition is and shows, to compare before and after.
struct Seen
{
    CompositionModel model;
    Picture24 drawn;    ///< the model drawn at full resolution
    Picture24 onScreen; ///< the window as shown, hair from the model
    QPoint at;
    QSize client;
    int zoom = 0, viewX = 0, viewY = 0;
    QString caption, photoFile;
    QRect overlay;
    bool overlayShown = false;
};

Seen see(TF_FILHO *c)
{
    // Her own hair is searched on a thread of the pool and laid over the
    // view when found: the view is seen once that is done, however loaded
    // the machine.
    for (int i = 0; i < 2400 && c->OwnHair()->Busy(); ++i)
        QTest::qWait(50);
    QCoreApplication::processEvents();
    Seen s;
    s.model = c->Model();
    s.drawn = c->FullResolution();
    s.onScreen = c->ViewSnapshot();
    s.at = c->parentWidget()->pos();
    s.client = c->size();
    s.zoom = parts(c)->Image1->Zoom();
    s.viewX = parts(c)->Image1->ViewX();
    s.viewY = parts(c)->Image1->ViewY();
    s.caption = c->windowTitle();
    s.photoFile = c->PhotoFile();
    s.overlay = parts(c)->Image2->geometry();
    s.overlayShown = !parts(c)->Image2->isHidden();
    return s;
}

bool samePixels(const Picture24 &a, const Picture24 &b)
{
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.bits(), b.bits(), a.byteCount()) == 0;
}

} // namespace

class ConsultationCommandsTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QString m_portrait;

    TF_FILHO *open(const QString &photo, QSize client)
    {
        const int before = F_HAIR->CompositionCount();
        F_HAIR->OpenPhotoFile(photo);
        if (F_HAIR->CompositionCount() != before + 1)
            return nullptr;
        TF_FILHO *c = F_HAIR->ActiveComposition();
        c->SetClientSize(client.width(), client.height());
        return c;
    }

    // A photo with a hair inserted: the insert's new window, the photo's
    // own closed, so only compositions a test makes stay open.
    TF_FILHO *openWithHair(const QString &photo, QSize client, const QString &hair = QStringLiteral("1"))
    {
        TF_FILHO *source = open(photo, client);
        if (!source)
            return nullptr;
        const int count = F_HAIR->CompositionCount();
        F_HAIR->InsertHair(hair);
        TF_FILHO *c = F_HAIR->ActiveComposition();
        if (!c || c == source)
            return nullptr;
        source->parentWidget()->close();
        if (!QTest::qWaitFor([&] { return F_HAIR->CompositionCount() == count; }))
            return nullptr;
        F_HAIR->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(c->parentWidget()));
        c->SetClientSize(client.width(), client.height());
        return c;
    }

    static void consultationFile(const QString &file)
    {
        ConsultationCommands::SetRunner([file](bool) { return file; });
    }

    void save(const QString &file)
    {
        consultationFile(file);
        F_HAIR->MenuItem(QStringLiteral("SalvarConsulta1"))->trigger();
    }

    void openConsultation(const QString &file)
    {
        consultationFile(file);
        F_HAIR->MenuItem(QStringLiteral("AbrirConsulta1"))->trigger();
    }

    void closeAll()
    {
        F_HAIR->FecharTudo1Click();
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
    }

    // Drags the hair by (dx, dy) with the move tool's mouse handlers.
    static void dragHair(TF_FILHO *c, int dx, int dy)
    {
        c->Image2MouseDown(Qt::LeftButton, {}, 5, 5);
        c->Image2MouseMove(Qt::LeftButton, {}, 5 + dx, 5 + dy);
        c->Image2MouseUp(Qt::LeftButton, {}, 5 + dx, 5 + dy);
    }

private slots:
    void init()
    {
        PrepareSalon(3);
        m_portrait = m_salon->AppDir() + QStringLiteral("Retrato.jpg");
        QVERIFY(QFile::copy(QStringLiteral(QUENDA_TEST_PHOTOS "/grace_hopper.jpg"), m_portrait));
        QFile faces(m_salon->AppDir() + QStringLiteral("Quenda5/") + TestSalon::Categories().at(0) +
                    QStringLiteral("/Rostos.ini"));
        QVERIFY(faces.open(QIODevice::WriteOnly));
        const std::string text = FacePlaces::Format({{1, {10, 12, 30, 30}}, {2, {8, 10, 30, 30}}});
        faces.write(text.data(), qint64(text.size()));
    }

    void cleanup()
    {
        ConsultationCommands::SetRunner({});
        TSaveImageDialog::SetRunner({});
        CloseProgram();
    }

    void theEntriesAreInTheFileMenuWithTheirKeys()
    {
        OpenProgramWindows(QSize(1200, 900));
        TMenuItem *save = F_HAIR->MenuItem(QStringLiteral("SalvarConsulta1"));
        TMenuItem *load = F_HAIR->MenuItem(QStringLiteral("AbrirConsulta1"));
        QVERIFY(save && load);
        QCOMPARE(save->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
        QCOMPARE(load->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
        // Saving with nothing open says so, and asks for no file.
        bool asked = false;
        ConsultationCommands::SetRunner([&asked](bool) {
            asked = true;
            return QString();
        });
        save->trigger();
        QVERIFY(!asked);
        QCOMPARE(m_messages, QStringList{QStringLiteral("É preciso abrir uma foto primeiro!")});
    }

    void everyCompositionComesBackAsItWasSaved()
    {
        OpenProgramWindows(QSize(1200, 900));
        // One on the salon photo: zoomed, scrolled, the hair dragged,
        // resized and coloured. One on the portrait: flipped, moved aside.
        TF_FILHO *a = openWithHair(m_salon->PhotoPath(), QSize(330, 260));
        QVERIFY(a);
        parts(a)->Image1->SetZoom(150);
        parts(a)->Image1->SetViewX(40);
        parts(a)->Image1->SetViewY(25);
        dragHair(a, 17, 9);
        a->SetHairBounds(QRect(40, 30, 93, 71));
        F_HAIR->MenuItem(QStringLiteral("Marrom1"))->trigger();
        TF_FILHO *b = openWithHair(m_portrait, QSize(280, 350), QStringLiteral("2"));
        QVERIFY(b);
        F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
        b->parentWidget()->move(420, 60);
        F_HAIR->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(a->parentWidget()));
        QCOMPARE(F_HAIR->ActiveComposition(), a);
        QVERIFY(b->Model().Flipped());
        QCOMPARE(a->Model().Preset(), 2);

        QList<Seen> before;
        for (TF_FILHO *c : F_HAIR->Compositions())
            before << see(c);
        QCOMPARE(before.size(), 2);
        const QString file = m_salon->AppDir() + QStringLiteral("Cliente.quenda");
        save(file);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY(QFile::exists(file));

        closeAll();
        openConsultation(file);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        const QList<TF_FILHO *> now = F_HAIR->Compositions();
        QCOMPARE(now.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const Seen after = see(now[i]);
            const Seen &was = before[i];
            QVERIFY2(after.model == was.model, qPrintable(QString::number(i)));
            QVERIFY(samePixels(after.drawn, was.drawn));
            QVERIFY(samePixels(after.onScreen, was.onScreen));
            QCOMPARE(after.at, was.at);
            QCOMPARE(after.client, was.client);
            QCOMPARE(after.zoom, was.zoom);
            QCOMPARE(after.viewX, was.viewX);
            QCOMPARE(after.viewY, was.viewY);
            QCOMPARE(after.caption, was.caption);
            QCOMPARE(after.photoFile, was.photoFile);
            QCOMPARE(after.overlay, was.overlay);
            QCOMPARE(after.overlayShown, was.overlayShown);
        }
        // The one active when saved is active again, and on top.
        QCOMPARE(F_HAIR->ActiveComposition(), now[0]);
        QCOMPARE(F_HAIR->MdiArea()->subWindowList(QMdiArea::StackingOrder).last(), now[0]->parentWidget());
    }

    void aRestoredCompositionAnswersCommandsAsTheOriginal()
    {
        OpenProgramWindows(QSize(1200, 900));
        TF_FILHO *original = openWithHair(m_portrait, QSize(400, 420));
        QVERIFY(original);
        dragHair(original, 12, 20);
        const QString file = m_salon->AppDir() + QStringLiteral("Antes.quenda");
        save(file);
        QVERIFY(m_messages.isEmpty());

        // The same commands on the original and, later, on its copy from
        // the file: move, F5, Flip, Up (the preset round), Ctrl+J, Salvar.
        struct After
        {
            CompositionModel model;
            Picture24 drawn;
            Picture24 savedPhoto;
        };
        const auto run = [this](TF_FILHO *c, const QString &photoFile) {
            dragHair(c, -7, 4);
            QTest::keyClick(F_HAIR, Qt::Key_F5);
            F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
            c->NextPreset();
            QTest::keyClick(F_HAIR, Qt::Key_J, Qt::ControlModifier);
            TSaveImageDialog::SetRunner([photoFile](TSaveImageDialog &d) {
                d.SetFileName(photoFile);
                return true;
            });
            F_HAIR->MenuItem(QStringLiteral("Salvarcomo1"))->trigger();
            After a{c->Model(), c->FullResolution(), {}};
            ImageFile::load(photoFile.toStdString(), a.savedPhoto);
            return a;
        };
        const After fresh = run(original, m_salon->AppDir() + QStringLiteral("fresca.bmp"));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(fresh.model.Preset(), 1); // Up after F5 starts the round again
        QVERIFY(!fresh.savedPhoto.isNull());

        closeAll();
        openConsultation(file);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        TF_FILHO *restored = F_HAIR->ActiveComposition();
        QVERIFY(restored);
        const After again = run(restored, m_salon->AppDir() + QStringLiteral("restaurada.bmp"));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY(again.model == fresh.model);
        QVERIFY(samePixels(again.drawn, fresh.drawn));
        QVERIFY(samePixels(again.savedPhoto, fresh.savedPhoto));
    }

    void aPhotoNotOnThisComputerComesFromTheFile()
    {
        const QString photo = m_salon->AppDir() + QStringLiteral("Visitante.jpg");
        QVERIFY(QFile::copy(m_portrait, photo));
        OpenProgramWindows(QSize(1200, 900));
        TF_FILHO *c = openWithHair(photo, QSize(300, 300));
        QVERIFY(c);
        const Seen before = see(c);
        const QString file = m_salon->AppDir() + QStringLiteral("Visita.quenda");
        save(file);
        closeAll();
        QVERIFY(QFile::remove(photo));
        // Nor the hair in the catalogue.
        QVERIFY(QFile::remove(m_salon->AppDir() + QStringLiteral("Quenda5/") + TestSalon::Categories().at(0) +
                              QStringLiteral("/1.GIF")));

        openConsultation(file);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        TF_FILHO *back = F_HAIR->ActiveComposition();
        QVERIFY(back);
        const Seen after = see(back);
        QVERIFY(samePixels(after.drawn, before.drawn));
        QVERIFY(samePixels(after.onScreen, before.onScreen));
        // The photo keeps its own name, in a place the commands can read it.
        QCOMPARE(QFileInfo(back->PhotoFile()).fileName(), QStringLiteral("Visitante.jpg"));
        QVERIFY(QFileInfo(back->PhotoFile()).isFile());
        // A replay reads the photo from that file.
        F_HAIR->Replay1Click();
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        QVERIFY(samePixels(F_HAIR->ActiveComposition()->Photo(), back->Photo()));
    }

    void aBadFileIsRefusedWithAMessageAndNothingOpened()
    {
        OpenProgramWindows(QSize(1200, 900));
        const QString noise = m_salon->AppDir() + QStringLiteral("Ruido.quenda");
        {
            QFile f(noise);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(5000, 'q'));
        }
        openConsultation(noise);
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].startsWith(QStringLiteral("O arquivo não é uma consulta do Quenda.")),
                 qPrintable(m_messages[0]));
        QVERIFY(m_messages[0].contains(QStringLiteral("Ruido.quenda")));

        // A real consultation cut in half.
        QVERIFY(openWithHair(m_salon->PhotoPath(), QSize(300, 300)));
        const QString file = m_salon->AppDir() + QStringLiteral("Inteira.quenda");
        save(file);
        closeAll();
        QFile whole(file);
        QVERIFY(whole.open(QIODevice::ReadWrite));
        QVERIFY(whole.resize(whole.size() / 2));
        whole.close();
        m_messages.clear();
        openConsultation(file);
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(
            m_messages[0].startsWith(QStringLiteral("A consulta está danificada e não pode ser aberta.")),
            qPrintable(m_messages[0]));
    }

    void aFailedSaveSaysSoAndKeepsTheEarlierFile()
    {
        OpenProgramWindows(QSize(1200, 900));
        QVERIFY(openWithHair(m_salon->PhotoPath(), QSize(300, 300)));
        // Where no file can be made: a folder of that name is in the way.
        const QString blocked = m_salon->AppDir() + QStringLiteral("Pasta.quenda");
        QVERIFY(QDir().mkpath(blocked));
        save(blocked);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].startsWith(QStringLiteral("Não foi possível gravar a consulta.")),
                 qPrintable(m_messages[0]));
        QVERIFY(QFileInfo(blocked).isDir());
    }

    void aLargeZoomNeverStretchesTheHairIntoAHugeOverlay()
    {
        OpenProgramWindows(QSize(1200, 900));
        TF_FILHO *c = openWithHair(m_salon->PhotoPath(), QSize(300, 300));
        QVERIFY(c);
        // Past what the view sets, taken as the most it sets: 32 times.
        parts(c)->Image1->SetZoom(100000);
        QCOMPARE(parts(c)->Image1->Zoom(), ConsultationFile::kMaxZoom);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("perto.quenda"));
        save(file);
        closeAll();
        // The file's hair then placed 400 photo pixels wide at that zoom.
        std::string error;
        std::optional<ConsultationDocument> doc = ConsultationFile::Read(file.toStdString(), error);
        QVERIFY2(doc, error.c_str());
        QCOMPARE(doc->compositions.front().window.zoom, ConsultationFile::kMaxZoom);
        doc->compositions.front().model.SetPlacement({0, 0, 400, 400});
        QVERIFY(ConsultationFile::Write(*doc, file.toStdString()));
        openConsultation(file);
        TF_FILHO *back = F_HAIR->ActiveComposition();
        QVERIFY(back);
        QCOMPARE(parts(back)->Image1->Zoom(), ConsultationFile::kMaxZoom);
        // 12800 pixels a side stretched would be 490 MB: shown at its own
        // size instead, the model keeping its place.
        const auto hair = back->Model().HairPicture();
        QVERIFY(hair);
        QCOMPARE(parts(back)->Image2->size(), QSize(hair->width(), hair->height()));
        QCOMPARE(back->Model().Placement(), (PhotoRect{0, 0, 400, 400}));
    }

    void closingUnsavedLooksAsksToSaveTheConsultationFirst()
    {
        OpenProgramWindows(QSize(1200, 900));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("consulta.quenda"));
        QStringList asked;
        auto answer = MessageBoxes::SaveChoice::Cancel;
        MessageBoxes::SetSaveChoiceSink([&](const QString &text, const QString &) {
            asked << text;
            return answer;
        });
        // A photo alone is no look: it closes unasked.
        QVERIFY(open(m_portrait, QSize(300, 300)));
        F_HAIR->Fechar1Click();
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QVERIFY(asked.isEmpty());

        // Cancelar keeps the look, for Fechar, Fechar Tudo and Sair alike.
        QVERIFY(openWithHair(m_portrait, QSize(300, 300)));
        F_HAIR->Fechar1Click();
        F_HAIR->FecharTudo1Click();
        F_HAIR->Sair1Click();
        QCOMPARE(asked, QStringList(3, QStringLiteral("Salvar a consulta?")));
        QTest::qWait(0);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        QVERIFY(F_HAIR->isVisible());
        // Salvar with the file dialog cancelled keeps it too.
        answer = MessageBoxes::SaveChoice::Save;
        ConsultationCommands::SetRunner([](bool) { return QString(); });
        F_HAIR->Fechar1Click();
        QTest::qWait(0);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        // Salvar writes the consultation, then closes.
        consultationFile(file);
        F_HAIR->Fechar1Click();
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QVERIFY(QFile::exists(file));

        // Opened again and unchanged, nothing would be lost: not asked.
        asked.clear();
        openConsultation(file);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        F_HAIR->FecharTudo1Click();
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QVERIFY(asked.isEmpty());
        // Changed after opening, it asks; Descartar closes it unsaved.
        openConsultation(file);
        const QByteArray saved = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        dragHair(F_HAIR->ActiveComposition(), 7, 3);
        answer = MessageBoxes::SaveChoice::Discard;
        F_HAIR->FecharTudo1Click();
        QCOMPARE(asked.size(), 1);
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), saved);
    }
};

QTEST_MAIN(ConsultationCommandsTest)
#include "ConsultationCommandsTest.moc"
