// "Cópia de Segurança" and "Restaurar Cópia" for a salon's SQLite file: a
// copy of 10,000 clients made while another computer keeps writing opens
// and passes SQLite's integrity check; restoring it brings every client
// back and keeps the replaced database aside; a damaged or foreign file is
// refused with nothing changed.
#include "SalonBackup.h"

#include "ClientDatabaseTest.h"
#include "ClientMessages.h"
#include "SearchKey.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace {
using Code = ClientStatus::Code;

/** Another computer of the salon: its own connection, adding one client
 *  per transaction until told to stop. */
class Writer : public QThread
{
public:
    // Writer keeps only the file path, and run() opens its own named connection on the writer
    // thread, apart from the store's connection.
    explicit Writer(QString file) : m_file(std::move(file)) {}
    // The test thread sets stop and the loop polls it; the test reads written while the writer
    // counts, so both are atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    // error holds the driver's text from the first failure, and a non-empty error also ends the
    // insert loop.
    QString error;

protected:
    void run() override
    {
        const QString name = QStringLiteral("backup-writer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_file);
            // The 20-second busy timeout makes each insert wait for a lock held by the backup or
            // the test, rather than fail at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
            if (!db.open()) {
                error = db.lastError().text();
            } else {
                QSqlQuery q(db);
                // Each exec runs outside an explicit transaction, so it commits one row by itself,
                // and a copy can only hold a whole number of the writer's rows.
                while (!stop && error.isEmpty()) {
                    q.prepare(QStringLiteral(
                        "INSERT INTO clients (name, name_key, search_key) VALUES (?, 'escrita', 'escrita')"));
                    // The name carries the count before the insert, so the rows are "Escrita 0",
                    // "Escrita 1", and so on.
                    q.addBindValue(QStringLiteral("Escrita %1").arg(written.load()));
                    if (!q.exec())
                        error = q.lastError().text();
                    else
                        ++written;
                }
            }
            // db is closed and leaves scope at the brace before removeDatabase runs, so no
            // QSqlDatabase handle for that name is still alive.
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_file;
};

// Counts clients through the store's own search with empty text and a limit of 1,000,000, relying
// on empty text to match every client; a failed search adds a test failure and returns what was
// found.
qint64 clientsIn(ClientStore &store)
{
    QList<ClientRecord> found;
    const ClientStatus s = store.Search(QString(), 1000000, found);
    EXPECT_TRUE(s.ok()) << s.detail.toStdString();
    return found.size();
}
} // namespace

class SalonBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(salon.isValid());
        // The store opens the SQLite file that the address names inside the temporary salon
        // folder, and fill writes that same file through address.file.
        address = DatabaseAddress::InSalon(salon.path());
        ASSERT_STORED(store.Open(address));
    }

    /** `n` clients in one transaction of a connection of the test's own
     *  (one save each would take minutes of disk flushes). */
    void fill(int n)
    {
        const QString name = QStringLiteral("backup-fill");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            // Writes straight to the store's file without going through ClientStore, so the
            // name_key and search_key columns are filled with the same SearchKey functions the
            // searches below must match.
            db.setDatabaseName(address.file);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(db.transaction());
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO clients (name, phone, name_key, search_key, consent, consent_date)"
                " VALUES (?, ?, ?, ?, 1, '2026-12-01')"));
            for (int i = 0; i < n; ++i) {
                const QString clientName = QStringLiteral("Cliente Número %1").arg(i);
                // The phone is "11 9" plus i padded to eight digits, so i = 9999 gives "11
                // 900009999", the value checked after the restore.
                const QString phone = QStringLiteral("11 9%1").arg(i, 8, 10, QLatin1Char('0'));
                q.addBindValue(clientName);
                q.addBindValue(phone);
                q.addBindValue(SearchKey::Normalise(clientName));
                q.addBindValue(SearchKey::ForClient(clientName, phone, QString()));
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            // One commit for all n rows means one disk flush instead of n.
            ASSERT_TRUE(db.commit());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QTemporaryDir salon;
    // A second temporary folder keeps the copy apart from the salon's file, so the listing check
    // below sees only what Write left there.
    QTemporaryDir elsewhere;
    DatabaseAddress address;
    ClientStore store;
};

TEST_F(SalonBackupTest, ACopyMadeWhileAnotherComputerWritesIsWholeAndRestoresEveryClient)
{
    fill(10000);
    const QString copy = elsewhere.filePath(QStringLiteral("clientes-copia.db"));
    Writer writer(address.file);
    writer.start();
    // Waits until the writer has committed at least 20 rows, so the copy starts while writes are
    // under way; it stops early if the thread failed or ended.
    while (writer.written < 20 && writer.error.isEmpty() && writer.isRunning())
        QThread::msleep(5);
    const ClientStatus made = SalonBackup::Write(store, copy);
    // Read right after Write returns, so every row the copy could hold was counted by then, with
    // at most one insert still in flight; this gives the upper bound below.
    const int duringCopy = writer.written;
    writer.stop = true;
    writer.wait();
    ASSERT_TRUE(writer.error.isEmpty()) << writer.error.toStdString();
    ASSERT_STORED(made);
    EXPECT_GT(writer.written.load(), 20) << "the other computer went on writing";

    qint64 inCopy = 0;
    ASSERT_STORED(SalonBackup::Check(copy, &inCopy));
    // Every client of the salon, and the other computer's up to some point
    // of the copy: a consistent moment, never half a write.
    EXPECT_GE(inCopy, 10000 + 20);
    // For example, if duringCopy is 35, the copy must hold between 10,020 and 10,036 clients.
    EXPECT_LE(inCopy, 10000 + duringCopy + 1);
    // The folder must hold only the copy, with no journal or temporary file left beside it.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("clientes-copia.db")});

    // Later work, then the copy restored over it.
    ClientRecord later;
    later.name = QStringLiteral("Depois da Cópia");
    ASSERT_STORED(store.AddClient(later));
    // before counts the 10,000 filled clients, the writer's rows and "Depois da Cópia", which is
    // the database the restore must move aside.
    const qint64 before = clientsIn(store);
    QString aside;
    // Restore reports through aside the path where it kept the replaced database.
    ASSERT_STORED(SalonBackup::Restore(store, copy, &aside));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(clientsIn(store), inCopy);
    QList<ClientRecord> found;
    ASSERT_STORED(store.Search(QStringLiteral("Cliente Número 9999"), 10, found));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].phone, QStringLiteral("11 900009999"));
    // The lower-case, unaccented text is expected to find "Depois da Cópia" if it were present, so
    // an empty result shows the restore dropped it.
    ASSERT_STORED(store.Search(QStringLiteral("depois da copia"), 10, found));
    EXPECT_TRUE(found.isEmpty());
    // The replaced database is kept, whole.
    ASSERT_FALSE(aside.isEmpty());
    qint64 inAside = 0;
    ASSERT_STORED(SalonBackup::Check(aside, &inAside));
    // The kept file must pass the check and hold exactly the count taken before the restore.
    EXPECT_EQ(inAside, before);
}

TEST_F(SalonBackupTest, AFileThatIsNotASoundCopyIsRefusedAndNothingChanges)
{
    fill(50);
    // The salon file's bytes after fill; they are compared at the end to show that no refused
    // restore and no self-backup wrote to it.
    QByteArray original;
    {
        QFile f(address.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    const QString copy = elsewhere.filePath(QStringLiteral("copia.db"));
    ASSERT_STORED(SalonBackup::Write(store, copy));
    QByteArray sound;
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sound = f.readAll();
    }
    struct Row
    {
        const char *what;
        QByteArray bytes;
    };
    QByteArray damaged = sound;
    // Inside the pages of the clients' table, past the header.
    for (qsizetype i = damaged.size() / 2; i < damaged.size() / 2 + 3000 && i < damaged.size(); ++i)
        damaged[i] = char(0x5a);
    // Four refusals: a short non-database byte string, zero bytes, a copy with overwritten pages,
    // and the first third of a sound copy.
    const Row rows[] = {
        {"a photo", QByteArray("\xff\xd8\xff\xe0 not a database", 20)},
        {"an empty file", QByteArray()},
        {"damaged pages", damaged},
        {"cut short", sound.left(sound.size() / 3)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const QString bad = elsewhere.filePath(QStringLiteral("ruim.db"));
        // The same path is reused for each row, so removing it first makes the file hold exactly
        // that row's bytes.
        QFile::remove(bad);
        {
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.bytes);
        }
        const ClientStatus s = SalonBackup::Restore(store, bad);
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kNotACopy)) << s.detail.toStdString();
        EXPECT_TRUE(store.IsOpen());
        // After each refusal the store is still open with the 50 filled clients.
        EXPECT_EQ(clientsIn(store), 50);
    }
    // Another program's SQLite database is no copy of client records either.
    const QString foreign = elsewhere.filePath(QStringLiteral("outro.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        // A valid SQLite file whose only table is notes, with no clients table.
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    EXPECT_EQ(SalonBackup::Restore(store, foreign).message, QString::fromUtf8(ClientMessages::kNotACopy));
    // Writing a backup onto the open database's own file is refused with its own message.
    EXPECT_EQ(SalonBackup::Write(store, address.file).message,
              QString::fromUtf8(ClientMessages::kBackupOverItself));
    store.Close();
    QFile f(address.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte-for-byte equality with original shows the salon's file was never written by the
    // refusals.
    EXPECT_EQ(f.readAll(), original);
}
