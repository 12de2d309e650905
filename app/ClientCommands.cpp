#include "ClientCommands.h"

#include "Autosave.h"
#include "BesidePlace.h"
#include "BusyCursor.h"
#include "ClientConsultation.h"
#include "ConsultationCommands.h"
#include "ConsultationFile.h"
#include "MainWindowHost.h"
#include "MessageBoxes.h"
#include "RecoveryStore.h"
#include "ShadeChart.h"
#include "TF_CLIENTES.h"
#include "TempPhotos.h"

#include <QDir>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

namespace {
QString &databaseOption()
{
    static QString text;
    return text;
}

// The salon's shade chart for the formula's shade cells; its faults are
// told by "Coloração", so none here.
QStringList chartShades(MainWindowHost &host)
{
    const QString path = QDir(host.HandOff().AppDir).filePath(QString::fromLatin1(ShadeChart::kFileName));
    std::vector<std::string> errors;
    const ShadeChart chart = ShadeChart::Load(path.toStdString(), errors);
    QStringList shades;
    for (const HairShade &s : chart.Shades())
        shades << QString::fromStdString(s.Caption());
    return shades;
}

// The records open beside the program's windows, not over the compositions.
void placeBesideFrame(QWidget &window, QWidget &frame)
{
    const QScreen *screen = frame.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The main window's own area: its title stays above the records'.
    const QRect f = frame.geometry();
    const QSize outer = window.frameGeometry().size();
    const BesidePlace::Point p =
        BesidePlace::Compute({f.left(), f.top(), f.width(), f.height()}, outer.width(), outer.height(),
                             {room.left(), room.top(), room.width(), room.height()}, 0);
    window.move(p.x, p.y);
}
} // namespace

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
        return RecoveryStore::FilesOfClient(salon, clientId);
    });
    // The preview's transfer file and photos of windows already closed may
    // be this client's; those of windows still open go when they close.
    MainWindowHost *h = &host;
    m_eraser.AddFileLister([h](qint64) {
        return TempPhotos::NotInUse(h->HandOff().AppDir, h->Compositions(),
                                    h->HandOff().TempPhotoClaimedElsewhere);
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
    BusyCursor busy;
    const ClientStatus status = m_store.Open(AddressFor(m_host.HandOff().AppDir));
    if (status)
        return true;
    if (!status.driver.isEmpty())
        qWarning("Clientes: %s", qUtf8Printable(status.driver));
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
        QPointer<TF_CLIENTES> *window = &commands->m_window;
        commands->m_window = new TF_CLIENTES(
            commands->m_store, commands->m_eraser,
            [h](const QString &text) { return h->TranslateText(text); },
            [h, window](const QString &text) {
                // Over the records, and the records in front again after it:
                // a box of the main window would leave them behind it.
                QWidget *over =
                    *window && (*window)->isVisible() ? static_cast<QWidget *>(window->data()) : &h->Frame();
                MessageBoxes::Information(over, h->TranslateText(text), QStringLiteral("QUENDA"));
                if (*window && (*window)->isVisible()) {
                    (*window)->raise();
                    (*window)->activateWindow();
                }
            },
            &host.Frame());
        commands->m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        commands->m_window->SetShades(chartShades(host));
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
    const bool placed = commands->m_window->isVisible();
    commands->m_window->show();
    if (!placed)
        placeBesideFrame(*commands->m_window, host.Frame());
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
