// The client store against both databases: what goes in comes back,
// hostile text stays text, consent guards photos, a concurrent edit is
// refused, a failed save leaves nothing behind and erasure leaves nothing.
#include "ClientDatabaseTest.h"
#include "ClientMessages.h"
#include "ClientSchema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
using Code = ClientStatus::Code;

// Clients from this helper have consent and its date, so consultations can be stored for them.
ClientRecord consenting(const QString &name)
{
    ClientRecord c;
    c.name = name;
    c.consent = true;
    c.consentDate = QDate(2026, 12, 1);
    return c;
}

// The values are chosen to be mangled easily: a quote and a non-ASCII letter in the brand,
// fractional grams, a decimal comma in the ratio. Its two shades mean each stored consultation
// adds two `formula_shades` rows, which later counts rely on.
ColourFormula sampleFormula()
{
    ColourFormula f;
    f.brand = QStringLiteral("Marca Ü / Linha 'Pro'");
    f.shades = {{QStringLiteral("7.1"), 30}, {QStringLiteral("8.0"), 15.5}};
    f.developerVolume = 20;
    f.developerGrams = 67.5;
    f.ratio = QStringLiteral("1:1,5");
    f.processingMinutes = 35;
    f.startLevel = 6;
    f.targetLevel = 8;
    f.note = QStringLiteral("raiz primeiro; pontas nos últimos 10 min");
    return f;
}

ConsultationRecord sampleConsultation(qint64 clientId, const QByteArray &file)
{
    ConsultationRecord c;
    c.clientId = clientId;
    c.takenAt = QDateTime(QDate(2026, 12, 13), QTime(10, 30, 0));
    c.notes = QStringLiteral("quer algo mais claro");
    c.chosenLook = 1;
    // Two short binary looks. The lengths are given because the literals start with non-ASCII
    // bytes; `chosenLook` of 1 picks the second look.
    c.looks = {QByteArray("\xff\xd8look0", 7), QByteArray("\xff\xd8look1", 7)};
    c.formulas = {sampleFormula()};
    c.file = file;
    return c;
}

/** Rows of `table` seen through a connection of the test's own. */
qint64 countRows(const DatabaseAddress &address, const QString &table)
{
    // The connection has its own name, separate from the store's, so the counts show what was
    // committed and not what the store's own connection sees.
    const QString name = QStringLiteral("count-rows");
    // Stays -1 when the open or the query fails, so an expected count of zero cannot pass by
    // accident.
    qint64 n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(address.driver == DatabaseAddress::Driver::SQLite
                                                        ? QStringLiteral("QSQLITE")
                                                        : QStringLiteral("QPSQL"),
                                                    name);
        db.setDatabaseName(address.driver == DatabaseAddress::Driver::SQLite ? address.file
                                                                             : address.database);
        db.setHostName(address.host);
        db.setUserName(address.user);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM ") + table) && q.next())
                n = q.value(0).toLongLong();
        }
        db.close();
    }
    // The inner block has destroyed `db` by now, so the named connection can be removed without a
    // live handle.
    QSqlDatabase::removeDatabase(name);
    return n;
}
} // namespace

using ClientStoreTest = ClientDatabaseTest;

TEST_P(ClientStoreTest, HostileTextIsStoredAsTextAndComesBackUnchanged)
{
    ClientStore store;
    open(store);
    // The names hold quotes, SQL fragments, emoji joined by zero-width joiners, and the pattern
    // characters %, _ and !, plus a backslash.
    const QStringList names = {
        QStringLiteral("Maria D'Ávila \"Mimi\""), QStringLiteral("Ana; DELETE FROM clients"),
        QStringLiteral("x'); DROP TABLE clients; --"), QStringLiteral("Joana 💇‍♀️ 🌈"),
        QStringLiteral("100% _real_ !escape\\")};
    QList<qint64> ids;
    for (const QString &name : names) {
        ClientRecord c;
        c.name = name;
        c.phone = QStringLiteral("'; DROP TABLE consultations; --");
        c.notes = name + name;
        ASSERT_STORED(store.AddClient(c));
        // Each added client gets a positive id and starts at version 1, the number the conflict
        // checks compare.
        EXPECT_GT(c.id, 0);
        EXPECT_EQ(c.version, 1);
        ids << c.id;
    }
    for (int i = 0; i < names.size(); ++i) {
        ClientRecord back;
        ASSERT_STORED(store.FindClient(ids[i], back));
        EXPECT_EQ(back.name, names[i]);
        EXPECT_EQ(back.notes, names[i] + names[i]);
        EXPECT_EQ(back.phone, QStringLiteral("'; DROP TABLE consultations; --"));
    }
    // Five clients and zero consultations show that neither the DELETE nor the DROP text ran as
    // SQL.
    EXPECT_EQ(countRows(address, QStringLiteral("clients")), names.size());
    EXPECT_EQ(countRows(address, QStringLiteral("consultations")), 0);
    // Pattern characters typed into the search match themselves only.
    QList<ClientRecord> found;
    // Only `names[4]` contains a literal %, so one hit shows that % matched itself and was not a
    // wildcard.
    ASSERT_STORED(store.Search(QStringLiteral("%"), 100, found));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].name, names[4]);
    ASSERT_STORED(store.Search(QStringLiteral("_real_ !escape"), 100, found));
    EXPECT_EQ(found.size(), 1);
}

TEST_P(ClientStoreTest, EmptyAndOverlongTextIsRefusedWithNothingStored)
{
    ClientStore store;
    open(store);
    ClientRecord blank;
    // A name of only spaces counts as empty.
    blank.name = QStringLiteral("   ");
    ClientStatus s = store.AddClient(blank);
    EXPECT_EQ(s.code, Code::Invalid);
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kNoName));

    ClientRecord huge;
    huge.name = QString(100000, QLatin1Char('a'));
    s = store.AddClient(huge);
    EXPECT_EQ(s.code, Code::Invalid);
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kTooLong));
    // A refused add leaves id 0 and adds no row.
    EXPECT_EQ(huge.id, 0);
    EXPECT_EQ(countRows(address, QStringLiteral("clients")), 0);

    // A long note is a note: kept whole.
    ClientRecord noted;
    noted.name = QStringLiteral("Nota Longa");
    // 100000 copies of ç: a non-ASCII character, so the text takes 200000 bytes in UTF-8 and any
    // cut by bytes would show.
    noted.notes = QString(100000, QChar(0x00e7));
    ASSERT_STORED(store.AddClient(noted));
    ClientRecord back;
    ASSERT_STORED(store.FindClient(noted.id, back));
    EXPECT_EQ(back.notes.size(), 100000);
    // Whole-record equality also covers the id and version that `AddClient` wrote into `noted`.
    EXPECT_EQ(back, noted);
}

TEST_P(ClientStoreTest, SearchIgnoresCaseAndAccentsAndFindsPhonesAndAddresses)
{
    ClientStore store;
    open(store);
    const struct
    {
        const char *name, *phone, *email;
    } people[] = {
        {"João da Silva", "(11) 98765-4321", "joao@exemplo.com.br"},
        {"JOANA ÁVILA", "+55 21 3333-1111", ""},
        {"Márcia Conceição", "", "MARCIA@Salao.COM"},
        {"Pedro Souza", "11 91234-0000", "pedro@exemplo.com.br"},
    };
    for (const auto &p : people) {
        ClientRecord c;
        c.name = QString::fromUtf8(p.name);
        c.phone = QString::fromUtf8(p.phone);
        c.email = QString::fromUtf8(p.email);
        ASSERT_STORED(store.AddClient(c));
    }
    // Collects the names found for the typed text, in the order the store returns them.
    auto names = [&store](const char *typed) {
        QList<ClientRecord> found;
        EXPECT_TRUE(store.Search(QString::fromUtf8(typed), 50, found).ok());
        QStringList out;
        for (const ClientRecord &c : found)
            out << c.name;
        return out;
    };
    EXPECT_EQ(names("joao"), QStringList{QStringLiteral("João da Silva")});
    EXPECT_EQ(names("JOÃO"), QStringList{QStringLiteral("João da Silva")});
    // Both names start with "jo". With case and accents dropped, "joana" comes before "joao",
    // which gives the expected order.
    EXPECT_EQ(names("jo"), (QStringList{QStringLiteral("JOANA ÁVILA"), QStringLiteral("João da Silva")}));
    // Words match in any order: "conceicao marcia" finds the name that holds "Márcia Conceição".
    EXPECT_EQ(names("conceicao marcia"), QStringList{QStringLiteral("Márcia Conceição")});
    EXPECT_EQ(names("avila"), QStringList{QStringLiteral("JOANA ÁVILA")});
    // A phone typed with or without its punctuation.
    EXPECT_EQ(names("98765"), QStringList{QStringLiteral("João da Silva")});
    EXPECT_EQ(names("(11) 98765-43"), QStringList{QStringLiteral("João da Silva")});
    // The digits alone, "987654321", find the stored "(11) 98765-4321", so punctuation is ignored
    // on the stored side too.
    EXPECT_EQ(names("987654321"), QStringList{QStringLiteral("João da Silva")});
    EXPECT_EQ(names("marcia@salao"), QStringList{QStringLiteral("Márcia Conceição")});
    EXPECT_EQ(names("exemplo.com").size(), 2);
    // Empty text matches all four clients; the call below with a limit of 2 returns only two of
    // them.
    EXPECT_EQ(names("").size(), 4);
    EXPECT_TRUE(names("zzz").isEmpty());
    QList<ClientRecord> limited;
    ASSERT_STORED(store.Search(QString(), 2, limited));
    EXPECT_EQ(limited.size(), 2);
}

TEST_P(ClientStoreTest, ConsultationsNeedConsentAndComeBackWhole)
{
    ClientStore store;
    open(store);
    ClientRecord without;
    without.name = QStringLiteral("Sem Consentimento");
    ASSERT_STORED(store.AddClient(without));
    // Stored without consent, so the consultation is refused, and neither the consultation nor its
    // looks leave a row.
    ConsultationRecord refused = sampleConsultation(without.id, QByteArray("QUENDA-FILE"));
    ClientStatus s = store.StoreConsultation(refused);
    EXPECT_EQ(s.code, Code::NoConsent);
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kNoConsent));
    EXPECT_EQ(countRows(address, QStringLiteral("consultations")), 0);
    EXPECT_EQ(countRows(address, QStringLiteral("looks")), 0);

    // Consent needs the day it was given.
    without.consent = true;
    // Consent set without its day is refused; once the day is set, the update goes through and the
    // version becomes 2.
    EXPECT_EQ(store.UpdateClient(without).code, Code::Invalid);
    without.consentDate = QDate(2026, 12, 13);
    ASSERT_STORED(store.UpdateClient(without));
    EXPECT_EQ(without.version, 2);

    // The pattern `i * 7 + (i >> 8)` does not repeat in short cycles, so a shifted or truncated
    // copy would differ from the original.
    QByteArray file(300000, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i * 7 + (i >> 8));
    ConsultationRecord first = sampleConsultation(without.id, file);
    ASSERT_STORED(store.StoreConsultation(first));
    EXPECT_GT(first.id, 0);
    ConsultationRecord second = sampleConsultation(without.id, QByteArray("second"));
    second.takenAt = first.takenAt.addDays(30);
    second.formulas.append(sampleFormula());
    second.formulas[1].shades = {};
    second.chosenLook = 7; // no such look: none chosen
    ASSERT_STORED(store.StoreConsultation(second));

    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(without.id, history));
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].id, second.id); // newest first
    EXPECT_EQ(history[0].chosenLook, -1);
    EXPECT_EQ(history[1].takenAt, first.takenAt);
    EXPECT_EQ(history[1].notes, first.notes);
    EXPECT_EQ(history[1].chosenLook, 1);
    EXPECT_EQ(history[1].looks, first.looks);
    // History gives only the file's size and leaves `file` empty; the bytes come separately
    // through `ConsultationFile`.
    EXPECT_EQ(history[1].fileSize, file.size());
    EXPECT_TRUE(history[1].file.isEmpty());
    ASSERT_EQ(history[1].formulas.size(), 1);
    EXPECT_EQ(history[1].formulas[0], first.formulas[0]);
    ASSERT_EQ(history[0].formulas.size(), 2);
    EXPECT_TRUE(history[0].formulas[1].shades.isEmpty());
    EXPECT_EQ(history[0].formulas[0].shades.size(), 2);

    QByteArray back;
    ASSERT_STORED(store.ConsultationFile(first.id, back));
    EXPECT_EQ(back, file);
    // An id 1000 above a stored one belongs to no consultation and gives NotFound.
    EXPECT_EQ(store.ConsultationFile(first.id + 1000, back).code, Code::NotFound);

    // Withdrawing consent while consultations are kept is refused.
    ClientRecord withdraw = without;
    // Withdrawing consent while the client still has consultations must be refused, with the
    // stored consent and its day left as they were.
    withdraw.consent = false;
    s = store.UpdateClient(withdraw);
    EXPECT_EQ(s.code, Code::Invalid);
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kConsentInUse));
    ClientRecord stored;
    ASSERT_STORED(store.FindClient(without.id, stored));
    EXPECT_TRUE(stored.consent);
    EXPECT_EQ(stored.consentDate, QDate(2026, 12, 13));
}

TEST_P(ClientStoreTest, FormulasAndNotesOfAStoredConsultationAreRewritten)
{
    ClientStore store;
    open(store);
    ClientRecord c = consenting(QStringLiteral("Fórmula"));
    ASSERT_STORED(store.AddClient(c));
    ConsultationRecord visit = sampleConsultation(c.id, QByteArray("file"));
    ASSERT_STORED(store.StoreConsultation(visit));
    visit.notes = QStringLiteral("depois: ficou ótimo");
    visit.chosenLook = 0;
    // Appending a third shade and putting SQL text in the note check that the rewrite keeps shade
    // lists and text intact.
    visit.formulas[0].shades.append({QStringLiteral("0.11"), 2.5});
    visit.formulas[0].note = QStringLiteral("'; DROP TABLE formula_shades; --");
    ASSERT_STORED(store.UpdateConsultation(visit));
    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(c.id, history));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].notes, visit.notes);
    EXPECT_EQ(history[0].chosenLook, 0);
    ASSERT_EQ(history[0].formulas.size(), 1);
    EXPECT_EQ(history[0].formulas[0].shades.size(), 3);
    EXPECT_EQ(history[0].formulas[0].note, visit.formulas[0].note);
    // One formula and three shades: the old two shades were replaced, not kept beside the new
    // three.
    EXPECT_EQ(countRows(address, QStringLiteral("colour_formulas")), 1);
    EXPECT_EQ(countRows(address, QStringLiteral("formula_shades")), 3);
    ConsultationRecord gone = visit;
    gone.id += 99;
    // 99 past the only id in this database names no consultation.
    EXPECT_EQ(store.UpdateConsultation(gone).code, Code::NotFound);
}

TEST_P(ClientStoreTest, TheLaterOfTwoConcurrentEditsIsRefusedAndNothingIsLost)
{
    ClientStore here, there;
    open(here);
    open(there);
    ClientRecord original = consenting(QStringLiteral("Compartilhada"));
    ASSERT_STORED(here.AddClient(original));
    ClientRecord mine, theirs;
    // Both computers read the client at version 1.
    ASSERT_STORED(here.FindClient(original.id, mine));
    ASSERT_STORED(there.FindClient(original.id, theirs));

    theirs.phone = QStringLiteral("11 5555-0000");
    // Their save moves the stored row to version 2; the update below still carries version 1 and
    // so is refused.
    ASSERT_STORED(there.UpdateClient(theirs));
    mine.notes = QStringLiteral("alérgica a amônia");
    const ClientRecord myEdits = mine;
    const ClientStatus s = here.UpdateClient(mine);
    EXPECT_EQ(s.code, Code::Conflict);
    EXPECT_EQ(s.message, QStringLiteral("Este cliente foi alterado em outro computador"));
    EXPECT_EQ(mine, myEdits); // the edits are still the caller's to keep
    ClientRecord stored;
    ASSERT_STORED(here.FindClient(original.id, stored));
    EXPECT_EQ(stored.phone, theirs.phone);
    EXPECT_EQ(stored.notes, QString());
    // The stored row has their phone, none of the refused notes, and version 2.
    EXPECT_EQ(stored.version, 2);

    // Knowingly saving over the other edit, from its version, goes through.
    mine.version = stored.version;
    // Carrying version 2, the save goes through and makes version 3. It writes all of `mine`,
    // which still holds the older phone.
    ASSERT_STORED(here.UpdateClient(mine));
    ASSERT_STORED(there.FindClient(original.id, stored));
    EXPECT_EQ(stored.notes, myEdits.notes);
    EXPECT_EQ(stored.version, 3);

    // An edit of a client erased meanwhile says so.
    ASSERT_STORED(there.EraseClient(original.id));
    // Once the client has been erased from the other store, an update from this one answers
    // NotFound, not Conflict.
    EXPECT_EQ(here.UpdateClient(mine).code, Code::NotFound);
}

TEST_P(ClientStoreTest, ASaveThatFailsHalfwayLeavesNothingWritten)
{
    ClientStore store;
    open(store);
    ClientRecord c = consenting(QStringLiteral("Meio Caminho"));
    ASSERT_STORED(store.AddClient(c));
    // With stopAt from 1 to 4, the failure hits each of the save's first four statements in turn.
    for (int stopAt : {1, 2, 3, 4}) {
        // The hook returns false from statement `stopAt` on: with 1 the first statement fails, and
        // with 4 three run before the failure.
        store.SetStatementHook([stopAt](int statement) { return statement < stopAt; });
        ConsultationRecord visit = sampleConsultation(c.id, QByteArray(4096, 'q'));
        const ClientStatus s = store.StoreConsultation(visit);
        EXPECT_EQ(s.code, Code::Failed) << stopAt;
        EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kWriteFailed));
        // Each failed save leaves the visit's id at 0.
        EXPECT_EQ(visit.id, 0);
    }
    // No rows in any of the four tables after all four failures: each save was undone as a whole,
    // whichever statement failed.
    for (const char *table : {"consultations", "looks", "colour_formulas", "formula_shades"})
        EXPECT_EQ(countRows(address, QString::fromLatin1(table)), 0) << table;
    // The store goes on working once the fault is gone.
    store.SetStatementHook({});
    // The hook is cleared just before, so this save runs every statement.
    ConsultationRecord visit = sampleConsultation(c.id, QByteArray(4096, 'q'));
    ASSERT_STORED(store.StoreConsultation(visit));
    // Two shades, from `sampleFormula`, show that the save went through in full.
    EXPECT_EQ(countRows(address, QStringLiteral("formula_shades")), 2);
}

TEST_P(ClientStoreTest, ErasingAClientRemovesEverythingOfTheirsAndNothingElse)
{
    ClientStore store;
    open(store);
    ClientRecord gone = consenting(QStringLiteral("Apagada"));
    ClientRecord kept = consenting(QStringLiteral("Mantida"));
    ASSERT_STORED(store.AddClient(gone));
    ASSERT_STORED(store.AddClient(kept));
    // Three consultations each, with two looks and one two-shade formula apiece.
    for (int i = 0; i < 3; ++i) {
        ConsultationRecord a = sampleConsultation(gone.id, QByteArray("gone-file"));
        ConsultationRecord b = sampleConsultation(kept.id, QByteArray("kept-file"));
        ASSERT_STORED(store.StoreConsultation(a));
        ASSERT_STORED(store.StoreConsultation(b));
    }
    ASSERT_STORED(store.EraseClient(gone.id));
    ClientRecord probe;
    EXPECT_EQ(store.FindClient(gone.id, probe).code, Code::NotFound);
    EXPECT_EQ(countRows(address, QStringLiteral("clients")), 1);
    EXPECT_EQ(countRows(address, QStringLiteral("consultations")), 3);
    // Counts for the kept client alone: 3 consultations × 2 looks = 6, one formula each = 3, and 3
    // formulas × 2 shades = 6.
    EXPECT_EQ(countRows(address, QStringLiteral("looks")), 6);
    EXPECT_EQ(countRows(address, QStringLiteral("colour_formulas")), 3);
    EXPECT_EQ(countRows(address, QStringLiteral("formula_shades")), 6);
    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(kept.id, history));
    EXPECT_EQ(history.size(), 3);
    // A second erasure of the same id answers NotFound.
    EXPECT_EQ(store.EraseClient(gone.id).code, Code::NotFound);
    // Ids are not handed out again.
    ClientRecord next = consenting(QStringLiteral("Nova"));
    ASSERT_STORED(store.AddClient(next));
    // The new client's id is greater than the last one handed out.
    EXPECT_GT(next.id, kept.id);
}

TEST_P(ClientStoreTest, ADatabaseOfANewerProgramIsRefusedAndLeftAlone)
{
    {
        ClientStore store;
        open(store);
        // The first open creates the schema at the latest version.
        EXPECT_EQ(store.SchemaVersion(), ClientSchema::Latest());
    }
    {
        ClientStore store;
        open(store);
        // What a later program would have written.
        const QString name = QStringLiteral("newer");
        {
            // A connection of the test's own sets the recorded schema version to 99, above any
            // version this program knows.
            QSqlDatabase db = QSqlDatabase::addDatabase(
                sqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
            db.setDatabaseName(sqlite() ? address.file : address.database);
            db.setHostName(address.host);
            db.setUserName(address.user);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE quenda_schema SET version = 99")));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QByteArray before;
    // PostgreSQL has no file to compare, so the byte check is made for SQLite only.
    if (sqlite()) {
        QFile f(address.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    ClientStore store;
    const ClientStatus s = store.Open(address);
    EXPECT_EQ(s.code, Code::NewerSchema);
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kNewerSchema));
    // A store refused for a newer schema stays closed, and an add through it fails.
    EXPECT_FALSE(store.IsOpen());
    ClientRecord c;
    c.name = QStringLiteral("x");
    EXPECT_FALSE(store.AddClient(c).ok());
    if (sqlite()) {
        QFile f(address.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Identical bytes show that the refused open changed nothing in the file.
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST_P(ClientStoreTest, AnOlderDatabaseIsBroughtUpToDateKeepingItsRecords)
{
    const QString name = QStringLiteral("older");
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(sqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        db.setDatabaseName(sqlite() ? address.file : address.database);
        db.setHostName(address.host);
        db.setUserName(address.user);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The schema is built as version 1 from the program's own migration statements, and the
        // version is recorded by hand.
        for (const QString &sql : ClientSchema::Migration(1, address.driver))
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO quenda_schema (version) VALUES (1)")));
        // The key columns are filled by hand because nothing else writes them on this path; the
        // search below relies on the `search_key` text.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO clients (name, name_key, search_key) VALUES "
                                          "('Antiga', 'antiga', 'antiga')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    ClientStore store;
    open(store);
    // Opening migrates the database to the latest schema, and the old row is still found
    // afterwards.
    EXPECT_EQ(store.SchemaVersion(), ClientSchema::Latest());
    QList<ClientRecord> found;
    ASSERT_STORED(store.Search(QStringLiteral("antiga"), 10, found));
    ASSERT_EQ(found.size(), 1);
    // The migrated row's own record version reads 1.
    EXPECT_EQ(found[0].version, 1);
}

// Runs every ClientStoreTest case twice, once for each database driver.
QUENDA_BOTH_DATABASES(ClientStoreTest);
