// The client records at the size of a busy salon chain: 10,000 clients and
// 50,000 consultations, generated once per database. Measured against the
// salon's SQLite file and a local PostgreSQL server started for the run
// (skipped, saying so, without the server binaries):
//  - a search per keystroke while a name is typed;
//  - a client's history of 20 consultations, its 80 look pictures decoded;
//  - storing a consultation file of 4 compositions of a 24-MP photo (a real
//    file, written by the consultation writer) with 4 looks and a formula.
// The generated consultations other than the measured client's hold small
// files and one small picture each: the history never reads files, and the
// search reads only the client table, so their size does not enter the
// figures but would make the database slow to build.
//
// Both databases commit durably: SQLite with its full synchronous writes,
// the PostgreSQL server with fsync on (as a salon's server runs, not as the
// tests run it). The consultation stored in an iteration is deleted again
// before the next, outside the timing, so every iteration meets the same
// database (on the server also vacuumed, as SQLite's delete frees its pages
// at once). For PostgreSQL the server's own CPU time (all its processes,
// per iteration) is the counter server_cpu_ms: the CPU column holds only
// this program's.
//
// Argument 2 is the same PostgreSQL database set up as a chain's (the
// shipped quenda-rede.sql): the store signs in as a stylist of the salon all
// clients belong to, so every row passes through the row policies that a
// superuser (arguments 1) skips; the two compare the policies' cost.
//
// With QUENDA_BENCH_CLIENTS set to a folder, the generated databases (and
// the PostgreSQL cluster) are kept there and reused by later runs, which
// then start measuring within seconds.
#include "BenchHair.h"
#include "ClientStore.h"
#include "ConsultationFile.h"
#include "ImageFile.h"
#include "PostgresServer.h"
#include "SearchKey.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {
constexpr int kClients = 10000;
constexpr int kConsultations = 50000;
constexpr int kHistory = 20;
// Raised whenever what generate() writes changes: a kept fixture of
// another generation is built again.
constexpr int kGeneration = 2;

const char *const kFirst[] = {"Maria",    "Ana",      "Francisca", "Antônia", "Adriana", "Juliana", "Márcia",
                              "Fernanda", "Patrícia", "Aline",     "João",    "José",    "Luíza",   "Camila",
                              "Letícia",  "Beatriz",  "Conceição", "Sônia",   "Lúcia",   "Débora"};
const char *const kLast[] = {"Silva",    "Santos",   "Oliveira",  "Souza",     "Rodrigues",
                             "Ferreira", "Alves",    "Pereira",   "Lima",      "Gomes",
                             "Ribeiro",  "Carvalho", "Araújo",    "Conceição", "Magalhães",
                             "Nogueira", "Brandão",  "Guimarães", "Antunes",   "Cavalcanti"};

QByteArray lookJpeg(int seed)
{
    // A look as the history keeps it: 240 px, a photo-like picture.
    QImage image(192, 240, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(
                x, y,
                qRgb((x * 3 + y + seed) % 256, (y * 2 + int(random.bounded(24))) % 256, (x + y * 5) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

struct Data
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PostgresServer> ownServer;
    /** The server measured: its own, or the one of the chain's database. */
    PostgresServer *server = nullptr;
    DatabaseAddress address;
    std::unique_ptr<ClientStore> store;
    QString connection; // the benchmark's own, for filling and cleaning up
    qint64 measuredClient = 0;
    QString skip;
};

QSqlDatabase openOwn(Data &d, const QString &name)
{
    d.connection = name;
    QSqlDatabase db = QSqlDatabase::addDatabase(d.address.driver == DatabaseAddress::Driver::SQLite
                                                    ? QStringLiteral("QSQLITE")
                                                    : QStringLiteral("QPSQL"),
                                                name);
    db.setDatabaseName(d.address.driver == DatabaseAddress::Driver::SQLite ? d.address.file
                                                                           : d.address.database);
    db.setHostName(d.address.host);
    db.setUserName(d.address.user);
    if (db.open() && d.address.driver == DatabaseAddress::Driver::SQLite)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return db;
}

/** The measured client of a kept database of this generation, or 0. */
qint64 keptFixture(Data &d)
{
    QSqlDatabase db = QSqlDatabase::database(d.connection, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT measured FROM bench_fixture WHERE generation = ?"));
    q.addBindValue(kGeneration);
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

bool generate(Data &d)
{
    // The tables made by the store itself, then filled in one transaction
    // of plain inserts (through the store it would be one per client).
    if (!d.store->Open(d.address))
        return false;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::database(d.connection, false);
        ok = db.isOpen() && db.transaction();
        // The queries end before the connection closes.
        std::optional<QSqlQuery> clientQuery(std::in_place, db), visitQuery(std::in_place, db),
            lookQuery(std::in_place, db);
        QSqlQuery &client = *clientQuery, &visit = *visitQuery, &look = *lookQuery;
        client.prepare(
            QStringLiteral("INSERT INTO clients (name, phone, email, name_key, search_key, consent, "
                           "consent_date) VALUES (?, ?, ?, ?, ?, 1, '2026-01-01') RETURNING id"));
        visit.prepare(
            QStringLiteral("INSERT INTO consultations (client_id, taken_at, notes, chosen_look, file) "
                           "VALUES (?, ?, ?, 0, ?) RETURNING id"));
        look.prepare(
            QStringLiteral("INSERT INTO looks (consultation_id, position, thumbnail) VALUES (?, ?, ?)"));
        const QByteArray smallFile = randomBytes(512, 1);
        const QByteArray smallLook = randomBytes(1024, 2);
        QList<qint64> ids;
        QRandomGenerator random(42);
        for (int i = 0; ok && i < kClients; ++i) {
            const QString n = QString::fromUtf8(kFirst[random.bounded(20)]) + QLatin1Char(' ') +
                              QString::fromUtf8(kLast[random.bounded(20)]) + QLatin1Char(' ') +
                              QString::fromUtf8(kLast[random.bounded(20)]);
            const QString phone = QStringLiteral("(%1) 9%2-%3")
                                      .arg(11 + random.bounded(80))
                                      .arg(random.bounded(1000, 9999))
                                      .arg(random.bounded(1000, 9999));
            const QString email = SearchKey::Normalise(n).replace(QLatin1Char(' '), QLatin1Char('.')) +
                                  QStringLiteral("%1@exemplo.com.br").arg(i);
            client.addBindValue(n);
            client.addBindValue(phone);
            client.addBindValue(email);
            client.addBindValue(SearchKey::Normalise(n));
            client.addBindValue(SearchKey::ForClient(n, phone, email));
            ok = client.exec() && client.next();
            if (ok)
                ids << client.value(0).toLongLong();
            client.finish();
        }
        d.measuredClient = ids.value(kClients / 2);
        const QByteArray bigFile = randomBytes(300000, 3);
        QList<QByteArray> looks;
        for (int k = 0; k < 4; ++k)
            looks << lookJpeg(k);
        const QDateTime start(QDate(2024, 1, 1), QTime(9, 0));
        int made = 0;
        for (int i = 0; ok && made < kConsultations; ++i) {
            const bool measured = i < kHistory;
            const qint64 owner = measured ? d.measuredClient : ids[random.bounded(kClients)];
            if (!measured && owner == d.measuredClient)
                continue;
            visit.addBindValue(owner);
            visit.addBindValue(start.addSecs(qint64(i) * 3600).toUTC().toString(Qt::ISODateWithMs));
            visit.addBindValue(QStringLiteral("consulta %1").arg(i));
            visit.addBindValue(measured ? bigFile : smallFile);
            ok = visit.exec() && visit.next();
            const qint64 id = ok ? visit.value(0).toLongLong() : 0;
            visit.finish();
            for (int k = 0; ok && k < (measured ? 4 : 1); ++k) {
                look.addBindValue(id);
                look.addBindValue(k);
                look.addBindValue(measured ? looks[k] : smallLook);
                ok = look.exec();
            }
            ++made;
        }
        if (ok) {
            QSqlQuery marker(db);
            ok = marker.exec(
                     QStringLiteral("CREATE TABLE bench_fixture (measured BIGINT, generation INTEGER)")) &&
                 marker.prepare(QStringLiteral("INSERT INTO bench_fixture VALUES (?, ?)"));
            marker.addBindValue(d.measuredClient);
            marker.addBindValue(kGeneration);
            ok = ok && marker.exec();
        }
        ok = ok && db.commit();
        clientQuery.reset();
        visitQuery.reset();
        lookQuery.reset();
        // Statistics for the planner, as a database in use would have.
        if (ok)
            QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    }
    return ok;
}

QString keptFolder()
{
    return qEnvironmentVariable("QUENDA_BENCH_CLIENTS");
}

constexpr int kChain = 2;
const char *const kStylist = "bench_profissional";

std::map<int, Data> &fixtures()
{
    static std::map<int, Data> all;
    return all;
}

Data &dataFor(int variant);

/** The PostgreSQL fixture made a chain's database, entered as a stylist. */
Data &chainData(Data &d)
{
    Data &base = dataFor(1);
    if (!base.skip.isEmpty()) {
        d.skip = base.skip;
        return d;
    }
    d.server = base.server;
    d.measuredClient = base.measuredClient;
    d.address = base.address;
    d.address.user = QString::fromLatin1(kStylist);
    QProcess psql;
    psql.setProcessChannelMode(QProcess::MergedChannels);
    psql.start(PostgresServer::BinDir() + QStringLiteral("/psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), base.address.host,
                QStringLiteral("-U"), base.address.user, QStringLiteral("-d"), base.address.database,
                QStringLiteral("-f"), QStringLiteral(QUENDA_CHAIN_SCRIPT), QStringLiteral("-v"),
                QStringLiteral("salao=Salão principal"), QStringLiteral("-v"),
                QStringLiteral("pessoa=") + QString::fromLatin1(kStylist), QStringLiteral("-v"),
                QStringLiteral("papel=profissional")});
    if (!psql.waitForFinished(300000) || psql.exitCode() != 0) {
        d.skip = QStringLiteral("the chain script failed: ") + QString::fromLocal8Bit(psql.readAll());
        return d;
    }
    // Statistics for the planner after the script's new index.
    QSqlQuery(QSqlDatabase::database(base.connection, false)).exec(QStringLiteral("ANALYZE"));
    d.store = std::make_unique<ClientStore>();
    if (!d.store->Open(d.address) || d.store->Access().role != ClientAccess::Role::Professional)
        d.skip = QStringLiteral("the stylist could not sign in");
    return d;
}

Data &dataFor(int variant)
{
    std::map<int, Data> &all = fixtures();
    auto found = all.find(variant);
    if (found != all.end())
        return found->second;
    Data &d = all[variant];
    if (variant == kChain)
        return chainData(d);
    const auto driver = variant == 0 ? DatabaseAddress::Driver::SQLite : DatabaseAddress::Driver::PostgreSQL;
    d.store = std::make_unique<ClientStore>();
    const QString kept = keptFolder();
    const bool sqlite = driver == DatabaseAddress::Driver::SQLite;
    if (sqlite) {
        QString folder;
        if (kept.isEmpty()) {
            d.dir = std::make_unique<QTemporaryDir>();
            folder = d.dir->path();
        } else {
            folder = kept + QStringLiteral("/sqlite");
            QDir().mkpath(folder);
        }
        d.address = DatabaseAddress::InSalon(folder);
    } else {
        QString why;
        d.ownServer = kept.isEmpty() ? std::make_unique<PostgresServer>()
                                     : std::make_unique<PostgresServer>(kept + QStringLiteral("/postgres"));
        d.server = d.ownServer.get();
        d.server->SetDurable(true);
        if (!d.server->Start(&why)) {
            d.skip = why;
            return d;
        }
        d.address = d.server->Address();
    }
    openOwn(d, sqlite ? QStringLiteral("bench-sqlite") : QStringLiteral("bench-postgres"));
    d.measuredClient = keptFixture(d);
    if (d.measuredClient != 0) {
        if (!d.store->Open(d.address))
            d.skip = QStringLiteral("the kept database could not be opened");
        return d;
    }
    // Nothing kept, or of another generation: built from nothing.
    QSqlDatabase::database(d.connection, false).close();
    QSqlDatabase::removeDatabase(d.connection);
    if (sqlite) {
        QFile::remove(d.address.file);
    } else {
        QString why;
        if (!d.server->Reset(&why)) {
            d.skip = why;
            return d;
        }
    }
    openOwn(d, d.connection);
    if (!generate(d))
        d.skip = QStringLiteral("the generated database could not be written");
    return d;
}

void closeAll()
{
    // The chain's store first: its server belongs to the PostgreSQL fixture.
    for (auto it = fixtures().rbegin(); it != fixtures().rend(); ++it) {
        Data &d = it->second;
        d.store.reset();
        if (!d.connection.isEmpty()) {
            QSqlDatabase::database(d.connection, false).close();
            QSqlDatabase::removeDatabase(d.connection);
        }
        d.ownServer.reset();
    }
}

DatabaseAddress::Driver driverOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? DatabaseAddress::Driver::SQLite : DatabaseAddress::Driver::PostgreSQL;
}

int variantOf(const benchmark::State &state)
{
    return int(state.range(0));
}

/** CPU seconds used so far by the server's processes (the postmaster and
 *  its children: the backend serving us, the log and background writers). */
double serverCpuSeconds(const Data &d)
{
    if (!d.server)
        return 0;
    QFile pidFile(d.server->Address().host + QStringLiteral("/../data/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    const qint64 postmaster = pidFile.readLine().trimmed().toLongLong();
    const double tick = double(::sysconf(_SC_CLK_TCK));
    double total = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile stat(it.next() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the command in brackets: state, ppid, ... utime is field 14.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        const qint64 pid = it.fileName().toLongLong();
        if (pid != postmaster && fields[1].toLongLong() != postmaster)
            continue;
        total += double(fields[11].toLongLong() + fields[12].toLongLong()) / tick;
    }
    return total;
}

void label(benchmark::State &state, const Data &d, double serverStart)
{
    const bool sqlite = driverOf(state) == DatabaseAddress::Driver::SQLite;
    state.SetLabel(sqlite                       ? "SQLite"
                   : variantOf(state) == kChain ? "PostgreSQL, chain policies"
                                                : "PostgreSQL");
    if (!sqlite && state.iterations() > 0)
        state.counters["server_cpu_ms"] =
            1000.0 * (serverCpuSeconds(d) - serverStart) / double(state.iterations());
}

void BM_SearchPerKeystroke(benchmark::State &state)
{
    Data &d = dataFor(variantOf(state));
    if (!d.skip.isEmpty()) {
        state.SkipWithError(d.skip.toUtf8().constData());
        return;
    }
    // A receptionist typing a name, one search per key; the whole name
    // must find someone, or the search measured nothing.
    const QString typed = QStringLiteral("conceicao magalh");
    QList<ClientRecord> found;
    if (!d.store->Search(typed, 200, found) || found.isEmpty()) {
        state.SkipWithError("the typed name finds nobody");
        return;
    }
    int key = 0;
    const double serverStart = serverCpuSeconds(d);
    for (auto _ : state) {
        const QString prefix = typed.left(1 + key % typed.size());
        if (!d.store->Search(prefix, 200, found))
            state.SkipWithError("search failed");
        benchmark::DoNotOptimize(found.size());
        ++key;
    }
    label(state, d, serverStart);
}

void BM_HistoryWithLooks(benchmark::State &state)
{
    Data &d = dataFor(variantOf(state));
    if (!d.skip.isEmpty()) {
        state.SkipWithError(d.skip.toUtf8().constData());
        return;
    }
    QList<ConsultationRecord> history;
    const double serverStart = serverCpuSeconds(d);
    for (auto _ : state) {
        if (!d.store->History(d.measuredClient, history) || history.size() != kHistory)
            state.SkipWithError("history failed");
        // The window shows every look: each picture decoded.
        int decoded = 0;
        for (const ConsultationRecord &c : history)
            for (const QByteArray &look : c.looks)
                decoded += QImage::fromData(look, "JPG").isNull() ? 0 : 1;
        if (decoded != kHistory * 4)
            state.SkipWithError("looks not decoded");
    }
    label(state, d, serverStart);
}

/** A consultation file as "Salvar Consulta" writes it: four compositions of
 *  one 24-MP JPEG (6000 x 4000, quality 90), each with a hair laid over it.
 *  Made once; kept beside the databases when they are kept. */
QByteArray consultationFile24MP()
{
    static QByteArray bytes;
    if (!bytes.isEmpty())
        return bytes;
    const QString kept = keptFolder();
    QTemporaryDir scratch;
    const QString folder = kept.isEmpty() ? scratch.path() : kept;
    const QString file = folder + QStringLiteral("/consulta-24mp-g%1.quenda").arg(kGeneration);
    if (!QFile::exists(file)) {
        const std::string jpeg = (folder + QStringLiteral("/cliente.jpg")).toStdString();
        SaveOptions quality;
        quality.jpegQuality = 90;
        ImageFile::save(jpeg, BenchNoisyPhoto(6000, 4000), quality);
        Picture24 decoded;
        ImageFile::load(jpeg, decoded);
        const auto photo = CompositionModel::Share(std::move(decoded));
        const auto hair = CompositionModel::Share(BenchHair(1200, 1600));
        ConsultationDocument doc;
        for (int i = 0; i < 4; ++i) {
            CompositionModel m;
            m.SetPhoto(jpeg, photo);
            m.SetHair({"Quenda5", "0", i + 1, "1.GIF"}, hair);
            m.SetPlacement({2040.5 + 10 * i, 700.25, 1920, 2560});
            m.SetHairVisible(true);
            doc.compositions.push_back({m, WindowArrangement{}});
        }
        doc.programVersion = "bench";
        if (!ConsultationFile::Write(doc, file.toStdString()))
            return {};
    }
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    return bytes;
}

void BM_StoreConsultation24MP(benchmark::State &state)
{
    Data &d = dataFor(variantOf(state));
    if (!d.skip.isEmpty()) {
        state.SkipWithError(d.skip.toUtf8().constData());
        return;
    }
    ConsultationRecord c;
    c.clientId = d.measuredClient;
    c.file = consultationFile24MP();
    if (c.file.isEmpty()) {
        state.SkipWithError("the consultation file could not be written");
        return;
    }
    for (int k = 0; k < 4; ++k)
        c.looks << lookJpeg(10 + k);
    ColourFormula f;
    f.brand = QStringLiteral("Marca / Linha");
    f.shades = {{QStringLiteral("7.1"), 30}, {QStringLiteral("8.0"), 30}};
    c.formulas = {f};
    QSqlDatabase own = QSqlDatabase::database(d.connection, false);
    double serverCpu = 0;
    for (auto _ : state) {
        // Reading the server's CPU walks /proc: not part of the store.
        state.PauseTiming();
        ConsultationRecord stored = c;
        const double serverStart = serverCpuSeconds(d);
        state.ResumeTiming();
        if (!d.store->StoreConsultation(stored))
            state.SkipWithError("store failed");
        state.PauseTiming();
        serverCpu += serverCpuSeconds(d) - serverStart;
        QSqlQuery undo(own);
        undo.prepare(QStringLiteral("DELETE FROM consultations WHERE id = ?"));
        undo.addBindValue(stored.id);
        if (!undo.exec() || undo.numRowsAffected() != 1)
            state.SkipWithError("the stored consultation could not be deleted again");
        // SQLite frees the deleted pages within the delete; the server
        // leaves them to a vacuum that would otherwise run during the next
        // stores and be counted as theirs.
        if (d.server && !QSqlQuery(own).exec(QStringLiteral("VACUUM consultations, looks, colour_formulas")))
            state.SkipWithError("the deleted consultation could not be vacuumed");
        state.ResumeTiming();
    }
    state.SetLabel(driverOf(state) == DatabaseAddress::Driver::SQLite ? "SQLite" : "PostgreSQL");
    if (d.server)
        state.counters["server_cpu_ms"] = 1000.0 * serverCpu / double(state.iterations());
    state.counters["file_MB"] = double(c.file.size()) / 1e6;
}
} // namespace

BENCHMARK(BM_SearchPerKeystroke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryWithLooks)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreConsultation24MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The stores and connections close while Qt's drivers are still loaded.
    closeAll();
    return 0;
}
