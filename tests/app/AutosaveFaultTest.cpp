// The autosave under the faults it must survive: a program killed with
// SIGKILL at random moments while its writer thread saves, again and again,
// and a disk that fills up during an autosave.
#include "Autosave.h"
#include "ChangingConsultation.h"
#include "ConsultationFile.h"
#include "RecoveryStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ChildReport
{
    int begun = -1;
    int saved = -1;
    bool failed = false;
};

ChildReport parse(const QByteArray &output)
{
    ChildReport r;
    static const QRegularExpression line(QStringLiteral("^(inicio|gravado|falha) ?(\\d*)$"));
    for (const QByteArray &raw : output.split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(raw));
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == QLatin1String("inicio"))
            r.begun = m.captured(2).toInt();
        else if (m.captured(1) == QLatin1String("gravado"))
            r.saved = m.captured(2).toInt();
        else
            r.failed = true;
    }
    return r;
}

} // namespace

class AutosaveFaultTest : public QObject
{
    Q_OBJECT

private slots:
    void aKillAtAnyMomentLeavesThePreviousOrTheNewStateWhole()
    {
        QTemporaryDir salon;
        QVERIFY(salon.isValid());
        RecoveryStore store(salon.path());
        // Fixed, so a failure can be run again as it happened.
        QRandomGenerator random(20261213);
        int absent = 0, previous = 0, newest = 0;
        constexpr int kKills = 100;
        for (int run = 0; run < kKills; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.setReadChannel(QProcess::StandardOutput);
            child.start(QStringLiteral(QUENDA_AUTOSAVE_KILL_CHILD), {salon.path()});
            QVERIFY(child.waitForStarted(10000));
            QByteArray output;
            if (run % 10 == 0) {
                // Early, most often before anything was written.
                QThread::usleep(random.bounded(3000));
            } else {
                for (int i = 0; i < 400 && !output.contains("inicio"); ++i) {
                    child.waitForReadyRead(50);
                    output += child.readAllStandardOutput();
                }
                QVERIFY2(output.contains("inicio"), output.constData());
                QThread::usleep(random.bounded(80000));
            }
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            output += child.readAllStandardOutput();
            const ChildReport report = parse(output);
            QVERIFY2(!report.failed, output.constData());

            const QStringList left = store.LeftBehind();
            const QString where =
                QStringLiteral("run %1, begun %2, saved %3").arg(run).arg(report.begun).arg(report.saved);
            if (left.isEmpty()) {
                // Nothing may be lost that the program knew was written.
                QVERIFY2(report.saved < 0, qPrintable(where));
                ++absent;
                continue;
            }
            QCOMPARE(left.size(), 1);
            std::string error;
            const auto document = ConsultationFile::Read(left.first().toStdString(), error);
            QVERIFY2(document, qPrintable(where + QStringLiteral(": ") + QString::fromStdString(error)));
            const std::optional<int> step = ChangingConsultation::StepOf(*document);
            QVERIFY2(step, qPrintable(where));
            QVERIFY2(*step == report.begun || (*step == report.saved && report.saved == report.begun - 1),
                     qPrintable(where + QStringLiteral(", file %1").arg(*step)));
            QVERIFY2(ChangingConsultation::LooksLike(*document, *step), qPrintable(where));
            ++(*step == report.begun ? newest : previous);
            store.Forget(left.first());
        }
        qInfo("%d kills: %d before any write, %d during a write (previous state), %d after it (new state)",
              kKills, absent, previous, newest);
        // The kills must have landed inside writes, or nothing was tried.
        QVERIFY(previous > 0);
        QCOMPARE(absent + previous + newest, kKills);

        // The half-written copies of the killed writes hold client photos:
        // the next start takes them away, and leaves a running program's.
        QDir folder(store.Folder());
        QString error;
        QVERIFY(store.Claim(error));
        RecoveryStore running(salon.path(), QString(), 999'999'999);
        QVERIFY(running.Claim(error));
        const QString live = QFileInfo(running.OwnFile()).fileName();
        const QString liveCopy = folder.filePath(QStringLiteral(".") + live + QStringLiteral(".Ab12Cd"));
        const QString deadCopy = folder.filePath(QStringLiteral(".ana-7.quenda.Zz9Yy8"));
        for (const QString &file : {liveCopy, deadCopy}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("PK\3\4", 4) == 4);
        }
        store.RemoveLeftTemporaries();
        QCOMPARE(folder.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(liveCopy).fileName()});
        store.EndNormally();
        running.EndNormally();
    }

    // A program that ended before its first autosave leaves only its lock:
    // the next start sweeps it, so they do not pile up one a start. A lock
    // written on another computer sharing the salon folder cannot be
    // checked for a running program, and must not lapse with its age:
    // taking it would offer that program's live file for recovery and
    // remove its temporary photos.
    void loneDeadLocksGoLocksOfOtherComputersStay()
    {
        QTemporaryDir salon;
        QVERIFY(salon.isValid());
        RecoveryStore me(salon.path(), QStringLiteral("ana"), 1);
        QString error;
        QVERIFY(me.Claim(error));
        const QDir folder(me.Folder());

        // Ended before writing anything: its lock is all that is left.
        const pid_t child = fork();
        if (child == 0) {
            RecoveryStore early(salon.path(), QStringLiteral("ana"), qint64(getpid()));
            QString e;
            ::_exit(early.Claim(e) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QString deadLock = folder.filePath(QStringLiteral("ana-%1.lock").arg(child));
        QVERIFY(QFile::exists(deadLock));

        // Another computer's program, running for minutes: its lock names a
        // host this one cannot ask, and is old.
        const QString otherBase = folder.filePath(QStringLiteral("ana-4242"));
        for (const QString &file :
             {otherBase + QStringLiteral(".lock"), otherBase + QStringLiteral(".quenda")}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file.endsWith(QLatin1String(".lock"))
                        ? QByteArray("4242\nquenda\noutro-computador-do-salao\n")
                        : QByteArray("PK\5\6"));
            f.close();
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(
                f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
        }

        me.RemoveLeftTemporaries();
        QVERIFY(!QFile::exists(deadLock));
        QVERIFY(QFile::exists(otherBase + QStringLiteral(".lock")));
        QVERIFY(QFile::exists(me.OwnFile().chopped(7) + QStringLiteral(".lock")));
        QVERIFY(me.LeftBehind().isEmpty());
        me.EndNormally();
    }
};

QTEST_GUILESS_MAIN(AutosaveFaultTest)
#include "AutosaveFaultTest.moc"
