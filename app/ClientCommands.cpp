#include "ClientCommands.h"

#include "Autosave.h"
#include "BusyCursor.h"
#include "ClientConsultation.h"
#include "ConsultationCommands.h"
#include "ConsultationFile.h"
#include "MainWindowHost.h"
#include "MessageBoxes.h"
#include "RecoveryStore.h"
#include "TF_CLIENTES.h"
#include "TempPhotos.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>

namespace {
QString &databaseOption()
{
    static QString text;
    return text;
}
ClientCommands::ErasingHook &erasingHook()
{
    static ClientCommands::ErasingHook hook;
    return hook;
}
} // namespace

void ClientCommands::SetErasingHook(ErasingHook hook)
{
    erasingHook() = std::move(hook);
}

void ClientCommands::SetDatabaseOption(const QString &text)
{
    databaseOption() = text;
}

DatabaseAddress ClientCommands::AddressFor(const QString &salonDir)
{
    if (!databaseOption().trimmed().isEmpty())
        return DatabaseAddress::Parse(databaseOption());
    const QString setting = QSettings(QStringLiteral("Quenda"), QStringLiteral("Quenda"))
                                .value(QStringLiteral("clientes/banco"))
                                .toString();
    if (!setting.trimmed().isEmpty())
        return DatabaseAddress::Parse(setting);
    return DatabaseAddress::InSalon(salonDir);
}

ClientCommands::ClientCommands(MainWindowHost &host) : QObject(&host.Frame()), m_host(host)
{
    setObjectName(QStringLiteral("ClientCommands"));
    // The recovery files written while the client was selected hold their
    // photos. A save under way ends first, or its rename would bring the
    // file back after it was erased.
    const QString salon = host.HandOff().AppDir;
    m_eraser.AddFileLister([salon](qint64 clientId) {
        Autosave::FinishAll();
        // This program's own file keeps what is open of other clients: it
        // is written again without theirs, not only removed.
        if (erasingHook())
            erasingHook()(clientId);
        return RecoveryStore::FilesOfClient(salon, clientId);
    });
    // The preview's transfer file and photos of windows already closed may
    // be this client's; those of windows still open go when they close.
    MainWindowHost *h = &host;
    m_eraser.AddFileLister([h](qint64) {
        return TempPhotos::NotInUse(h->HandOff().AppDir, h->Compositions(),
                                    h->HandOff().TempPhotoClaimedElsewhere) +
               ConsultationCommands::RestoredPhotosNotShown(h->Compositions());
    });
}

ClientCommands *ClientCommands::Of(MainWindowHost &host)
{
    return host.Frame().findChild<ClientCommands *>(QStringLiteral("ClientCommands"),
                                                    Qt::FindDirectChildrenOnly);
}

bool ClientCommands::open()
{
    if (m_store.IsOpen())
        return true;
    const DatabaseAddress address = AddressFor(m_host.HandOff().AppDir);
    // A file named by --database or the setting that is not there may be
    // on a share that is not mounted now: an empty database made there
    // would hide the salon's records, so it is made only when asked to.
    // The salon's own file is simply made on the first use.
    const bool named = !(address == DatabaseAddress::InSalon(m_host.HandOff().AppDir));
    if (named && address.valid() && address.driver == DatabaseAddress::Driver::SQLite &&
        !QFileInfo::exists(address.file)) {
        const QString question =
            m_host.TranslateText(QStringLiteral("Não há banco de dados de clientes neste lugar:")) +
            QStringLiteral("\n") + QDir::toNativeSeparators(QFileInfo(address.file).absoluteFilePath()) +
            QStringLiteral("\n\n") +
            m_host.TranslateText(
                QStringLiteral("Se a pasta fica em outro computador, confira se ela está ligada. "
                               "Criar um banco de dados novo e vazio aqui?"));
        if (!MessageBoxes::Question(&m_host.Frame(), question, QStringLiteral("QUENDA"),
                                    m_host.TranslateText(QStringLiteral("Sim")),
                                    m_host.TranslateText(QStringLiteral("Não"))))
            return false;
    }
    BusyCursor busy;
    const ClientStatus status = m_store.Open(address);
    if (status)
        return true;
    QString text = m_host.TranslateText(status.message);
    if (!status.detail.isEmpty())
        text += QStringLiteral("\n\n") + status.detail.left(500);
    // Already translated; the box passes it through once more unchanged.
    m_host.ShowMessage(text, QStringLiteral("QUENDA"));
    return false;
}

void ClientCommands::Show(MainWindowHost &host)
{
    ClientCommands *commands = Of(host);
    if (!commands)
        commands = new ClientCommands(host);
    if (!commands->open())
        return;
    if (!commands->m_window) {
        MainWindowHost *h = &host;
        commands->m_window = new TF_CLIENTES(
            commands->m_store, commands->m_eraser,
            [h](const QString &text) { return h->TranslateText(text); },
            [h](const QString &text) { h->ShowMessage(text, QStringLiteral("QUENDA")); }, &host.Frame());
        commands->m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        commands->m_window->SetKeeper([h](ConsultationRecord &consultation) {
            return ClientConsultation::FromWindows(*h, consultation);
        });
        // A past consultation opens as "Abrir Consulta" opens a file: read
        // whole or not at all, its windows beside those already open.
        commands->m_window->SetOpener([h](const QByteArray &file) {
            std::string error;
            std::optional<ConsultationDocument> doc;
            {
                BusyCursor busy;
                doc = ConsultationFile::Decode(reinterpret_cast<const std::uint8_t *>(file.constData()),
                                               std::size_t(file.size()), error);
            }
            if (!doc) {
                h->ShowMessage(h->TranslateText(QString::fromStdString(error)), QStringLiteral("QUENDA"));
                return;
            }
            ConsultationCommands::Restore(*h, *doc);
        });
    }
    commands->m_window->Reload();
    commands->m_window->show();
    commands->m_window->raise();
    commands->m_window->activateWindow();
}

void ClientCommands::KeepForSelectedClient(MainWindowHost &host)
{
    ClientCommands *commands = Of(host);
    if (commands && commands->m_window && commands->SelectedClient() != 0 && !host.Compositions().isEmpty())
        commands->m_window->KeepOpenCompositions();
}

qint64 ClientCommands::SelectedClient() const
{
    return m_window ? m_window->Book().Current().id : 0;
}
