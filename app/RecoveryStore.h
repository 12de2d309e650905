#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

/**
 * The salon folder's recovery place ("Recuperacao"): each running program
 * keeps its open consultation there in a file of its own, named after the
 * user and the process, and holds a lock beside it while it runs. A file
 * whose lock nobody holds any more was left by a program that did not end
 * normally. A file the user chose not to restore is set aside under
 * another name and stays until a program of that user ends normally.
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
    /** A left file restored: it and its lock go. */
    void Forget(const QString &file) const;
    /** A normal end: this program's file and lock, and the files set aside
     *  for this user, are removed. */
    void EndNormally();

    /** The user part of the names: letters, digits, '.', '_' and '-'. */
    static QString SafeUserName(const QString &user);

private:
    QString lockFor(const QString &file) const;

    QString m_folder;
    QString m_user;
    qint64 m_pid;
    std::unique_ptr<QLockFile> m_lock;
};
