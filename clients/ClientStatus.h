#pragma once

#include <QString>

/**
 * The outcome of a client-store operation. `message` is the Portuguese text
 * shown to the user (translated just before it is shown); `detail` what
 * the user needs beside it (a file's path); `driver` the database's own
 * wording, in English or the server's language, kept for the log and never
 * shown.
 */
struct ClientStatus
{
    enum class Code {
        Ok,
        Invalid,     ///< refused before reaching the database (empty name, ...)
        NotFound,    ///< the client or consultation is no longer there
        Conflict,    ///< changed on another computer since it was read
        NoConsent,   ///< photos for a client without consent
        Busy,        ///< locked by another program
        ReadOnly,    ///< the database cannot be written
        Corrupt,     ///< not a database, or damaged
        NewerSchema, ///< written by a newer program
        NoServer,    ///< the server cannot be reached or went away
        Refused,     ///< the signed-in person may not do this
        Failed,      ///< anything else the database refused
    };

    Code code = Code::Ok;
    QString message;
    QString detail;
    QString driver;

    bool ok() const { return code == Code::Ok; }
    explicit operator bool() const { return ok(); }

    static ClientStatus Success() { return {}; }
    static ClientStatus Error(Code code, const char *message, const QString &detail = {})
    {
        return {code, QString::fromUtf8(message), detail, {}};
    }
    /** A refusal worded by the database: its words go to the log only. */
    static ClientStatus ByDriver(Code code, const char *message, const QString &driverText)
    {
        return {code, QString::fromUtf8(message), QString(), driverText};
    }
};
