// A second start of the real program hands its photos to the one already
// running on the same salon folder and ends; programs on other salon folders,
// or told to stay apart, run on their own. Each program is a separate
// process, as when photos are double-clicked in a file manager.
#include "SingleInstance.h"
#include "TestSalon.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

class SecondStartTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_reports;
    // When set, programs started get it as their temporary folder and no
    // runtime folder, so their socket lands in a folder the test controls.
    QString m_sharedTemp;

    QString reportPath(const QString &name) const { return m_reports.filePath(name); }

    static QString report(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }

    // Waits until the program has written `count` open compositions.
    static bool waitForReport(const QString &path, const QString &count, QProcess &program, int ms = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (report(path) == count)
                return true;
            if (program.state() == QProcess::NotRunning)
                return report(path) == count;
            QTest::qWait(50);
        }
        return false;
    }

    /** Starts the program on `salon` with `photos`; with `reportFile` it
     *  reports its compositions there and ends at `quitAt`. */
    void start(QProcess &program, const TestSalon &salon, const QStringList &photos,
               const QString &reportFile = {}, int quitAt = 0, bool apart = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("QUENDA_SINGLE_INSTANCE"));
        env.remove(QStringLiteral("QUENDA_REPORT_COMPOSITIONS"));
        env.remove(QStringLiteral("QUENDA_QUIT_AT"));
        if (!reportFile.isEmpty()) {
            env.insert(QStringLiteral("QUENDA_REPORT_COMPOSITIONS"), reportFile);
            env.insert(QStringLiteral("QUENDA_QUIT_AT"), QString::number(quitAt));
        }
        if (apart)
            env.insert(QStringLiteral("QUENDA_SINGLE_INSTANCE"), QStringLiteral("0"));
        if (!m_sharedTemp.isEmpty()) {
            env.insert(QStringLiteral("TMPDIR"), m_sharedTemp);
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(QUENDA_PROGRAM),
                      QStringList{QStringLiteral("--home"), salon.AppDir()} + photos);
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    }

    static void finish(QProcess &program)
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

private slots:
    void initTestCase() { QVERIFY(m_reports.isValid()); }

    void secondStartHandsItsPhotosOverAndEnds()
    {
        TestSalon salon;
        QVERIFY(salon.IsValid());
        const QString file = reportPath(QStringLiteral("first"));
        QProcess first, second;
        start(first, salon, {salon.PhotoPath()}, file, 3);
        QVERIFY2(waitForReport(file, QStringLiteral("1"), first), qPrintable(report(file)));

        // Two photos at once, as a file manager passes a selection.
        start(second, salon, {salon.PhotoPath(), salon.PhotoPath()});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        // The first program now holds three compositions and ends by itself.
        const bool done = first.waitForFinished(60000);
        const QString seen = report(file);
        finish(first);
        QVERIFY2(done, qPrintable(seen));
        QCOMPARE(seen, QStringLiteral("3"));
        QCOMPARE(first.exitCode(), 0);
    }

    void otherSalonFolderOrStayingApartRunsItsOwnProgram()
    {
        TestSalon salon, other;
        const QString file = reportPath(QStringLiteral("running"));
        QProcess running;
        start(running, salon, {salon.PhotoPath()}, file, 2);
        QVERIFY2(waitForReport(file, QStringLiteral("1"), running), qPrintable(report(file)));

        // Another salon folder: its own window, with its own composition.
        const QString otherFile = reportPath(QStringLiteral("other"));
        QProcess elsewhere;
        start(elsewhere, other, {other.PhotoPath()}, otherFile, 1);
        QVERIFY(elsewhere.waitForFinished(60000));
        QCOMPARE(report(otherFile), QStringLiteral("1"));

        // The same folder, told to stay apart.
        const QString apartFile = reportPath(QStringLiteral("apart"));
        QProcess apart;
        start(apart, salon, {salon.PhotoPath()}, apartFile, 1, true);
        QVERIFY(apart.waitForFinished(60000));
        QCOMPARE(report(apartFile), QStringLiteral("1"));

        // Neither reached the running program, which still takes a photo
        // from its own folder and then ends normally.
        QTest::qWait(300);
        QCOMPARE(report(file), QStringLiteral("1"));
        QCOMPARE(running.state(), QProcess::Running);
        QProcess last;
        start(last, salon, {salon.PhotoPath()});
        QVERIFY(last.waitForFinished(30000));
        const bool done = running.waitForFinished(60000);
        finish(running);
        QVERIFY(done);
        QCOMPARE(report(file), QStringLiteral("2"));
    }

    void programThatDiedDoesNotCatchTheNextStart()
    {
        TestSalon salon;
        const QString file = reportPath(QStringLiteral("dies"));
        QProcess dies;
        start(dies, salon, {}, file, 99);
        QVERIFY(waitForReport(file, QStringLiteral("0"), dies));
        // Killed: its socket file stays behind.
        dies.kill();
        QVERIFY(dies.waitForFinished(10000));

        const QString nextFile = reportPath(QStringLiteral("next"));
        QProcess next;
        start(next, salon, {salon.PhotoPath()}, nextFile, 1);
        const bool done = next.waitForFinished(60000);
        finish(next);
        QVERIFY(done);
        QCOMPARE(report(nextFile), QStringLiteral("1"));
        QCOMPARE(next.exitCode(), 0);
    }

    // Another local user made the socket folder first and listens on every
    // name a start might use: the program refuses that folder, runs alone
    // with its own photo, and nothing reaches the other user's listener.
    void anotherUsersSocketFolderIsRefused()
    {
        if (::getuid() != 0)
            QSKIP("only root can act as a second user here");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv is not installed: no second user to play the other side");
        // A shared folder like /tmp, sticky and open to all.
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        const QString squatter = shared.filePath(QStringLiteral("squatter"));
        QVERIFY(QFile::copy(QStringLiteral(QUENDA_SQUATTER), squatter));
        QVERIFY(QFile::setPermissions(squatter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));

        TestSalon salon;
        const QByteArray tmp = qgetenv("TMPDIR"), runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(shared.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        const QString name = SingleInstance::ServerName(salon.AppDir());
        tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
        if (!runtime.isNull())
            qputenv("XDG_RUNTIME_DIR", runtime);
        // The socket's own name, and the same name straight in the shared
        // folder, where a careless program would put it.
        QStringList names{name};
        const QString flat = shared.path() + QLatin1Char('/') + QFileInfo(name).fileName();
        if (flat != name)
            names << flat;

        const QString heard = shared.filePath(QStringLiteral("heard"));
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(setpriv,
                    QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), squatter, heard, QStringLiteral("60")} +
                        names);
        QVERIFY(other.waitForStarted(10000));
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("listening"));
        if (flat != name)
            QCOMPARE(QFileInfo(QFileInfo(name).path()).ownerId(), 65534u);

        m_sharedTemp = shared.path();
        const QString file = reportPath(QStringLiteral("alone"));
        QProcess program;
        start(program, salon, {salon.PhotoPath()}, file, 1);
        const bool done = program.waitForFinished(60000);
        finish(program);
        m_sharedTemp.clear();
        other.kill();
        other.waitForFinished(10000);
        QVERIFY(done);
        QCOMPARE(report(file), QStringLiteral("1"));
        QFile got(heard);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), QByteArray());
    }

    // The socket's folder is taken only when it is the user's alone: made
    // owner-only when missing; refused when open to others or a link. A
    // runtime folder that is not private is passed over.
    void socketFolderMustBeTheUsersAlone()
    {
        TestSalon salon;
        QTemporaryDir temp, elsewhere;
        const QByteArray tmp = qgetenv("TMPDIR"), runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        QCOMPARE(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0777), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(elsewhere.path()));
        const QString name = SingleInstance::ServerName(salon.AppDir());
        const QString folder = QFileInfo(name).path();
        const QByteArray folderBytes = QFile::encodeName(folder);
        QCOMPARE(QFileInfo(folder).path(), temp.path());

        QVERIFY(SingleInstance::SocketFolderIsPrivate(salon.AppDir()));
        struct stat info = {};
        QCOMPARE(::lstat(folderBytes.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
        QCOMPARE(info.st_uid, ::getuid());

        // Open to the group or to others: refused, and nothing listens.
        for (const mode_t mode : {mode_t(0750), mode_t(0701), mode_t(01777)}) {
            QCOMPARE(::chmod(folderBytes.constData(), mode), 0);
            QVERIFY(!SingleInstance::SocketFolderIsPrivate(salon.AppDir()));
            SingleInstance instance(salon.AppDir());
            QVERIFY(!instance.HandOffOrServe({salon.PhotoPath()}));
            QVERIFY(!instance.IsServing());
            QVERIFY(!QFileInfo::exists(name));
        }
        // A link to a private folder is no folder of ours.
        QVERIFY(QDir(folder).removeRecursively());
        QTemporaryDir target; // owner-only
        QCOMPARE(::symlink(QFile::encodeName(target.path()).constData(), folderBytes.constData()), 0);
        QVERIFY(!SingleInstance::SocketFolderIsPrivate(salon.AppDir()));
        QCOMPARE(::unlink(folderBytes.constData()), 0);
        // A private runtime folder is used as it is.
        QCOMPARE(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700), 0);
        QCOMPARE(QFileInfo(SingleInstance::ServerName(salon.AppDir())).path(), elsewhere.path());

        tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
        runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
    }

    void serverNameTellsUsersAndFoldersApart()
    {
        TestSalon a, b;
        QCOMPARE(SingleInstance::ServerName(a.AppDir()), SingleInstance::ServerName(a.AppDir()));
        // The same folder named through a different spelling.
        QCOMPARE(SingleInstance::ServerName(a.AppDir() + QStringLiteral("Quenda5/..")),
                 SingleInstance::ServerName(a.AppDir()));
        QVERIFY(SingleInstance::ServerName(a.AppDir()) != SingleInstance::ServerName(b.AppDir()));
        QVERIFY(SingleInstance::ServerName(a.AppDir()).contains(QStringLiteral("-%1-").arg(::getuid())));
    }
};

QTEST_MAIN(SecondStartTest)
#include "SecondStartTest.moc"
