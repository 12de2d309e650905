#pragma once

#include <string>

/**
 * Why a PostgreSQL server that answered refused to let the program in
 * (wrong or missing password, unknown user or database, a computer or user
 * it does not accept, no connection left), told apart from a server that
 * could not be reached at all. Read from the client library's own words,
 * the only thing it gives back when a login fails; those words are the
 * library's and the server's, in English or the server's language, and
 * are never shown themselves.
 */
class ServerRefusal
{
public:
    /** A ClientMessages text for a refusal, nullptr when `driverText` does
     *  not describe one (the server was not reached). */
    static const char *MessageFor(const std::string &driverText);
};
