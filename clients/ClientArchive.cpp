/*
 * Builds a client's export archive. It reads the client and their consultations from the store,
 * turns the records into indented JSON, and writes that JSON, each consultation's stored file and
 * each look's picture into a ZIP through libzip. Consultations are numbered from 1 in history
 * order, and the entry names use the same number, so the JSON and the files agree. Permission is
 * checked first, and the export is written to the access log before the archive is closed.
 */
#include "ClientArchive.h"

#include "ClientMessages.h"
#include "ClientStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <list>
#include <zip.h>

namespace {
// One colour formula as a JSON object with Portuguese keys; each shade becomes a {tonalidade,
// gramas} pair, kept in the formula's order.
QJsonObject formulaJson(const ColourFormula &f)
{
    QJsonArray shades;
    for (const FormulaShade &s : f.shades)
        shades.append(
            QJsonObject{{QStringLiteral("tonalidade"), s.shade}, {QStringLiteral("gramas"), s.grams}});
    return QJsonObject{
        {QStringLiteral("marca_linha"), f.brand},
        {QStringLiteral("tonalidades"), shades},
        {QStringLiteral("oxidante_volumes"), f.developerVolume},
        {QStringLiteral("oxidante_gramas"), f.developerGrams},
        {QStringLiteral("proporcao"), f.ratio},
        {QStringLiteral("tempo_pausa_minutos"), f.processingMinutes},
        {QStringLiteral("altura_de_tom_inicial"), f.startLevel},
        {QStringLiteral("altura_de_tom_desejada"), f.targetLevel},
        {QStringLiteral("observacao"), f.note},
    };
}
} // namespace

QByteArray ClientArchive::RecordsJson(const ClientRecord &client, const QList<ConsultationRecord> &history)
{
    QJsonArray consultations;
    for (int n = 0; n < history.size(); ++n) {
        const ConsultationRecord &c = history[n];
        QJsonArray formulas;
        for (const ColourFormula &f : c.formulas)
            formulas.append(formulaJson(f));
        // "visuais" holds only the number of looks. The pictures are separate entries named from
        // the same n + 1, e.g. the second consultation's first look is "consultas/2-visual-1.jpg".
        consultations.append(QJsonObject{
            {QStringLiteral("numero"), n + 1},
            {QStringLiteral("data"), c.takenAt.toString(Qt::ISODate)},
            {QStringLiteral("observacoes"), c.notes},
            {QStringLiteral("visual_escolhido"), c.chosenLook},
            {QStringLiteral("visuais"), int(c.looks.size())},
            {QStringLiteral("arquivo"), QStringLiteral("consultas/%1.quenda").arg(n + 1)},
            {QStringLiteral("formulas"), formulas},
        });
    }
    const QJsonObject root{
        {QStringLiteral("nome"), client.name},
        {QStringLiteral("telefone"), client.phone},
        {QStringLiteral("email"), client.email},
        {QStringLiteral("observacoes"), client.notes},
        {QStringLiteral("consentimento"), client.consent},
        {QStringLiteral("data_consentimento"),
         client.consentDate.isValid() ? client.consentDate.toString(Qt::ISODate) : QString()},
        {QStringLiteral("consultas"), consultations},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ClientStatus ClientArchive::Write(ClientStore &store, qint64 clientId, const QString &zipPath)
{
    // A role without export rights is refused before anything is read, and the message names who
    // is signed in.
    if (!store.Access().MayExport())
        return ClientStatus::Error(ClientStatus::Code::Refused, ClientMessages::kRefusedExport,
                                   store.Access().Describe());
    ClientRecord client;
    if (ClientStatus s = store.FindClient(clientId, client); !s)
        return s;
    QList<ConsultationRecord> history;
    if (ClientStatus s = store.History(clientId, history); !s)
        return s;
    // libzip reads the buffers only when the archive is closed.
    std::list<QByteArray> held;
    // std::list never moves its elements when one is added, so the pointers kept here stay valid.
    // The look pictures are pointed to inside `history`, which also lives until the archive is
    // closed.
    std::list<std::pair<QString, const QByteArray *>> entries;
    held.push_back(RecordsJson(client, history));
    entries.emplace_back(QStringLiteral("cliente.json"), &held.back());
    for (int n = 0; n < history.size(); ++n) {
        QByteArray file;
        if (ClientStatus s = store.ConsultationFile(history[n].id, file); !s)
            return s;
        held.push_back(file);
        entries.emplace_back(QStringLiteral("consultas/%1.quenda").arg(n + 1), &held.back());
        for (int k = 0; k < history[n].looks.size(); ++k)
            entries.emplace_back(QStringLiteral("consultas/%1-visual-%2.jpg").arg(n + 1).arg(k + 1),
                                 &history[n].looks[k]);
    }

    int error = 0;
    // libzip writes a temporary file beside the archive and renames it over
    // the archive only when every entry is written.
    zip_t *zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return ClientStatus::Error(ClientStatus::Code::Failed, ClientMessages::kExportFailed, zipPath);
    for (const auto &[name, data] : entries) {
        // The last argument 0 tells libzip not to free the buffer, which belongs to `held` or
        // `history`.
        zip_source_t *source = zip_source_buffer(zip, data->constData(), zip_uint64_t(data->size()), 0);
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add refused is still the caller's to free.
            if (source)
                zip_source_free(source);
            const QString why = QString::fromUtf8(zip_strerror(zip));
            // zip_discard drops the archive without writing it, so whatever was at zipPath stays.
            zip_discard(zip);
            return ClientStatus::ByDriver(ClientStatus::Code::Failed, ClientMessages::kExportFailed, why);
        }
    }
    // Recorded before the archive appears: an export that could not be
    // recorded is not made, and the file there stays as it was.
    if (ClientStatus s = store.RecordAccess(clientId, AccessEntry::Action::Export); !s) {
        zip_discard(zip);
        return s;
    }
    // A failed zip_close leaves the archive open; discarding it releases the archive without
    // touching the file.
    if (zip_close(zip) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return ClientStatus::ByDriver(ClientStatus::Code::Failed, ClientMessages::kExportFailed, why);
    }
    return ClientStatus::Success();
}
