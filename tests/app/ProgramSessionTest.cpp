// What the program does around its windows: options kept between runs,
// client photos removed, the consultation autosaved and offered back after
// a kill, and nothing left behind by a normal end.
#include "ProgramSession.h"

#include "Autosave.h"
#include "ClientCommands.h"
#include "CompositionRenderer.h"
#include "CompositionTestAccess.h"
#include "ConsultationCommands.h"
#include "ConsultationFile.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "OwnHairControl.h"
#include "ProgramWindows.h"
#include "RecoveryStore.h"
#include "RememberedOptions.h"
#include "TF_CLIENTES.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TempPhotos.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

namespace {

// Renders the composition's model over its whole photo, so a window, a saved model and the child
// program's reported renders can be compared pixel for pixel with ==.
Picture24 render(const TF_FILHO *c)
{
    const CompositionModel &m = c->Model();
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

// The result of ImageFile::load is not looked at, so callers check isNull or compare what comes
// back to see whether the file was read.
Picture24 load(const QString &file)
{
    Picture24 p;
    ImageFile::load(file.toStdString(), p);
    return p;
}

// Creates or truncates the file and writes one byte. It returns true only if both the open and the
// single-byte write succeed. Tests use it for placeholder files whose content does not matter,
// only their name.
bool touch(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write("x", 1) == 1;
}

// Returns bare file names, not paths, from that folder alone. Without QDir::Hidden, dot-prefixed
// half-written copies are not listed. Set-aside files ending in ".recusada.quenda" still match the
// pattern.
QStringList quendaFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.quenda")}, QDir::Files);
}

// The files below `folder` holding `bytes` anywhere.
QStringList filesHolding(const QString &folder, const QByteArray &bytes)
{
    QStringList found;
    // Hidden and System are added so dot-prefixed partial copies are searched too, and
    // Subdirectories reaches every Quenda* photo folder and the recovery folder under the salon.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened is skipped without notice. Each file is read whole into
        // memory before the search.
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(bytes))
            found << f.fileName();
    }
    return found;
}

// No file of this process may grow beyond `bytes` while it lives, as on a
// disk that is full: writes past it fail with EFBIG instead of killing.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored before the limit is lowered, so no write in between can end the process.
    // Only the soft limit changes and the hard limit is kept, which lets the destructor raise it
    // back. ok() is false if either the get or the set call failed, but the signal disposition is
    // changed either way.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // The limit is put back before the old signal disposition, and both are restored even when the
    // constructor reported failure.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    bool ok() const { return m_ok; }

private:
    // The limits in force before, captured by getrlimit and written back by the destructor.
    rlimit m_before{};
    // The SIGXFSZ disposition that std::signal returned, restored on destruction.
    void (*m_signal)(int) = nullptr;
    bool m_ok = false;
};

// A missing or unreadable file gives an empty array, so a removed file compares unequal to any
// real contents.
QByteArray contentsOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The argument is the object name of one of F_HAIR's menu items, such as "BordasSuaves1". The
// result is that action's checked state.
bool checked(const char *entry)
{
    return F_HAIR->MenuItem(QString::fromLatin1(entry))->isChecked();
}

} // namespace

// The private slots run in declaration order. Each test slot is wrapped by init and cleanup, while
// initTestCase runs once before them all. Members used here but not declared here, such as
// m_salon, m_messages, parts, StartProgram and CloseProgram, come from MainWindowFixture or the
// included headers.
class ProgramSessionTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the text of every question the MessageBoxes sink received since init. Tests count
    // these to learn whether a recovery was offered.
    QStringList m_questions;
    // The answer the sink gives, where true accepts an offered recovery. init does not reset it,
    // so it carries over from the previous test; a test that depends on it sets it first.
    bool m_answer = true;

    // Tears down and reopens the windows inside this same process to stand in for a new run. The
    // windows come back as built, so RememberedOptions must be attached again before remembered
    // values show.
    void restartWindows()
    {
        ProgramWindows::Destroy();
        OpenProgramWindows(QSize(1100, 800));
    }

    // AppDir is joined without a separator here and throughout this file, for example dir +
    // "Quenda42", so it is expected to end in one.
    QString recoveryFolder() const { return m_salon->AppDir() + QString::fromLatin1(RecoveryStore::kFolder); }

    // Runs the child program until it reports its consultation autosaved,
    // then kills it; its renders are left in `report`.
    // `mode` "recupera": the child accepts the recovery and is killed as
    // soon as its windows are back.
    // `whileRunning` is called once it is ready, before the kill.
    bool runAndKill(const QTemporaryDir &report, const QStringList &mode = {},
                    const std::function<void()> &whileRunning = {}, const QString &tempFolder = QString())
    {
        QProcess child;
        // The child's stderr goes to this test's stderr. Its stdout is kept by QProcess and never
        // read here.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // TMPDIR is overridden only when a folder is given, so the child's temporary files land
        // where the test can inspect them.
        if (!tempFolder.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TMPDIR"), tempFolder);
            child.setProcessEnvironment(environment);
        }
        // The child is given the salon folder and the report folder, then the mode words such as
        // "recupera", or "consulta" followed by a path.
        child.start(QStringLiteral(QUENDA_RECOVERY_CHILD),
                    QStringList{m_salon->AppDir(), report.path()} + mode);
        if (!child.waitForStarted(10000))
            return false;
        // The child creates "pronto" in the report folder once it is ready to be killed. Its
        // contents are read by some tests.
        const QString ready = report.filePath(QStringLiteral("pronto"));
        // Polls up to 1200 times at 50 ms, about 60 s. waitForFinished returning true means the
        // child already ended, which stops the wait early.
        for (int i = 0; i < 1200 && !QFile::exists(ready); ++i)
            if (child.waitForFinished(50))
                break;
        // Fails if the ready file never appeared or the child ended by itself, because a child
        // that is not running cannot be killed to imitate a crash.
        if (!QFile::exists(ready) || child.state() != QProcess::Running)
            return false;
        // Called while the child is still alive, so checks made here see its files in place.
        if (whileRunning)
            whileRunning();
        child.kill(); // SIGKILL: no handler, no clean-up, as in a crash
        // CrashExit confirms the child died from the signal and did not exit by its own code path.
        return child.waitForFinished(10000) && child.exitStatus() == QProcess::CrashExit;
    }

    // Holds the stop file the second program watches. It lives as long as the test object, so the
    // path stays valid across slots.
    QTemporaryDir m_signals;
    // Touching this file asks a running second program to end normally. It must be removed again
    // before another one starts, or that one would stop at once.
    QString stopFile() const { return m_signals.filePath(QStringLiteral("fim")); }

    // Starts the second program; its temporary photo, empty on failure.
    QString startSecondProgram(QProcess &child)
    {
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The second program is given the salon folder and the stop-file path.
        child.start(QStringLiteral(QUENDA_TEMP_PHOTO_CHILD), {m_salon->AppDir(), stopFile()});
        if (!child.waitForStarted(10000))
            return QString();
        QByteArray said;
        // Reads stdout for up to 400 times 50 ms, about 20 s, until a full line has arrived. The
        // expected line is "foto " followed by the path of its temporary photo.
        for (int i = 0; i < 400 && !said.contains('\n'); ++i) {
            child.waitForReadyRead(50);
            said += child.readAllStandardOutput();
        }
        // Anything else is logged and an empty path is returned, so the caller's QFile::exists
        // check fails and shows the text.
        if (!said.startsWith("foto ")) {
            qWarning("the second program said: %s", said.constData());
            return QString();
        }
        // mid(5) drops "foto " and trimmed removes the newline. For example, "foto
        // /s/Quenda5/Temp2.BMP\n" gives "/s/Quenda5/Temp2.BMP".
        return QString::fromLocal8Bit(said.mid(5).trimmed());
    }

    static void closeWindowOf(TF_FILHO *c)
    {
        // A composition's parent widget is its MDI subwindow. close returns false if the window
        // refused to close. QVERIFY in this void helper only returns from the helper, so the
        // calling test goes on after a failure.
        auto *window = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        QVERIFY(window);
        QVERIFY(window->close());
        // Lets queued events run, so work triggered by the close is done before the caller looks
        // at the files.
        QTest::qWait(0);
    }

private slots:
    // m_config is made once for the whole run. XDG_CONFIG_HOME must point at it before
    // SettingsFile is first used. The QVERIFY2 checks that the settings path now falls under it,
    // so no test writes into the user's real configuration.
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
        // Removing the settings file makes every test start from the options as built, with
        // nothing remembered.
        QFile::remove(RememberedOptions::SettingsFile());
        m_questions.clear();
        // Replaces the question dialogs with a recorder that stores the text and answers m_answer.
        // The second argument is ignored.
        MessageBoxes::SetQuestionSink([this](const QString &text, const QString &) {
            m_questions << text;
            return m_answer;
        });
        // The meaning of the first argument is not visible here.
        StartProgram(3, QSize(1100, 800));
    }

    void cleanup()
    {
        // The sink is cleared only after the program is closed, so any question asked while
        // closing still goes to the recorder and not to a real dialog.
        CloseProgram();
        MessageBoxes::SetQuestionSink({});
    }

    // ----------------------------------------------------- remembered options

    void optionsStartAsBuiltOrImprovingAndComeBackAfterARestart()
    {
        // Attaching with no settings file leaves "Ajuste Automático" off but turns on soft edges,
        // whole-photo opening and the 50 viewer. The check on the settings file then shows that
        // these defaults alone write nothing.
        RememberedOptions::Attach(*F_HAIR);
        QVERIFY(!checked("AjusteAutomatico1"));
        // What only improves the picture and the first view is on at once.
        QVERIFY(checked("BordasSuaves1"));
        QVERIFY(checked("AbrirFotoInteira1"));
        QVERIFY(checked("Visualizador50"));
        QVERIFY(!QFile::exists(RememberedOptions::SettingsFile()));

        // "Ajuste Automático" is chosen with a composition open.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        // Whole-photo opening was on, so this trigger turns it off. This is a change from the
        // default, and it must be remembered.
        F_HAIR->MenuItem(QStringLiteral("AbrirFotoInteira1"))->trigger();
        F_HAIR->MenuItem(QStringLiteral("AjusteAutomatico1"))->trigger();
        QVERIFY(checked("AjusteAutomatico1"));
        F_HAIR->MenuItem(QStringLiteral("Visualizador42"))->trigger();

        // The steps just taken are now expected to come back.
        restartWindows();
        // Unattached, a window is as built: tests and the specified drawing.
        QVERIFY(!checked("BordasSuaves1"));
        // Without Attach both entries are off, which shows the defaults come from
        // RememberedOptions and not from the window itself.
        QVERIFY(!checked("AbrirFotoInteira1"));
        RememberedOptions::Attach(*F_HAIR);
        QVERIFY(checked("BordasSuaves1"));
        // After Attach, soft edges are on again as an unstored default, while whole-photo opening
        // stays off as stored.
        QVERIFY(!checked("AbrirFotoInteira1"));
        QVERIFY(checked("AjusteAutomatico1"));
        QVERIFY(checked("Visualizador42") && !checked("Visualizador50"));
        // The catalogue folder follows the remembered viewer: choosing 42 gives "Quenda42", as
        // choosing the entry does.
        QCOMPARE(F_HAIR->CatalogueFolder(), QStringLiteral("Quenda42"));
        // Turned on at the start: what the entry does is done too.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        // Opening a photo after the restart must give the composition soft edges, so a remembered
        // option also acts and does not only tick the menu.
        QVERIFY(F_HAIR->ActiveComposition() && F_HAIR->ActiveComposition()->SoftEdges());

        // Reverses all three, to check that a choice back to the default is remembered as well.
        F_HAIR->MenuItem(QStringLiteral("BordasSuaves1"))->trigger();
        F_HAIR->MenuItem(QStringLiteral("AbrirFotoInteira1"))->trigger();
        F_HAIR->MenuItem(QStringLiteral("Visualizador50"))->trigger();
        restartWindows();
        RememberedOptions::Attach(*F_HAIR);
        QVERIFY(!checked("BordasSuaves1"));
        QVERIFY(checked("AbrirFotoInteira1"));
        QVERIFY(checked("AjusteAutomatico1"));
        QVERIFY(checked("Visualizador50"));
    }

    // Only what differs from the defaults is stored. Turning soft edges off gives
    // "Opcoes/BordasSuaves1", the 42 viewer gives "Colecao", and zooming stores nothing. The keys
    // are sorted so the order of writing does not matter.
    void onlyTheAddedOptionsAreStored()
    {
        RememberedOptions::Attach(*F_HAIR);
        F_HAIR->MenuItem(QStringLiteral("BordasSuaves1"))->trigger();
        F_HAIR->MenuItem(QStringLiteral("Visualizador42"))->trigger();
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->MenuItem(QStringLiteral("Zoom2"))->trigger();
        // QSettings is opened on the explicit file with NativeFormat, to read exactly what
        // RememberedOptions wrote.
        QSettings stored(RememberedOptions::SettingsFile(), QSettings::NativeFormat);
        QStringList keys = stored.allKeys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"Colecao", "Opcoes/BordasSuaves1"}));
    }

    // Values that cannot have come from the program are dropped on load.
    void aHandEditedValueIsIgnored()
    {
        {
            // The inner block ends this QSettings before Attach, so its values are written to disk
            // before they are read.
            QSettings stored(RememberedOptions::SettingsFile(), QSettings::NativeFormat);
            stored.setValue(QStringLiteral("Colecao"), QStringLiteral("../../etc"));
            stored.setValue(QStringLiteral("Opcoes/BordasSuaves1"), QStringLiteral("talvez"));
        }
        RememberedOptions::Attach(*F_HAIR);
        // "../../etc" is not accepted as a collection, so the default folder "Quenda5" is used.
        // "talvez" is not a boolean, so soft edges keep their default of on.
        QCOMPARE(F_HAIR->CatalogueFolder(), QStringLiteral("Quenda5"));
        // As if nothing were stored.
        QVERIFY(checked("BordasSuaves1"));
    }

    // ---------------------------------------------------------- client photos

    void temporaryPhotosGoAtANormalEndAndNothingElse()
    {
        const QString dir = m_salon->AppDir();
        // Quenda42 is created because the salon fixture may not have it, and touch does not make
        // folders.
        QVERIFY(QDir().mkpath(dir + "Quenda42"));
        // Temporary names: "Temp" followed by digits, in any case, and "Test.BMP", inside a
        // Quenda* folder. Not temporary: "Templo", "Temp" with no digits, a ".bak" suffix, or a
        // file directly in the salon folder.
        const QStringList temporary = {dir + "Quenda5/Temp1.BMP", dir + "Quenda5/temp12.bmp",
                                       dir + "Quenda5/Test.BMP", dir + "Quenda42/Temp3.BMP"};
        const QStringList others = {dir + "Quenda5/Templo.BMP", dir + "Quenda5/Temp.BMP",
                                    dir + "Quenda5/Temp1.BMP.bak", dir + "Temp2.BMP"};
        for (const QString &f : temporary + others)
            QVERIFY(touch(f));
        QCOMPARE(TempPhotos::Find(dir).size(), temporary.size());

        // A session that is never started still removes temporary photos when EndNormally is
        // called.
        ProgramSession session(*F_HAIR, dir);
        session.EndNormally();
        for (const QString &f : temporary)
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        for (const QString &f : others)
            QVERIFY2(QFile::exists(f), qPrintable(f));
    }

    void aSalonFolderThatCannotHoldTheRecoverySaysSoInABox()
    {
        // A file where the recovery folder goes: the folder cannot be made,
        // as in a salon folder without write access (whatever the user).
        QFile blocker(m_salon->AppDir() + QString::fromLatin1(RecoveryStore::kFolder));
        // The file stands where the recovery folder would go, so making that folder fails.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_messages.clear();
        // The pair of numbers is passed through as given. Its meaning is not visible in this test.
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 100});
        session.Start();
        // A single box names the recovery folder and says recovery is off. The status bar repeats
        // the first part.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QStringLiteral("pasta de recuperação")), qPrintable(m_messages[0]));
        QVERIFY(m_messages[0].contains(QStringLiteral("desligada")));
        QVERIFY(F_HAIR->statusBar()->currentMessage().contains(QStringLiteral("pasta de recuperação")));
        // The program goes on working.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        // Opening a photo still gives a composition, so the failure disables only recovery.
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        session.EndNormally();
        // The blocker is removed so later tests can create the recovery folder.
        QVERIFY(QFile::remove(blocker.fileName()));
    }

    // A paste writes the clipboard image to a temporary photo file, which the composition uses as
    // its photo. A normal end must remove it.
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

    // Retouching writes the new picture to the first free temporary name, Temp1.BMP in a fresh
    // salon. The name the user sees stays that of the photo first opened.
    void aRetouchedPhotoKeepsItsOwnName()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        Picture24 retouched = TestSalon::Photo();
        retouched.fill(200, 10, 10);
        // The view gets the retouched bitmap before the composition takes it.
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
        // Emitting aboutToShow makes the Janela menu build its window list without showing the
        // menu. Window entries are told apart by their object-name prefix.
        emit janela->aboutToShow();
        QStringList listed;
        for (QAction *a : janela->actions())
            if (a->objectName().startsWith(QStringLiteral("WindowListEntry")))
                listed << a->text();
        // Two entries are expected, one for the retouched composition and one for its replay.
        // Neither may show the temporary file's name.
        QCOMPARE(listed.size(), 2);
        for (const QString &text : listed) {
            QVERIFY2(text.contains(QStringLiteral("Modelo.BMP")), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("Temp")), qPrintable(text));
        }
    }

    // The first process is another program on the same salon that keeps a temporary photo open.
    void twoProgramsOfOneSalonEachRemoveOnlyTheirOwnTemporaryPhotos()
    {
        QProcess first;
        const QString firstPhoto = startSecondProgram(first);
        QVERIFY2(QFile::exists(firstPhoto), qPrintable(firstPhoto));
        const QByteArray firstBytes = contentsOf(firstPhoto);

        // This program starts beside it: its start leaves the other's photo.
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        // Starting this session beside the live one must not ask about recovery or touch the other
        // program's photo. Its bytes are compared before and after.
        session.Start();
        QVERIFY(m_questions.isEmpty());
        QCOMPARE(contentsOf(firstPhoto), firstBytes);
        // A paste here takes a name of its own, not the other's.
        QGuiApplication::clipboard()->setImage(QImage(m_salon->PhotoPath()));
        F_HAIR->Colar1Click();
        QVERIFY(F_HAIR->ActiveComposition());
        const QString ownPhoto = F_HAIR->ActiveComposition()->PhotoFile();
        // QFileInfo equality compares the files, so the pasted photo has to get a different file
        // from the one the other program holds.
        QVERIFY2(QFile::exists(ownPhoto) && QFileInfo(ownPhoto) != QFileInfo(firstPhoto),
                 qPrintable(ownPhoto));
        QCOMPARE(contentsOf(firstPhoto), firstBytes);

        // Its normal end takes its own photo only.
        session.EndNormally();
        // EndNormally removes this program's photo only. The other program's photo is compared
        // again below.
        QVERIFY(!QFile::exists(ownPhoto));
        QCOMPARE(contentsOf(firstPhoto), firstBytes);

        // The other one's normal end takes its own.
        QVERIFY(touch(stopFile()));
        // The stop file makes the other program end with exit code 0, and its own end removes its
        // photo.
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(!QFile::exists(firstPhoto));

        // Killed instead, it leaves its photo to the next start.
        QVERIFY(QFile::remove(stopFile()));
        QProcess killed;
        const QString killedPhoto = startSecondProgram(killed);
        QVERIFY2(QFile::exists(killedPhoto), qPrintable(killedPhoto));
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        // Any recovery offered here is declined. The killed program's photo must go at this Start
        // whatever the answer.
        m_answer = false;
        ProgramSession next(*F_HAIR, m_salon->AppDir(), {20, 200});
        next.Start();
        QVERIFY(!QFile::exists(killedPhoto));
        next.EndNormally();
        QVERIFY(TempPhotos::Find(m_salon->AppDir()).isEmpty());
        // No ".fotos" file may be left in the recovery folder after a normal end.
        QCOMPARE(QDir(recoveryFolder()).entryList({QStringLiteral("*.fotos")}, QDir::Files), QStringList());
    }

    // --------------------------------------------------------- recovery place

    void theStoreTellsLeftFilesFromRunningOnes()
    {
        const QString salon = m_salon->AppDir();
        // Each store is made for a salon, a user name and a number that identifies a run. Claim
        // takes that run's place and fills error on failure.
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

        // Only the orphan of the same user is listed. The running store's file is excluded.
        QCOMPARE(mine.LeftBehind(), QStringList{left});
        // Setting a file aside renames it to end in ".recusada.quenda", so it is no longer listed
        // as left behind.
        const QString aside = mine.SetAside(left);
        QVERIFY(aside.endsWith(QStringLiteral(".recusada.quenda")));
        QVERIFY(QFile::exists(aside) && !QFile::exists(left));
        QVERIFY(mine.LeftBehind().isEmpty());
        // A second refusal of the same number keeps the first.
        QVERIFY(touch(left));
        // A second refusal of the same name must pick a new name and keep the first set-aside
        // file.
        const QString aside2 = mine.SetAside(left);
        QVERIFY(!aside2.isEmpty() && aside2 != aside && QFile::exists(aside));

        // A normal end removes this run's file and the files it set aside. It does not touch the
        // other run's file or the other user's.
        mine.EndNormally();
        QVERIFY(!QFile::exists(mine.OwnFile()));
        QVERIFY(!QFile::exists(aside) && !QFile::exists(aside2));
        QVERIFY(QFile::exists(running.OwnFile()));
        QVERIFY(QFile::exists(otherUser));
        // The expected result "..joo" from "../jo ão" shows that the slash, the space and the
        // non-ASCII letter are dropped while the dots are kept.
        QCOMPARE(RecoveryStore::SafeUserName(QStringLiteral("../jo ão")), QStringLiteral("..joo"));
    }

    // --------------------------------------------------------------- autosave

    void autosaveKeepsTheOpenConsultationAndANormalEndLeavesNothing()
    {
        // With nothing left behind, Start asks nothing, and Saver is available once Start has run.
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        QVERIFY(m_questions.isEmpty());
        Autosave *saver = session.Saver();
        QVERIFY(saver);
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->InsertHair(QStringLiteral("1"));
        F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
        // Changed marks the consultation as changed. The save happens later, so the test waits up
        // to 20 s for a written save with nothing pending.
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(saver->SavesWritten() > 0 && !saver->Pending(), 20000);

        std::string error;
        // The saved file is read back. It must hold as many compositions as are open, and the last
        // one must render like the active window.
        const auto document = ConsultationFile::Read(saver->File().toStdString(), error);
        QVERIFY2(document, error.c_str());
        QCOMPARE(int(document->compositions.size()), F_HAIR->CompositionCount());
        const CompositionModel &saved = document->compositions.back().model;
        QVERIFY(CompositionRenderer::Render(saved, CompositionRenderer::WholePhoto(saved)) ==
                render(F_HAIR->ActiveComposition()));

        // Her own hair, searched once the hair is shown, lands as a change
        // of its own: saved before the count starts.
        for (TF_FILHO *c : F_HAIR->Compositions())
            QTRY_VERIFY_WITH_TIMEOUT(!c->OwnHair()->Busy(), 120000);
        // Each composition's own-hair search may take up to 120 s. Its result is saved as a change
        // of its own, so the test waits again for nothing to be pending.
        QTRY_VERIFY_WITH_TIMEOUT(!saver->Pending(), 20000);
        // Nothing changed: nothing written again.
        const int saves = saver->SavesWritten();
        // With no real difference, Changed must not add a save. After 100 ms the count is still
        // the same.
        saver->Changed();
        QTest::qWait(100);
        QCOMPARE(saver->SavesWritten(), saves);

        // Nothing open: nothing to recover.
        F_HAIR->FecharTudo1Click();
        // With every window closed, the autosave file is removed rather than kept empty.
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(saver->File()), 20000);

        // Opening a photo again brings the file back. A normal end then leaves no .quenda file and
        // no temporary photo.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saver->File()) && !saver->Pending(), 20000);
        session.EndNormally();
        QVERIFY(quendaFiles(recoveryFolder()).isEmpty());
        QVERIFY(TempPhotos::Find(m_salon->AppDir()).isEmpty());
    }

    // The child builds a consultation of three compositions, autosaves it and is killed, which
    // leaves exactly one .quenda file.
    void afterAKillTheNextStartOffersTheConsultationBack()
    {
        QTemporaryDir report;
        QVERIFY(runAndKill(report));
        QCOMPARE(quendaFiles(recoveryFolder()).size(), 1);

        m_answer = true;
        // Start finds the left file, asks once and, with m_answer true, restores it with no error
        // box.
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        QCOMPARE(m_questions.size(), 1);
        QVERIFY(m_questions.first().startsWith(QStringLiteral("O Quenda não foi encerrado normalmente")));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));

        const QList<TF_FILHO *> restored = F_HAIR->Compositions();
        QCOMPARE(restored.size(), 3);
        for (int i = 0; i < restored.size(); ++i) {
            // Each restored window must render exactly like the child's composicao<n>.bmp,
            // numbered from 1 in window order.
            const Picture24 expected = load(report.filePath(QStringLiteral("composicao%1.bmp").arg(i + 1)));
            QVERIFY(!expected.isNull());
            QVERIFY2(render(restored[i]) == expected, qPrintable(QString::number(i)));
            QCOMPARE(restored[i]->PhotoName(), QStringLiteral("Modelo.BMP"));
            // Restored hair carries no undo history.
            QVERIFY(!restored[i]->CanUndoHair());
        }
        // The two looks of the unchanged photo share it, decoded once, and
        // read it again from its own file, as an opened consultation does;
        // nothing is written for them. The retouched one has a file of its
        // own, holding the photo as it looks.
        QVERIFY(restored[0]->Photo().bits() == restored[1]->Photo().bits());
        // The first two compositions share one decoded pixel buffer, since their bits pointers are
        // equal, and both point at the salon's own Modelo.BMP. The third has a temporary file
        // whose image equals its photo, and that file is the only temporary photo present.
        QCOMPARE(QFileInfo(restored[0]->PhotoFile()).canonicalFilePath(),
                 QFileInfo(m_salon->AppDir() + QStringLiteral("Modelo.BMP")).canonicalFilePath());
        QCOMPARE(restored[1]->PhotoFile(), restored[0]->PhotoFile());
        QVERIFY(TempPhotos::IsTempPhotoName(QFileInfo(restored[2]->PhotoFile()).fileName()));
        QVERIFY(load(restored[2]->PhotoFile()) == restored[2]->Photo());
        QCOMPARE(TempPhotos::Find(m_salon->AppDir()), QStringList{restored[2]->PhotoFile()});
        QVERIFY(restored[1]->Model().Flipped());
        // The placement must survive the save and the reload exactly, since QCOMPARE compares
        // these fractional values for equality.
        QCOMPARE(restored[1]->Model().Placement(), (PhotoRect{33.25, 41.5, 120.75, 80.125}));
        // The brushed-away hair comes back, filled as it was (the renders
        // above are equal).
        QCOMPARE(restored[1]->Model().ClientHair().Strokes().size(), std::size_t(1));
        // One brush stroke and its fill patch come back with the model.
        QVERIFY(restored[1]->Model().ClientHair().Patches().front());
        QCOMPARE(restored[2]->Model().Preset(), 3);
        // The window shows the hair where the model has it.
        const TargetRect shown =
            CompositionRenderer::HairRect(restored[1]->Model().Placement(), restored[1]->ViewOfPhoto());
        // The hair widget's geometry must equal HairRect for the restored placement in the
        // window's current view.
        QCOMPARE(parts(restored[1])->Image2->geometry(),
                 QRect(shown.left, shown.top, shown.width, shown.height));
        QVERIFY(parts(restored[1])->Image2->isVisible());
        // Restored ones work as fresh ones: a replay reads the stored photo.
        F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
        // A replay of a restored window works and adds a fourth composition with no error.
        QCOMPARE(F_HAIR->CompositionCount(), 4);
        QVERIFY(m_messages.isEmpty());

        // The killed run's file is gone; this run's own takes its place.
        for (const QString &file : quendaFiles(recoveryFolder()))
            QVERIFY2(!file.contains(QStringLiteral("recusada")), qPrintable(file));
        // Only this run's own file may remain, never a refused one, and a normal end removes it
        // and the temporary photo.
        session.EndNormally();
        QVERIFY(quendaFiles(recoveryFolder()).isEmpty());
        QVERIFY(TempPhotos::Find(m_salon->AppDir()).isEmpty());
    }

    // A run killed right after accepting recovery must not lose the consultation.
    void aKillRightAfterARecoveryWasAcceptedLosesNothing()
    {
        QTemporaryDir report;
        QVERIFY(runAndKill(report));
        QCOMPARE(quendaFiles(recoveryFolder()).size(), 1);
        // The next run accepts it and dies before it has written anything.
        QTemporaryDir restoring;
        // The second child accepts the recovery and is killed. Its ready file holds "3", the same
        // count of compositions restored below.
        QVERIFY(runAndKill(restoring, {QStringLiteral("recupera")}));
        QCOMPARE(contentsOf(restoring.filePath(QStringLiteral("pronto"))), QByteArray("3"));

        // The consultation is offered again, whole; Enter restores it, as
        // restoring loses nothing.
        MessageBoxes::SetQuestionSink({});
        // The question sink is cleared just before this, so a real QMessageBox appears. The timer
        // checks every 20 ms for an active modal box, keeps its text and presses Return, so Return
        // must choose to restore.
        QString asked;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                answer.stop();
                asked = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        // The timer starts before Start because Start waits inside the modal box.
        answer.start(20);
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        QVERIFY(asked.startsWith(QStringLiteral("O Quenda não foi encerrado normalmente")));
        const QList<TF_FILHO *> restored = F_HAIR->Compositions();
        QCOMPARE(restored.size(), 3);
        for (int i = 0; i < restored.size(); ++i)
            QVERIFY2(render(restored[i]) ==
                         load(report.filePath(QStringLiteral("composicao%1.bmp").arg(i + 1))),
                     qPrintable(QString::number(i)));
        // Until this run's own file holds the windows, the left one stays.
        Autosave *saver = session.Saver();
        // Until this run has written its own file, the left file is the only .quenda present.
        QVERIFY(saver);
        QCOMPARE(quendaFiles(recoveryFolder()).size(), 1);
        QVERIFY(!QFile::exists(saver->File()));
        QTRY_VERIFY_WITH_TIMEOUT(saver->SavesWritten() > 0 && !saver->Pending(), 20000);
        // After the first save, the only .quenda file is this run's own, so the left one is
        // removed once its content is held again.
        QCOMPARE(quendaFiles(recoveryFolder()), QStringList{QFileInfo(saver->File()).fileName()});
        session.EndNormally();
        QVERIFY(quendaFiles(recoveryFolder()).isEmpty());
    }

    // ------------------------------------------------------------ erasure

    void excluirClienteErasesTheRecoveryFilesWrittenWhileTheClientWasSelected()
    {
        // The client's photo, a JPEG kept in the file as it was read, from
        // a folder outside the salon.
        QTemporaryDir camera;
        // Fills the portrait with a pattern that changes from pixel to pixel. The 200 bytes taken
        // at offset 2000 of the JPEG are then a sample that can be searched for in other files.
        Picture24 portrait(320, 240);
        for (int y = 0; y < portrait.height(); ++y)
            for (int x = 0; x < portrait.width(); ++x)
                portrait.setPixel(x, y, (std::uint32_t(x * 2654435761u + y * 40503u) >> 8) & 0xFFFFFFu);
        const QString jpeg = camera.filePath(QStringLiteral("Retrato.jpg"));
        QVERIFY(ImageFile::save(jpeg.toStdString(), portrait));
        QFile jpegFile(jpeg);
        QVERIFY(jpegFile.open(QIODevice::ReadOnly));
        // mid returns fewer bytes if the file is shorter, which the size check rules out.
        const QByteArray photoBytes = jpegFile.readAll().mid(2000, 200);
        QCOMPARE(photoBytes.size(), 200);
        const QString name = QStringLiteral("Zuleica Quênia Xavier");

        // The client is created through the client window: new, name, consent, save. A positive id
        // shows the record was stored.
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        Autosave *saver = session.Saver();
        QVERIFY(saver);
        F_HAIR->Clientes1Click();
        TF_CLIENTES *window = ClientCommands::Of(*F_HAIR)->Window();
        QVERIFY(window);
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(name);
        window->CB_CONSENTIMENTO->setChecked(true);
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        const qint64 client = window->Book().Current().id;
        QVERIFY(client > 0);

        F_HAIR->OpenPhotoFile(jpeg);
        F_HAIR->InsertHair(QStringLiteral("1"));
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(saver->SavesWritten() > 0 && !saver->Pending(), 20000);
        // The photo is there to be found, in the recovery file.
        QCOMPARE(filesHolding(m_salon->AppDir(), photoBytes), QStringList{saver->File()});
        QVERIFY(!filesHolding(m_salon->AppDir(), name.toUtf8()).isEmpty());

        // An earlier run's file of this client, refused and set aside, and
        // a half-written copy of it; another client's file stays.
        RecoveryStore earlier(m_salon->AppDir(), QString(), 4242);
        // A store with an empty user and a different run number stands for an earlier run.
        // NoteClient marks its file as belonging to this client before the copy is set aside.
        earlier.NoteClient(client);
        QVERIFY(QFile::copy(saver->File(), earlier.OwnFile()));
        const QString earlierAside = earlier.SetAside(earlier.OwnFile());
        QVERIFY(!earlierAside.isEmpty());
        // The half-written copy has a hidden name: a dot, the own file's name and a suffix.
        const QString halfWritten = earlier.Folder() + QStringLiteral("/.") +
                                    QFileInfo(earlier.OwnFile()).fileName() + QStringLiteral(".x1Y2z3");
        QVERIFY(QFile::copy(saver->File(), halfWritten));
        RecoveryStore otherClient(m_salon->AppDir(), QString(), 4343);
        // Another client's file is marked for client + 1 and must survive the erasure.
        otherClient.NoteClient(client + 1);
        QVERIFY(touch(otherClient.OwnFile()));

        // The erase confirmation is answered yes. The sink is cleared right after the click.
        TF_CLIENTES::SetQuestionSink([](const QString &) { return true; });
        QTest::mouseClick(window->BT_EXCLUIR, Qt::LeftButton);
        TF_CLIENTES::SetQuestionSink({});
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        // The erasure removes this run's file, the set-aside copy and the hidden partial copy. No
        // file under the salon may still hold the photo sample, the full name or even the first
        // name.
        QVERIFY(!QFile::exists(saver->File()));
        QVERIFY(!QFile::exists(earlierAside));
        QVERIFY(!QFile::exists(halfWritten));
        QVERIFY(QFile::exists(otherClient.OwnFile()));
        QCOMPARE(filesHolding(m_salon->AppDir(), photoBytes), QStringList());
        QCOMPARE(filesHolding(m_salon->AppDir(), name.toUtf8()), QStringList());
        QCOMPARE(filesHolding(m_salon->AppDir(), QByteArrayLiteral("Zuleica")), QStringList());

        // Her windows still open are kept no more, however they change.
        F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
        // After the erasure, her windows are still open, but a change and a save must not bring
        // her photo back into any file.
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(!saver->Pending(), 20000);
        QCOMPARE(filesHolding(m_salon->AppDir(), photoBytes), QStringList());
        // The program goes on keeping what is open, for the next client.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        // A new photo is saved again, while her sample stays absent. At the end only the other
        // client's file remains.
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saver->File()) && !saver->Pending(), 20000);
        QCOMPARE(filesHolding(m_salon->AppDir(), photoBytes), QStringList());
        session.EndNormally();
        QCOMPARE(quendaFiles(recoveryFolder()), QStringList{QFileInfo(otherClient.OwnFile()).fileName()});
    }

    void excluirClienteKeepsOtherClientsOpenWorkAndWritesItAtOnce()
    {
        // Two clients' portraits, JPEGs kept in the recovery file as read.
        QTemporaryDir camera;
        // The pattern differs per client through the n term, so each JPEG gives its own sample.
        QByteArray sample[2];
        QString jpeg[2];
        for (int n = 0; n < 2; ++n) {
            Picture24 portrait(320, 240);
            for (int y = 0; y < portrait.height(); ++y)
                for (int x = 0; x < portrait.width(); ++x)
                    portrait.setPixel(
                        x, y, (std::uint32_t(x * 2654435761u + y * 40503u + n * 977u) >> 8) & 0xFFFFFFu);
            jpeg[n] = camera.filePath(QStringLiteral("Retrato%1.jpg").arg(n));
            QVERIFY(ImageFile::save(jpeg[n].toStdString(), portrait));
            sample[n] = contentsOf(jpeg[n]).mid(2000, 200);
            QCOMPARE(sample[n].size(), 200);
        }
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        Autosave *saver = session.Saver();
        QVERIFY(saver);
        F_HAIR->Clientes1Click();
        TF_CLIENTES *window = ClientCommands::Of(*F_HAIR)->Window();
        QVERIFY(window);
        // Each client selected while her look is made.
        for (int n = 0; n < 2; ++n) {
            QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
            window->ED_NOME->setText(n == 0 ? QStringLiteral("Ana Clara") : QStringLiteral("Berenice Dias"));
            window->CB_CONSENTIMENTO->setChecked(true);
            QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
            QVERIFY(window->Book().Current().id > 0);
            F_HAIR->OpenPhotoFile(jpeg[n]);
            F_HAIR->InsertHair(QStringLiteral("1"));
            saver->Changed();
            QTRY_VERIFY_WITH_TIMEOUT(saver->SavesWritten() > n && !saver->Pending(), 20000);
        }
        QCOMPARE(filesHolding(m_salon->AppDir(), sample[0]), QStringList{saver->File()});
        QCOMPARE(filesHolding(m_salon->AppDir(), sample[1]), QStringList{saver->File()});
        const int saves = saver->SavesWritten();

        // The second one is erased: at once, with no change to wait for,
        // the file holds the first one's work and nothing of hers. The
        // question says what stays, as the help does.
        QString question;
        // The confirmation text is kept so its wording can be checked. Answering true goes ahead
        // with the erasure.
        TF_CLIENTES::SetQuestionSink([&question](const QString &text) {
            question = text;
            return true;
        });
        QTest::mouseClick(window->BT_EXCLUIR, Qt::LeftButton);
        TF_CLIENTES::SetQuestionSink({});
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        // The question must state what erasing does not reach. The help file read from the source
        // tree must say it too.
        for (const char *said :
             {"cópias de segurança", "Não apaga as consultas e fotos salvas em outras pastas", "PostgreSQL",
              "registro de transações"})
            QVERIFY2(question.contains(QString::fromUtf8(said)), said);
        const QString help =
            QString::fromUtf8(contentsOf(QStringLiteral(QUENDA_SOURCE_DIR "/salon/QUENDA.HLP")));
        for (const char *said : {"<b>não</b> apaga", "WAL", "Recuperacao"})
            QVERIFY2(help.contains(QString::fromUtf8(said)), said);
        // The erasure itself writes one more save at once, with no Changed call. The file then
        // holds the first client's sample and nothing of the second.
        QCOMPARE(saver->SavesWritten(), saves + 1);
        QCOMPARE(filesHolding(m_salon->AppDir(), sample[0]), QStringList{saver->File()});
        QCOMPARE(filesHolding(m_salon->AppDir(), sample[1]), QStringList());
        std::string error;
        const auto kept = ConsultationFile::Read(saver->File().toStdString(), error);
        QVERIFY2(kept, error.c_str());
        // Two compositions are expected to remain, all on the first client's photo, Retrato0.jpg.
        QCOMPARE(int(kept->compositions.size()), 2);
        for (const ConsultationComposition &c : kept->compositions)
            QCOMPARE(QFileInfo(QString::fromStdString(c.model.PhotoFile())).fileName(),
                     QStringLiteral("Retrato0.jpg"));
        session.EndNormally();
    }

    void consultationPhotosAKilledRunCopiedGoAtTheNextStart()
    {
        // A consultation whose photo is on no disk any more.
        QTemporaryDir camera;
        // The salon photo is copied in, or a small blank image is saved if the copy fails, so a
        // photo file exists either way.
        const QString jpeg = camera.filePath(QStringLiteral("Retrato.jpg"));
        QVERIFY(QFile::copy(m_salon->PhotoPath(), jpeg) ||
                ImageFile::save(jpeg.toStdString(), Picture24(80, 60)));
        F_HAIR->OpenPhotoFile(jpeg);
        F_HAIR->InsertHair(QStringLiteral("1"));
        const QString consultation = camera.filePath(QStringLiteral("consulta.quenda"));
        // The runner stands in for the save dialog and returns the chosen path. It is reset right
        // after the save.
        ConsultationCommands::SetRunner([consultation](bool) { return consultation; });
        F_HAIR->MenuItem(QStringLiteral("SalvarConsulta1"))->trigger();
        ConsultationCommands::SetRunner({});
        QVERIFY(QFile::exists(consultation));
        F_HAIR->FecharTudo1Click();
        // Closing is waited for with QTRY_COMPARE. The JPEG is then deleted, so only the
        // consultation file holds the photo.
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        const QByteArray photoBytes = contentsOf(jpeg);
        QVERIFY(QFile::remove(jpeg));

        // Another program opens it, writing the photo to its temporary
        // folder, and is killed; while it ran, its folder was left alone.
        QTemporaryDir temp, report;
        // The old TMPDIR is kept so it can be restored at the end. Setting it here too makes
        // RemoveLeftPhotoFolders look in the same folder as the child.
        const QByteArray tmpBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        QString copied;
        // The child opens the consultation with TMPDIR pointing at temp, and its ready file holds
        // the path of the photo it copied.
        QVERIFY(runAndKill(
            report, {QStringLiteral("consulta"), consultation},
            [&] {
                copied = QString::fromLocal8Bit(contentsOf(report.filePath(QStringLiteral("pronto"))));
                // Called in this process while the child is still alive, it must leave the child's
                // folder alone. The QVERIFY inside the lambda only returns from the lambda.
                ConsultationCommands::RemoveLeftPhotoFolders();
                QVERIFY(QFile::exists(copied));
            },
            temp.path()));
        // The copied photo lies in a "quenda-consulta-" folder directly under temp, with the
        // original bytes.
        QVERIFY2(copied.startsWith(temp.path() + QStringLiteral("/quenda-consulta-")), qPrintable(copied));
        QCOMPARE(contentsOf(copied), photoBytes);

        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        // After the kill, Start removes the copy and its folder. No file in temp still holds a
        // sample of the photo.
        QVERIFY(!QFile::exists(copied));
        QCOMPARE(filesHolding(temp.path(), photoBytes.mid(1000, 200)), QStringList());
        QVERIFY(QDir(temp.path()).entryList({QStringLiteral("quenda-consulta-*")}, QDir::Dirs).isEmpty());
        session.EndNormally();
        // isNull tells an unset variable apart from one that was set but empty, so each case is
        // restored as it was.
        if (tmpBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpBefore);
    }

    void partialCopiesOfTemporaryPhotosGoAtStartAtTheEndAndOnErasure()
    {
        // What a kill while a pasted photo was written leaves beside it.
        const QString folder = m_salon->AppDir() + QStringLiteral("Quenda5/");
        // The shape expected of a partial copy is the complete name followed by
        // ".part<digits>-<digits>".
        const QString left = folder + QStringLiteral("Temp1.BMP.part218736-0");
        QVERIFY(touch(left));
        // CompleteFileOf strips that suffix and returns a complete name unchanged.
        QCOMPARE(TempPhotos::CompleteFileOf(left), folder + QStringLiteral("Temp1.BMP"));
        QCOMPARE(TempPhotos::CompleteFileOf(folder + QStringLiteral("Temp1.BMP")),
                 folder + QStringLiteral("Temp1.BMP"));
        // Not ours: a photo's own name that merely looks alike.
        const QString photo = folder + QStringLiteral("Temp1.BMP.partes");
        // ".partes" does not have the partial-copy shape, so it is treated as a photo and kept at
        // start and at end.
        QVERIFY(touch(photo));
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        QVERIFY(!QFile::exists(left));
        QVERIFY(QFile::exists(photo));
        // Erasure lists them; a normal end removes them.
        QVERIFY(touch(left));
        // A partial copy made after Start is listed by NotInUse, the list erasure works from, and
        // a normal end removes it.
        QVERIFY(TempPhotos::NotInUse(m_salon->AppDir(), F_HAIR->Compositions(), {}).contains(left));
        session.EndNormally();
        QVERIFY(!QFile::exists(left));
        QVERIFY(QFile::exists(photo));
    }

    // The limit is 16 << 20 = 16,777,216 bytes. One byte more gives a single start-up message
    // naming the file, and the exact size is read quietly.
    void aLanguageFileTooLargeToReadIsToldOnceAtStart()
    {
        QFile language(m_salon->AppDir() + QStringLiteral("language.lng"));
        QVERIFY(language.open(QIODevice::WriteOnly));
        // resize makes a sparse file of that size with no content written.
        QVERIFY(language.resize((qint64(16) << 20) + 1));
        language.close();
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(QStringLiteral("O arquivo de idioma é grande demais")),
                 qPrintable(m_messages.first()));
        QVERIFY(m_messages.first().contains(QStringLiteral("language.lng")));
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        // Opening a photo afterwards must not repeat the message.
        QCOMPARE(m_messages.size(), 1);
        session.EndNormally();
        // One byte less is read, and says nothing.
        QVERIFY(language.open(QIODevice::ReadWrite));
        // The same QFile is reopened to shrink the file by exactly one byte.
        QVERIFY(language.resize(qint64(16) << 20));
        language.close();
        m_messages.clear();
        ProgramSession again(*F_HAIR, m_salon->AppDir(), {20, 200});
        again.Start();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        again.EndNormally();
    }

    void aFullDiskNeverEmptiesTheRecoveryClientList()
    {
        // A store with an empty user and run number 4545. The client list sits beside its own file
        // as completeBaseName plus ".clientes", so "x-4545.quenda" gives "x-4545.clientes".
        RecoveryStore store(m_salon->AppDir(), QString(), 4545);
        QString error;
        QVERIFY(store.Claim(error));
        store.NoteClient(11);
        const QString list = store.Folder() + QStringLiteral("/") +
                             QFileInfo(store.OwnFile()).completeBaseName() + QStringLiteral(".clientes");
        // Each noted client takes one line ending in a newline.
        QCOMPARE(contentsOf(list), QByteArray("11\n"));
        {
            // A limit of zero bytes makes any write that grows a file fail, so the note for 12
            // cannot be written. The limit is lifted when the block ends.
            FileSizeLimit full(0);
            QVERIFY(full.ok());
            store.NoteClient(12);
        }
        // The earlier list stays whole, and the next note writes it again.
        QCOMPARE(contentsOf(list), QByteArray("11\n"));
        // After the failed note, the list still reads "11\n" and is still found for client 11.
        QCOMPARE(RecoveryStore::FilesOfClient(m_salon->AppDir(), 11), QStringList{list});
        store.NoteClient(12);
        QCOMPARE(contentsOf(list), QByteArray("11\n12\n"));
        // Forgetting every client removes the list rather than emptying it.
        store.ForgetClient(11);
        // Forgetting removes that client's line. Forgetting the last one deletes the file, and the
        // test expects a later note not to create it again.
        QCOMPARE(contentsOf(list), QByteArray("12\n"));
        store.ForgetClient(12);
        QVERIFY(!QFile::exists(list));
        store.NoteClient(11);
        QVERIFY(!QFile::exists(list));
        store.EndNormally();
    }

    void aClosedWindowsTemporaryPhotoGoesOnceNoWindowShowsIt()
    {
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        QGuiApplication::clipboard()->setImage(QImage(m_salon->PhotoPath()));
        F_HAIR->Colar1Click();
        TF_FILHO *pasted = F_HAIR->ActiveComposition();
        QVERIFY(pasted);
        const QString first = pasted->PhotoFile();
        F_HAIR->Replay1Click();
        TF_FILHO *replay = F_HAIR->ActiveComposition();
        QVERIFY(replay && replay != pasted);
        // The replay reuses the pasted composition's photo file, while the second paste gets a new
        // file.
        QCOMPARE(replay->PhotoFile(), first);
        F_HAIR->Colar1Click();
        const QString second = F_HAIR->ActiveComposition()->PhotoFile();
        QVERIFY(second != first);
        // A photo opened from the salon's own folder is never touched.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        // The salon's own photo is opened as a fourth window, to show that closing a window never
        // removes a non-temporary photo.
        QCOMPARE(F_HAIR->CompositionCount(), 4);

        closeWindowOf(pasted);
        // Closing the pasted window keeps the file because the replay still shows it. Closing the
        // replay removes it and leaves the second paste's photo.
        QVERIFY2(QFile::exists(first), "the replay still shows it");
        closeWindowOf(replay);
        QVERIFY(!QFile::exists(first));
        QVERIFY(QFile::exists(second));
        closeWindowOf(F_HAIR->Compositions().last());
        QVERIFY(QFile::exists(m_salon->PhotoPath()));
        QVERIFY(QFile::exists(second));
        // The second pasted photo stays until the normal end.
        session.EndNormally();
        QVERIFY(!QFile::exists(second));
    }

    void excluirClienteAlsoErasesThePreviewFileAndPhotosNoWindowShows()
    {
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        // A client is created and selected so the erasure below applies to her.
        F_HAIR->Clientes1Click();
        TF_CLIENTES *window = ClientCommands::Of(*F_HAIR)->Window();
        QVERIFY(window);
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(QStringLiteral("Yolanda Prévia"));
        window->CB_CONSENTIMENTO->setChecked(true);
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        QVERIFY(window->Book().Current().id > 0);

        QGuiApplication::clipboard()->setImage(QImage(m_salon->PhotoPath()));
        F_HAIR->Colar1Click();
        const QString open = F_HAIR->ActiveComposition()->PhotoFile();
        // Print preview writes the transfer file Quenda5/Test.BMP, which erasure must also remove.
        F_HAIR->MenuItem(QStringLiteral("PrintPreview1"))->trigger();
        const QString transfer = m_salon->AppDir() + QStringLiteral("Quenda5/Test.BMP");
        QVERIFY(QFile::exists(transfer));
        // A photo no window shows any more (a run that could not tidy up),
        // and one another running program claims, which stays.
        const QString stray = m_salon->AppDir() + QStringLiteral("Quenda5/Temp77.BMP");
        // Copies of the open photo stand for a stray temporary photo and for one held by another
        // program.
        const QString others = m_salon->AppDir() + QStringLiteral("Quenda5/Temp78.BMP");
        QVERIFY(QFile::copy(open, stray));
        QVERIFY(QFile::copy(open, others));
        // The hand-off hook is wrapped so that it reports "others" as claimed by another program
        // and otherwise asks the previous hook, if one was set. The original is put back after the
        // click.
        const auto claimedElsewhere = F_HAIR->HandOff().TempPhotoClaimedElsewhere;
        F_HAIR->HandOff().TempPhotoClaimedElsewhere = [&](const QString &file) {
            return QFileInfo(file) == QFileInfo(others) || (claimedElsewhere && claimedElsewhere(file));
        };

        TF_CLIENTES::SetQuestionSink([](const QString &) { return true; });
        QTest::mouseClick(window->BT_EXCLUIR, Qt::LeftButton);
        TF_CLIENTES::SetQuestionSink({});
        F_HAIR->HandOff().TempPhotoClaimedElsewhere = claimedElsewhere;
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        // Erasure removes the transfer file and the stray photo but keeps the claimed one and the
        // photo of the still-open window.
        QVERIFY(!QFile::exists(transfer));
        QVERIFY(!QFile::exists(stray));
        QVERIFY(QFile::exists(others));
        // The window still open keeps its photo until it closes.
        QVERIFY(QFile::exists(open));
        // Closing that window removes its photo. The claimed copy is removed by the test, because
        // the hook that protected it is gone.
        closeWindowOf(F_HAIR->Compositions().first());
        QVERIFY(!QFile::exists(open));
        QVERIFY(QFile::remove(others));
        session.EndNormally();
    }

    void aFullDiskDuringAnAutosaveIsToldOnceAndTheEarlierFileStays()
    {
        ProgramSession session(*F_HAIR, m_salon->AppDir(), {20, 200});
        session.Start();
        Autosave *saver = session.Saver();
        QVERIFY(saver);
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->InsertHair(QStringLiteral("1"));
        saver->Changed();
        QTRY_VERIFY_WITH_TIMEOUT(saver->SavesWritten() > 0 && !saver->Pending(), 20000);
        const QByteArray earlier = contentsOf(saver->File());
        QVERIFY(earlier.size() > 1000);
        const int saves = saver->SavesWritten();
        {
            // Half the size of the earlier file is too small for the next save, so that write
            // fails.
            FileSizeLimit full(rlim_t(earlier.size() / 2));
            QVERIFY(full.ok());
            F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
            saver->Changed();
            // Still pending after it: the changes wait for space.
            QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty() && !saver->Writing(), 20000);
            // The failed save leaves the changes pending, gives exactly one message, leaves the
            // earlier file unchanged, and leaves no hidden ".*.quenda.*" partial file.
            QVERIFY(saver->Pending());
            QCOMPARE(m_messages.size(), 1);
            QVERIFY2(m_messages[0].startsWith(QStringLiteral("A cópia de segurança da consulta não pôde ser "
                                                             "gravada.\nNão há espaço em disco")),
                     qPrintable(m_messages[0]));
            QCOMPARE(contentsOf(saver->File()), earlier);
            QCOMPARE(
                QDir(recoveryFolder()).entryList({QStringLiteral(".*.quenda.*")}, QDir::Files | QDir::Hidden),
                QStringList());

            // Work goes on; the autosave tries again and again, quietly.
            F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
            // The replay makes three compositions. Three more Changed calls 300 ms apart add no
            // save and no message while the limit holds.
            QCOMPARE(F_HAIR->CompositionCount(), 3);
            for (int i = 0; i < 3; ++i) {
                saver->Changed();
                QTest::qWait(300);
            }
            QCOMPARE(saver->SavesWritten(), saves);
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(contentsOf(saver->File()), earlier);
        }
        // Space again: the next autosave holds the consultation as it is.
        saver->Changed();
        // Once the limit block ends, the next save succeeds, and the file holds all three
        // compositions rendering as the windows do. Still only one message was shown.
        QTRY_VERIFY_WITH_TIMEOUT(saver->SavesWritten() > saves && !saver->Pending(), 20000);
        std::string error;
        const auto document = ConsultationFile::Read(saver->File().toStdString(), error);
        QVERIFY2(document, error.c_str());
        QCOMPARE(int(document->compositions.size()), 3);
        for (int i = 0; i < 3; ++i) {
            const CompositionModel &saved = document->compositions[std::size_t(i)].model;
            QVERIFY(CompositionRenderer::Render(saved, CompositionRenderer::WholePhoto(saved)) ==
                    render(F_HAIR->Compositions()[i]));
        }
        QCOMPARE(m_messages.size(), 1);
        session.EndNormally();
    }

    void aDeclinedRecoveryIsKeptAsideUntilTheNextNormalEnd()
    {
        QTemporaryDir report;
        // The killed child leaves one temporary photo, from the retouched composition.
        QVERIFY(runAndKill(report));
        // The killed run's retouched photo is still there.
        QCOMPARE(TempPhotos::Find(m_salon->AppDir()).size(), 1);
        // Declining opens nothing, renames the left file to ".recusada.quenda" and removes the
        // killed run's temporary photo.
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
            // A second session in the same process is not asked again, so the question count stays
            // 1. It gets no Saver, since this process's place is already held.
            second.Start();
            QCOMPARE(m_questions.size(), 1);
            // The same process's place is taken: the second keeps none.
            QVERIFY(!second.Saver());
            // This run ends abnormally (the object simply goes, as in a kill).
            session.Saver()->Stop();
        }
        // The first session was stopped and dropped without EndNormally, so the refused file
        // stays. The next session does not offer it again, and its normal end removes it.
        QCOMPARE(quendaFiles(recoveryFolder()).size(), 1);
        ProgramSession next(*F_HAIR, m_salon->AppDir(), {20, 200});
        next.Start();
        QCOMPARE(m_questions.size(), 1);
        next.EndNormally();
        QVERIFY(quendaFiles(recoveryFolder()).isEmpty());
    }
};

// Builds the application object and runs every private slot. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ProgramSessionTest)
#include "ProgramSessionTest.moc"
