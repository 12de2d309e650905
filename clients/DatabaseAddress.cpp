#include "DatabaseAddress.h"

#include "ClientMessages.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

DatabaseAddress DatabaseAddress::InSalon(const QString &salonDir)
{
    DatabaseAddress a;
    a.file = QDir(salonDir).filePath(QStringLiteral("Clientes.db"));
    return a;
}

DatabaseAddress DatabaseAddress::Parse(const QString &text)
{
    DatabaseAddress a;
    const QString trimmed = text.trimmed();
    const bool postgres = trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
                          trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
    if (!postgres) {
        if (trimmed.isEmpty() || trimmed.contains(QLatin1String("://")))
            a.error = ClientMessages::kBadAddress;
        a.file = trimmed;
        return a;
    }
    a.driver = Driver::PostgreSQL;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) {
        a.error = ClientMessages::kBadAddress;
        return a;
    }
    // Refused even when empty: "user:@host" still shows where one would go.
    if (!url.password().isEmpty() || url.userInfo().contains(QLatin1Char(':'))) {
        a.error = ClientMessages::kPasswordInAddress;
        return a;
    }
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        a.error = ClientMessages::kPasswordInAddress;
        return a;
    }
    a.user = url.userName();
    a.host = url.host(QUrl::FullyDecoded);
    // When QUrl yields no host, the part of the raw authority after its last @ is decoded instead:
    // "u@%2Fvar%2Frun" becomes "/var/run", a socket folder.
    if (a.host.isEmpty())
        a.host = QUrl::fromPercentEncoding(
            url.authority(QUrl::FullyEncoded).section(QLatin1Char('@'), -1).toUtf8());
    if (query.hasQueryItem(QStringLiteral("host")))
        a.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    a.port = url.port(-1);
    a.sslMode = query.queryItemValue(QStringLiteral("sslmode"), QUrl::FullyDecoded);
    a.caFile = query.queryItemValue(QStringLiteral("sslrootcert"), QUrl::FullyDecoded);
    // Client photos crossing a network travel encrypted, to a server whose
    // certificate the chain's own authority signed for that very name.
    if (a.sslMode.isEmpty() && !a.IsLocal())
        a.sslMode = QStringLiteral("verify-full");
    // The path "/salao" gives "salao"; an empty path or "/a/b" is refused.
    a.database = url.path(QUrl::FullyDecoded).mid(1);
    if (a.database.isEmpty() || a.database.contains(QLatin1Char('/')))
        a.error = ClientMessages::kBadAddress;
    return a;
}

QString DatabaseAddress::Describe() const
{
    if (driver == Driver::SQLite)
        return QDir::toNativeSeparators(file);
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    // A socket folder is percent-encoded again, so "/var/run" prints as %2Fvar%2Frun, a form that
    // Parse reads back.
    text += host.startsWith(QLatin1Char('/')) ? QString::fromUtf8(QUrl::toPercentEncoding(host)) : host;
    if (port >= 0)
        text += QLatin1Char(':') + QString::number(port);
    return text + QLatin1Char('/') + database;
}

bool DatabaseAddress::IsLocal() const
{
    return host.isEmpty() || host.startsWith(QLatin1Char('/')) ||
           host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

QString DatabaseAddress::TlsOptions() const
{
    // libpq's quoting: single quotes, with backslash before ' and \.
    auto quoted = [](QString value) {
        // Backslashes are doubled before quotes are escaped; in the other order the backslash just
        // added before a quote would be doubled too. For example, a'b\c becomes 'a\'b\\c'.
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    };
    QString options;
    if (!sslMode.isEmpty())
        options += QStringLiteral(" sslmode=") + quoted(sslMode);
    if (!caFile.isEmpty())
        options += QStringLiteral(" sslrootcert=") + quoted(caFile);
    return options;
}
