#pragma once

#include "ClientStatus.h"

#include <QString>

/**
 * Why a PostgreSQL server could not be reached, would not be trusted, or
 * refused to let the program in (wrong or missing password, unknown user or
 * database, a computer or user it does not accept, no connection left), as
 * one Portuguese sentence (a ClientMessages text). Read from the client
 * library's words, the only thing it gives back when a connection fails;
 * they are the library's and the server's, in English or the server's
 * language, and stay for the folded-away details, never shown themselves.
 */
class ConnectionFailure
{
public:
    struct Verdict
    {
        /** Failed: a server that answered and refused; NoServer: not
         *  reached, or not to be trusted. */
        ClientStatus::Code code;
        const char *message;
    };
    static Verdict Classify(const QString &driverText);
};
