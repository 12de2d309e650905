/*
 * Holds the state behind the client form: the last search and its results, the client being
 * edited, the other computer's record after a conflicting save, and that client's consultation
 * history. Every change goes through the store. Showing a history or handing out a consultation's
 * file is written to the access log first. A save carries the loaded version, and on a conflict
 * the user's edits are merged over the other computer's record.
 */
#include "ClientBook.h"

#include "ClientArchive.h"
#include "ClientEraser.h"
#include "ClientMessages.h"
#include "ClientStore.h"

namespace {
ClientStatus noClient()
{
    return ClientStatus::Error(ClientStatus::Code::Invalid, ClientMessages::kNoClient);
}
} // namespace

ClientStatus ClientBook::SetSearch(const QString &typed)
{
    // The typed text is kept even when the search fails.
    m_search = typed;
    return m_store.Search(typed, kListLimit, m_found);
}

ClientStatus ClientBook::Select(qint64 id)
{
    ClientRecord client;
    if (ClientStatus s = m_store.FindClient(id, client); !s)
        return s;
    QList<ConsultationRecord> history;
    if (ClientStatus s = m_store.History(id, history); !s)
        return s;
    // Shown only once recorded.
    if (ClientStatus s = m_store.RecordAccess(id, AccessEntry::Action::History); !s)
        return s;
    // Only now, after all three steps succeeded, is the previous client replaced; a failure above
    // leaves the form as it was.
    m_current = client;
    m_theirs = {};
    m_history = history;
    return ClientStatus::Success();
}

ClientStatus ClientBook::loadHistory()
{
    m_history.clear();
    if (!HasClient())
        return ClientStatus::Success();
    return m_store.History(m_current.id, m_history);
}

void ClientBook::StartNew()
{
    m_current = {};
    m_theirs = {};
    m_history.clear();
}

ClientStatus ClientBook::Save(const ClientRecord &edited)
{
    ClientRecord record = edited;
    record.id = m_current.id;
    record.version = m_current.version;
    // The version loaded with the client goes along with the edits. Id 0 means a client not yet
    // stored, which is added instead of updated.
    ClientStatus status = record.id == 0 ? m_store.AddClient(record) : m_store.UpdateClient(record);
    if (status.code == ClientStatus::Code::Conflict) {
        // The form keeps the user's edits; from now on they are edits of
        // the other computer's version, which the user has been told of.
        ClientRecord theirs;
        if (ClientStatus s = m_store.FindClient(record.id, theirs); !s)
            return s;
        // What the user changed stays as typed; the rest takes the other
        // computer's values, so saving again loses neither side's work.
        ClientRecord merged = theirs;
        const ClientRecord &base = m_current;
        // For example, the user changed the name "Ana" to "Ana Paula" while the other computer
        // changed the phone. The merged record keeps "Ana Paula", their phone and their version,
        // so the next Save is made against that version.
        if (edited.name != base.name)
            merged.name = edited.name;
        if (edited.phone != base.phone)
            merged.phone = edited.phone;
        if (edited.email != base.email)
            merged.email = edited.email;
        if (edited.notes != base.notes)
            merged.notes = edited.notes;
        // Consent and its date are taken together, so one side's date is never paired with the
        // other side's answer.
        if (edited.consent != base.consent || edited.consentDate != base.consentDate) {
            merged.consent = edited.consent;
            merged.consentDate = edited.consentDate;
        }
        m_theirs = theirs;
        m_current = merged;
        return status;
    }
    if (!status)
        return status;
    m_current = record;
    m_theirs = {};
    return Refresh();
}

ClientStatus ClientBook::StoreConsultation(ConsultationRecord consultation)
{
    if (!HasClient())
        return noClient();
    consultation.clientId = m_current.id;
    if (ClientStatus s = m_store.StoreConsultation(consultation); !s)
        return s;
    return loadHistory();
}

ClientStatus ClientBook::UpdateConsultation(int index, const QString &notes, int chosenLook,
                                            const QList<ColourFormula> &formulas)
{
    // An index outside the loaded history fails with the Invalid status before the store is
    // touched.
    if (index < 0 || index >= m_history.size())
        return noClient();
    ConsultationRecord c = m_history[index];
    c.notes = notes;
    c.chosenLook = chosenLook;
    c.formulas = formulas;
    if (ClientStatus s = m_store.UpdateConsultation(c); !s)
        return s;
    m_history[index] = c;
    return ClientStatus::Success();
}

ClientStatus ClientBook::ConsultationFile(int index, QByteArray &file)
{
    if (index < 0 || index >= m_history.size())
        return noClient();
    if (ClientStatus s = m_store.ConsultationFile(m_history[index].id, file); !s)
        return s;
    if (ClientStatus s = m_store.RecordAccess(m_current.id, AccessEntry::Action::Consultation); !s) {
        // A file whose reading could not be logged is not handed out.
        file.clear();
        return s;
    }
    return ClientStatus::Success();
}

ClientStatus ClientBook::Erase(ClientEraser &eraser)
{
    if (!HasClient())
        return noClient();
    const ClientStatus status = eraser.Erase(m_current.id);
    // NotFound means the client is already gone, so the form is still emptied and the list
    // refreshed, and NotFound is then returned to the caller.
    if (!status && status.code != ClientStatus::Code::NotFound)
        return status;
    StartNew();
    if (ClientStatus s = Refresh(); !s)
        return s;
    return status;
}

ClientStatus ClientBook::Export(const QString &zipPath)
{
    if (!HasClient())
        return noClient();
    return ClientArchive::Write(m_store, m_current.id, zipPath);
}
