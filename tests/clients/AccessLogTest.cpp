// The access log on both databases: each view of a history, opening of a
// past consultation, export, print and erasure leaves exactly one row; a
// refused or failed access leaves none; erasure keeps the rows but nothing
// of the client; the owner's listing filters by client and day.
#include "ClientArchive.h"
#include "ClientBook.h"
#include "ClientDatabaseTest.h"
#include "ClientEraser.h"
#include "ClientMessages.h"

#include <QFile>

namespace {
using Action = AccessEntry::Action;

ClientRecord consenting(const QString &name)
{
    ClientRecord c;
    c.name = name;
    c.phone = QStringLiteral("21 3333-4444");
    c.consent = true;
    c.consentDate = QDate(2026, 12, 1);
    return c;
}

QList<AccessEntry> everything(ClientStore &store)
{
    QList<AccessEntry> log;
    const ClientStatus s = store.AccessLog({}, log);
    EXPECT_TRUE(s.ok()) << s.detail.toStdString();
    return log;
}
} // namespace

using AccessLogTest = ClientDatabaseTest;

TEST_P(AccessLogTest, EveryAccessLeavesExactlyOneRow)
{
    ClientStore store;
    open(store);
    ClientRecord client = consenting(QStringLiteral("Joana Registro"));
    ClientRecord other = consenting(QStringLiteral("Outra"));
    ASSERT_STORED(store.AddClient(client));
    ASSERT_STORED(store.AddClient(other));
    ConsultationRecord visit;
    visit.clientId = client.id;
    visit.file = QByteArray("arquivo da consulta");
    visit.looks = {QByteArray("\xff\xd8", 2)};
    ASSERT_STORED(store.StoreConsultation(visit));
    // Storing and searching are no access to a client's history.
    QList<ClientRecord> found;
    ASSERT_STORED(store.Search(QStringLiteral("joana"), 10, found));
    EXPECT_TRUE(everything(store).isEmpty());

    QTemporaryDir folder;
    ClientBook book(store);
    struct Step
    {
        const char *what;
        std::function<ClientStatus()> run;
        Action action;
    };
    QByteArray file;
    const Step steps[] = {
        {"history viewed", [&] { return book.Select(client.id); }, Action::History},
        {"consultation opened", [&] { return book.ConsultationFile(0, file); }, Action::Consultation},
        {"exported", [&] { return book.Export(folder.filePath(QStringLiteral("j.zip"))); }, Action::Export},
        {"sheet printed", [&] { return store.RecordAccess(client.id, Action::Print); }, Action::Print},
    };
    for (qsizetype i = 0; i < qsizetype(std::size(steps)); ++i) {
        SCOPED_TRACE(steps[i].what);
        ASSERT_STORED(steps[i].run());
        const QList<AccessEntry> log = everything(store);
        ASSERT_EQ(log.size(), i + 1);
        EXPECT_EQ(log[0].action, steps[i].action);
        EXPECT_EQ(log[0].clientId, client.id);
        EXPECT_EQ(log[0].clientName, client.name);
        EXPECT_EQ(log[0].who, store.Access().person);
        EXPECT_FALSE(log[0].who.isEmpty());
        EXPECT_LE(qAbs(log[0].at.secsTo(QDateTime::currentDateTime())), 60);
    }
    EXPECT_EQ(file, visit.file);

    // An access that fails is not recorded.
    EXPECT_FALSE(book.ConsultationFile(7, file).ok());
    EXPECT_EQ(everything(store).size(), 4);

    // Erasure: one row, made with the erasure; the earlier rows stay, and no
    // row holds the client's name any more.
    ClientEraser eraser(store);
    ASSERT_STORED(book.Erase(eraser));
    QList<AccessEntry> log = everything(store);
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0].action, Action::Erasure);
    for (const AccessEntry &e : log) {
        EXPECT_EQ(e.clientId, client.id);
        EXPECT_TRUE(e.clientName.isEmpty());
    }
    // Erasing a client no longer there records nothing.
    EXPECT_EQ(store.EraseClient(client.id).code, ClientStatus::Code::NotFound);
    EXPECT_EQ(everything(store).size(), 5);
    if (sqlite()) {
        store.Close();
        QFile f(address.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("Joana Registro"));
    }
}

TEST_P(AccessLogTest, TheOwnersListingFiltersByClientAndDay)
{
    ClientStore store;
    open(store);
    ClientRecord ana = consenting(QStringLiteral("Ána Souza"));
    ClientRecord bia = consenting(QStringLiteral("Bia Lima"));
    ASSERT_STORED(store.AddClient(ana));
    ASSERT_STORED(store.AddClient(bia));
    ASSERT_STORED(store.RecordAccess(ana.id, Action::History));
    ASSERT_STORED(store.RecordAccess(bia.id, Action::History));
    ASSERT_STORED(store.RecordAccess(ana.id, Action::Print));

    QList<AccessEntry> log;
    AccessEntry::Filter byName;
    byName.client = QStringLiteral("ana souza");
    ASSERT_STORED(store.AccessLog(byName, log));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].action, Action::Print);
    EXPECT_EQ(log[1].action, Action::History);

    AccessEntry::Filter byNumber;
    byNumber.client = QString::number(bia.id);
    ASSERT_STORED(store.AccessLog(byNumber, log));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].clientName, bia.name);

    const QDate today = QDate::currentDate();
    AccessEntry::Filter day;
    day.from = today;
    day.to = today;
    ASSERT_STORED(store.AccessLog(day, log));
    EXPECT_EQ(log.size(), 3);
    day.from = today.addDays(1);
    day.to = today.addDays(30);
    ASSERT_STORED(store.AccessLog(day, log));
    EXPECT_TRUE(log.isEmpty());
    day.from = today.addDays(-30);
    day.to = today.addDays(-1);
    ASSERT_STORED(store.AccessLog(day, log));
    EXPECT_TRUE(log.isEmpty());

    // Hostile filter text is a name, not SQL.
    AccessEntry::Filter hostile;
    hostile.client = QStringLiteral("'; DELETE FROM access_log; --");
    ASSERT_STORED(store.AccessLog(hostile, log));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(everything(store).size(), 3);
}

QUENDA_BOTH_DATABASES(AccessLogTest);
