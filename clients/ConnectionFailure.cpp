/*
 * Turns the text that a failed PostgreSQL connection leaves behind into a status code and one
 * fixed Portuguese sentence. Classify lower-cases the text and walks kRules from top to bottom,
 * returning the first rule whose words, and also-words when given, both appear. With no match it
 * reports that no server was reached. The table repeats rules in English and Portuguese server
 * wording, so its order, not the language, decides which explanation wins.
 */
#include "ConnectionFailure.h"

#include "ClientMessages.h"

namespace {
using Code = ClientStatus::Code;

struct Rule
{
    /** In the library's or the server's message, lower case; all must be there. */
    const char *words;
    // Null when one substring suffices; otherwise both must appear, so "role \"" together with
    // "does not exist" tells an unknown user apart from other role messages, which fall to the
    // catch-all near the end.
    const char *also;
    Code code;
    const char *message;
};

// The first that matches: the most specific first. The certificate's come
// before the refusals, as a server not to be trusted is never let to ask
// for a password.
const Rule kRules[] = {
    {"does not match host name", nullptr, Code::NoServer, ClientMessages::kWrongHostName},
    {"root certificate file", nullptr, Code::NoServer, ClientMessages::kNoCaFile},
    {"certificate", nullptr, Code::NoServer, ClientMessages::kUntrustedCertificate},
    {"ssl is not enabled on the server", nullptr, Code::NoServer, ClientMessages::kNoTlsOnServer},
    {"server does not support ssl", nullptr, Code::NoServer, ClientMessages::kNoTlsOnServer},
    {"no password supplied", nullptr, Code::Failed, ClientMessages::kLoginNoPassword},
    {"nenhuma senha fornecida", nullptr, Code::Failed, ClientMessages::kLoginNoPassword},
    {"password authentication failed", nullptr, Code::Failed, ClientMessages::kLoginPassword},
    {"autenticação do tipo senha falhou", nullptr, Code::Failed, ClientMessages::kLoginPassword},
    {"autenticação do tipo password falhou", nullptr, Code::Failed, ClientMessages::kLoginPassword},
    {"role \"", "does not exist", Code::Failed, ClientMessages::kLoginNoUser},
    {"papel \"", "não existe", Code::Failed, ClientMessages::kLoginNoUser},
    {"database \"", "does not exist", Code::Failed, ClientMessages::kLoginNoDatabase},
    {"banco de dados \"", "não existe", Code::Failed, ClientMessages::kLoginNoDatabase},
    {"pg_hba.conf", nullptr, Code::Failed, ClientMessages::kLoginNotAllowed},
    {"is not permitted to log in", nullptr, Code::Failed, ClientMessages::kLoginNotAllowed},
    {"permission denied for database", nullptr, Code::Failed, ClientMessages::kLoginNotAllowed},
    {"não tem permissão para entrar", nullptr, Code::Failed, ClientMessages::kLoginNotAllowed},
    {"permissão negada para banco de dados", nullptr, Code::Failed, ClientMessages::kLoginNotAllowed},
    {"too many clients", nullptr, Code::Failed, ClientMessages::kLoginNoSlot},
    {"too many connections", nullptr, Code::Failed, ClientMessages::kLoginNoSlot},
    {"remaining connection slots", nullptr, Code::Failed, ClientMessages::kLoginNoSlot},
    {"muitos clientes", nullptr, Code::Failed, ClientMessages::kLoginNoSlot},
    {"the database system is starting up", nullptr, Code::Failed, ClientMessages::kLoginStarting},
    {"the database system is shutting down", nullptr, Code::Failed, ClientMessages::kLoginStarting},
    {"o sistema de banco de dados está iniciando", nullptr, Code::Failed, ClientMessages::kLoginStarting},
    // Any other word of the server about the user or the database.
    {"role \"", nullptr, Code::Failed, ClientMessages::kLoginRefused},
    {"database \"", nullptr, Code::Failed, ClientMessages::kNoDatabaseThere},
};
} // namespace

ConnectionFailure::Verdict ConnectionFailure::Classify(const QString &driverText)
{
    // Every rule is written in lower case and contains() compares case-sensitively, so a rule with
    // a capital letter would never match. For example, "FATAL: password authentication failed for
    // user \"ana\"" becomes lower case and first matches the "password authentication failed"
    // rule, which gives Failed with kLoginPassword.
    const QString text = driverText.toLower();
    for (const Rule &r : kRules)
        if (text.contains(QString::fromUtf8(r.words)) &&
            (!r.also || text.contains(QString::fromUtf8(r.also))))
            return {r.code, r.message};
    // Text that nothing recognises, including an empty string, counts as an unreachable server
    // rather than a refusal.
    return {Code::NoServer, ClientMessages::kNoServer};
}
