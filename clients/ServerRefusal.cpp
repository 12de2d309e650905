/*
 * Sorts a failed PostgreSQL login by searching the lower-cased driver text for known phrases in
 * English and Portuguese. It returns the matching ClientMessages text, or nullptr when no phrase
 * is found. The tests run in a fixed order and the first match wins.
 */
#include "ServerRefusal.h"

#include "ClientMessages.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(const std::string &text)
{
    std::string out = text;
    // Each byte goes to std::tolower as unsigned char, so bytes above 127 are never passed as
    // negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool has(const std::string &text, const char *words)
{
    return text.find(words) != std::string::npos;
}

} // namespace

const char *ServerRefusal::MessageFor(const std::string &driverText)
{
    const std::string t = lower(driverText);
    // The library's wording (English), and the server's in Portuguese.
    if (has(t, "no password supplied") || has(t, "nenhuma senha fornecida"))
        return ClientMessages::kLoginNoPassword;
    if (has(t, "password authentication failed") || has(t, "autenticação do tipo senha falhou") ||
        has(t, "autenticação do tipo password falhou"))
        return ClientMessages::kLoginPassword;
    // Each test needs the quoted-name prefix as well, since "does not exist" appears in both the
    // role and the database wording. 'role "ana" does not exist' matches only this test.
    if ((has(t, "role \"") && has(t, "does not exist")) || (has(t, "papel \"") && has(t, "não existe")))
        return ClientMessages::kLoginNoUser;
    if ((has(t, "database \"") && has(t, "does not exist")) ||
        (has(t, "banco de dados \"") && has(t, "não existe")))
        return ClientMessages::kLoginNoDatabase;
    // A "pg_hba.conf" mention comes from the server's host rules rejecting the computer or the
    // user.
    if (has(t, "pg_hba.conf") || has(t, "is not permitted to log in") ||
        has(t, "permission denied for database") || has(t, "não tem permissão para entrar") ||
        has(t, "permissão negada para banco de dados"))
        return ClientMessages::kLoginNotAllowed;
    if (has(t, "too many clients") || has(t, "too many connections") ||
        has(t, "remaining connection slots") || has(t, "muitos clientes"))
        return ClientMessages::kLoginNoSlot;
    if (has(t, "the database system is starting up") || has(t, "the database system is shutting down") ||
        has(t, "o sistema de banco de dados está iniciando"))
        return ClientMessages::kLoginStarting;
    // Text matching no phrase gives nullptr, which callers take to mean that no server answered.
    return nullptr;
}
