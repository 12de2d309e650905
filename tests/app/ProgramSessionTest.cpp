// What the program does around its windows: options kept between runs,
// client photos removed, the consultation autosaved and offered back after
// a kill, and nothing left behind by a normal end.
#include "ProgramSession.h"

#include "Autosave.h"
#include "CompositionRenderer.h"
#include "CompositionTestAccess.h"
#include "ConsultationFile.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "ProgramWindows.h"
#include "RecoveryStore.h"
#include "RememberedOptions.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TempPhotos.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

Picture24 render(const TF_FILHO *c)
{
    const CompositionModel &m = c->Model();
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

Picture24 load(const QString &file)
{
    Picture24 p;
    ImageFile::load(file.toStdString(), p);
    return p;
}

bool touch(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write("x", 1) == 1;
}

QStringList quendaFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.quenda")}, QDir::Files);
}

bool checked(const char *entry)
{
    return F_HAIR->MenuItem(QString::fromLatin1(entry))->isChecked();
}

} // namespace

class ProgramSessionTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QTemporaryDir m_config;
    QStringList m_questions;
    bool m_answer = true;

    void restartWindows()
    {
        ProgramWindows::Destroy();
        OpenProgramWindows(QSize(1100, 800));
    }

    QString recoveryFolder() const { return m_salon->AppDir() + QString::fromLatin1(RecoveryStore::kFolder); }

    // Runs the child program until it reports its consultation autosaved,
    // then kills it; its renders are left in `report`.
    bool runAndKill(const QTemporaryDir &report)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(QUENDA_RECOVERY_CHILD), {m_salon->AppDir(), report.path()});
        if (!child.waitForStarted(10000))
            return false;
        const QString ready = report.filePath(QStringLiteral("pronto"));
        for (int i = 0; i < 1200 && !QFile::exists(ready); ++i)
            if (child.waitForFinished(50))
                break;
        if (!QFile::exists(ready) || child.state() != QProcess::Running)
            return false;
        child.kill(); // SIGKILL: no handler, no clean-up, as in a crash
        return child.waitForFinished(10000) && child.exitStatus() == QProcess::CrashExit;
    }

private slots:
    void initTestCase()
    {
        // The user's configuration folder, a throw-away one.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QVERIFY2(RememberedOptions::SettingsFile().startsWith(m_config.path()),
                 qPrintable(RememberedOptions::SettingsFile()));
    }

    void init()
    {
        QFile::remove(RememberedOptions::SettingsFile());
        m_questions.clear();
        MessageBoxes::SetQuestionSink([this](const QString &text, const QString &) {
            m_questions << text;
            return m_answer;
        });
        StartProgram(3, QSize(1100, 800));
    }

    void cleanup()
    {
        CloseProgram();
        MessageBoxes::SetQuestionSink({});
    }

    // ----------------------------------------------------- remembered options

    void optionsAreOffOnTheFirstStartAndComeBackAfterARestart()
    {
        RememberedOptions::Attach(*F_HAIR);
        QVERIFY(!checked("AjusteAutomatico1"));
        QVERIFY(!checked("BordasSuaves1"));
        QVERIFY(checked("Visualizador50"));
        QVERIFY(!QFile::exists(RememberedOptions::SettingsFile()));

        // "Ajuste Automático" is chosen with a composition open.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->MenuItem(QStringLiteral("BordasSuaves1"))->trigger();
        F_HAIR->MenuItem(QStringLiteral("AjusteAutomatico1"))->trigger();
        QVERIFY(checked("AjusteAutomatico1"));
        F_HAIR->MenuItem(QStringLiteral("Visualizador42"))->trigger();

        restartWindows();
        // Unattached, a window is as built: tests and the first start.
        QVERIFY(!checked("BordasSuaves1"));
        RememberedOptions::Attach(*F_HAIR);
        QVERIFY(checked("BordasSuaves1"));
        QVERIFY(checked("AjusteAutomatico1"));
        QVERIFY(checked("Visualizador42") && !checked("Visualizador50"));
        QCOMPARE(F_HAIR->CatalogueFolder(), QStringLiteral("Quenda42"));
        // Restored through the entry: what it does is done too.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QVERIFY(F_HAIR->ActiveComposition() && F_HAIR->ActiveComposition()->SoftEdges());

        F_HAIR->MenuItem(QStringLiteral("BordasSuaves1"))->trigger();
        F_HAIR->MenuItem(QStringLiteral("Visualizador50"))->trigger();
        restartWindows();
        RememberedOptions::Attach(*F_HAIR);
        QVERIFY(!checked("BordasSuaves1"));
        QVERIFY(checked("AjusteAutomatico1"));
        QVERIFY(checked("Visualizador50"));
    }

    void onlyTheAddedOptionsAreStored()
    {
        RememberedOptions::Attach(*F_HAIR);
        F_HAIR->MenuItem(QStringLiteral("BordasSuaves1"))->trigger();
        F_HAIR->MenuItem(QStringLiteral("Visualizador42"))->trigger();
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->MenuItem(QStringLiteral("Zoom2"))->trigger();
        QSettings stored(RememberedOptions::SettingsFile(), QSettings::NativeFormat);
        QStringList keys = stored.allKeys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"Colecao", "Opcoes/BordasSuaves1"}));
    }

    void aHandEditedValueIsIgnored()
    {
        {
            QSettings stored(RememberedOptions::SettingsFile(), QSettings::NativeFormat);
            stored.setValue(QStringLiteral("Colecao"), QStringLiteral("../../etc"));
            stored.setValue(QStringLiteral("Opcoes/BordasSuaves1"), QStringLiteral("talvez"));
        }
        RememberedOptions::Attach(*F_HAIR);
        QCOMPARE(F_HAIR->CatalogueFolder(), QStringLiteral("Quenda5"));
        QVERIFY(!checked("BordasSuaves1"));
    }

    // ---------------------------------------------------------- client photos

    void temporaryPhotosGoAtANormalEndAndNothingElse()
    {
        const QString dir = m_salon->AppDir();
        QVERIFY(QDir().mkpath(dir + "Quenda42"));
        const QStringList temporary = {dir + "Quenda5/Temp1.BMP", dir + "Quenda5/temp12.bmp",
                                       dir + "Quenda5/Test.BMP", dir + "Quenda42/Temp3.BMP"};
        const QStringList others = {dir + "Quenda5/Templo.BMP", dir + "Quenda5/Temp.BMP",
                                    dir + "Quenda5/Temp1.BMP.bak", dir + "Temp2.BMP"};
        for (const QString &f : temporary + others)
            QVERIFY(touch(f));
        QCOMPARE(TempPhotos::Find(dir).size(), temporary.size());

        ProgramSession session(*F_HAIR, dir);
        session.EndNormally();
        for (const QString &f : temporary)
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        for (const QString &f : others)
            QVERIFY2(QFile::exists(f), qPrintable(f));
    }

    void aPastedPhotoIsNotLeftBehind()
    {
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 100});
        session.Start();
        QGuiApplication::clipboard()->setImage(QImage(m_salon->PhotoPath()));
        F_HAIR->Colar1Click();
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        QVERIFY(QFile::exists(c->PhotoFile()));
        const QString pasted = c->PhotoFile();
        session.EndNormally();
        QVERIFY(!QFile::exists(pasted));
    }

    void aRetouchedPhotoKeepsItsOwnName()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        Picture24 retouched = TestSalon::Photo();
        retouched.fill(200, 10, 10);
        F_HAIR->ImageView1->SetBitmap(retouched);
        QVERIFY(c->TakeRetouchedPhoto(retouched));
        QVERIFY(c->PhotoFile().endsWith(QStringLiteral("Temp1.BMP")));
        QCOMPARE(c->PhotoName(), QStringLiteral("Modelo.BMP"));
        // A replay of it, and its Janela entry, name the photo too.
        F_HAIR->Replay1Click();
        TF_FILHO *replay = F_HAIR->ActiveComposition();
        QVERIFY(replay && replay != c);
        QCOMPARE(replay->PhotoName(), QStringLiteral("Modelo.BMP"));
        QMenu *janela = F_HAIR->MenuItem(QStringLiteral("Janela1"))->menu();
        emit janela->aboutToShow();
        QStringList listed;
        for (QAction *a : janela->actions())
            if (a->objectName().startsWith(QStringLiteral("WindowListEntry")))
                listed << a->text();
        QCOMPARE(listed.size(), 2);
        for (const QString &text : listed) {
            QVERIFY2(text.contains(QStringLiteral("Modelo.BMP")), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("Temp")), qPrintable(text));
        }
    }

    // --------------------------------------------------------- recovery place

    void theStoreTellsLeftFilesFromRunningOnes()
    {
        const QString salon = m_salon->AppDir();
        RecoveryStore mine(salon, QStringLiteral("ana"), 100);
        QString error;
        QVERIFY2(mine.Claim(error), qPrintable(error));
        RecoveryStore running(salon, QStringLiteral("ana"), 200);
        QVERIFY(running.Claim(error));
        QVERIFY(touch(mine.OwnFile()));
        QVERIFY(touch(running.OwnFile()));
        // Left by a program that is gone: no lock, or nobody holding it.
        const QString left = mine.Folder() + "/ana-300.quenda";
        QVERIFY(touch(left));
        const QString otherUser = mine.Folder() + "/bia-400.quenda";
        QVERIFY(touch(otherUser));

        QCOMPARE(mine.LeftBehind(), QStringList{left});
        const QString aside = mine.SetAside(left);
        QVERIFY(aside.endsWith(QStringLiteral(".recusada.quenda")));
        QVERIFY(QFile::exists(aside) && !QFile::exists(left));
        QVERIFY(mine.LeftBehind().isEmpty());
        // A second refusal of the same number keeps the first.
        QVERIFY(touch(left));
        const QString aside2 = mine.SetAside(left);
        QVERIFY(!aside2.isEmpty() && aside2 != aside && QFile::exists(aside));

        mine.EndNormally();
        QVERIFY(!QFile::exists(mine.OwnFile()));
        QVERIFY(!QFile::exists(aside) && !QFile::exists(aside2));
        QVERIFY(QFile::exists(running.OwnFile()));
        QVERIFY(QFile::exists(otherUser));
        QCOMPARE(RecoveryStore::SafeUserName(QStringLiteral("../jo ão")), QStringLiteral("..joo"));
    }

    // --------------------------------------------------------------- autosave

    void autosaveKeepsTheOpenConsultationAndANormalEndLeavesNothing()
    {
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        QVERIFY(m_questions.isEmpty());
        Autosave *saver = session.Saver();
        QVERIFY(saver);
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->InsertHair(QStringLiteral("1"));
        F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(saver->SavesWritten() > 0 && !saver->Pending(), 20000);

        std::string error;
        const auto document = ConsultationFile::Read(saver->File().toStdString(), error);
        QVERIFY2(document, error.c_str());
        QCOMPARE(int(document->compositions.size()), F_HAIR->CompositionCount());
        const CompositionModel &saved = document->compositions.back().model;
        QVERIFY(CompositionRenderer::Render(saved, CompositionRenderer::WholePhoto(saved)) ==
                render(F_HAIR->ActiveComposition()));

        // Nothing changed: nothing written again.
        const int saves = saver->SavesWritten();
        saver->Changed();
        QTest::qWait(100);
        QCOMPARE(saver->SavesWritten(), saves);

        // Nothing open: nothing to recover.
        F_HAIR->FecharTudo1Click();
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(saver->File()), 20000);

        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saver->File()) && !saver->Pending(), 20000);
        session.EndNormally();
        QVERIFY(quendaFiles(recoveryFolder()).isEmpty());
        QVERIFY(TempPhotos::Find(m_salon->AppDir()).isEmpty());
    }

    void afterAKillTheNextStartOffersTheConsultationBack()
    {
        QTemporaryDir report;
        QVERIFY(runAndKill(report));
        QCOMPARE(quendaFiles(recoveryFolder()).size(), 1);

        m_answer = true;
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        QCOMPARE(m_questions.size(), 1);
        QVERIFY(m_questions.first().startsWith(QStringLiteral("O Quenda não foi encerrado normalmente")));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));

        const QList<TF_FILHO *> restored = F_HAIR->Compositions();
        QCOMPARE(restored.size(), 3);
        for (int i = 0; i < restored.size(); ++i) {
            const Picture24 expected = load(report.filePath(QStringLiteral("composicao%1.bmp").arg(i + 1)));
            QVERIFY(!expected.isNull());
            QVERIFY2(render(restored[i]) == expected, qPrintable(QString::number(i)));
            QCOMPARE(restored[i]->PhotoName(), QStringLiteral("Modelo.BMP"));
            QVERIFY(!restored[i]->CanUndoHair());
        }
        QVERIFY(restored[1]->Model().Flipped());
        QCOMPARE(restored[1]->Model().Placement(), (PhotoRect{33.25, 41.5, 120.75, 80.125}));
        QCOMPARE(restored[2]->Model().Preset(), 3);
        // The window shows the hair where the model has it.
        const TargetRect shown =
            CompositionRenderer::HairRect(restored[1]->Model().Placement(), restored[1]->ViewOfPhoto());
        QCOMPARE(parts(restored[1])->Image2->geometry(),
                 QRect(shown.left, shown.top, shown.width, shown.height));
        QVERIFY(parts(restored[1])->Image2->isVisible());
        // Restored ones work as fresh ones: a replay reads the stored photo.
        F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
        QCOMPARE(F_HAIR->CompositionCount(), 4);
        QVERIFY(m_messages.isEmpty());

        // The killed run's file is gone; this run's own takes its place.
        for (const QString &file : quendaFiles(recoveryFolder()))
            QVERIFY2(!file.contains(QStringLiteral("recusada")), qPrintable(file));
        session.EndNormally();
        QVERIFY(quendaFiles(recoveryFolder()).isEmpty());
        QVERIFY(TempPhotos::Find(m_salon->AppDir()).isEmpty());
    }

    void aDeclinedRecoveryIsKeptAsideUntilTheNextNormalEnd()
    {
        QTemporaryDir report;
        QVERIFY(runAndKill(report));
        // The killed run's retouched photo is still there.
        QCOMPARE(TempPhotos::Find(m_salon->AppDir()).size(), 1);
        m_answer = false;
        {
            ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
            session.Start();
            QCOMPARE(m_questions.size(), 1);
            QCOMPARE(F_HAIR->CompositionCount(), 0);
            const QStringList files = quendaFiles(recoveryFolder());
            QCOMPARE(files.size(), 1);
            QVERIFY(files.first().endsWith(QStringLiteral(".recusada.quenda")));
            QVERIFY(TempPhotos::Find(m_salon->AppDir()).isEmpty());
            // Not offered again while it waits.
            ProgramSession second(*F_HAIR, m_salon->AppDir(), {20, 200});
            second.Start();
            QCOMPARE(m_questions.size(), 1);
            // The same process's place is taken: the second keeps none.
            QVERIFY(!second.Saver());
            // This run ends abnormally (the object simply goes, as in a kill).
            session.Saver()->Stop();
        }
        QCOMPARE(quendaFiles(recoveryFolder()).size(), 1);
        ProgramSession next(*F_HAIR, m_salon->AppDir(), {20, 200});
        next.Start();
        QCOMPARE(m_questions.size(), 1);
        next.EndNormally();
        QVERIFY(quendaFiles(recoveryFolder()).isEmpty());
    }
};

QTEST_MAIN(ProgramSessionTest)
#include "ProgramSessionTest.moc"
