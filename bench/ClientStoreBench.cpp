// The client records at the size of a busy salon chain: 10,000 clients and
// 50,000 consultations, generated once per database. Measured against the
// salon's SQLite file and a local PostgreSQL server started for the run
// (skipped, saying so, without the server binaries):
//  - a search per keystroke while a name is typed;
//  - a client's history of 20 consultations, its 80 look pictures decoded;
//  - storing a consultation whose file is the size of one holding a 24-MP
//    photo's JPEG bytes (8 MB) with 4 looks.
// The generated consultations other than the measured client's hold small
// files and one small picture each: the history never reads files, and the
// search reads only the client table, so their size does not enter the
// figures but would make the database slow to build.
#include "ClientStore.h"
#include "PostgresServer.h"
#include "SearchKey.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <optional>

namespace {
constexpr int kClients = 10000;
constexpr int kConsultations = 50000;
constexpr int kHistory = 20;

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
    DatabaseAddress address;
    std::unique_ptr<ClientStore> store;
    qint64 measuredClient = 0;
    QString skip;
};

bool generate(Data &d)
{
    // The tables made by the store itself, then filled in one transaction
    // of plain inserts (through the store it would be one per client).
    if (!d.store->Open(d.address))
        return false;
    const QString name = QStringLiteral("bench-fill");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(d.address.driver == DatabaseAddress::Driver::SQLite
                                                        ? QStringLiteral("QSQLITE")
                                                        : QStringLiteral("QPSQL"),
                                                    name);
        db.setDatabaseName(d.address.driver == DatabaseAddress::Driver::SQLite ? d.address.file
                                                                               : d.address.database);
        db.setHostName(d.address.host);
        db.setUserName(d.address.user);
        ok = db.open() && db.transaction();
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
        ok = ok && db.commit();
        clientQuery.reset();
        visitQuery.reset();
        lookQuery.reset();
        // Statistics for the planner, as a database in use would have.
        if (ok)
            QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

Data &dataFor(DatabaseAddress::Driver driver)
{
    static std::map<DatabaseAddress::Driver, Data> all;
    auto found = all.find(driver);
    if (found != all.end())
        return found->second;
    Data &d = all[driver];
    d.store = std::make_unique<ClientStore>();
    if (driver == DatabaseAddress::Driver::SQLite) {
        d.dir = std::make_unique<QTemporaryDir>();
        d.address = DatabaseAddress::InSalon(d.dir->path());
    } else {
        QString why;
        PostgresServer *server = PostgresServer::Shared(&why);
        if (!server || !server->Reset(&why)) {
            d.skip = why;
            return d;
        }
        d.address = server->Address();
    }
    if (!generate(d))
        d.skip = QStringLiteral("the generated database could not be written");
    return d;
}

DatabaseAddress::Driver driverOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? DatabaseAddress::Driver::SQLite : DatabaseAddress::Driver::PostgreSQL;
}

void BM_SearchPerKeystroke(benchmark::State &state)
{
    Data &d = dataFor(driverOf(state));
    if (!d.skip.isEmpty()) {
        state.SkipWithError(d.skip.toUtf8().constData());
        return;
    }
    // A receptionist typing a name, one search per key.
    const QString typed = QStringLiteral("conceicao magalh");
    int key = 0;
    QList<ClientRecord> found;
    for (auto _ : state) {
        const QString prefix = typed.left(1 + key % typed.size());
        if (!d.store->Search(prefix, 200, found))
            state.SkipWithError("search failed");
        benchmark::DoNotOptimize(found.size());
        ++key;
    }
    state.SetLabel(driverOf(state) == DatabaseAddress::Driver::SQLite ? "SQLite" : "PostgreSQL");
}

void BM_HistoryWithLooks(benchmark::State &state)
{
    Data &d = dataFor(driverOf(state));
    if (!d.skip.isEmpty()) {
        state.SkipWithError(d.skip.toUtf8().constData());
        return;
    }
    QList<ConsultationRecord> history;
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
    state.SetLabel(driverOf(state) == DatabaseAddress::Driver::SQLite ? "SQLite" : "PostgreSQL");
}

void BM_StoreConsultation24MP(benchmark::State &state)
{
    Data &d = dataFor(driverOf(state));
    if (!d.skip.isEmpty()) {
        state.SkipWithError(d.skip.toUtf8().constData());
        return;
    }
    ConsultationRecord c;
    c.clientId = d.measuredClient;
    c.file = randomBytes(8 * 1024 * 1024, 24);
    for (int k = 0; k < 4; ++k)
        c.looks << lookJpeg(10 + k);
    ColourFormula f;
    f.brand = QStringLiteral("Marca / Linha");
    f.shades = {{QStringLiteral("7.1"), 30}, {QStringLiteral("8.0"), 30}};
    c.formulas = {f};
    for (auto _ : state) {
        ConsultationRecord stored = c;
        if (!d.store->StoreConsultation(stored))
            state.SkipWithError("store failed");
    }
    state.SetLabel(driverOf(state) == DatabaseAddress::Driver::SQLite ? "SQLite" : "PostgreSQL");
}
} // namespace

BENCHMARK(BM_SearchPerKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryWithLooks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreConsultation24MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PostgresServer::StopShared();
    return 0;
}
