#pragma once

#include <QString>

/**
 * Where the client records are: a SQLite file (the default, in the salon
 * folder) or a PostgreSQL database shared by the salons of a chain,
 * written `postgresql://user@host[:port]/database`. A host starting with
 * '/' (written %2F in the address, or as `?host=/dir`) is the folder of the
 * server's Unix socket. A password is never taken from the address: the
 * PostgreSQL client library reads it from ~/.pgpass or PGPASSWORD.
 */
struct DatabaseAddress
{
    enum class Driver { SQLite, PostgreSQL };

    Driver driver = Driver::SQLite;
    QString file;     ///< SQLite: the database file
    QString user;     ///< PostgreSQL
    QString host;     ///< PostgreSQL: name, address or socket folder
    int port = -1;    ///< PostgreSQL: -1 for the default
    QString database; ///< PostgreSQL
    /** PostgreSQL: libpq's sslmode; empty for libpq's own default. Parse
     *  makes it verify-full for a host that is not this computer. */
    QString sslMode;
    /** PostgreSQL: the chain's certificate authority (PEM file) that the
     *  server's certificate must be signed by. */
    QString caFile;
    /** Set when the text could not be understood; a ClientMessages text. */
    const char *error = nullptr;

    bool valid() const { return error == nullptr; }
    bool operator==(const DatabaseAddress &o) const
    {
        return driver == o.driver && file == o.file && user == o.user && host == o.host && port == o.port &&
               database == o.database && sslMode == o.sslMode && caFile == o.caFile && error == o.error;
    }

    /** The salon's own SQLite file. */
    static DatabaseAddress InSalon(const QString &salonDir);
    /** `text` as given on the command line or in the settings: a
     *  postgresql:// address, or else the path of a SQLite file. */
    static DatabaseAddress Parse(const QString &text);
    /** For messages and the window title; never holds a password. */
    QString Describe() const;
    /** A Unix socket or this computer's own name or address. */
    bool IsLocal() const;
    /** The encryption part of the connection options, " sslmode=..."
     *  and the certificate authority, each value quoted; empty when none. */
    QString TlsOptions() const;
};
