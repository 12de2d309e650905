#include "ClientCommands.h"

#include "Autosave.h"
#include "BesidePlace.h"
#include "BusyCursor.h"
#include "ClientConsultation.h"
#include "ClientMessages.h"
#include "ClientWindowMessages.h"
#include "ConsultationCommands.h"
#include "ConsultationFile.h"
#include "DatabaseSettings.h"
#include "KeyringPasswords.h"
#include "MainWindowHost.h"
#include "MessageBoxes.h"
#include "RecoveryStore.h"
#include "SalonBackup.h"
#include "ShadeChart.h"
#include "TF_BANCO.h"
#include "TF_CLIENTES.h"
#include "TempPhotos.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

namespace {
QString &databaseOption()
{
    static QString text;
    return text;
}

ClientCommands::CopyFileChooser &copyChooser()
{
    static ClientCommands::CopyFileChooser choose;
    return choose;
}

ClientCommands::PasswordAsker &passwordAsker()
{
    static ClientCommands::PasswordAsker ask;
    return ask;
}

ClientCommands::DialogRunner &dialogRunner()
{
    static ClientCommands::DialogRunner run;
    return run;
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
    const DatabaseSettings settings =
        DatabaseSettings::Load(QSettings(QStringLiteral("Quenda"), QStringLiteral("Quenda")));
    if (databaseOption().trimmed().isEmpty())
        return settings.Address(salonDir);
    DatabaseAddress a = DatabaseAddress::Parse(databaseOption());
    // The chain's certificate authority is the settings' even for an
    // address given on the command line.
    if (a.driver == DatabaseAddress::Driver::PostgreSQL && a.caFile.isEmpty())
        a.caFile = settings.caFile;
    return a;
}

void ClientCommands::ConfigureDatabase(MainWindowHost &host)
{
    QSettings stored(QStringLiteral("Quenda"), QStringLiteral("Quenda"));
    MainWindowHost *h = &host;
    DatabaseSettings settings = DatabaseSettings::Load(stored);
    // The records in use this run are the ones the dialog starts from.
    const QString given = databaseOption().trimmed();
    if (!given.isEmpty()) {
        settings.postgres = DatabaseAddress::Parse(given).driver == DatabaseAddress::Driver::PostgreSQL;
        (settings.postgres ? settings.address : settings.file) = given;
    }
    TF_BANCO dialog(
        settings, host.HandOff().AppDir, [h](const QString &text) { return h->TranslateText(text); },
        &host.Frame());
    if (dialogRunner() ? !dialogRunner()(dialog) : dialog.exec() != QDialog::Accepted)
        return;
    dialog.Settings().Save(stored);
    stored.sync();
    // The next "Clientes" opens the records where they now are.
    if (ClientCommands *commands = Of(host)) {
        if (commands->m_window)
            commands->m_window->close();
        commands->m_store.Close();
    }
    if (!databaseOption().trimmed().isEmpty())
        host.ShowMessage(QString::fromUtf8(ClientWindowMessages::kCommandLineWins), QStringLiteral("QUENDA"));
}

void ClientCommands::SetCopyFileChooser(CopyFileChooser choose)
{
    copyChooser() = std::move(choose);
}

void ClientCommands::Backup(MainWindowHost &host)
{
    ClientCommands *commands = For(host);
    if (!commands->open())
        return;
    if (commands->m_store.Address().driver != DatabaseAddress::Driver::SQLite) {
        host.ShowMessage(QString::fromUtf8(ClientMessages::kBackupServer), QStringLiteral("QUENDA"));
        return;
    }
    const QString suggested =
        QDir::home().filePath(QStringLiteral("Clientes-copia-%1.db")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path =
        copyChooser()
            ? copyChooser()(true, suggested)
            : QFileDialog::getSaveFileName(
                  &host.Frame(), host.TranslateText(QString::fromUtf8(ClientWindowMessages::kBackupTitle)),
                  suggested, QStringLiteral("SQLite (*.db)"));
    if (path.isEmpty())
        return;
    ClientStatus status;
    {
        BusyCursor busy;
        status = SalonBackup::Write(commands->m_store, path);
    }
    if (!status) {
        host.ShowMessage(status.message, QStringLiteral("QUENDA"));
        return;
    }
    host.ShowFileMessage(QString::fromUtf8(ClientWindowMessages::kBackupWritten), path,
                         QStringLiteral("QUENDA"));
}

void ClientCommands::RestoreBackup(MainWindowHost &host)
{
    ClientCommands *commands = For(host);
    if (!commands->open())
        return;
    if (commands->m_store.Address().driver != DatabaseAddress::Driver::SQLite) {
        host.ShowMessage(QString::fromUtf8(ClientMessages::kBackupServer), QStringLiteral("QUENDA"));
        return;
    }
    const QString path =
        copyChooser()
            ? copyChooser()(false, QDir::homePath())
            : QFileDialog::getOpenFileName(
                  &host.Frame(), host.TranslateText(QString::fromUtf8(ClientWindowMessages::kRestoreTitle)),
                  QDir::homePath(), QStringLiteral("SQLite (*.db);;* (*)"));
    if (path.isEmpty())
        return;
    qint64 clients = 0;
    if (const ClientStatus s = SalonBackup::Check(path, &clients); !s) {
        host.ShowMessage(s.message, QStringLiteral("QUENDA"));
        return;
    }
    const QString question = host.TranslateText(QString::fromUtf8(ClientWindowMessages::kRestoreQuestion))
                                 .arg(clients)
                                 .arg(QDir::toNativeSeparators(commands->m_store.Address().file));
    if (!MessageBoxes::Question(&host.Frame(), question, QStringLiteral("QUENDA")))
        return;
    if (commands->m_window)
        commands->m_window->close();
    QString aside;
    ClientStatus status;
    {
        BusyCursor busy;
        status = SalonBackup::Restore(commands->m_store, path, &aside);
    }
    if (!status) {
        host.ShowMessage(status.message, QStringLiteral("QUENDA"));
        return;
    }
    host.ShowFileMessage(QString::fromUtf8(ClientWindowMessages::kRestored), aside, QStringLiteral("QUENDA"));
}

void ClientCommands::SetPasswordAsker(PasswordAsker ask)
{
    passwordAsker() = std::move(ask);
}

void ClientCommands::SetDialogRunner(DialogRunner run)
{
    dialogRunner() = std::move(run);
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
    const bool server = address.valid() && address.driver == DatabaseAddress::Driver::PostgreSQL;
    const QString key = server ? address.Describe() : QString();
    ClientStatus status;
    {
        BusyCursor busy;
        if (server)
            m_store.SetPassword(KeyringPasswords::Read(key));
        status = m_store.Open(address);
    }
    // No password in ~/.pgpass or the keyring, or the one kept was refused:
    // asked once, and kept in the keyring when it lets the person in.
    // Told by the store's message, which knows the server's words in either
    // language; not by the driver's English.
    const bool needsPassword = status.message == QString::fromUtf8(ClientMessages::kLoginNoPassword) ||
                               status.message == QString::fromUtf8(ClientMessages::kLoginPassword);
    if (server && needsPassword) {
        const QString prompt =
            m_host.TranslateText(QString::fromUtf8(ClientWindowMessages::kPasswordPrompt)) +
            QLatin1Char('\n') + key;
        bool given = false;
        const QString password = passwordAsker()
                                     ? passwordAsker()(prompt)
                                     : QInputDialog::getText(&m_host.Frame(), QStringLiteral("QUENDA"),
                                                             prompt, QLineEdit::Password, {}, &given);
        if (!password.isEmpty()) {
            BusyCursor busy;
            m_store.SetPassword(password);
            status = m_store.Open(address);
        }
        // A session without a keyring (no Secret Service running) keeps
        // nothing: the person is told why it will be asked again.
        if (status && !KeyringPasswords::Write(key, password))
            m_host.ShowMessage(
                m_host.TranslateText(QString::fromUtf8(ClientWindowMessages::kPasswordNotKept)),
                QStringLiteral("QUENDA"));
        if (!status)
            KeyringPasswords::Forget(key);
    }
    if (status)
        return true;
    // The driver's own words stay out of the box (they are half English);
    // "Testar Conexão" in the settings shows them folded away.
    if (!status.driver.isEmpty())
        qWarning("Clientes: %s", qUtf8Printable(status.driver));
    if (!status.detail.isEmpty())
        qWarning("client records: %s", qPrintable(status.detail.left(2000)));
    QString text = m_host.TranslateText(status.message);
    if (status.code == ClientStatus::Code::NoServer || status.code == ClientStatus::Code::Invalid)
        text += QStringLiteral("\n\n") +
                m_host.TranslateText(QString::fromUtf8(ClientWindowMessages::kSeeSettings));
    // Already translated; the box passes it through once more unchanged.
    m_host.ShowMessage(text, QStringLiteral("QUENDA"));
    return false;
}

ClientCommands *ClientCommands::For(MainWindowHost &host)
{
    ClientCommands *commands = Of(host);
    return commands ? commands : new ClientCommands(host);
}

void ClientCommands::ShowAccessLog(MainWindowHost &host)
{
    Show(host);
    ClientCommands *commands = Of(host);
    if (commands && commands->m_window && commands->m_store.IsOpen())
        commands->m_window->ShowAccessLog();
}

void ClientCommands::Show(MainWindowHost &host)
{
    ClientCommands *commands = For(host);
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
        // Queued: the settings close this window, which must not happen
        // inside its own button's click.
        commands->m_window->SetDatabaseConfigurer([h] {
            QMetaObject::invokeMethod(
                &h->Frame(), [h] { ConfigureDatabase(*h); }, Qt::QueuedConnection);
        });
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
