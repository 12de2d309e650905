#pragma once

#include "ClientStatus.h"

#include <QString>

class ClientStore;

/**
 * "Cópia de Segurança" and "Restaurar Cópia" for a salon's own SQLite
 * file. The copy is made by SQLite itself (VACUUM INTO) inside one read
 * transaction, so it is consistent while other computers of the salon go on
 * writing; it is written under a temporary name and renamed when whole. A
 * copy is restored only after it passes SQLite's integrity check and holds
 * the program's tables at a version this program reads; the database it
 * replaces is kept beside it.
 */
class SalonBackup
{
public:
    /** Writes a copy of the open store's database to `copyPath`
     *  (replacing a file there only when the copy is whole). */
    static ClientStatus Write(ClientStore &store, const QString &copyPath);
    /** Whether `copyPath` is a sound copy of client records; `clients`
     *  receives how many it holds. */
    static ClientStatus Check(const QString &copyPath, qint64 *clients = nullptr);
    /** Replaces the store's database with the copy, after checking it; the
     *  database replaced is renamed to `keptAside` (beside it). The store
     *  is open again on the restored records when this returns Success. */
    static ClientStatus Restore(ClientStore &store, const QString &copyPath, QString *keptAside = nullptr);
};
