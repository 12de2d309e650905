#pragma once

#include <QString>

/**
 * Why a PostgreSQL server could not be reached or refused the connection,
 * as one Portuguese sentence (a ClientMessages text) told from the client
 * library's English message, which stays for the folded-away details.
 */
class ConnectionFailure
{
public:
    static const char *Message(const QString &driverText);
};
