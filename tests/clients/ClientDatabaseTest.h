#pragma once

#include "ClientStore.h"
#include "PostgresServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

/**
 * A test that runs once against SQLite and once against a real PostgreSQL
 * server: each case gets an empty database of its driver. The PostgreSQL
 * cases are skipped, saying why, only when the server cannot run here.
 */
class ClientDatabaseTest : public ::testing::TestWithParam<DatabaseAddress::Driver>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(salon.isValid());
        if (GetParam() == DatabaseAddress::Driver::SQLite) {
            address = DatabaseAddress::InSalon(salon.path());
            return;
        }
        QString why;
        server = PostgresServer::Shared(&why);
        if (!server)
            GTEST_SKIP() << "PostgreSQL cases skipped: " << why.toStdString();
        ASSERT_TRUE(server->Reset(&why)) << why.toStdString();
        address = server->Address();
    }

    bool sqlite() const { return GetParam() == DatabaseAddress::Driver::SQLite; }

    /** Opens `store` on this case's database, failing the test if it cannot. */
    void open(ClientStore &store)
    {
        const ClientStatus s = store.Open(address);
        ASSERT_TRUE(s.ok()) << s.message.toStdString() << " / " << s.detail.toStdString();
    }

    QTemporaryDir salon;
    DatabaseAddress address;
    PostgresServer *server = nullptr;
};

inline std::string driverName(const ::testing::TestParamInfo<DatabaseAddress::Driver> &info)
{
    return info.param == DatabaseAddress::Driver::SQLite ? "SQLite" : "PostgreSQL";
}

#define QUENDA_BOTH_DATABASES(suite)                                                                         \
    INSTANTIATE_TEST_SUITE_P(                                                                                \
        Drivers, suite,                                                                                      \
        ::testing::Values(DatabaseAddress::Driver::SQLite, DatabaseAddress::Driver::PostgreSQL), driverName)

/** Asserts a store operation succeeded, showing the store's words if not. */
#define ASSERT_STORED(expr)                                                                                  \
    do {                                                                                                     \
        const ClientStatus status_ = (expr);                                                                 \
        ASSERT_TRUE(status_.ok()) << #expr << ": " << status_.message.toStdString() << " / "                 \
                                  << status_.detail.toStdString() << " / " << status_.driver.toStdString();  \
    } while (0)
