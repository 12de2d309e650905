// "Clientes" through the main window: where the records are, what a bad
// address or a damaged file does to the program (a message, and the
// program goes on working), and the window over the salon's own file.
#include "ClientCommands.h"

#include "CommandLine.h"
#include "ConsultationCommands.h"
#include "ConsultationFile.h"
#include "FormulaShadeDelegate.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "ProgramWindows.h"
#include "SalonBackup.h"
#include "SheetCommand.h"
#include "TF_CLIENTES.h"
#include "TF_CONSULTA.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TMenuItem.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class ClientCommandsTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { StartProgram(2); }
    void cleanup()
    {
        ClientCommands::SetDatabaseOption(QString());
        CloseProgram();
    }

    void theCommandLineNamesTheDatabaseButNeverAPassword()
    {
        CommandLine line = CommandLine::Parse(
            {"quenda", "--database", "postgresql://recepcao@servidor.local:5433/rede_salao"}, "/opt/q");
        QVERIFY(line.error.isEmpty());
        QCOMPARE(line.database, QStringLiteral("postgresql://recepcao@servidor.local:5433/rede_salao"));
        const DatabaseAddress a = DatabaseAddress::Parse(line.database);
        QCOMPARE(a.driver, DatabaseAddress::Driver::PostgreSQL);
        QCOMPARE(a.user, QStringLiteral("recepcao"));
        QCOMPARE(a.host, QStringLiteral("servidor.local"));
        QCOMPARE(a.port, 5433);
        QCOMPARE(a.database, QStringLiteral("rede_salao"));

        line = CommandLine::Parse({"quenda", "--database", "postgresql://recepcao:segredo@servidor/banco"},
                                  "/opt/q");
        QVERIFY(line.error.contains(QStringLiteral("~/.pgpass")));
        QVERIFY(line.database.isEmpty());
        line = CommandLine::Parse({"quenda", "--database"}, "/opt/q");
        QCOMPARE(line.error, QStringLiteral("--database precisa de um endereço."));
        line = CommandLine::Parse({"quenda", "--database", "postgresql://servidor"}, "/opt/q");
        QVERIFY(!line.error.isEmpty());
        // A socket folder for a server on this computer.
        const DatabaseAddress local =
            DatabaseAddress::Parse(QStringLiteral("postgresql://eu@/banco?host=/run/pg"));
        QVERIFY(local.valid());
        QCOMPARE(local.host, QStringLiteral("/run/pg"));
        QVERIFY(!local.Describe().contains(QStringLiteral("segredo")));
    }

    void clientesOpensTheSalonsOwnFileAndFindsAsTyped()
    {
        F_HAIR->MenuItem(QStringLiteral("Clientes1"))->trigger();
        ClientCommands *commands = ClientCommands::Of(*F_HAIR);
        QVERIFY(commands);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        TF_CLIENTES *window = commands->Window();
        QVERIFY(window && window->isVisible());
        QVERIFY(QFile::exists(F_HAIR->AppDir() + QStringLiteral("Clientes.db")));

        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(QStringLiteral("Conceição Araújo"));
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QTest::keyClicks(window->ED_BUSCA, QStringLiteral("conceicao"));
        QCOMPARE(window->LB_CLIENTES->count(), 1);
        QCOMPARE(commands->SelectedClient(), window->Book().Current().id);
        // Its key, and enabled with no composition open.
        TMenuItem *entry = F_HAIR->MenuItem(QStringLiteral("Clientes1"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        QVERIFY(entry->isEnabled());
    }

    void theRecordsComeBackInFrontAfterAMessage()
    {
        F_HAIR->Clientes1Click();
        TF_CLIENTES *window = ClientCommands::Of(*F_HAIR)->Window();
        QVERIFY(window && window->isVisible());
        // What closing a message box does: its owner becomes active.
        F_HAIR->activateWindow();
        QTRY_VERIFY(F_HAIR->isActiveWindow());
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton); // no name: told
        QCOMPARE(m_messages.size(), 1);
        QTRY_VERIFY(window->isActiveWindow());
        // The formula's shade cells offer the salon's chart.
        auto *editors = qobject_cast<FormulaShadeDelegate *>(window->TB_TONALIDADES->itemDelegate());
        QVERIFY(editors);
    }

    void theOpenCompositionsGoIntoTheSelectedClientsHistory()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        F_HAIR->Clientes1Click();
        TF_CLIENTES *window = ClientCommands::Of(*F_HAIR)->Window();
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(QStringLiteral("Com Histórico"));
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        QVERIFY(window->BT_GUARDAR->isEnabled());
        // Without consent nothing is kept.
        QTest::mouseClick(window->BT_GUARDAR, Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("Sem o consentimento")));
        QVERIFY(window->Book().History().isEmpty());
        m_messages.clear();
        window->CB_CONSENTIMENTO->setChecked(true);
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        QTest::mouseClick(window->BT_GUARDAR, Qt::LeftButton);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(window->Book().History().size(), 1);
        const ConsultationRecord &kept = window->Book().History()[0];
        QCOMPARE(kept.looks.size(), 2);
        QVERIFY(!QImage::fromData(kept.looks[0], "JPG").isNull());
        QCOMPARE(window->LV_VISUAIS->count(), 2);
        // The stored file is a consultation file holding both compositions.
        QByteArray file;
        QVERIFY(window->Book().ConsultationFile(0, file).ok());
        std::string error;
        const auto document = ConsultationFile::Decode(
            reinterpret_cast<const std::uint8_t *>(file.constData()), std::size_t(file.size()), error);
        QVERIFY2(document.has_value(), error.c_str());
        QCOMPARE(int(document->compositions.size()), 2);
        QVERIFY(document->compositions[0].model == F_HAIR->Compositions()[0]->Model());
    }

    void salvarConsultaKeepsForTheSelectedClientAndAPastOneOpensAgain()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        const CompositionModel before = F_HAIR->Compositions()[0]->Model();
        F_HAIR->Clientes1Click();
        TF_CLIENTES *window = ClientCommands::Of(*F_HAIR)->Window();
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(QStringLiteral("Volta Semana Que Vem"));
        window->CB_CONSENTIMENTO->setChecked(true);
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        QVERIFY(window->Book().History().isEmpty());

        // The file offered is named after her and the day.
        const QString offered = QFileInfo(ConsultationCommands::SuggestedFile(*F_HAIR)).fileName();
        QCOMPARE(offered, QStringLiteral("Volta Semana Que Vem ") +
                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                              QString::fromLatin1(ConsultationFile::kExtension));
        // The file is still offered; the history gets the consultation too.
        const QString file = QDir(m_salon->AppDir()).filePath(QStringLiteral("visita.quenda"));
        ConsultationCommands::SetRunner([file](bool) { return file; });
        F_HAIR->SalvarConsulta1Click();
        ConsultationCommands::SetRunner({});
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QVERIFY(QFile::exists(file));
        QCOMPARE(window->Book().History().size(), 1);

        // Next visit: nothing open, the past consultation opens from the history.
        F_HAIR->FecharTudo1Click();
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        window->LB_HISTORICO->setCurrentRow(0);
        QVERIFY(window->BT_ABRIR_CONSULTA->isEnabled());
        QTest::mouseClick(window->BT_ABRIR_CONSULTA, Qt::LeftButton);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        const CompositionModel &after = F_HAIR->Compositions()[0]->Model();
        QVERIFY(after.CurrentPhoto() && *after.CurrentPhoto() == *before.CurrentPhoto());
        QCOMPARE(after.Placement(), before.Placement());
    }

    void saveWithoutASelectedClientKeepsNothing()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        const QString file = QDir(m_salon->AppDir()).filePath(QStringLiteral("sem-cliente.quenda"));
        ConsultationCommands::SetRunner([file](bool) { return file; });
        F_HAIR->SalvarConsulta1Click();
        ConsultationCommands::SetRunner({});
        QVERIFY(QFile::exists(file));
        // The records were never opened: saving a file does not open them.
        QVERIFY(!ClientCommands::Of(*F_HAIR));
    }

    void aDamagedFileIsReportedAndTheProgramGoesOn()
    {
        {
            QFile f(F_HAIR->AppDir() + QStringLiteral("Clientes.db"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        F_HAIR->Clientes1Click();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(
            QStringLiteral("O arquivo de clientes está danificado ou não é um banco de dados.")));
        ClientCommands *commands = ClientCommands::Of(*F_HAIR);
        QVERIFY(commands && !commands->Window());
        // The compositions do not depend on it.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QCOMPARE(F_HAIR->CompositionCount(), 1);
    }

    void aClientsSheetIsRecordedEachTimeItLeavesTheProgram()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        F_HAIR->Clientes1Click();
        TF_CLIENTES *window = ClientCommands::Of(*F_HAIR)->Window();
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(QStringLiteral("Folha Registrada"));
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        const qint64 client = window->Book().Current().id;
        QVERIFY(client != 0);
        QTemporaryDir out;
        SheetCommand::SetRunner([&out](TF_CONSULTA &sheet) {
            QVERIFY(sheet.SavePdf(out.filePath(QStringLiteral("1.pdf"))));
            QVERIFY(sheet.SavePdf(out.filePath(QStringLiteral("2.pdf"))));
        });
        F_HAIR->FolhaConsulta1Click();
        SheetCommand::SetRunner({});
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QList<AccessEntry> log;
        QVERIFY(ClientCommands::Of(*F_HAIR)->Store().AccessLog({}, log).ok());
        QCOMPARE(log.size(), 2);
        for (const AccessEntry &e : log) {
            QCOMPARE(e.action, AccessEntry::Action::Print);
            QCOMPARE(e.clientId, client);
        }
    }

    void aBackupIsMadeAndRestoredFromTheMenu()
    {
        F_HAIR->Clientes1Click();
        TF_CLIENTES *window = ClientCommands::Of(*F_HAIR)->Window();
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(QStringLiteral("Antes da Cópia"));
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        QTemporaryDir out;
        const QString copy = out.filePath(QStringLiteral("copia.db"));
        ClientCommands::SetCopyFileChooser([&copy](bool, const QString &) { return copy; });
        F_HAIR->MenuItem(QStringLiteral("CopiaSeguranca1"))->trigger();
        QCOMPARE(m_messages.size(), 1);
        qint64 clients = 0;
        QVERIFY(SalonBackup::Check(copy, &clients).ok());
        QCOMPARE(clients, 1);
        // Later work, then the copy back: asked first, then the old file kept aside.
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(QStringLiteral("Depois da Cópia"));
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
        m_messages.clear();
        QStringList asked;
        TF_HAIR::SetQuestionSink([&asked](const QString &text, const QString &) {
            asked << text;
            return true;
        });
        F_HAIR->MenuItem(QStringLiteral("RestaurarCopia1"))->trigger();
        TF_HAIR::SetQuestionSink({});
        ClientCommands::SetCopyFileChooser({});
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].contains(QStringLiteral("tem 1 clientes")));
        QCOMPARE(m_messages.size(), 1);
        QList<ClientRecord> found;
        QVERIFY(ClientCommands::Of(*F_HAIR)->Store().Search(QString(), 10, found).ok());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].name, QStringLiteral("Antes da Cópia"));
        QStringList aside = QDir(F_HAIR->AppDir()).entryList({QStringLiteral("Clientes.db.anterior-*")});
        QCOMPARE(aside.size(), 1);
    }

    void aServerThatCannotBeReachedIsReported()
    {
        ClientCommands::SetDatabaseOption(
            QStringLiteral("postgresql://ninguem@/banco?host=/nonexistent-socket-dir"));
        F_HAIR->Clientes1Click();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(
            QStringLiteral("Não foi possível falar com o servidor do banco de dados de clientes.")));
    }

    void aNamedDatabaseThatIsNotThereIsCreatedOnlyWhenAsked()
    {
        // The mount point of a share that is not mounted: an empty folder.
        QTemporaryDir share;
        const QString file = share.filePath(QStringLiteral("Clientes.db"));
        ClientCommands::SetDatabaseOption(file);
        QStringList asked;
        bool answer = false;
        MessageBoxes::SetQuestionSink([&](const QString &text, const QString &) {
            asked << text;
            return answer;
        });
        F_HAIR->Clientes1Click();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QStringLiteral("Não há banco de dados de clientes neste lugar:")),
                 qPrintable(asked[0]));
        QVERIFY(asked[0].contains(QDir::toNativeSeparators(file)));
        QVERIFY(!QFile::exists(file));
        QVERIFY(QDir(share.path()).isEmpty());
        QVERIFY(!ClientCommands::Of(*F_HAIR)->Window());
        QVERIFY(m_messages.isEmpty());
        // Asked again, and made where it said.
        answer = true;
        F_HAIR->Clientes1Click();
        QCOMPARE(asked.size(), 2);
        QVERIFY(QFile::exists(file));
        QVERIFY(ClientCommands::Of(*F_HAIR)->Window());
        MessageBoxes::SetQuestionSink({});
    }

    void theSalonsOwnFileIsMadeWithoutAQuestion()
    {
        bool asked = false;
        MessageBoxes::SetQuestionSink([&](const QString &, const QString &) { return asked = true; });
        F_HAIR->Clientes1Click();
        MessageBoxes::SetQuestionSink({});
        QVERIFY(!asked);
        QVERIFY(QFile::exists(F_HAIR->AppDir() + QStringLiteral("Clientes.db")));
    }
};

QTEST_MAIN(ClientCommandsTest)
#include "ClientCommandsTest.moc"
