#pragma once

#include "ClientRecord.h"
#include "ClientStatus.h"
#include "ConsultationRecord.h"

#include <QList>
#include <QString>

class ClientEraser;
class ClientStore;

/**
 * What the "Clientes" window shows and does, without the window: the list
 * found by the search as typed, the selected client with their history,
 * and the edits of the form. A save compares the version the form was
 * filled from; when another computer saved the client meanwhile, the save
 * is refused and the form takes the other computer's version with the
 * user's own changes kept as typed on top; the next save (made knowing it)
 * stores both.
 */
class ClientBook
{
public:
    /** Clients listed at most; typing more narrows the list. */
    static constexpr int kListLimit = 200;

    explicit ClientBook(ClientStore &store) : m_store(store) {}

    ClientStatus SetSearch(const QString &typed);
    /** Runs the last search again (after a save or an erasure). */
    ClientStatus Refresh() { return SetSearch(m_search); }
    const QList<ClientRecord> &Found() const { return m_found; }

    /** Loads client `id` and their history into the form. */
    ClientStatus Select(qint64 id);
    /** An empty form for a new client. */
    void StartNew();
    bool HasClient() const { return m_current.id != 0; }
    /** The selected client as the form should show it. */
    const ClientRecord &Current() const { return m_current; }
    const QList<ConsultationRecord> &History() const { return m_history; }
    /** The other computer's version after a refused save; id 0 otherwise. */
    const ClientRecord &Theirs() const { return m_theirs; }

    /** Stores the form's fields (a new client when none is selected). The
     *  stored version is not taken from `edited` but from what the form was
     *  filled from. */
    ClientStatus Save(const ClientRecord &edited);

    /** Stores a consultation into the selected client's history. */
    ClientStatus StoreConsultation(ConsultationRecord consultation);
    /** Rewrites notes, chosen look and formulas of history entry `index`. */
    ClientStatus UpdateConsultation(int index, const QString &notes, int chosenLook,
                                    const QList<ColourFormula> &formulas);
    /** The file of history entry `index`, to open it. */
    ClientStatus ConsultationFile(int index, QByteArray &file);
    /** Erases the selected client (records and files); clears the form. */
    ClientStatus Erase(ClientEraser &eraser);
    ClientStatus Export(const QString &zipPath);

private:
    ClientStatus loadHistory();

    ClientStore &m_store;
    QString m_search;
    QList<ClientRecord> m_found;
    ClientRecord m_current;
    ClientRecord m_theirs;
    QList<ConsultationRecord> m_history;
};
