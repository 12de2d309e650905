#include "ConnectionFailure.h"

#include "ClientMessages.h"

namespace {
struct Cause
{
    const char *words; ///< in libpq's message, lower case
    const char *message;
};

// The first that matches: the most specific first.
const Cause kCauses[] = {
    {"does not match host name", ClientMessages::kWrongHostName},
    {"root certificate file", ClientMessages::kNoCaFile},
    {"certificate verify failed", ClientMessages::kUntrustedCertificate},
    {"certificate", ClientMessages::kUntrustedCertificate},
    {"ssl is not enabled on the server", ClientMessages::kNoTlsOnServer},
    {"server does not support ssl", ClientMessages::kNoTlsOnServer},
    {"no password supplied", ClientMessages::kNoPassword},
    {"password authentication failed", ClientMessages::kLoginRefused},
    {"no pg_hba.conf entry", ClientMessages::kLoginRefused},
    {"role \"", ClientMessages::kLoginRefused},
    {"database \"", ClientMessages::kNoDatabaseThere},
};
} // namespace

const char *ConnectionFailure::Message(const QString &driverText)
{
    const QString text = driverText.toLower();
    for (const Cause &c : kCauses)
        if (text.contains(QLatin1String(c.words)))
            return c.message;
    return ClientMessages::kNoServer;
}
