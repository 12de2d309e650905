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
#include "ServerRefusal.h"

TEST(ServerRefusal, EachRefusalHasItsOwnMessage)
{
    using namespace ClientMessages;
    EXPECT_STREQ(
        ServerRefusal::MessageFor("connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: FATAL:  "
                                  "password authentication failed for user \"ana\" QPSQL: Unable to "
                                  "connect"),
        kLoginPassword);
    EXPECT_STREQ(ServerRefusal::MessageFor("fe_sendauth: no password supplied"), kLoginNoPassword);
    EXPECT_STREQ(ServerRefusal::MessageFor("FATAL:  role \"ana\" does not exist"), kLoginNoUser);
    EXPECT_STREQ(ServerRefusal::MessageFor("FATAL:  database \"salao\" does not exist"), kLoginNoDatabase);
    EXPECT_STREQ(
        ServerRefusal::MessageFor("FATAL:  no pg_hba.conf entry for host \"10.0.0.7\", user \"ana\""),
        kLoginNotAllowed);
    EXPECT_STREQ(ServerRefusal::MessageFor("FATAL:  sorry, too many clients already"), kLoginNoSlot);
    EXPECT_STREQ(ServerRefusal::MessageFor("FATAL:  the database system is starting up"), kLoginStarting);
    // A server answering in Portuguese.
    EXPECT_STREQ(
        ServerRefusal::MessageFor("FATAL:  autenticação do tipo senha falhou para o usuário \"ana\""),
        kLoginPassword);
    EXPECT_STREQ(ServerRefusal::MessageFor("FATAL:  banco de dados \"salao\" não existe"), kLoginNoDatabase);
    // Not reached at all: no refusal to tell.
    EXPECT_EQ(ServerRefusal::MessageFor("could not connect to server: Connection refused"), nullptr);
    EXPECT_EQ(
        ServerRefusal::MessageFor("connection to server on socket \"/x/.s.PGSQL.5432\" failed: No such file "
                                  "or directory"),
        nullptr);
    EXPECT_EQ(ServerRefusal::MessageFor(""), nullptr);
}
