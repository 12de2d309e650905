#pragma once

#include "ClientStatus.h"
#include "DatabaseAddress.h"

#include <QString>

class QSettings;

/**
 * What "Configurar Banco de Dados" edits: the salon's own SQLite file (or
 * another file), or a chain's PostgreSQL address with the chain's
 * certificate authority. Kept in the settings as "clientes/banco" (a file or
 * an address, empty for the salon's own file) and "clientes/ca". No password
 * is ever kept here: an address holding one is refused.
 */
struct DatabaseSettings
{
    bool postgres = false;
    /** SQLite: empty for Clientes.db in the salon folder. */
    QString file;
    /** PostgreSQL: postgresql://user@host[:port]/database */
    QString address;
    /** PostgreSQL: PEM file of the chain's certificate authority. */
    QString caFile;

    static DatabaseSettings Load(const QSettings &settings);
    void Save(QSettings &settings) const;
    /** Where these settings point for the salon folder `salonDir`; its
     *  `error` is set when the text cannot be understood. */
    DatabaseAddress Address(const QString &salonDir) const;

    /** "Testar Conexão": connects without changing anything and says, in
     *  one Portuguese sentence, who would be signed in or why not;
     *  `detail` receives the driver's own words. True when it connected. */
    static bool Test(const DatabaseAddress &address, QString &sentence, QString &detail);
};
