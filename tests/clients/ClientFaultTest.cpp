// The client store when the database is not as it should be: damaged,
// locked by another program, read-only, or a server that is down or goes
// away in the middle of a save. Each time: a Portuguese message, nothing
// half-written, and the store working again once the fault is gone.
#include "ClientDatabaseTest.h"
#include "ClientEraser.h"
#include "ClientMessages.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Code = ClientStatus::Code;

// Every client this file stores is made with consent set and a consent date, because consultations
// are refused for a client without consent and consent without its date is refused too, as
// ClientStoreTest shows.
ClientRecord consenting(const QString &name)
{
    ClientRecord c;
    c.name = name;
    c.consent = true;
    c.consentDate = QDate(2026, 11, 30);
    return c;
}

// The generator is seeded with `seed`, so each call with the same arguments gives the same bytes
// on every run, and different seeds give unrelated contents; `bounded(256)` yields 0 to 255, so
// any byte value can occur.
QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(seed);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

/** Every file below `dir` whose bytes contain `needle`. */
QStringList filesHolding(const QString &dir, const QByteArray &needle)
{
    // Each file is read whole into memory and searched; a file that cannot be opened is skipped,
    // so it counts as not holding the needle.
    QStringList found;
    // Hidden and system files are walked too, along with every subdirectory, so side files the
    // database leaves beside its main file are searched as well.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            found << f.fileName();
    }
    return found;
}

/** Runs with the effective user "nobody" while in scope, when root. */
class NotRoot
{
public:
    NotRoot()
    {
        // A process that is not root already has its permissions checked, so nothing needs
        // switching and `ok()` is true.
        if (geteuid() != 0)
            return;
        const passwd *nobody = getpwnam("nobody");
        // The group is changed before the user: once the effective user is "nobody", the process
        // could no longer change its group. `m_switched` is set only when both calls succeed.
        if (nobody && setegid(nobody->pw_gid) == 0 && seteuid(nobody->pw_uid) == 0)
            m_switched = true;
    }
    ~NotRoot()
    {
        if (m_switched) {
            // The user is restored first, because setting the group back to 0 needs the root
            // privilege that `seteuid(0)` returns. Both results are ignored.
            [[maybe_unused]] int u = seteuid(0);
            [[maybe_unused]] int g = setegid(0);
        }
    }
    // False only when the process is root and could not switch, where file permissions would not
    // hold and a read-only case would prove nothing.
    bool ok() const { return m_switched || geteuid() != 0; }

private:
    bool m_switched = false;
};
} // namespace

// These cases damage, lock or protect the database file itself, so they run on SQLite only, each
// in a fresh temporary folder.
class SQLiteFaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(salon.isValid());
        address = DatabaseAddress::InSalon(salon.path());
    }
    QTemporaryDir salon;
    DatabaseAddress address;
};

TEST_F(SQLiteFaultTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone)
{
    // 8192 bytes from seed 7: a file of the expected name whose contents are not a database.
    const QByteArray junk = randomBytes(8192, 7);
    {
        QFile f(address.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    ClientStore store;
    const ClientStatus s = store.Open(address);
    EXPECT_EQ(s.code, Code::Corrupt);
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kCorrupt));
    EXPECT_FALSE(store.IsOpen());
    QFile f(address.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Identical bytes show that the failed open neither repaired nor overwrote the file.
    EXPECT_EQ(f.readAll(), junk);
}

TEST_F(SQLiteFaultTest, ADamagedPageIsReportedAndTheStoreKeepsItsOtherAnswers)
{
    {
        ClientStore store;
        ASSERT_STORED(store.Open(address));
        // 400 clients with long names make the file span many pages, so the damage below can miss
        // the first pages, which hold the schema, and still hit rows.
        for (int i = 0; i < 400; ++i) {
            ClientRecord c =
                consenting(QStringLiteral("Cliente %1 com um nome comprido para ocupar páginas").arg(i));
            ASSERT_STORED(store.AddClient(c));
        }
    }
    // Scribble over the pages after the first few (the schema stays whole).
    {
        QFile f(address.file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 16 * 4096);
        // Offsets count in 4096-byte pages: everything from the ninth page to the end is
        // overwritten with seeded random bytes, and the assertion above makes sure at least eight
        // pages past that point exist.
        f.seek(8 * 4096);
        f.write(randomBytes(int(f.size()) - 8 * 4096, 11));
    }
    ClientStore store;
    ClientStatus s = store.Open(address);
    // Damage may show at open or only when the damaged pages are read. A search with empty text
    // and a limit of 1000, more than the 400 rows, reads every row, and either way the status must
    // be Corrupt.
    if (s.ok()) {
        QList<ClientRecord> found;
        s = store.Search(QString(), 1000, found);
    }
    EXPECT_EQ(s.code, Code::Corrupt) << s.detail.toStdString();
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kCorrupt));
}

TEST_F(SQLiteFaultTest, ADatabaseLockedByAnotherProgramIsReportedAndUsableAfterwards)
{
    ClientStore store;
    // Set before `Open`, so the store waits only about 200 ms on a lock before giving up, which
    // keeps the case short.
    store.SetBusyTimeout(200);
    ASSERT_STORED(store.Open(address));
    ClientRecord before = consenting(QStringLiteral("Antes"));
    ASSERT_STORED(store.AddClient(before));
    const QString name = QStringLiteral("other-program");
    {
        // A separate Qt connection, under its own name, stands in for the other program; `BEGIN
        // EXCLUSIVE` takes the file's write lock and holds it until the rollback below.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(address.file);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        ClientRecord during = consenting(QStringLiteral("Durante"));
        ClientStatus s = store.AddClient(during);
        EXPECT_EQ(s.code, Code::Busy);
        EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kBusy));
        // A refused add leaves the record's id at 0, so the caller can tell that nothing was
        // stored.
        EXPECT_EQ(during.id, 0);
        QList<ClientRecord> found;
        EXPECT_EQ(store.Search(QString(), 10, found).code, Code::Busy);
        // The lock is released and the connection closed while still in scope. The block then ends
        // and destroys `other` before `removeDatabase`, which needs no live handle to the
        // connection.
        ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    ClientRecord after = consenting(QStringLiteral("Depois"));
    ASSERT_STORED(store.AddClient(after));
    QList<ClientRecord> found;
    ASSERT_STORED(store.Search(QString(), 10, found));
    // Exactly two rows, the ones added before and after the lock, show that the refused add left
    // nothing behind.
    EXPECT_EQ(found.size(), 2);
}

TEST_F(SQLiteFaultTest, AReadOnlyDatabaseIsReadButNeverWritten)
{
    {
        ClientStore store;
        ASSERT_STORED(store.Open(address));
        ClientRecord c = consenting(QStringLiteral("Somente Leitura"));
        ASSERT_STORED(store.AddClient(c));
    }
    ::chmod(QFile::encodeName(salon.path()).constData(), 0555);
    ::chmod(QFile::encodeName(address.file).constData(), 0444);
    // The bytes are taken after the permissions change and before the store opens, so any write by
    // the read-only store would show in the comparison at the end.
    QByteArray before;
    {
        QFile f(address.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    {
        NotRoot user;
        // The folder is made 0555 and the file 0444. Without dropping root those permissions would
        // not stop a write, and the case would not test anything.
        ASSERT_TRUE(user.ok());
        ClientStore store;
        ASSERT_STORED(store.Open(address));
        QList<ClientRecord> found;
        ASSERT_STORED(store.Search(QStringLiteral("leitura"), 10, found));
        ASSERT_EQ(found.size(), 1);
        ClientRecord edited = found[0];
        edited.notes = QStringLiteral("não grava");
        // The store must open and read through the permissions, but an update and an add must both
        // end as ReadOnly, with the store's own message.
        const ClientStatus s = store.UpdateClient(edited);
        EXPECT_EQ(s.code, Code::ReadOnly) << s.detail.toStdString();
        EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kReadOnly));
        ClientRecord added = consenting(QStringLiteral("Nova"));
        EXPECT_EQ(store.AddClient(added).code, Code::ReadOnly);
    }
    ::chmod(QFile::encodeName(salon.path()).constData(), 0755);
    // The folder is set back to 0755 first, so the temporary folder can be removed at the end of
    // the case.
    QFile f(address.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(SQLiteFaultTest, AnErasedClientLeavesNoByteInTheDatabaseOrTheSalonFolder)
{
    const QString name = QStringLiteral("Zuleica Quindim-Pereira");
    // 200000 seeded bytes stand for a photo. Slices taken from several offsets later show whether
    // any copy of it survives.
    const QByteArray photo = randomBytes(200000, 2026);
    ClientStore store;
    ASSERT_STORED(store.Open(address));
    ClientRecord gone = consenting(name);
    gone.phone = QStringLiteral("(71) 99999-1234");
    gone.email = QStringLiteral("zuleica@quindim.com.br");
    ClientRecord kept = consenting(QStringLiteral("Outra Cliente"));
    ASSERT_STORED(store.AddClient(gone));
    ASSERT_STORED(store.AddClient(kept));
    // Edited a few times, so older versions of the row were written too.
    for (int i = 0; i < 3; ++i) {
        gone.notes = name + QStringLiteral(" visita %1").arg(i);
        ASSERT_STORED(store.UpdateClient(gone));
    }
    for (int i = 0; i < 4; ++i) {
        ConsultationRecord visit;
        visit.clientId = gone.id;
        visit.notes = name;
        visit.file = photo;
        // Each consultation holds the whole photo as its file and two 30000-byte slices of it as
        // looks, at offsets 0 and 100000. The name also goes into the notes and into a formula's
        // note.
        visit.looks = {photo.left(30000), photo.mid(100000, 30000)};
        ColourFormula f;
        f.note = name;
        f.shades = {{QStringLiteral("7.1"), 30}};
        visit.formulas = {f};
        ASSERT_STORED(store.StoreConsultation(visit));
        ConsultationRecord other;
        other.clientId = kept.id;
        other.file = randomBytes(50000, 99 + i);
        ASSERT_STORED(store.StoreConsultation(other));
    }
    // A file the program wrote for the client (as an opened consultation's copy).
    const QString copy = salon.filePath(QStringLiteral("consulta-aberta.quenda"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(photo);
    }
    // A 48-byte slice at offset 150000 lies only in the full file, not in either look. Forty-eight
    // random bytes will not match anything else by chance.
    const QByteArray slice = photo.mid(150000, 48);
    // Both needles must be found before the erasure, so their absence afterwards means removal and
    // not a search that could never find them.
    ASSERT_FALSE(filesHolding(salon.path(), slice).isEmpty());
    ASSERT_FALSE(filesHolding(salon.path(), name.toUtf8()).isEmpty());

    ClientEraser eraser(store);
    // The lister returns the copy only for the erased client's id, so the eraser deletes just that
    // file and leaves every other file in the folder alone.
    eraser.AddFileLister([&](qint64 id) { return id == gone.id ? QStringList{copy} : QStringList{}; });
    QStringList stayed;
    // `stayed` receives listed files the eraser could not remove; it must be empty, and the copy
    // must be gone from disk.
    ASSERT_STORED(eraser.Erase(gone.id, &stayed));
    EXPECT_TRUE(stayed.isEmpty());
    EXPECT_FALSE(QFile::exists(copy));

    // The needles are the name, its lower-case form, a word of the e-mail address, the phone's
    // digits, slices from the full file and from both looks, and the name in UTF-16 bytes for any
    // encoding that stores text that way. On failure, the first 24 bytes are printed in hex with
    // the files that still hold them.
    for (const QByteArray &needle :
         {name.toUtf8(), name.toLower().toUtf8(), QByteArray("quindim"), QByteArray("99999"), slice,
          photo.mid(10000, 48), photo.mid(110000, 48),
          QByteArray(reinterpret_cast<const char *>(name.utf16()), name.size() * 2)})
        EXPECT_TRUE(filesHolding(salon.path(), needle).isEmpty())
            << needle.left(24).toHex().toStdString() << " in "
            << filesHolding(salon.path(), needle).join(QLatin1Char(' ')).toStdString();
    // The other client is all there.
    QList<ConsultationRecord> history;
    // The other client's four consultations and its name must remain, so the erasure removed only
    // what belonged to the erased client.
    ASSERT_STORED(store.History(kept.id, history));
    EXPECT_EQ(history.size(), 4);
    EXPECT_FALSE(filesHolding(salon.path(), QByteArray("Outra Cliente")).isEmpty());
}

using ServerFaultTest = ClientDatabaseTest;

TEST_P(ServerFaultTest, AServerThatIsDownIsReportedAndTheStoreWorksOnceItIsBack)
{
    // `server` is non-null here: this suite runs only with PostgreSQL, and SetUp skips the case
    // when no server can run.
    server->Stop();
    ClientStore store;
    ClientStatus s = store.Open(address);
    EXPECT_EQ(s.code, Code::NoServer);
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kNoServer));
    QString why;
    ASSERT_TRUE(server->Start(&why)) << why.toStdString();
    // The same store object opens once the server is back, so a failed `Open` leaves the store
    // usable.
    ASSERT_STORED(store.Open(address));
    ClientRecord c = consenting(QStringLiteral("De Volta"));
    ASSERT_STORED(store.AddClient(c));
}

TEST_P(ServerFaultTest, AServerGoingAwayMidSaveLeavesNothingHalfWritten)
{
    ClientStore store;
    open(store);
    ClientRecord c = consenting(QStringLiteral("Meio da Gravação"));
    ASSERT_STORED(store.AddClient(c));
    ConsultationRecord visit;
    visit.clientId = c.id;
    visit.file = randomBytes(100000, 5);
    visit.looks = {QByteArray("a"), QByteArray("b"), QByteArray("c")};
    // The hook runs before each statement with its number. At the second it stops the server and
    // returns true, so the hook itself fails nothing; the failure comes from losing the server
    // partway through the save.
    store.SetStatementHook([this](int statement) {
        if (statement == 2)
            server->Stop("immediate");
        return true;
    });
    const ClientStatus s = store.StoreConsultation(visit);
    EXPECT_EQ(s.code, Code::NoServer) << s.detail.toStdString();
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kNoServer));
    // The visit keeps id 0, which lets the same record be stored again below as a new
    // consultation.
    EXPECT_EQ(visit.id, 0);
    // The hook is cleared, so no later statement stops the server again.
    store.SetStatementHook({});
    // Still down: said again, nothing crashes.
    QList<ClientRecord> found;
    // With the server still down, every call keeps answering NoServer rather than crashing on a
    // dead connection.
    EXPECT_EQ(store.Search(QString(), 10, found).code, Code::NoServer);

    QString why;
    ASSERT_TRUE(server->Start(&why)) << why.toStdString();
    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(c.id, history));
    // An empty history after the restart shows that none of the statements run before the stop
    // were kept.
    EXPECT_TRUE(history.isEmpty());
    ASSERT_STORED(store.StoreConsultation(visit));
    ASSERT_STORED(store.History(c.id, history));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].looks.size(), 3);
}

TEST_P(ServerFaultTest, AServerGoneWhenAConsultationIsOpenedIsReportedAndItOpensOnceItIsBack)
{
    ClientStore store;
    open(store);
    ClientRecord c = consenting(QStringLiteral("Abrir de Novo"));
    ASSERT_STORED(store.AddClient(c));
    ConsultationRecord visit;
    visit.clientId = c.id;
    // 1500000 bytes, so the file is far larger than any other value the store reads back.
    visit.file = randomBytes(1500000, 9);
    visit.looks = {randomBytes(20000, 10)};
    ASSERT_STORED(store.StoreConsultation(visit));

    server->Stop("immediate");
    // The buffer is filled first so the check below can show that a failed read clears it and does
    // not leave stale bytes in it.
    QByteArray file("left over");
    ClientStatus s = store.ConsultationFile(visit.id, file);
    EXPECT_EQ(s.code, Code::NoServer) << s.detail.toStdString();
    EXPECT_TRUE(file.isEmpty());
    QList<ConsultationRecord> history;
    EXPECT_EQ(store.History(c.id, history).code, Code::NoServer);
    EXPECT_TRUE(history.isEmpty());

    QString why;
    ASSERT_TRUE(server->Start(&why)) << why.toStdString();
    ASSERT_STORED(store.ConsultationFile(visit.id, file));
    // Compared with `EXPECT_TRUE` so that a failure does not print two megabyte-sized arrays.
    EXPECT_TRUE(file == visit.file);
    ASSERT_STORED(store.History(c.id, history));
    ASSERT_EQ(history.size(), 1);
    ASSERT_EQ(history[0].looks.size(), 1);
    EXPECT_TRUE(history[0].looks[0] == visit.looks[0]);
}

namespace {
/** Counts the ticks of a short timer of the calling thread: they go on
 *  only while its events are handled. */
class Ticks
{
public:
    Ticks()
    {
        // 50 ms ticks: a thread that handles its events throughout a call gets about ms / 50
        // ticks, and a thread blocked in the call gets none.
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_count; });
        m_timer.start();
    }
    int Count() const { return m_count; }

private:
    QTimer m_timer;
    int m_count = 0;
};

// The limit a person waits is 8 s; the store is told less here, so the
// case takes seconds. A limit that held would show as time, not a pass.
constexpr int kQuickLimitMs = 2500;
} // namespace

// Stops every server process so the connection stays open but nothing answers. The case checks
// that the store ends the save by its own answer limit, keeps the calling thread's events turning
// meanwhile, and stores nothing.
TEST_P(ServerFaultTest, AServerThatStopsAnsweringIsReportedAndNothingIsHalfStored)
{
    ClientStore store;
    // The limit is set before `open`, so it also covers the connection that `open` makes.
    store.SetAnswerLimit(kQuickLimitMs);
    open(store);
    ClientRecord c = consenting(QStringLiteral("Servidor Parado"));
    ASSERT_STORED(store.AddClient(c));
    ConsultationRecord visit;
    visit.clientId = c.id;
    visit.file = randomBytes(200000, 7);
    visit.looks = {QByteArray("a"), QByteArray("b")};
    // The server's machine frozen: its processes stop, its kernel still
    // acknowledges every packet, so only the program's own limit ends it.
    ASSERT_GT(server->SignalAll(SIGSTOP), 1);
    // Timing starts after the SIGSTOP, so only the save's own wait is measured.
    QElapsedTimer waited;
    waited.start();
    ClientStatus s;
    int ticks = 0;
    {
        const Ticks turning;
        s = store.StoreConsultation(visit);
        ticks = turning.Count();
    }
    const qint64 ms = waited.elapsed();
    // The server processes are woken before any check, so even a failed assertion below cannot
    // leave the server frozen for later cases.
    server->SignalAll(SIGCONT);
    // Told within the limit (not after a second try at a server that does
    // not answer), and the caller's events went on all the while: at
    // least half the ticks a free thread would have had.
    EXPECT_GE(ms, kQuickLimitMs - 100);
    // With a 2500 ms limit, the wait must fall between 2400 and 3999 ms. A second full try would
    // push it past the upper bound.
    EXPECT_LT(ms, kQuickLimitMs + 1500);
    // For example, 2600 ms of waiting needs at least 2600 / 50 / 2 = 26 ticks.
    EXPECT_GE(ticks, int(ms / 50 / 2)) << ms << " ms";
    EXPECT_EQ(s.code, Code::NoServer) << s.detail.toStdString();
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kNoServer));
    // As after any failed save, the visit keeps id 0 and is stored once, and only once, after
    // SIGCONT.
    EXPECT_EQ(visit.id, 0);
    // Awake again: nothing of it was stored, and it is stored once now.
    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(c.id, history));
    EXPECT_TRUE(history.isEmpty());
    ASSERT_STORED(store.StoreConsultation(visit));
    ASSERT_STORED(store.History(c.id, history));
    EXPECT_EQ(history.size(), 1);
}

TEST_P(ServerFaultTest, ReadsAndSignInsAtAFrozenServerEndInTimeWithTheEventsTurning)
{
    ClientStore store;
    store.SetAnswerLimit(kQuickLimitMs);
    open(store);
    ClientRecord c = consenting(QStringLiteral("Leitura Parada"));
    ASSERT_STORED(store.AddClient(c));
    ASSERT_GT(server->SignalAll(SIGSTOP), 1);
    QList<ClientRecord> found;
    // A second store that has not opened yet, so its sign-in meets the frozen server during the
    // connection handshake and not on a query.
    ClientStore late;
    late.SetAnswerLimit(kQuickLimitMs);
    QElapsedTimer waited;
    waited.start();
    ClientStatus read, signIn;
    qint64 readMs = 0;
    int ticks = 0;
    {
        const Ticks turning;
        // `readMs` is taken before the sign-in starts, so the read's time and the sign-in's time
        // are checked apart: the read against the limit, the sign-in against a looser 10 s.
        read = store.Search(QStringLiteral("parada"), 10, found);
        readMs = waited.elapsed();
        // Another program's start while the server is frozen: the sign-in
        // itself waits on it.
        signIn = late.Open(address);
        // The tick count covers both calls, so neither the read nor the sign-in may hold up the
        // calling thread's events.
        ticks = turning.Count();
    }
    const qint64 ms = waited.elapsed();
    // Woken before the checks, as in the save case.
    server->SignalAll(SIGCONT);
    EXPECT_EQ(read.code, Code::NoServer) << read.detail.toStdString();
    EXPECT_TRUE(found.isEmpty());
    EXPECT_LT(readMs, kQuickLimitMs + 1500);
    EXPECT_EQ(signIn.code, Code::NoServer) << signIn.driver.toStdString();
    EXPECT_FALSE(late.IsOpen());
    EXPECT_LT(ms - readMs, 10000);
    // Ticks are checked against the whole span: with 5000 ms, at least 50 ticks.
    EXPECT_GE(ticks, int(ms / 50 / 2)) << ms << " ms";
    // Both work again once it is back.
    ASSERT_STORED(store.Search(QStringLiteral("parada"), 10, found));
    EXPECT_EQ(found.size(), 1);
    // The sign-in that failed is tried again on the same object and succeeds, so a failed `Open`
    // leaves no lasting state behind.
    ASSERT_STORED(late.Open(address));
}

TEST_P(ServerFaultTest, TheFirstSaveAfterTheServerRestartedConnectsAgainByItself)
{
    ClientStore store;
    open(store);
    ClientRecord before = consenting(QStringLiteral("Antes do Reinício"));
    ASSERT_STORED(store.AddClient(before));
    // A normal stop and start: the store is not reopened, so the add below must reconnect by
    // itself.
    server->Stop();
    QString why;
    ASSERT_TRUE(server->Start(&why)) << why.toStdString();
    ClientRecord after = consenting(QStringLiteral("Depois do Reinício"));
    // Two rows afterwards show that the first add survived the restart and the second reconnected
    // and stored.
    ASSERT_STORED(store.AddClient(after));
    QList<ClientRecord> found;
    ASSERT_STORED(store.Search(QString(), 10, found));
    EXPECT_EQ(found.size(), 2);
}

// A SQLite file has no server to lose.
TEST_P(ServerFaultTest, ALoginTheServerRefusesSaysWhyAndNeverInTheDriversWords)
{
    // The server answers, and says no: an unknown user, an unknown database.
    DatabaseAddress stranger = address;
    stranger.user = QStringLiteral("ninguem_aqui");
    ClientStore store;
    ClientStatus s = store.Open(stranger);
    // An unknown user is a refusal by a running server, not a missing server, so it reports
    // Failed.
    EXPECT_EQ(s.code, Code::Failed) << s.driver.toStdString();
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kLoginNoUser));
    // The message is the program's own; `detail` stays empty, and the server's own text, which
    // names the user, goes into `driver` only.
    EXPECT_TRUE(s.detail.isEmpty()) << s.detail.toStdString();
    EXPECT_TRUE(s.driver.contains(QStringLiteral("ninguem_aqui"))) << s.driver.toStdString();

    // An unknown database on the same server gets its own message, again with an empty `detail`.
    DatabaseAddress elsewhere = address;
    elsewhere.database = QStringLiteral("banco_que_nao_existe");
    s = store.Open(elsewhere);
    EXPECT_EQ(s.code, Code::Failed) << s.driver.toStdString();
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kLoginNoDatabase));
    EXPECT_TRUE(s.detail.isEmpty());

    // A server that is not there at all is still said as such.
    server->Stop();
    // The same store object is reused after two refused sign-ins.
    s = store.Open(address);
    EXPECT_EQ(s.code, Code::NoServer);
    EXPECT_TRUE(s.detail.isEmpty()) << s.detail.toStdString();
    QString why;
    // The server is started again so that it runs when the case ends.
    ASSERT_TRUE(server->Start(&why)) << why.toStdString();
}

// PostgreSQL only: these cases stop, freeze and restart a server, and a SQLite file has none.
INSTANTIATE_TEST_SUITE_P(Server, ServerFaultTest, ::testing::Values(DatabaseAddress::Driver::PostgreSQL),
                         driverName);
