#pragma once

#include "ClientEraser.h"
#include "ClientStore.h"
#include "TF_CLIENTES.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MainWindowHost;
class QDialog;

/**
 * The main window's client records: the database, opened on the first
 * "Clientes" command rather than at start (a salon that keeps no records
 * pays nothing, and a server that is down does not hold up the start), and
 * the "Clientes" window over it. The database is the one named by
 * `--database`, else by the setting "clientes/banco", else Clientes.db in
 * the salon folder. One per main window, kept as its child.
 */
class ClientCommands : public QObject
{
    Q_OBJECT

public:
    /** The `--database` text of this run; empty: the setting or the salon's file. */
    static void SetDatabaseOption(const QString &text);
    /** Told first when client `id` is being erased, before the files that
     *  hold them are listed (the recovery keeps what is open). */
    using ErasingHook = std::function<void(qint64 id)>;
    static void SetErasingHook(ErasingHook hook);
    /** Where the records are for the salon folder `salonDir`. */
    static DatabaseAddress AddressFor(const QString &salonDir);

    /** "Clientes": opens the database if needed and shows the window. */
    static void Show(MainWindowHost &host);
    /** "Configurar Banco de Dados": where the records are; kept in the
     *  settings and used from the next "Clientes" on. */
    static void ConfigureDatabase(MainWindowHost &host);
    /** Asks for a database password in place of the dialog (tests); empty: cancelled. */
    using PasswordAsker = std::function<QString(const QString &prompt)>;
    static void SetPasswordAsker(PasswordAsker ask);
    /** Runs the settings dialog in place of exec (tests); true: accepted. */
    using DialogRunner = std::function<bool(QDialog &dialog)>;
    static void SetDialogRunner(DialogRunner run);
    /** "Cópia de Segurança": a consistent copy of a salon's SQLite file. */
    static void Backup(MainWindowHost &host);
    /** "Restaurar Cópia": a checked copy replaces the records; the old file is kept aside. */
    static void RestoreBackup(MainWindowHost &host);
    /** Chooses the copy's file in place of the file dialogs (tests). */
    using CopyFileChooser = std::function<QString(bool saving, const QString &suggested)>;
    static void SetCopyFileChooser(CopyFileChooser choose);
    /** "Registro de Acessos": the owner's listing of the access log. */
    static void ShowAccessLog(MainWindowHost &host);
    /** The main window's client commands, nullptr before the first Show. */
    static ClientCommands *Of(MainWindowHost &host);

    ClientStore &Store() { return m_store; }
    ClientEraser &Eraser() { return m_eraser; }
    TF_CLIENTES *Window() const { return m_window; }
    /** "Salvar Consulta" with a client selected in the "Clientes" window:
     *  the open compositions go into that client's history as well (a
     *  client without consent is told why). Nothing without a selection. */
    static void KeepForSelectedClient(MainWindowHost &host);
    /** The client selected in the window; 0 when none. */
    qint64 SelectedClient() const;

private:
    explicit ClientCommands(MainWindowHost &host);
    static ClientCommands *For(MainWindowHost &host);
    bool open();

    MainWindowHost &m_host;
    ClientStore m_store;
    ClientEraser m_eraser{m_store};
    QPointer<TF_CLIENTES> m_window;
};
