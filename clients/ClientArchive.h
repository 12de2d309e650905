#pragma once

#include "ClientRecord.h"
#include "ClientStatus.h"
#include "ConsultationRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ClientStore;

/**
 * "Exportar Dados do Cliente": everything held about a client in one ZIP
 * file: "cliente.json" with the client's record and every consultation's
 * record (notes, chosen look, formulas), and per consultation its file
 * ("consultas/N.quenda") and its looks ("consultas/N-visual-K.jpg"), N being
 * the consultation's number in the JSON.
 */
class ClientArchive
{
public:
    /** Writes the archive of `clientId` to `zipPath`, replacing it whole or
     *  leaving it as it was. */
    static ClientStatus Write(ClientStore &store, qint64 clientId, const QString &zipPath);
    /** The records as the archive's JSON holds them. */
    static QByteArray RecordsJson(const ClientRecord &client, const QList<ConsultationRecord> &history);
};
