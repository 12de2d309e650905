// A chain of salons on one PostgreSQL server, set up by the shipped script
// as its README tells: what each of the three group roles may and may not
// do, asked once through the program's store and once through plain SQL with
// the person's own login, and the access log nobody changes.
#include "ClientArchive.h"
#include "ClientBook.h"
#include "ClientMessages.h"
#include "ClientSchema.h"
#include "ClientStore.h"
#include "PostgresServer.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using Code = ClientStatus::Code;

// Roles belong to the whole cluster: names of this test's own.
const QString kOwner = QStringLiteral("rede_ana");
// Each constant is a login role created by addPerson. With kOwner they give one owner,
// professionals in two different salons, and one reception desk.
const QString kNorth = QStringLiteral("rede_bruno");
const QString kSouth = QStringLiteral("rede_carla");
const QString kDesk = QStringLiteral("rede_davi");

// Result of one psql run. `ok` is true only when the process ended normally with exit code 0
// within the wait; `out` holds stdout and stderr together, trimmed, so error text can be searched.
struct Psql
{
    bool ok = false;
    QString out;
};

// Fails the test on a non-ok ClientStatus, printing the expression, message and detail. The
// do/while(0) makes it one statement, and because ASSERT_TRUE returns from the enclosing function,
// it only compiles in functions returning void.
#define ASSERT_STORED(expr)                                                                                  \
    do {                                                                                                     \
        const ClientStatus status_ = (expr);                                                                 \
        ASSERT_TRUE(status_.ok()) << #expr << ": " << status_.message.toStdString() << " / "                 \
                                  << status_.detail.toStdString();                                           \
    } while (0)

// Every case starts from a reset shared server. `admin` is the administrator's address, and `as`
// changes only its user, so every login reaches the same host and database.
class ChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        // Shared returns null with a reason when no server is available; the case is then skipped
        // rather than failed.
        server = PostgresServer::Shared(&why);
        if (!server)
            GTEST_SKIP() << "PostgreSQL cases skipped: " << why.toStdString();
        // Reset runs before each case, so rows and people from one case never reach the next.
        ASSERT_TRUE(server->Reset(&why)) << why.toStdString();
        admin = server->Address();
    }

    /** psql as `user` (the administrator when empty), as a salon's
     *  computer would run it; `ok` is false when the server refused. */
    Psql psql(const QStringList &arguments, const QString &user = {})
    {
        QProcess p;
        // Merged channels put psql's error text into `out`, where the plain-SQL case looks for the
        // refusal wording.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // -X skips any startup file and -At prints unaligned rows with no headers, so a single
        // value compares as plain text. ON_ERROR_STOP=1 makes a failing statement end psql with a
        // non-zero code.
        p.start(PostgresServer::BinDir() + QStringLiteral("/psql"),
                QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                            admin.host, QStringLiteral("-U"), user.isEmpty() ? admin.user : user,
                            QStringLiteral("-d"), admin.database} +
                    arguments);
        Psql r;
        // The wait is 60 seconds. A timeout, a crash or any non-zero exit all count as refused.
        r.ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        r.out = QString::fromUtf8(p.readAll()).trimmed();
        return r;
    }
    // Runs one statement through -c; an empty user runs it as the administrator.
    Psql sql(const QString &statement, const QString &user) { return psql({"-c", statement}, user); }

    /** The documented command: the script, adding `person` to `salon`. */
    void addPerson(const QString &salon, const QString &person, const QString &role)
    {
        // Runs the chain script with salon, person and role as psql variables. A failed run stops
        // the calling case through the ASSERT.
        const Psql r = psql({"-f", QStringLiteral(QUENDA_CHAIN_SCRIPT), "-v", "salao=" + salon, "-v",
                             "pessoa=" + person, "-v", "papel=" + role});
        ASSERT_TRUE(r.ok) << r.out.toStdString();
    }

    DatabaseAddress as(const QString &person) const
    {
        DatabaseAddress a = admin;
        a.user = person;
        return a;
    }

    /** A client of `person`'s salon with one consultation, a look and a formula. */
    void addClient(const QString &person, const QString &name, qint64 &clientId, qint64 &consultationId)
    {
        // The client is added through `person`'s own login, so it belongs to that person's salon.
        // The 4096-byte file and 6-byte look are the sizes the plain-SQL sums expect.
        ClientStore store;
        ASSERT_STORED(store.Open(as(person)));
        ClientRecord c;
        c.name = name;
        c.phone = QStringLiteral("11 5555-0000");
        c.email = name.toLower().remove(QLatin1Char(' ')) + QStringLiteral("@exemplo.com");
        c.consent = true;
        c.consentDate = QDate(2026, 12, 1);
        ASSERT_STORED(store.AddClient(c));
        ConsultationRecord v;
        v.clientId = c.id;
        v.takenAt = QDateTime(QDate(2026, 12, 10), QTime(15, 0));
        v.looks = {QByteArray("\xff\xd8look", 6)};
        ColourFormula f;
        f.brand = QStringLiteral("Marca");
        f.shades = {{QStringLiteral("7.1"), 30}};
        v.formulas = {f};
        v.file = QByteArray(4096, 'Q');
        ASSERT_STORED(store.StoreConsultation(v));
        clientId = c.id;
        consultationId = v.id;
    }

    /** The chain of the cases below: ana owns it, bruno works in Norte,
     *  carla in Sul, davi at Norte's desk; one client in each salon. */
    void makeChain()
    {
        // People are added before clients, since each client is stored through its salon's
        // professional login. The desk joins Norte as reception and so shares that salon's single
        // client.
        addPerson(QStringLiteral("Centro"), kOwner, QStringLiteral("dono"));
        addPerson(QStringLiteral("Norte"), kNorth, QStringLiteral("profissional"));
        addPerson(QStringLiteral("Sul"), kSouth, QStringLiteral("profissional"));
        addPerson(QStringLiteral("Norte"), kDesk, QStringLiteral("recepção"));
        addClient(kNorth, QStringLiteral("Cliente Norte"), north, northVisit);
        addClient(kSouth, QStringLiteral("Cliente Sul"), south, southVisit);
    }

    PostgresServer *server = nullptr;
    DatabaseAddress admin;
    // Ids of the Norte and Sul clients and their consultations, filled by makeChain and zero until
    // it runs.
    qint64 north = 0, northVisit = 0, south = 0, southVisit = 0;
};

TEST_F(ChainTest, EachRoleIsToldWhoItIsAndWhatItMayDo)
{
    makeChain();
    struct Row
    {
        QString person;
        ClientAccess::Role role;
        QStringList salons;
        bool photos, erase, exportData, log;
    };
    // Expected access per person: the owner lists no salons yet may do everything; a professional
    // sees photos of her one salon; reception sees no photos and may do none of the rest.
    const Row rows[] = {
        {kOwner, ClientAccess::Role::Owner, {}, true, true, true, true},
        {kNorth, ClientAccess::Role::Professional, {QStringLiteral("Norte")}, true, false, false, false},
        {kDesk, ClientAccess::Role::Reception, {QStringLiteral("Norte")}, false, false, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.person.toStdString());
        ClientStore store;
        ASSERT_STORED(store.Open(as(row.person)));
        EXPECT_EQ(store.Access().person, row.person);
        EXPECT_EQ(store.Access().role, row.role);
        EXPECT_EQ(store.Access().salons, row.salons);
        EXPECT_EQ(store.Access().SeesPhotos(), row.photos);
        EXPECT_EQ(store.Access().MayErase(), row.erase);
        EXPECT_EQ(store.Access().MayExport(), row.exportData);
        EXPECT_EQ(store.Access().MayReadLog(), row.log);
        EXPECT_TRUE(store.Access().Describe().startsWith(row.person));
    }
    // The administrator who set the chain up sees it whole; a database
    // without the chain's tables is one salon's, whoever signs in.
    ClientStore adminStore;
    // Opening with the administrator's login yields the owner role, not a refusal.
    ASSERT_STORED(adminStore.Open(admin));
    EXPECT_EQ(adminStore.Access().role, ClientAccess::Role::Owner);
}

TEST_F(ChainTest, ThroughTheProgramEachRoleDoesWhatItMayAndIsRefusedTheRestInPortuguese)
{
    makeChain();
    QTemporaryDir folder;
    const QString zip = folder.filePath(QStringLiteral("c.zip"));

    // Stylist of Norte: her salon's clients whole, nothing of Sul, no erasure or export.
    {
        ClientStore store;
        ASSERT_STORED(store.Open(as(kNorth)));
        QList<ClientRecord> found;
        // An empty search text lists every client the login may see; for the Norte professional,
        // that is one.
        ASSERT_STORED(store.Search(QString(), 50, found));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].id, north);
        EXPECT_FALSE(found[0].email.isEmpty());
        ClientRecord other;
        // Another salon's client is reported NotFound, the same code as a client that does not
        // exist. A history request for it succeeds but comes back empty.
        EXPECT_EQ(store.FindClient(south, other).code, Code::NotFound);
        QList<ConsultationRecord> history;
        ASSERT_STORED(store.History(south, history));
        EXPECT_TRUE(history.isEmpty());
        QByteArray file;
        EXPECT_EQ(store.ConsultationFile(southVisit, file).code, Code::NotFound);
        EXPECT_TRUE(file.isEmpty());
        ASSERT_STORED(store.ConsultationFile(northVisit, file));
        EXPECT_EQ(file.size(), 4096);
        ASSERT_STORED(store.History(north, history));
        ASSERT_EQ(history.size(), 1);
        EXPECT_EQ(history[0].looks.size(), 1);
        EXPECT_EQ(history[0].formulas.size(), 1);
        // Erasure, export and log reading are each refused with a code. The erasure refusal
        // carries kRefusedErase, and the refused export leaves no zip behind.
        const ClientStatus erase = store.EraseClient(north);
        EXPECT_EQ(erase.code, Code::Refused);
        EXPECT_EQ(erase.message, QString::fromUtf8(ClientMessages::kRefusedErase));
        EXPECT_EQ(ClientArchive::Write(store, north, zip).code, Code::Refused);
        EXPECT_FALSE(QFile::exists(zip));
        QList<AccessEntry> log;
        EXPECT_EQ(store.AccessLog({}, log).code, Code::Refused);
        // Editing her own salon's client and formulas is hers.
        ClientRecord edited = found[0];
        edited.notes = QStringLiteral("prefere tons frios");
        ASSERT_STORED(store.UpdateClient(edited));
        history[0].formulas[0].brand = QStringLiteral("Outra");
        ASSERT_STORED(store.UpdateConsultation(history[0]));
    }
    // Reception of Norte: names, phones and dates; no photo or formula byte.
    {
        ClientStore store;
        ASSERT_STORED(store.Open(as(kDesk)));
        QList<ClientRecord> found;
        // Reception finds the client by name, but email and notes come back blank. History gives
        // dates only, with no looks, formulas or file size.
        ASSERT_STORED(store.Search(QStringLiteral("cliente"), 50, found));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].name, QStringLiteral("Cliente Norte"));
        EXPECT_EQ(found[0].phone, QStringLiteral("11 5555-0000"));
        EXPECT_TRUE(found[0].email.isEmpty());
        EXPECT_TRUE(found[0].notes.isEmpty());
        QList<ConsultationRecord> history;
        ASSERT_STORED(store.History(north, history));
        ASSERT_EQ(history.size(), 1);
        EXPECT_EQ(history[0].takenAt.date(), QDate(2026, 12, 10));
        EXPECT_TRUE(history[0].looks.isEmpty());
        EXPECT_TRUE(history[0].formulas.isEmpty());
        EXPECT_EQ(history[0].fileSize, 0);
        QByteArray file;
        const ClientStatus photo = store.ConsultationFile(northVisit, file);
        EXPECT_EQ(photo.code, Code::Refused);
        EXPECT_EQ(photo.message, QString::fromUtf8(ClientMessages::kRefusedPhotos));
        EXPECT_TRUE(file.isEmpty());
        ClientRecord added;
        added.name = QStringLiteral("Nova");
        EXPECT_EQ(store.AddClient(added).code, Code::Refused);
        EXPECT_EQ(store.EraseClient(north).code, Code::Refused);
        EXPECT_EQ(ClientArchive::Write(store, north, zip).code, Code::Refused);
        // Seeing a client is recorded for reception too.
        ClientBook book(store);
        ASSERT_STORED(book.Select(north));
        EXPECT_TRUE(book.History()[0].looks.isEmpty());
    }
    // Owner: every salon, export and erasure.
    {
        ClientStore store;
        ASSERT_STORED(store.Open(as(kOwner)));
        QList<ClientRecord> found;
        ASSERT_STORED(store.Search(QString(), 50, found));
        EXPECT_EQ(found.size(), 2);
        QByteArray file;
        // The owner reads Sul's file, exports it and erases the client, after which one client
        // remains.
        ASSERT_STORED(store.ConsultationFile(southVisit, file));
        EXPECT_EQ(file.size(), 4096);
        ASSERT_STORED(ClientArchive::Write(store, south, zip));
        EXPECT_TRUE(QFile::exists(zip));
        ASSERT_STORED(store.EraseClient(south));
        ASSERT_STORED(store.Search(QString(), 50, found));
        EXPECT_EQ(found.size(), 1);
        QList<AccessEntry> log;
        ASSERT_STORED(store.AccessLog({}, log));
        // davi's view of Norte, ana's export and erasure of Sul.
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log[2].who, kDesk);
        EXPECT_EQ(log[2].action, AccessEntry::Action::History);
        EXPECT_EQ(log[2].clientName, QStringLiteral("Cliente Norte"));
        EXPECT_EQ(log[0].action, AccessEntry::Action::Erasure);
        EXPECT_EQ(log[0].who, kOwner);
        EXPECT_EQ(log[0].clientId, south);
        EXPECT_TRUE(log[0].clientName.isEmpty());
        AccessEntry::Filter byName;
        // The name filter ignores case: "NORTE" matches "Cliente Norte".
        byName.client = QStringLiteral("NORTE");
        ASSERT_STORED(store.AccessLog(byName, log));
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].who, kDesk);
    }
}

TEST_F(ChainTest, ThroughPlainSqlTheServerHoldsEachPersonToTheirSalonsAndColumns)
{
    makeChain();
    // count.arg(table) builds a row-count query for the named table.
    const QString count = QStringLiteral("SELECT count(*) FROM %1");
    struct Row
    {
        QString person;
        QString statement;
        bool allowed;
        QString result; // when allowed and not empty
    };
    // Sul's client counted by name. A result of 0 for anyone outside Sul shows the rows are hidden
    // rather than the query refused.
    const QString southRows = QStringLiteral("SELECT count(*) FROM clients WHERE name = 'Cliente Sul'");
    // Rows run in order against one database, so later rows see earlier effects. kNorth's UPDATE
    // on Sul's client succeeds yet changes nothing, as kSouth's 0 confirms. The owner's 8192 is
    // two 4096-byte files, and after the owner's delete the counts drop to 1.
    const Row rows[] = {
        // Salon B reads nothing of salon A, in any table.
        {kNorth, southRows, true, "0"},
        {kNorth, count.arg("clients"), true, "1"},
        {kNorth, count.arg("consultations"), true, "1"},
        {kNorth, count.arg("looks"), true, "1"},
        {kNorth, count.arg("colour_formulas"), true, "1"},
        {kNorth, count.arg("formula_shades"), true, "1"},
        {kNorth, QStringLiteral("SELECT sum(octet_length(file)) FROM consultations"), true, "4096"},
        {kNorth, QStringLiteral("UPDATE clients SET notes = 'x' WHERE name = 'Cliente Sul'"), true, ""},
        {kNorth, QStringLiteral("DELETE FROM clients"), false, ""},
        // Nor moves a client out of her salons.
        {kNorth, QStringLiteral("UPDATE clients SET salon_id = 1"), false, ""},
        {kSouth, count.arg("clients"), true, "1"},
        {kSouth, QStringLiteral("SELECT count(*) FROM clients WHERE notes = 'x'"), true, "0"},
        {kSouth, QStringLiteral("SELECT sum(octet_length(thumbnail)) FROM looks"), true, "6"},
        // Reception: names and phones of its salon, no photo or formula byte.
        {kDesk, QStringLiteral("SELECT name || ' ' || phone FROM clients"), true,
         "Cliente Norte 11 5555-0000"},
        {kDesk, southRows, true, "0"},
        {kDesk, QStringLiteral("SELECT count(taken_at) FROM consultations"), true, "1"},
        {kDesk, QStringLiteral("SELECT file FROM consultations"), false, ""},
        {kDesk, QStringLiteral("SELECT notes FROM consultations"), false, ""},
        {kDesk, QStringLiteral("SELECT thumbnail FROM looks"), false, ""},
        {kDesk, count.arg("colour_formulas"), false, ""},
        {kDesk, count.arg("formula_shades"), false, ""},
        {kDesk, QStringLiteral("SELECT email FROM clients"), false, ""},
        {kDesk, QStringLiteral("SELECT search_key FROM clients"), false, ""},
        {kDesk, QStringLiteral("UPDATE clients SET phone = '0'"), false, ""},
        {kDesk, QStringLiteral("INSERT INTO clients (name, name_key, search_key) VALUES ('a', 'a', 'a')"),
         false, ""},
        {kDesk, QStringLiteral("DELETE FROM clients"), false, ""},
        // Only the owner sees every salon and erases.
        {kOwner, count.arg("clients"), true, "2"},
        {kOwner, QStringLiteral("SELECT sum(octet_length(file)) FROM consultations"), true, "8192"},
        {kOwner, QStringLiteral("DELETE FROM clients WHERE name = 'Cliente Sul'"), true, ""},
        {kOwner, count.arg("clients"), true, "1"},
        {kOwner, count.arg("looks"), true, "1"},
        // The log: each records their own accesses (the server writes who and
        // when, whatever is sent), only the owner reads it, and nobody, not
        // even the administrator, changes or deletes a row.
        {kDesk,
         QStringLiteral("INSERT INTO access_log (at, who, client_id, action)"
                        " VALUES ('x', current_user, 1, 'historico')"),
         true, ""},
        {kNorth,
         QStringLiteral("INSERT INTO access_log (at, who, client_id, action)"
                        " VALUES ('x', 'rede_ana', 1, 'historico')"),
         true, ""},
        {kNorth, count.arg("access_log"), false, ""},
        {kNorth, QStringLiteral("UPDATE access_log SET action = 'x'"), false, ""},
        {kNorth, QStringLiteral("DELETE FROM access_log"), false, ""},
        {kDesk, QStringLiteral("DELETE FROM access_log"), false, ""},
        {kOwner, QStringLiteral("SELECT string_agg(who, ',' ORDER BY who) FROM access_log"), true,
         kNorth + QLatin1Char(',') + kDesk},
        {kOwner, QStringLiteral("UPDATE access_log SET action = 'x'"), false, ""},
        {kOwner, QStringLiteral("DELETE FROM access_log"), false, ""},
        {kOwner, QStringLiteral("TRUNCATE access_log"), false, ""},
        {QString(), QStringLiteral("DELETE FROM access_log"), false, ""},
        {QString(), QStringLiteral("TRUNCATE access_log"), false, ""},
        {kOwner, QStringLiteral("SELECT count(*) FROM access_log WHERE at LIKE '____-__-__T__:__:__.___Z'"),
         true, "2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE((row.person + QStringLiteral(": ") + row.statement).toStdString());
        const Psql r = sql(row.statement, row.person);
        EXPECT_EQ(r.ok, row.allowed) << r.out.toStdString();
        // Output is compared only when a result is given; an empty result means only success is
        // checked.
        if (row.allowed && !row.result.isEmpty()) {
            EXPECT_EQ(r.out, row.result);
        }
        // A refusal must come from the server's own rules: a permission error, a row-level
        // security error, or the "não pode ser alterado" text.
        if (!row.allowed) {
            EXPECT_TRUE(r.out.contains(QLatin1String("permission denied")) ||
                        r.out.contains(QLatin1String("row-level security")) ||
                        r.out.contains(QStringLiteral("não pode ser alterado")))
                << r.out.toStdString();
        }
    }
    // Nobody who signs in owns a table.
    const Psql owners =
        sql(QStringLiteral("SELECT count(*) FROM pg_tables t JOIN pg_roles r ON r.rolname ="
                           " t.tableowner WHERE t.schemaname = current_schema() AND r.rolcanlogin"),
            QString());
    // Counts tables in the current schema owned by a role that can log in. The expected 0 matters
    // because a table's owner is not held to row-level security unless it is forced.
    ASSERT_TRUE(owners.ok) << owners.out.toStdString();
    EXPECT_EQ(owners.out, QStringLiteral("0"));
}

TEST_F(ChainTest, TheChainsSearchFindsWhatASalonsOwnSearchFinds)
{
    makeChain();
    {
        ClientStore stylist;
        ASSERT_STORED(stylist.Open(as(kNorth)));
        // Names containing %, _ and ! are added by the Norte professional, so searches can be
        // tested against characters that are special in LIKE patterns.
        for (const char *name : {"Márcia 100% Conceição", "Marcia_Silva", "Lúcia !Souza"}) {
            ClientRecord c;
            c.name = QString::fromUtf8(name);
            ASSERT_STORED(stylist.AddClient(c));
        }
    }
    struct Case
    {
        QString person;
        const char *typed;
        QStringList names;
    };
    // Expected names are compared as one '|'-joined string, so their order must match the order
    // Search returns.
    const Case cases[] = {
        {kNorth, "marcia", {QStringLiteral("Márcia 100% Conceição"), QStringLiteral("Marcia_Silva")}},
        {kNorth, "CONCEIÇÃO 100%", {QStringLiteral("Márcia 100% Conceição")}},
        // Pattern characters match themselves only.
        {kNorth, "a_s", {QStringLiteral("Marcia_Silva")}},
        {kNorth, "%", {QStringLiteral("Márcia 100% Conceição")}},
        {kNorth, "!s", {QStringLiteral("Lúcia !Souza")}},
        {kDesk, "cia_", {QStringLiteral("Marcia_Silva")}},
        {kDesk, "sul", {}},
        {kSouth, "marcia", {}},
        {kSouth, "sul", {QStringLiteral("Cliente Sul")}},
        {kOwner, "cliente", {QStringLiteral("Cliente Norte"), QStringLiteral("Cliente Sul")}},
    };
    // Each lookup opens its own store as that person, so every case is answered under that login's
    // rules.
    auto names = [&](const Case &c) {
        ClientStore store;
        EXPECT_TRUE(store.Open(as(c.person)).ok());
        QList<ClientRecord> found;
        EXPECT_TRUE(store.Search(QString::fromUtf8(c.typed), 50, found).ok());
        QStringList out;
        for (const ClientRecord &r : found)
            out << r.name;
        return out.join(QLatin1Char('|')).toStdString();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.person + QStringLiteral(": ") + QString::fromUtf8(c.typed)).toStdString());
        EXPECT_EQ(names(c), c.names.join(QLatin1Char('|')).toStdString());
    }
    // The leak-proof LIKE shows nothing of another salon through plain SQL.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM clients WHERE name ~~~ '%Sul%'"), kNorth).out,
              QStringLiteral("0"));
    // A chain set up before the script had it searches with the plain LIKE.
    ASSERT_TRUE(sql(QStringLiteral("DROP OPERATOR ~~~ (text, text)"), QString()).ok);
    // The same cases run again with the operator gone, and the results must not change.
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (QStringLiteral("plain LIKE, ") + c.person + QStringLiteral(": ") + QString::fromUtf8(c.typed))
                .toStdString());
        EXPECT_EQ(names(c), c.names.join(QLatin1Char('|')).toStdString());
    }
}

TEST_F(ChainTest, AnExistingDatabaseKeepsEveryClientInTheFirstSalon)
{
    // A database as the previous program left it: version 3, three clients.
    {
        // A separate connection named "v3" builds the schema directly from migrations 1 to 3 and
        // records version 3, with no chain tables.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("v3"));
        db.setHostName(admin.host);
        db.setUserName(admin.user);
        db.setDatabaseName(admin.database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (int version = 1; version <= 3; ++version)
            for (const QString &statement :
                 ClientSchema::Migration(version, DatabaseAddress::Driver::PostgreSQL))
                ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO quenda_schema (version) VALUES (3)")));
        for (const char *name : {"Ana", "Bia", "Cris"})
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO clients (name, name_key, search_key)"
                                              " VALUES ('%1', '%1', '%1')")
                                   .arg(QLatin1String(name))));
        db.close();
    }
    // The connection is closed and its QSqlDatabase has left scope before removeDatabase, as Qt
    // requires for a connection that is no longer in use.
    QSqlDatabase::removeDatabase(QStringLiteral("v3"));
    // Running the script on this database must place the three existing clients in the first
    // salon.
    addPerson(QStringLiteral("Centro"), kOwner, QStringLiteral("dono"));
    addPerson(QStringLiteral("Norte"), kNorth, QStringLiteral("profissional"));
    // Run again: nothing changes, nothing is duplicated.
    addPerson(QStringLiteral("Norte"), kNorth, QStringLiteral("profissional"));
    EXPECT_EQ(
        sql(QStringLiteral("SELECT string_agg(c.name || '@' || s.name, ',' ORDER BY c.name) FROM clients c"
                           " JOIN salons s ON s.id = c.salon_id"),
            QString())
            .out,
        QStringLiteral("Ana@Salão principal,Bia@Salão principal,Cris@Salão principal"));
    // Two people, although the Norte professional was added twice.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM salon_people"), QString()).out, QStringLiteral("2"));
    ClientStore owner;
    ASSERT_STORED(owner.Open(as(kOwner)));
    // After the script and the owner's open, the stored schema version is the latest.
    EXPECT_EQ(owner.SchemaVersion(), ClientSchema::Latest());
    QList<ClientRecord> found;
    ASSERT_STORED(owner.Search(QString(), 50, found));
    EXPECT_EQ(found.size(), 3);
    // The first salon's clients are not Norte's.
    ClientStore stylist;
    ASSERT_STORED(stylist.Open(as(kNorth)));
    ASSERT_STORED(stylist.Search(QString(), 50, found));
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(ChainTest, TheScriptMakesTheTablesTheProgramMakes)
{
    // The program's own tables, in a second database of the same server.
    ASSERT_TRUE(sql(QStringLiteral("DROP DATABASE IF EXISTS quenda_programa"), QString()).ok);
    ASSERT_TRUE(sql(QStringLiteral("CREATE DATABASE quenda_programa"), QString()).ok);
    DatabaseAddress program = admin;
    program.database = QStringLiteral("quenda_programa");
    {
        ClientStore store;
        ASSERT_STORED(store.Open(program));
    }
    addPerson(QStringLiteral("Centro"), kOwner, QStringLiteral("dono"));
    // Lists each column as table.column, type and nullability, sorted; salon_people is left out of
    // both listings.
    const QString columns = QStringLiteral(
        "SELECT string_agg(table_name || '.' || column_name || ' ' || data_type || ' ' || is_nullable, ','"
        " ORDER BY table_name, column_name) FROM information_schema.columns"
        " WHERE table_schema = 'public' AND table_name <> 'salon_people'");
    const Psql script = sql(columns, QString());
    // The later -d selects the program's database in place of the fixture's.
    const Psql made = psql({"-d", program.database, "-c", columns});
    ASSERT_TRUE(script.ok && made.ok);
    EXPECT_EQ(script.out, made.out);
    // Equal listings already imply both have it; this line pins that clients.salon_id is a
    // non-null bigint.
    EXPECT_TRUE(script.out.contains(QLatin1String("clients.salon_id bigint NO")));
}
} // namespace
