// Grams typed with a comma or a point, whatever the desktop's language.
#include "GramsText.h"

#include <gtest/gtest.h>

TEST(GramsText, CommaAndPointBothMeanTheDecimals)
{
    EXPECT_EQ(GramsText::Parse("15,5"), 15.5);
    EXPECT_EQ(GramsText::Parse("15.5"), 15.5);
    EXPECT_EQ(GramsText::Parse(" 40 "), 40.0);
    EXPECT_EQ(GramsText::Parse(",5"), 0.5);
    EXPECT_EQ(GramsText::Parse("12,"), 12.0);
    EXPECT_EQ(GramsText::Parse("60 g"), 60.0);
    EXPECT_EQ(GramsText::Parse("7,25G"), 7.25);
    // Nothing typed: a shade without its weight.
    EXPECT_EQ(GramsText::Parse(""), 0.0);
    EXPECT_EQ(GramsText::Parse("   "), 0.0);
}

TEST(GramsText, AnythingElseIsRefusedNotReadAsZero)
{
    for (const char *bad : {"abc", "15,5,0", "1.500,5", "-3", "+3", "15 5", "g", ",", "1e3", "15kg", "0x10",
                            "100001", "99999999999999999999"})
        EXPECT_FALSE(GramsText::Parse(bad).has_value()) << bad;
    EXPECT_EQ(GramsText::Parse("100000"), 100000.0);
}

TEST(GramsText, ShownInBrazilianDecimalsWithoutTrailingZeros)
{
    EXPECT_EQ(GramsText::Format(15.5), "15,5");
    EXPECT_EQ(GramsText::Format(40), "40");
    EXPECT_EQ(GramsText::Format(0), "0");
    EXPECT_EQ(GramsText::Format(7.125), "7,125");
    // What is shown reads back as the same number.
    for (double g : {0.5, 12.75, 60.0, 1234.5})
        EXPECT_EQ(GramsText::Parse(GramsText::Format(g)), g);
}

// The words a PostgreSQL server or its client library uses for a refused
// login, told apart from a server that was never reached.
#include "ClientMessages.h"
#include "ConnectionFailure.h"

TEST(ConnectionFailure, EachRefusalHasItsOwnMessage)
{
    using namespace ClientMessages;
    using Code = ClientStatus::Code;
    const struct
    {
        const char *driver;
        Code code;
        const char *message;
    } cases[] = {
        {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: FATAL:  password authentication "
         "failed for user \"ana\" QPSQL: Unable to connect",
         Code::Failed, kLoginPassword},
        {"fe_sendauth: no password supplied", Code::Failed, kLoginNoPassword},
        {"FATAL:  role \"ana\" does not exist", Code::Failed, kLoginNoUser},
        {"FATAL:  role \"ana\" is not permitted to log in", Code::Failed, kLoginNotAllowed},
        {"FATAL:  database \"salao\" does not exist", Code::Failed, kLoginNoDatabase},
        {"FATAL:  permission denied for database \"salao\"", Code::Failed, kLoginNotAllowed},
        {"FATAL:  no pg_hba.conf entry for host \"10.0.0.7\", user \"ana\", database \"salao\"", Code::Failed,
         kLoginNotAllowed},
        {"FATAL:  sorry, too many clients already", Code::Failed, kLoginNoSlot},
        {"FATAL:  the database system is starting up", Code::Failed, kLoginStarting},
        // A server answering in Portuguese, and the library in Portuguese.
        {"FATAL:  autenticação do tipo senha falhou para o usuário \"ana\"", Code::Failed, kLoginPassword},
        {"FATAL:  banco de dados \"salao\" não existe", Code::Failed, kLoginNoDatabase},
        {"fe_sendauth: nenhuma senha fornecida", Code::Failed, kLoginNoPassword},
        // A server not to be trusted is never one that refused.
        {"server certificate for \"db.rede\" does not match host name \"outro\"", Code::NoServer,
         kWrongHostName},
        {"SSL error: certificate verify failed", Code::NoServer, kUntrustedCertificate},
        {"root certificate file \"/x/ca.crt\" does not exist", Code::NoServer, kNoCaFile},
        {"server does not support SSL, but SSL was required", Code::NoServer, kNoTlsOnServer},
        // Not reached at all: no refusal to tell.
        {"could not connect to server: Connection refused", Code::NoServer, kNoServer},
        {"connection to server on socket \"/x/.s.PGSQL.5432\" failed: No such file or directory",
         Code::NoServer, kNoServer},
        {"", Code::NoServer, kNoServer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.driver);
        const ConnectionFailure::Verdict v = ConnectionFailure::Classify(QString::fromUtf8(c.driver));
        EXPECT_EQ(v.code, c.code);
        // By their words: the same text may live at two addresses.
        EXPECT_STREQ(v.message, c.message);
    }
}
