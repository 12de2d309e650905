// "Exportar Dados do Cliente": the archive holds every record and file of
// the client, byte for byte, and nothing of anyone else.
#include "ClientArchive.h"

#include "ClientDatabaseTest.h"
#include "ClientEraser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <zip.h>

namespace {
/** Every entry of a ZIP file by name; empty when it cannot be read. */
QMap<QString, QByteArray> entriesOf(const QString &path)
{
    // The map is keyed by entry name, and a QMap keeps its keys sorted, so keys() below comes back
    // in alphabetical order and not in the order the entries were written.
    QMap<QString, QByteArray> out;
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a damaged archive
    // yields an empty map and fails the key comparison instead of yielding partial data.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        zip_file_t *f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        // The buffer is sized from the entry's uncompressed size in the stat so that the single
        // zip_fread fills it exactly.
        QByteArray data(qsizetype(st.size), '\0');
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(zip);
    return out;
}
} // namespace

using ClientArchiveTest = ClientDatabaseTest;

// Two clients share every field but the name, and each consultation is stored twice, once per
// client, so any leak of the other client's data shows up as a marker in some entry.
TEST_P(ClientArchiveTest, TheArchiveHoldsEveryRecordAndFileOfTheClientOnly)
{
    ClientStore store;
    open(store);
    ClientRecord client;
    client.name = QStringLiteral("Exportada \"da\" Silva 💇");
    client.phone = QStringLiteral("21 2222-3333");
    client.consent = true;
    client.consentDate = QDate(2026, 10, 2);
    // Copying the client leaves the name as the only difference, which is why the check for "Outra
    // Pessoa" can find a leaked record of the other client.
    ClientRecord other = client;
    other.name = QStringLiteral("Outra Pessoa");
    ASSERT_STORED(store.AddClient(client));
    ASSERT_STORED(store.AddClient(other));
    QList<QByteArray> files;
    for (int i = 0; i < 2; ++i) {
        ConsultationRecord c;
        c.clientId = client.id;
        // The two visits fall on 2 and 22 October, so the one with i equal to 1 is the newer.
        c.takenAt = QDateTime(QDate(2026, 10, 2 + i * 20), QTime(9, 0));
        c.notes = QStringLiteral("visita %1").arg(i + 1);
        c.looks = {QByteArray("jpeg-a") + QByteArray::number(i),
                   QByteArray("jpeg-b") + QByteArray::number(i)};
        // The newer visit has chosenLook 1, the value expected later at visual_escolhido for the
        // first JSON consultation.
        c.chosenLook = i;
        ColourFormula f;
        f.brand = QStringLiteral("Marca");
        f.shades = {{QStringLiteral("6.66"), 40}};
        f.developerVolume = 30;
        c.formulas = {f};
        // The files differ in length (1006 and 1007 bytes) and in fill letter, so swapping them
        // between entries cannot go unnoticed.
        c.file = QByteArray("QUENDA") + QByteArray(1000 + i, char('a' + i));
        // After the loop files[0] is the newer visit's file, matching the archive's numbering:
        // consultation 1 is the newest.
        files.prepend(c.file); // the history is newest first
        ASSERT_STORED(store.StoreConsultation(c));
        ConsultationRecord theirs = c;
        theirs.clientId = other.id;
        // A marker that must appear in no entry of this client's archive.
        theirs.file = QByteArray("NOT-THIS-ONE");
        ASSERT_STORED(store.StoreConsultation(theirs));
    }
    const QString zipPath = salon.filePath(QStringLiteral("export.zip"));
    ASSERT_STORED(ClientArchive::Write(store, client.id, zipPath));
    const QMap<QString, QByteArray> entries = entriesOf(zipPath);
    // The expected list is in sorted order because entriesOf returns a QMap; it has one JSON file
    // plus two looks and one file for each of the two consultations.
    EXPECT_EQ(
        entries.keys(),
        (QStringList{QStringLiteral("cliente.json"), QStringLiteral("consultas/1-visual-1.jpg"),
                     QStringLiteral("consultas/1-visual-2.jpg"), QStringLiteral("consultas/1.quenda"),
                     QStringLiteral("consultas/2-visual-1.jpg"), QStringLiteral("consultas/2-visual-2.jpg"),
                     QStringLiteral("consultas/2.quenda")}));
    EXPECT_EQ(entries.value(QStringLiteral("consultas/1.quenda")), files[0]);
    EXPECT_EQ(entries.value(QStringLiteral("consultas/2.quenda")), files[1]);
    // Consultation 2 is the older visit (i equal to 0), and its second look was "jpeg-b" followed
    // by 0.
    EXPECT_EQ(entries.value(QStringLiteral("consultas/2-visual-2.jpg")), QByteArray("jpeg-b0"));
    for (const QByteArray &data : entries)
        EXPECT_FALSE(data.contains("NOT-THIS-ONE") || data.contains("Outra Pessoa"));

    const QJsonObject json = QJsonDocument::fromJson(entries.value(QStringLiteral("cliente.json"))).object();
    EXPECT_EQ(json.value(QStringLiteral("nome")).toString(), client.name);
    // The consent date is written as an ISO date, year-month-day.
    EXPECT_EQ(json.value(QStringLiteral("data_consentimento")).toString(), QStringLiteral("2026-10-02"));
    const QJsonArray consultations = json.value(QStringLiteral("consultas")).toArray();
    ASSERT_EQ(consultations.size(), 2);
    // JSON consultations follow the same newest-first order as the numbered entries.
    const QJsonObject newest = consultations[0].toObject();
    EXPECT_EQ(newest.value(QStringLiteral("observacoes")).toString(), QStringLiteral("visita 2"));
    EXPECT_EQ(newest.value(QStringLiteral("visual_escolhido")).toInt(), 1);
    const QJsonObject formula = newest.value(QStringLiteral("formulas")).toArray()[0].toObject();
    EXPECT_EQ(formula.value(QStringLiteral("oxidante_volumes")).toInt(), 30);
    EXPECT_EQ(formula.value(QStringLiteral("tonalidades"))
                  .toArray()[0]
                  .toObject()
                  .value(QStringLiteral("gramas"))
                  .toDouble(),
              40.0);

    // A second export replaces the first whole.
    ASSERT_STORED(ClientArchive::Write(store, client.id, zipPath));
    // Seven entries again, not fourteen: rewriting the same path does not append to the old
    // archive.
    EXPECT_EQ(entriesOf(zipPath).size(), 7);
}

TEST_P(ClientArchiveTest, AnArchiveThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    ClientStore store;
    open(store);
    ClientRecord client;
    client.name = QStringLiteral("Sem Pasta");
    ASSERT_STORED(store.AddClient(client));
    // The folder does not exist, so the write cannot create the file.
    const QString zipPath = salon.filePath(QStringLiteral("não/existe/export.zip"));
    const ClientStatus s = ClientArchive::Write(store, client.id, zipPath);
    EXPECT_EQ(s.code, ClientStatus::Code::Failed);
    // A failed write leaves no partial archive at the target path.
    EXPECT_FALSE(QFile::exists(zipPath));
    // An id offset from the only stored client's id names no client, which is reported as NotFound
    // rather than Failed.
    EXPECT_EQ(ClientArchive::Write(store, client.id + 100, salon.filePath(QStringLiteral("x.zip"))).code,
              ClientStatus::Code::NotFound);
}

// Runs every TEST_P of this suite once for each database the fixture is parameterised over.
QUENDA_BOTH_DATABASES(ClientArchiveTest);
