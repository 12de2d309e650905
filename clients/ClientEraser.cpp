/*
 * Erases a client's records through ClientStore and shreds the files every registered lister names
 * for them, reporting the paths that could not be removed.
 */
#include "ClientEraser.h"

#include "ClientMessages.h"
#include "ClientStore.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

ClientStatus ClientEraser::Erase(qint64 clientId, QStringList *notRemoved)
{
    QStringList files;
    // Listed before the erase, while records a lister may read still exist; duplicates go so a
    // path named twice is shredded once.
    for (const FileLister &lister : m_listers)
        files << lister(clientId);
    files.removeDuplicates();
    ClientStatus status = m_store.EraseClient(clientId);
    // A client already gone from the database may still have files here.
    if (!status && status.code != ClientStatus::Code::NotFound)
        return status;
    QStringList stayed;
    // A file already gone is no failure; only an existing file that Shred cannot remove stays.
    for (const QString &file : files)
        if (QFileInfo::exists(file) && !Shred(file))
            stayed << file;
    if (notRemoved)
        *notRemoved = stayed;
    if (!stayed.isEmpty())
        return ClientStatus::Error(ClientStatus::Code::Failed, ClientMessages::kEraseFileFailed,
                                   stayed.join(QLatin1Char('\n')));
    return status;
}

bool ClientEraser::Shred(const QString &path)
{
    {
        QFile file(path);
        if (file.open(QIODevice::ReadWrite)) {
            const QByteArray zeros(64 * 1024, '\0');
            for (qint64 left = file.size(); left > 0; left -= zeros.size())
                file.write(zeros.constData(), qMin<qint64>(left, zeros.size()));
            file.flush();
            ::fsync(file.handle());
        }
    }
    return QFile::remove(path);
}
