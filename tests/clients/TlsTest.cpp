// Encrypted connections to a server in another building: a server whose
// certificate the test's own authority signed, made with the openssl
// command; verify-full connects with that authority and refuses another
// authority, a wrong host name and a missing authority file, each in
// Portuguese. And the address asks for verify-full whenever the host is
// not this computer.
#include "ClientMessages.h"
#include "ClientStore.h"
#include "PostgresServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Runs the openssl command in folder with stdout and stderr merged; success needs a finish within
// 60 seconds, a normal exit and code 0, and otherwise why gets the command line and its output.
bool openssl(const QStringList &arguments, const QString &folder, QString *why)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        *why = QStringLiteral("openssl ") + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
               QString::fromLocal8Bit(p.readAll());
    return ok;
}

/** An authority `name`.crt/.key in `folder`. */
bool makeAuthority(const QString &folder, const QString &name, QString *why)
{
    // A self-signed P-256 key and certificate valid for two days; -nodes leaves the key without a
    // passphrase, and the common name is the authority's name.
    return openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", name + ".key", "-out", name + ".crt", "-subj", "/CN=" + name, "-days", "2"},
                   folder, why);
}

/** server.crt/.key for the name "localhost", signed by authority `ca`. */
bool makeServerCertificate(const QString &folder, const QString &ca, QString *why)
{
    // The extension file adds subjectAltName DNS:localhost, the host name the server certificate
    // is issued for.
    QFile ext(folder + QStringLiteral("/server.ext"));
    // A failed write returns false without setting why, so the test's failure text can be empty.
    if (!ext.open(QIODevice::WriteOnly) || ext.write("subjectAltName=DNS:localhost\n") < 0)
        return false;
    ext.close();
    // Two steps: a new key and signing request, then signing by the ca authority with the
    // extension file; && skips the signing if the request failed, and -CAcreateserial creates the
    // serial file.
    return openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    "server.key", "-out", "server.csr", "-subj", "/CN=localhost"},
                   folder, why) &&
           openssl({"x509", "-req", "-in", "server.csr", "-CA", ca + ".crt", "-CAkey", ca + ".key",
                    "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "server.ext"},
                   folder, why);
}

int freePort()
{
    // Port 0 lets the system choose a free local port, which is read back and released when probe
    // is destroyed; 0 means listen failed.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}
} // namespace

TEST(DatabaseAddressTls, AHostOfAnotherComputerIsVerifiedInFullByDefault)
{
    struct Row
    {
        const char *text;
        const char *sslMode;
    };
    const Row rows[] = {
        {"postgresql://maria@db.rede.local/rede", "verify-full"},
        {"postgresql://maria@10.0.0.5:5433/rede", "verify-full"},
        {"postgresql://maria@db.rede.local/rede?sslmode=require", "require"},
        {"postgresql://maria@localhost/rede", ""},
        {"postgresql://maria@127.0.0.1/rede", ""},
        {"postgresql://maria@/rede?host=/var/run/postgresql", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const DatabaseAddress a = DatabaseAddress::Parse(QString::fromLatin1(row.text));
        ASSERT_TRUE(a.valid());
        EXPECT_EQ(a.sslMode, QLatin1String(row.sslMode));
    }
    DatabaseAddress a = DatabaseAddress::Parse(QStringLiteral("postgresql://m@db.rede.local/rede"));
    a.caFile = QStringLiteral("/etc/quenda/rede's ca.crt");
    // Each value is single-quoted, and a quote inside the path is escaped, so rede's becomes
    // rede\'s.
    EXPECT_EQ(a.TlsOptions(),
              QStringLiteral(" sslmode='verify-full' sslrootcert='/etc/quenda/rede\\'s ca.crt'"));
}

TEST(TlsConnection, VerifyFullConnectsOnlyToTheChainsServerUnderItsOwnName)
{
    // The test is skipped where openssl is not found on the PATH.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl command not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString why;
    ASSERT_TRUE(makeAuthority(folder.path(), QStringLiteral("rede"), &why)) << why.toStdString();
    // A second authority that never signs the server certificate, used for the untrusted case.
    ASSERT_TRUE(makeAuthority(folder.path(), QStringLiteral("outra"), &why)) << why.toStdString();
    ASSERT_TRUE(makeServerCertificate(folder.path(), QStringLiteral("rede"), &why)) << why.toStdString();
    const int port = freePort();
    ASSERT_GT(port, 0);
    PostgresServer server;
    server.SetTls(folder.filePath(QStringLiteral("server.crt")),
                  folder.filePath(QStringLiteral("server.key")), port);
    // A start failure counts as a skip when no server binaries were found, and as a failure
    // otherwise.
    if (!server.Start(&why)) {
        if (PostgresServer::BinDir().isEmpty())
            GTEST_SKIP() << why.toStdString();
        FAIL() << why.toStdString();
    }

    DatabaseAddress address = server.Address();
    // localhost matches the certificate's subjectAltName, and the port is the one passed to
    // SetTls.
    address.host = QStringLiteral("localhost");
    address.port = port;
    address.sslMode = QStringLiteral("verify-full");
    address.caFile = folder.filePath(QStringLiteral("rede.crt"));
    {
        ClientStore store;
        const ClientStatus s = store.Open(address);
        ASSERT_TRUE(s.ok()) << s.message.toStdString() << " / " << s.detail.toStdString();
        ClientRecord c;
        c.name = QStringLiteral("Pela Rede");
        ASSERT_TRUE(store.AddClient(c).ok());
    }
    struct Row
    {
        const char *what;
        QString host;
        QString ca;
        const char *message;
    };
    const Row rows[] = {
        {"another authority", QStringLiteral("localhost"), folder.filePath(QStringLiteral("outra.crt")),
         ClientMessages::kUntrustedCertificate},
        {"a wrong host name", QStringLiteral("127.0.0.1"), folder.filePath(QStringLiteral("rede.crt")),
         ClientMessages::kWrongHostName},
        {"no authority file", QStringLiteral("localhost"), folder.filePath(QStringLiteral("nenhum.crt")),
         ClientMessages::kNoCaFile},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        DatabaseAddress wrong = address;
        wrong.host = row.host;
        wrong.caFile = row.ca;
        ClientStore store;
        const ClientStatus s = store.Open(wrong);
        // Every refusal is reported as NoServer with a non-empty driver text, and leaves the store
        // closed.
        EXPECT_EQ(s.code, ClientStatus::Code::NoServer);
        EXPECT_EQ(s.message, QString::fromUtf8(row.message)) << s.detail.toStdString();
        EXPECT_FALSE(s.driver.isEmpty());
        EXPECT_FALSE(store.IsOpen());
    }
}
