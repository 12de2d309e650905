#pragma once

#include "AutosaveSchedule.h"
#include "RecoveryStore.h"

#include <QObject>
#include <QString>

#include <memory>
#include <set>

class Autosave;
class TF_FILHO;
class TF_HAIR;

/**
 * What the program does around its windows from start to normal end, so
 * nothing of a consultation is lost and nothing of a client lingers: the
 * remembered options come back, after an abnormal end the left
 * consultation is offered back and the temporary photos of that run then
 * go, and the open consultation is kept for recovery while the program
 * runs. A normal end removes the recovery file, the files set aside and
 * this run's temporary photos.
 */
class ProgramSession : public QObject
{
public:
    ProgramSession(TF_HAIR &frame, const QString &salonDir, AutosaveSchedule::Timing timing = {});
    ~ProgramSession() override;

    /** Puts options back, offers recovery, clears old temporary photos and
     *  starts keeping the consultation. */
    void Start();
    /** The program ends as the user asked. */
    void EndNormally();

    /** "Excluir Cliente" is erasing client `id`: what is open of theirs
     *  is no longer kept for recovery, the file that held it is shredded
     *  and the rest of what is open written again at once, so other
     *  clients' work stays safe. */
    void ClientErased(qint64 id);

    Autosave *Saver() const { return m_autosave.get(); }
    RecoveryStore &Store() { return m_store; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offerRecovery();
    void forgetRestored();
    void noteWindowsClient();
    bool kept(const TF_FILHO *c) const;

    TF_HAIR &m_frame;
    QString m_salonDir;
    AutosaveSchedule::Timing m_timing;
    RecoveryStore m_store;
    std::unique_ptr<Autosave> m_autosave;
    bool m_ended = false;
    // Left files whose windows were restored, kept until this program's own
    // file holds them: a crash before that must not lose them.
    QStringList m_restoredFrom;
    // Clients erased while this program runs: their windows are not kept.
    std::set<qint64> m_erased;
};
