#pragma once

#include "ClientStatus.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ClientStore;

/**
 * "Excluir Cliente": erases a client from the database and from every file
 * the program wrote for them. Whatever writes such files (a temporary copy
 * of a consultation being opened, a recovery file) adds a lister that names
 * its files of a client; they are overwritten with zeros before they are
 * removed, so their bytes do not stay in the freed blocks of the folder.
 */
class ClientEraser
{
public:
    using FileLister = std::function<QStringList(qint64 clientId)>;

    explicit ClientEraser(ClientStore &store) : m_store(store) {}

    void AddFileLister(FileLister lister) { m_listers << std::move(lister); }
    /** The files are listed before the records go (a lister may need them)
     *  and removed after; `notRemoved` receives those that stayed. */
    ClientStatus Erase(qint64 clientId, QStringList *notRemoved = nullptr);
    /** Overwrites `path` with zeros, flushes it and removes it. */
    static bool Shred(const QString &path);

private:
    ClientStore &m_store;
    QList<FileLister> m_listers;
};
