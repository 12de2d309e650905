// The windows of the client records' settings and access log, driven as a
// person would: "Testar Conexão" says in one Portuguese sentence what it
// found and folds the driver's words away; the access log lists and filters;
// the Clientes window says who is signed in and refuses in Portuguese.
#include "ClientBook.h"
#include "ClientDatabaseTest.h"
#include "ClientEraser.h"
#include "ClientMessages.h"
#include "ClientWindowMessages.h"
#include "TF_ACESSOS.h"
#include "TF_BANCO.h"
#include "TF_CLIENTES.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
QString words(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

TEST(DatabaseSettingsWindow, AResultShownInTheOpenDialogSqueezesNoLineAboveIt)
{
    QTemporaryDir salon;
    DatabaseSettings settings;
    settings.postgres = true;
    TF_BANCO dialog(settings, salon.path(), nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString longSentence = words(ClientMessages::kConnected) + QStringLiteral(" ana (dono) ") +
                                 words(ClientMessages::kOwnerMay) + QLatin1Char(' ') +
                                 words(ClientMessages::kOwnerMay);
    for (const bool details : {false, true}) {
        dialog.ShowResult(true, longSentence, QStringLiteral("linha\n").repeated(12));
        if (details)
            dialog.BT_DETALHES->setChecked(true);
        QCoreApplication::processEvents();
        // Every wrapped label gets the lines its text needs at its width.
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (!label->isVisible() || !label->wordWrap())
                continue;
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString() << (details ? " (details open)" : "");
        }
    }
    dialog.close();
    QCoreApplication::processEvents();
}

TEST(DatabaseSettingsWindow, TestingTellsWhatItFoundAndFoldsTheDriversWordsAway)
{
    QTemporaryDir salon;
    DatabaseSettings settings;
    TF_BANCO dialog(settings, salon.path(), nullptr);
    EXPECT_TRUE(dialog.RB_SQLITE->isChecked());
    EXPECT_FALSE(dialog.ED_ENDERECO->isEnabled());

    // The salon's own file, not made yet: said, and not made by the test.
    EXPECT_FALSE(dialog.TestConnection());
    EXPECT_TRUE(dialog.LB_RESULTADO->text().contains(words(ClientMessages::kNotYetMade)));
    EXPECT_FALSE(QFile::exists(DatabaseAddress::InSalon(salon.path()).file));
    {
        ClientStore made;
        ASSERT_TRUE(made.Open(DatabaseAddress::InSalon(salon.path())).ok());
    }
    EXPECT_TRUE(dialog.TestConnection());
    EXPECT_TRUE(dialog.LB_RESULTADO->text().contains(words(ClientMessages::kConnected)));
    EXPECT_TRUE(dialog.LB_RESULTADO->text().contains(words(ClientMessages::kSingleMay)));

    // A chain's address with a password in it is refused before any connection.
    QTest::mouseClick(dialog.RB_POSTGRES, Qt::LeftButton);
    EXPECT_TRUE(dialog.ED_ENDERECO->isEnabled());
    EXPECT_FALSE(dialog.ED_ARQUIVO->isEnabled());
    dialog.ED_ENDERECO->setText(QStringLiteral("postgresql://maria:segredo@servidor/rede"));
    EXPECT_FALSE(dialog.TestConnection());
    EXPECT_TRUE(dialog.LB_RESULTADO->text().contains(words(ClientMessages::kPasswordInAddress)));

    // A server nobody answers at: a Portuguese sentence; the driver's own
    // words only behind "Detalhes".
    QTemporaryDir nowhere;
    dialog.ED_ENDERECO->setText(QStringLiteral("postgresql://maria@/rede?host=") + nowhere.path());
    EXPECT_FALSE(dialog.TestConnection());
    EXPECT_TRUE(dialog.LB_RESULTADO->text().contains(words(ClientMessages::kNoServer)))
        << dialog.LB_RESULTADO->text().toStdString();
    EXPECT_FALSE(dialog.LB_RESULTADO->text().contains(QLatin1String("connection")));
    EXPECT_FALSE(dialog.BT_DETALHES->isHidden());
    EXPECT_TRUE(dialog.ED_DETALHES->isHidden());
    EXPECT_FALSE(dialog.ED_DETALHES->toPlainText().isEmpty());
    QTest::mouseClick(dialog.BT_DETALHES, Qt::LeftButton);
    EXPECT_FALSE(dialog.ED_DETALHES->isHidden());

    // What OK keeps: the address and the authority, never a password.
    dialog.ED_CA->setText(QStringLiteral("/etc/quenda/rede.crt"));
    QTemporaryDir config;
    QSettings stored(config.filePath(QStringLiteral("q.conf")), QSettings::IniFormat);
    dialog.Settings().Save(stored);
    const DatabaseSettings back = DatabaseSettings::Load(stored);
    EXPECT_TRUE(back.postgres);
    EXPECT_EQ(back.caFile, QStringLiteral("/etc/quenda/rede.crt"));
    EXPECT_EQ(back.Address(salon.path()).caFile, QStringLiteral("/etc/quenda/rede.crt"));
}

using AccessWindowsTest = ClientDatabaseTest;

TEST_P(AccessWindowsTest, TheLogListsAndFiltersAndTheClientsWindowSaysWhoIsSignedIn)
{
    ClientStore store;
    open(store);
    ClientRecord ana, bia;
    ana.name = QStringLiteral("Ana Registro");
    bia.name = QStringLiteral("Bia Registro");
    ASSERT_STORED(store.AddClient(ana));
    ASSERT_STORED(store.AddClient(bia));
    ClientEraser eraser(store);
    QStringList told;
    TF_CLIENTES window(store, eraser, nullptr, [&told](const QString &text) { told << text; });
    window.Reload();
    EXPECT_TRUE(window.LB_ACESSO->text().contains(store.Access().person));
    EXPECT_FALSE(window.BT_REGISTRO->isHidden());
    // Choosing a client is a view of her history.
    ASSERT_STORED(window.Book().Select(ana.id));
    ASSERT_STORED(window.Book().Select(bia.id));
    ASSERT_STORED(window.Book().Select(ana.id));

    TF_ACESSOS log(store, nullptr, [&told](const QString &text) { told << text; });
    ASSERT_TRUE(log.Refresh());
    EXPECT_EQ(log.TB_REGISTRO->rowCount(), 3);
    EXPECT_TRUE(log.TB_REGISTRO->item(0, 2)->text().contains(ana.name));
    EXPECT_EQ(log.TB_REGISTRO->item(0, 3)->text(), words(AccessEntry::Caption(AccessEntry::Action::History)));
    log.ED_CLIENTE->setText(QStringLiteral("bia"));
    QTest::mouseClick(log.BT_FILTRAR, Qt::LeftButton);
    EXPECT_EQ(log.TB_REGISTRO->rowCount(), 1);
    log.ED_CLIENTE->clear();
    log.CB_DE->setChecked(true);
    log.DT_DE->setDate(QDate::currentDate().addDays(1));
    QTest::mouseClick(log.BT_FILTRAR, Qt::LeftButton);
    EXPECT_EQ(log.TB_REGISTRO->rowCount(), 0);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
}

QUENDA_BOTH_DATABASES(AccessWindowsTest);

TEST(ChainWindows, ReceptionIsToldWhatItMayNotDo)
{
    QString why;
    PostgresServer *server = PostgresServer::Shared(&why);
    if (!server)
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(server->Reset(&why)) << why.toStdString();
    // A chain's reception: a person of the group, in the salon of one client.
    DatabaseAddress admin = server->Address();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("chain-setup"));
        db.setHostName(admin.host);
        db.setUserName(admin.user);
        db.setDatabaseName(admin.database);
        ASSERT_TRUE(db.open());
        QFile script(QStringLiteral(QUENDA_CHAIN_SCRIPT));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        // Without psql: its own lines (\set, and the \if block that adds a
        // person from psql's variables) left out, the rest runs as one text.
        QString sql = QString::fromUtf8(script.readAll());
        sql = sql.left(sql.indexOf(QLatin1String("\\if "))) + QStringLiteral("COMMIT;\n");
        sql.remove(QStringLiteral("\\set ON_ERROR_STOP 1"));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT quenda_nova_pessoa('janela_recepcao', 'Centro', 'recepção')")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(
            q.exec(QStringLiteral("INSERT INTO clients (name, name_key, search_key, consent, salon_id)"
                                  " SELECT 'Cliente Centro', 'cliente centro', 'x', 1, id FROM salons"
                                  " WHERE name = 'Centro'")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO consultations (client_id, taken_at, file)"
                                          " SELECT id, '2026-12-10T14:00:00.000Z', 'x' FROM clients")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("chain-setup"));
    DatabaseAddress desk = admin;
    desk.user = QStringLiteral("janela_recepcao");
    ClientStore store;
    ASSERT_STORED(store.Open(desk));
    ClientEraser eraser(store);
    QStringList told;
    TF_CLIENTES window(store, eraser, nullptr, [&told](const QString &text) { told << text; });
    int asked = 0;
    TF_CLIENTES::SetQuestionSink([&asked](const QString &) { return ++asked > 0; });
    window.Reload();
    EXPECT_TRUE(window.LB_ACESSO->text().contains(QStringLiteral("janela_recepcao (recepção, Centro)")))
        << window.LB_ACESSO->text().toStdString();
    EXPECT_TRUE(window.BT_REGISTRO->isHidden());
    ASSERT_STORED(window.Book().SetSearch(QStringLiteral("centro")));
    ASSERT_EQ(window.Book().Found().size(), 1);
    ASSERT_STORED(window.Book().Select(window.Book().Found()[0].id));
    window.Reload();
    // Reception sees no formula to edit, and the dates of visits without
    // a count of looks it cannot see.
    EXPECT_FALSE(window.ED_MARCA->isEnabled());
    ASSERT_EQ(window.LB_HISTORICO->count(), 1);
    EXPECT_FALSE(window.LB_HISTORICO->item(0)->text().contains(words(ClientWindowMessages::kLooksCount)))
        << window.LB_HISTORICO->item(0)->text().toStdString();
    told.clear();
    QTest::mouseClick(window.BT_EXCLUIR, Qt::LeftButton);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(words(ClientMessages::kRefusedErase))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(words(ClientMessages::kReceptionMay)));
    EXPECT_EQ(asked, 0) << "asked to confirm an erasure she may not make";
    told.clear();
    window.ShowAccessLog();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(words(ClientMessages::kRefusedLog)));
    TF_CLIENTES::SetQuestionSink({});
}
