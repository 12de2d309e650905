#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <set>

/**
 * The salon folder's recovery place ("Recuperacao"): each running program
 * keeps its open consultation there in a file of its own, named after the
 * user and the process, and holds a lock beside it while it runs. A file
 * whose lock nobody holds any more was left by a program that did not end
 * normally. A file the user chose not to restore is set aside under
 * another name and stays until a program of that user ends normally.
 * Beside each program's file a list names the clients selected while it
 * was written ("<name>.clientes", numbers only), so erasing a client finds
 * the files that may hold their photos.
 */
class RecoveryStore
{
public:
    static constexpr const char *kFolder = "Recuperacao";

    /** `user` empty: the logged-in user; `pid` 0: this process. */
    explicit RecoveryStore(const QString &salonDir, const QString &user = QString(), qint64 pid = 0);
    ~RecoveryStore();

    QString Folder() const { return m_folder; }
    /** Where this program keeps its consultation. */
    QString OwnFile() const;
    /** Makes the folder and takes this program's lock; false (and a
     *  Portuguese reason in `error`, the folder to follow it) when the
     *  folder cannot be used. */
    bool Claim(QString &error);
    /** This user's files left by programs no longer running, newest first. */
    QStringList LeftBehind() const;
    /** Renames a left file out of the way; the new name, empty on failure. */
    QString SetAside(const QString &file) const;
    /** A left file restored: the clients it named are named by this
     *  program's file from now on. */
    void AdoptClients(const QString &file);
    /** A left file restored and written again in this program's own: it,
     *  its lock and its list go. */
    void Forget(const QString &file);
    /** This program is about to write the temporary photo `file`: listed
     *  beside its recovery file ("<name>.fotos") while it runs. */
    void ClaimTempPhoto(const QString &file);
    /** The temporary photos that programs still running, other than this
     *  one, have claimed; the lists of programs that are gone go. */
    QStringList TempPhotosOfOthers() const;
    /** `file` is among those. */
    bool TempPhotoOfOther(const QString &file) const;
    /** Client `id` was selected while this program's file was written. */
    void NoteClient(qint64 id);
    /** Client `id` was erased and this program's file no longer holds what
     *  was theirs: its list stops naming them, now and later. */
    void ForgetClient(qint64 id);
    /** Every file of the salon's recovery place that may hold what was
     *  open while client `id` was selected, of any user or program, with
     *  the lists naming them. */
    static QStringList FilesOfClient(const QString &salonDir, qint64 id);
    /** Removes the half-written copies that saves killed before their
     *  rename left beside the files of programs no longer running: they
     *  hold a client's photos and are never completed; and the locks of
     *  programs that ended before their first autosave, which would pile
     *  up one a start. */
    void RemoveLeftTemporaries() const;
    /** A normal end: this program's file and lock, and the files set aside
     *  for this user, are removed. */
    void EndNormally();

    /** The user part of the names: letters, digits, '.', '_' and '-'. */
    static QString SafeUserName(const QString &user);

private:
    QString lockFor(const QString &file) const;
    QString clientListFor(const QString &file) const;
    bool writeClientList();

    QString m_folder;
    QString m_user;
    qint64 m_pid;
    std::unique_ptr<QLockFile> m_lock;
    std::set<qint64> m_clients;
    std::set<qint64> m_forgotten;
    // The list on the disk names every one of m_clients.
    bool m_listWritten = true;
};
