// A chain's database password through the desktop's keyring, for real: a
// private D-Bus session with the keyring daemon serving the Secret Service
// in it, a PostgreSQL server that lets one login in with a password only,
// and "Clientes" over that login. The password is asked once, kept in the
// keyring and not asked again; a kept password the server no longer takes is
// forgotten and asked again. With no keyring in the session the person is
// asked at every start and told it is not kept, nothing is written in plain
// text, and the standard password file still serves. Skipped, saying why,
// where dbus-daemon, the keyring daemon or the server are not installed.
#include "ClientCommands.h"
#include "ClientMessages.h"
#include "ClientWindowMessages.h"
#include "KeyringPasswords.h"
#include "MainWindowFixture.h"
#include "PostgresServer.h"
#include "TF_CLIENTES.h"
#include "TF_HAIR.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class KeyringPasswordTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QTemporaryDir m_session;
    QProcess m_bus;
    QProcess m_keyring;
    PostgresServer *m_server = nullptr;
    QString m_address;
    QString m_key;
    QStringList m_prompts;
    QString m_answer;

    /** "Clientes" in a new start of the program; true when the window opened. */
    bool openClients()
    {
        CloseProgram();
        StartProgram(1);
        F_HAIR->Clientes1Click();
        ClientCommands *commands = ClientCommands::Of(*F_HAIR);
        return commands && commands->Window() && commands->Window()->isVisible();
    }

    /** A file under `folder` holding `secret` as it was typed; empty: none. */
    static QString plainTextIn(const QString &folder, const QByteArray &secret)
    {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile f(files.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(secret))
                return f.fileName();
        }
        return {};
    }

    void setServerPassword(const QString &password)
    {
        QString why;
        QVERIFY2(m_server->RequirePassword(QStringLiteral("chaveiro_ana"), password, &why), qPrintable(why));
    }

private slots:
    void initTestCase()
    {
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (dbus.isEmpty() || keyring.isEmpty())
            QSKIP("dbus-daemon or gnome-keyring-daemon not installed");
        QString why;
        m_server = PostgresServer::Shared(&why);
        if (!m_server)
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cases skipped: ") + why));
        // The session's own bus, with no services to start on demand: the
        // keyring is there only while this test runs it.
        const QString root = m_session.path();
        QFile config(root + QStringLiteral("/bus.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:path=" +
                     root.toUtf8() +
                     "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_bus.start(dbus, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForReadyRead(10000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(address.startsWith("unix:"));
        // Before anything in this process speaks to a session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("PGPASSFILE", QFile::encodeName(root + QStringLiteral("/pgpass")));
        QDir(root).mkpath(QStringLiteral("data"));
        QDir(root).mkpath(QStringLiteral("run"));
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The login keyring made (and unlocked) with the password on stdin,
        // as the session's login does.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(keyring, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                                  QStringLiteral("--foreground")});
        QVERIFY(m_keyring.waitForStarted());
        m_keyring.write("senha-da-sessao");
        m_keyring.closeWriteChannel();
        // Serving once it takes a password; until then the write fails.
        QTRY_VERIFY_WITH_TIMEOUT(KeyringPasswords::Write(QStringLiteral("sonda"), QStringLiteral("x")),
                                 20000);
        KeyringPasswords::Forget(QStringLiteral("sonda"));

        setServerPassword(QStringLiteral("primeira"));
        // A salon's own database on the server: the login makes its tables.
        {
            const DatabaseAddress a = m_server->Address();
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
            db.setHostName(a.host);
            db.setUserName(a.user);
            db.setDatabaseName(a.database);
            QVERIFY(db.open());
            QVERIFY(
                QSqlQuery(db).exec(QStringLiteral("GRANT CREATE, USAGE ON SCHEMA public TO chaveiro_ana")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        const DatabaseAddress admin = m_server->Address();
        m_address = QStringLiteral("postgresql://chaveiro_ana@/") + admin.database +
                    QStringLiteral("?host=") + QString::fromUtf8(QUrl::toPercentEncoding(admin.host));
        m_key = DatabaseAddress::Parse(m_address).Describe();
        ClientCommands::SetPasswordAsker([this](const QString &prompt) {
            m_prompts << prompt;
            return m_answer;
        });
    }

    void cleanupTestCase()
    {
        ClientCommands::SetPasswordAsker({});
        for (QProcess *daemon : {&m_keyring, &m_bus}) {
            if (daemon->state() != QProcess::NotRunning) {
                daemon->terminate();
                daemon->waitForFinished(5000);
            }
        }
    }

    void init()
    {
        StartProgram(1);
        ClientCommands::SetDatabaseOption(m_address);
        m_prompts.clear();
    }
    void cleanup()
    {
        ClientCommands::SetDatabaseOption(QString());
        CloseProgram();
    }

    void aPasswordIsKeptChangedAndForgottenInTheKeyring()
    {
        const QString key = QStringLiteral("postgresql://teste@servidor/rede");
        QVERIFY(KeyringPasswords::Write(key, QStringLiteral("s3nh@ 'com' aspas")));
        QCOMPARE(KeyringPasswords::Read(key), QStringLiteral("s3nh@ 'com' aspas"));
        QVERIFY(KeyringPasswords::Write(key, QStringLiteral("outra")));
        QCOMPARE(KeyringPasswords::Read(key), QStringLiteral("outra"));
        QVERIFY(KeyringPasswords::Read(QStringLiteral("postgresql://outro@servidor/rede")).isEmpty());
        KeyringPasswords::Forget(key);
        QVERIFY(KeyringPasswords::Read(key).isEmpty());
    }

    void thePasswordIsAskedOnceThenComesFromTheKeyring()
    {
        m_answer = QStringLiteral("primeira");
        QVERIFY(openClients());
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains(m_key));
        QCOMPARE(KeyringPasswords::Read(m_key), QStringLiteral("primeira"));
        // The next start signs in with the kept password, asking nothing.
        m_answer.clear();
        QVERIFY(openClients());
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_messages.isEmpty());
    }

    void aKeptPasswordTheServerNoLongerTakesIsAskedAgainAndReplaced()
    {
        setServerPassword(QStringLiteral("segunda"));
        m_answer = QStringLiteral("segunda");
        QVERIFY(openClients());
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(KeyringPasswords::Read(m_key), QStringLiteral("segunda"));
        // A wrong answer: refused in Portuguese, and nothing kept to be
        // tried again at the next start.
        setServerPassword(QStringLiteral("terceira"));
        m_answer = QStringLiteral("errada");
        QVERIFY(!openClients());
        QCOMPARE(m_prompts.size(), 2);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].startsWith(QString::fromUtf8(ClientMessages::kLoginPassword)),
                 qPrintable(m_messages[0]));
        QVERIFY(KeyringPasswords::Read(m_key).isEmpty());
        // Cancelled: the same, without a second try.
        m_answer.clear();
        m_messages.clear();
        QVERIFY(!openClients());
        QCOMPARE(m_prompts.size(), 3);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(KeyringPasswords::Read(m_key).isEmpty());
    }

    // Last: it stops the keyring.
    void withoutAKeyringThePersonIsAskedEachTimeAndThePasswordFileServes()
    {
        m_keyring.terminate();
        QVERIFY(m_keyring.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!KeyringPasswords::Write(QStringLiteral("sonda"), QStringLiteral("x")),
                                 10000);
        setServerPassword(QStringLiteral("quarta"));
        m_answer = QStringLiteral("quarta");
        for (int start = 1; start <= 2; ++start) {
            m_messages.clear();
            QVERIFY(openClients());
            QCOMPARE(m_prompts.size(), start);
            // Signed in, and told the password could not be kept.
            QCOMPARE(m_messages.size(), 1);
            QVERIFY2(m_messages[0].startsWith(QString::fromUtf8(ClientWindowMessages::kPasswordNotKept)),
                     qPrintable(m_messages[0]));
            // Never in plain text: not in the salon's settings, nor in the
            // session's files.
            QCOMPARE(plainTextIn(F_HAIR->AppDir(), "quarta"), QString());
            QCOMPARE(plainTextIn(m_session.path(), "quarta"), QString());
        }
        // The standard password file: nothing asked, nothing said.
        QFile pgpass(m_session.path() + QStringLiteral("/pgpass"));
        QVERIFY(pgpass.open(QIODevice::WriteOnly));
        pgpass.write("*:*:*:chaveiro_ana:quarta\n");
        pgpass.close();
        QVERIFY(pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        m_messages.clear();
        QVERIFY(openClients());
        QCOMPARE(m_prompts.size(), 2);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(KeyringPasswordTest)
#include "KeyringPasswordTest.moc"
