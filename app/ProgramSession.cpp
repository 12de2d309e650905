#include "ProgramSession.h"

#include "Autosave.h"
#include "ClientCommands.h"
#include "ClientEraser.h"
#include "ConsultationCommands.h"
#include "ConsultationFile.h"
#include "MessageBoxes.h"
#include "ProfileFile.h"
#include "RecoveryWindows.h"
#include "RememberedOptions.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TempPhotos.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>

ProgramSession::ProgramSession(TF_HAIR &frame, const QString &salonDir, AutosaveSchedule::Timing timing)
    : QObject(&frame), m_frame(frame), m_salonDir(salonDir), m_timing(timing), m_store(salonDir)
{
    setObjectName(QStringLiteral("ProgramSession"));
}

ProgramSession::~ProgramSession()
{
    qApp->removeEventFilter(this);
    if (m_autosave)
        m_autosave->Stop();
}

void ProgramSession::Start()
{
    QString error;
    const bool claimed = m_store.Claim(error);
    if (claimed) {
        // Two programs of one salon each keep their own temporary photos.
        // The main window may outlive this session (tests make several).
        CompositionHandOff &h = m_frame.HandOff();
        const QPointer<ProgramSession> self(this);
        h.ClaimTempPhoto = [self](const QString &file) {
            if (self)
                self->m_store.ClaimTempPhoto(file);
        };
        h.TempPhotoClaimedElsewhere = [self](const QString &file) {
            return self && self->m_store.TempPhotoOfOther(file);
        };
        ClientCommands::SetErasingHook([self](qint64 id) {
            if (self)
                self->ClientErased(id);
        });
    }
    // Read by every window as it is made, and dropped by each without a
    // word: said here, once.
    const QString language = QDir(m_salonDir).filePath(QStringLiteral("language.lng"));
    if (ProfileFile::TooLarge(language.toStdString()))
        m_frame.ShowFileMessage(
            QStringLiteral("O arquivo de idioma é grande demais (mais de 16 MiB) e não foi "
                           "lido; os textos ficam em português:"),
            language, QStringLiteral("QUENDA"));
    // A crashed run's copies of consultation photos: only it could read
    // them, and it is gone.
    ConsultationCommands::RemoveLeftPhotoFolders();
    // Options first: restored compositions are made with them, as they were.
    RememberedOptions::Attach(m_frame);
    offerRecovery();
    if (!claimed) {
        // The program works on without its safety net: said once in a box,
        // since a consultation lost in a crash would otherwise come as a
        // surprise, and kept in the status bar.
        const QString where = m_frame.TranslateText(error) + QLatin1Char(' ') + m_store.Folder();
        m_frame.statusBar()->showMessage(where);
        m_frame.ShowMessage(where + QStringLiteral("\n\n") +
                                m_frame.TranslateText(QStringLiteral(
                                    "A cópia de segurança automática das consultas fica desligada até o "
                                    "programa ser aberto de novo com a pasta do salão gravável.")),
                            QStringLiteral("QUENDA"));
        return;
    }
    m_autosave = std::make_unique<Autosave>(
        m_store.OwnFile(),
        [this] {
            // Named before the file that may hold their photos is written,
            // so "Excluir Cliente" finds it.
            if (ClientCommands *clients = ClientCommands::Of(m_frame))
                m_store.NoteClient(clients->SelectedClient());
            noteWindowsClient();
            return RecoveryWindows::Snapshot(m_frame, [this](const TF_FILHO *c) { return kept(c); });
        },
        m_timing);
    m_autosave->SetSavedSink([this] { forgetRestored(); });
    m_autosave->SetFailureSink([this](const QString &message) {
        m_frame.ShowMessage(
            m_frame.TranslateText(QStringLiteral("A cópia de segurança da consulta não pôde ser "
                                                 "gravada.")) +
                QStringLiteral("\n") + message,
            QStringLiteral("QUENDA"));
    });
    // Every change of a look is an operation on its document, which tells
    // the frame; windows closed, moved or sized change the consultation too.
    connect(&m_frame, &TF_HAIR::CompositionLookChanged, this, [this] {
        if (m_autosave)
            m_autosave->Changed();
    });
    qApp->installEventFilter(this);
    if (QMdiArea *mdi = m_frame.MdiArea())
        connect(mdi, &QMdiArea::subWindowActivated, this, [this] {
            // A frame closing hides its windows: nothing is activated then,
            // and the records it would ask may be gone already.
            if (!m_frame.isVisible())
                return;
            noteWindowsClient();
            if (m_autosave)
                m_autosave->Changed();
        });
    if (!m_frame.Compositions().isEmpty())
        m_autosave->Changed();
}

void ProgramSession::offerRecovery()
{
    const QStringList left = m_store.LeftBehind();
    // The photos of a run that ended abnormally are no longer needed once
    // its consultation has been offered back: the file holds them, and a
    // restored composition stores its photo anew.
    m_store.RemoveLeftTemporaries();
    if (left.isEmpty()) {
        TempPhotos::RemoveAll(m_salonDir, m_store.TempPhotosOfOthers());
        return;
    }
    const bool restore = MessageBoxes::Question(
        &m_frame,
        m_frame.TranslateText(QStringLiteral("O Quenda não foi encerrado normalmente da última vez. Deseja "
                                             "recuperar as composições que estavam abertas?")),
        QStringLiteral("QUENDA"), m_frame.TranslateText(QStringLiteral("Sim")),
        m_frame.TranslateText(QStringLiteral("Não")), true);
    TempPhotos::RemoveAll(m_salonDir, m_store.TempPhotosOfOthers());
    for (int i = 0; i < left.size(); ++i) {
        const QString &file = left.at(i);
        // The newest one is offered; older ones are kept aside as well.
        if (!restore || i > 0) {
            m_store.SetAside(file);
            continue;
        }
        std::string readError;
        const auto document = ConsultationFile::Read(file.toStdString(), readError);
        if (!document) {
            m_frame.ShowMessage(m_frame.TranslateText(QStringLiteral("A consulta não pôde ser recuperada.")) +
                                    QStringLiteral("\n") + QString::fromStdString(readError),
                                QStringLiteral("QUENDA"));
            m_store.SetAside(file);
            continue;
        }
        QString openError;
        const int opened = RecoveryWindows::Open(m_frame, *document, openError);
        if (opened < int(document->compositions.size())) {
            m_frame.ShowMessage(m_frame.TranslateText(QStringLiteral("A consulta não pôde ser recuperada.")) +
                                    QStringLiteral("\n") + openError,
                                QStringLiteral("QUENDA"));
            m_store.SetAside(file);
            continue;
        }
        m_store.AdoptClients(file);
        m_restoredFrom << file;
    }
}

namespace {
// The client selected when a window was first seen (0: none), on the window.
constexpr const char *kWindowsClient = "quendaCliente";
} // namespace

void ProgramSession::noteWindowsClient()
{
    const ClientCommands *clients = ClientCommands::Of(m_frame);
    const qint64 selected = clients ? clients->SelectedClient() : 0;
    for (TF_FILHO *c : m_frame.Compositions())
        if (!c->property(kWindowsClient).isValid())
            c->setProperty(kWindowsClient, selected);
}

bool ProgramSession::kept(const TF_FILHO *c) const
{
    return m_erased.count(c->property(kWindowsClient).toLongLong()) == 0;
}

void ProgramSession::ClientErased(qint64 id)
{
    if (id <= 0 || !m_autosave)
        return;
    noteWindowsClient();
    m_erased.insert(id);
    m_autosave->Finish();
    m_store.ForgetClient(id);
    // What was written may hold their photos, of windows long closed too:
    // its bytes are overwritten before the rest is written anew.
    if (QFile::exists(m_store.OwnFile()))
        ClientEraser::Shred(m_store.OwnFile());
    m_autosave->SaveNow();
}

void ProgramSession::forgetRestored()
{
    for (const QString &file : std::as_const(m_restoredFrom))
        m_store.Forget(file);
    m_restoredFrom.clear();
}

bool ProgramSession::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        if (m_autosave)
            m_autosave->Changed();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // Where a composition's window stands is kept with it.
        if (m_autosave && qobject_cast<QMdiSubWindow *>(watched))
            m_autosave->Changed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ProgramSession::EndNormally()
{
    if (m_ended)
        return;
    m_ended = true;
    qApp->removeEventFilter(this);
    if (m_autosave)
        m_autosave->Stop();
    forgetRestored();
    m_store.EndNormally();
    TempPhotos::RemoveAll(m_salonDir, m_store.TempPhotosOfOthers());
}
