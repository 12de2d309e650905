/*
 * Loads, saves and interprets the database choice kept in QSettings under two keys, and tests a
 * choice by connecting to it. Load decides from the stored text itself whether it holds a file or
 * an address. Address turns the fields into a DatabaseAddress through DatabaseAddress::Parse or
 * InSalon. Test reports the outcome of ClientStore::Probe as one sentence plus details.
 */
#include "DatabaseSettings.h"

#include "ClientMessages.h"
#include "ClientSchema.h"
#include "ClientStore.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString kDatabaseKey = QStringLiteral("clientes/banco");
const QString kCaKey = QStringLiteral("clientes/ca");

bool isPostgres(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("postgres"), Qt::CaseInsensitive) &&
           text.contains(QLatin1String("://"));
}
} // namespace

DatabaseSettings DatabaseSettings::Load(const QSettings &settings)
{
    DatabaseSettings s;
    const QString text = settings.value(kDatabaseKey).toString().trimmed();
    s.postgres = isPostgres(text);
    (s.postgres ? s.address : s.file) = text;
    s.caFile = settings.value(kCaKey).toString();
    return s;
}

void DatabaseSettings::Save(QSettings &settings) const
{
    settings.setValue(kDatabaseKey, postgres ? address.trimmed() : file.trimmed());
    settings.setValue(kCaKey, caFile.trimmed());
}

DatabaseAddress DatabaseSettings::Address(const QString &salonDir) const
{
    if (!postgres) {
        return file.trimmed().isEmpty() ? DatabaseAddress::InSalon(salonDir) : DatabaseAddress::Parse(file);
    }
    DatabaseAddress a = DatabaseAddress::Parse(address);
    // A PostgreSQL choice whose text parsed as a plain path is refused rather than opened as a
    // SQLite file.
    if (a.valid() && a.driver != DatabaseAddress::Driver::PostgreSQL)
        a.error = ClientMessages::kBadAddress;
    // An sslrootcert written in the address wins; the separately saved certificate only fills a
    // gap.
    if (a.caFile.isEmpty())
        a.caFile = caFile.trimmed();
    return a;
}

bool DatabaseSettings::Test(const DatabaseAddress &address, QString &sentence, QString &detail)
{
    detail.clear();
    if (!address.valid()) {
        sentence = QString::fromUtf8(address.error);
        return false;
    }
    ClientStore store;
    const ClientStatus status = store.Probe(address);
    if (!status) {
        sentence = status.message;
        // Prefers the driver's own words for the details and falls back to the status detail when
        // there are none.
        detail = status.driver.isEmpty() ? status.detail : status.driver;
        return false;
    }
    const ClientAccess &who = store.Access();
    sentence = QString::fromUtf8(ClientMessages::kConnected) + QLatin1Char(' ') + who.Describe() +
               QStringLiteral(". ") + QString::fromUtf8(who.Summary());
    // Version 0 is read as an empty database and anything above ClientSchema::Latest as one
    // written by a newer program; each case adds its own note.
    if (store.SchemaVersion() > ClientSchema::Latest())
        sentence += QLatin1Char(' ') + QString::fromUtf8(ClientMessages::kNewerSchema);
    else if (store.SchemaVersion() == 0)
        sentence += QLatin1Char(' ') + QString::fromUtf8(ClientMessages::kEmptyDatabase);
    if (address.driver == DatabaseAddress::Driver::PostgreSQL &&
        address.sslMode == QLatin1String("verify-full"))
        sentence += QLatin1Char(' ') + QString::fromUtf8(ClientMessages::kEncrypted);
    detail = address.Describe();
    return true;
}
