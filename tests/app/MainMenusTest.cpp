// The menu bar and toolbar builders over a host that only records: every
// entry and button runs the command it is named after, and each item is
// handed to the host where the window's lookups and enabling rule find it.
#include "MainMenus.h"

#include "MainFrameHost.h"
#include "MainToolBar.h"
#include "TMenuItem.h"
#include "TToolItem.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolBar>

namespace {
// Stands in for the main window: each command only appends its own name to ran, and each item, bar
// and menu the builders hand over is kept by name so the tests can look it up, trigger it and read
// what it ran.
class RecordingHost : public MainFrameHost
{
public:
    // The frame the builders get from Frame(); the menu bar is built on it, and items are parented
    // to it, as the Sair1 check at the end of
    // itemsReachTheHostWhereTheRuleAndTheWindowListFindThem shows.
    QMainWindow window;
    // Names of the commands run, in the order they ran; runOnly clears it before each trigger so
    // it holds one item's commands only.
    QStringList ran;
    // Every menu item kept, by the name the builder gave it; QHash order is unspecified, so tests
    // that walk it compare sets or sort first.
    QHash<QString, TMenuItem *> menuItems;
    // Names handed over with ruled set, in the order they came, so the ordered comparison in the
    // tests also checks the builder's order.
    QStringList switchedByRule;
    QHash<QString, TToolItem *> toolItems;
    // Order of KeepToolItem calls, compared whole against the button table in
    // everyToolbarButtonRunsItsCommand.
    QStringList toolOrder;
    QToolBar *toolBar = nullptr;
    // How many buttons were already kept when the bar arrived; the test expects 0, meaning the bar
    // reaches the host before any of its buttons.
    int toolItemsBeforeBar = 0;
    QMenu *windowMenu = nullptr;

    // Frame() hands out the host's own window, so menus and items built over it live as long as
    // the host does.
    QMainWindow &Frame() override { return window; }
    // Gives a predictable name per code, e.g. code 4 gives "Categoria 4", so a category button's
    // hint can be checked for its own code.
    QString CategoryName(int code) const override { return QStringLiteral("Categoria %1").arg(code); }
    void KeepMenuItem(const QString &name, TMenuItem *item, bool ruled) override
    {
        // A name kept twice fails the test with that name as message: a lookup by name could only
        // ever find one of the two items.
        QVERIFY2(!menuItems.contains(name), qPrintable(name));
        menuItems.insert(name, item);
        if (ruled)
            switchedByRule << name;
    }
    void KeepToolBar(QToolBar *bar) override
    {
        toolBar = bar;
        // Taken at the moment the bar is kept; a builder that adds buttons first would leave a
        // non-zero count here.
        toolItemsBeforeBar = toolItems.size();
    }
    void KeepToolItem(const QString &name, TToolItem *item) override
    {
        // Same rule as for menu items: each button name reaches the host once.
        QVERIFY2(!toolItems.contains(name), qPrintable(name));
        toolItems.insert(name, item);
        toolOrder << name;
    }
    void KeepWindowMenu(QMenu *menu) override { windowMenu = menu; }

// Each use defines an override whose body records the command's identifier as text (#command), so
// the strings the tests expect are the method names themselves, e.g. "Sair1Click".
#define RECORDED(command)                                                                                    \
    void command() override                                                                                  \
    {                                                                                                        \
        ran << QStringLiteral(#command);                                                                     \
    }
    RECORDED(AbrirFoto1Click)
    RECORDED(Fechar1Click)
    RECORDED(FecharTudo1Click)
    RECORDED(Salvar1Click)
    RECORDED(Salvarcomo1Click)
    RECORDED(SalvarAltaResolucao1Click)
    RECORDED(SalvarAntesDepois1Click)
    RECORDED(ConfigurarImpressora1Click)
    RECORDED(Imprimir1Click)
    RECORDED(PrintPreview1Click)
    RECORDED(FolhaConsulta1Click)
    RECORDED(Sair1Click)
    RECORDED(Undo1Click)
    RECORDED(Copiar1Click)
    RECORDED(Colar1Click)
    RECORDED(Inserir1Click)
    RECORDED(ApagarCabelo1Click)
    RECORDED(Redimensionar1Click)
    RECORDED(Replay1Click)
    RECORDED(Zoom1Click)
    RECORDED(Zoom2Click)
    RECORDED(tamanhoOriginal1Click)
    RECORDED(CapturaTWAIN1Click)
    RECORDED(SelecionarCapturaTWAIN1Click)
    RECORDED(Visualizador50Click)
    RECORDED(Visualizador42Click)
    RECORDED(AjustarRosto1Click)
    RECORDED(GravarAjuste1Click)
    RECORDED(OutroRosto1Click)
    RECORDED(AjustarBarba1Click)
    RECORDED(RemoverBarba1Click)
    RECORDED(FotoInteira1Click)
    RECORDED(ImportarCabelo1Click)
    RECORDED(BordasSuaves1Click)
    RECORDED(AjusteFoto1Click)
    RECORDED(AjusteCabelo1Click)
    RECORDED(ColorPanel1Click)
    RECORDED(Flip1Click)
    RECORDED(Coloracao1Click)
    RECORDED(RetoqueCabelo1Click)
    RECORDED(RetoqueFoto1Click)
    RECORDED(Amarelo1Click)
    RECORDED(Marrom1Click)
    RECORDED(Vermelho1Click)
    RECORDED(Preto1Click)
    RECORDED(Normal1Click)
    RECORDED(ArranjarIcones1Click)
    RECORDED(LadoALado1Click)
    RECORDED(Cascata1Click)
    RECORDED(Ajuda2Click)
    RECORDED(Clientes1Click)
    RECORDED(RegistroAcessos1Click)
    RECORDED(ConfigurarBanco1Click)
    RECORDED(CopiaSeguranca1Click)
    RECORDED(RestaurarCopia1Click)
    RECORDED(QuickStartClick)
    RECORDED(SobreoPrograma1Click)
    RECORDED(BT_SCROLLClick)
    RECORDED(BT_MOVEClick)
    RECORDED(BT_ZOOMClick)
    RECORDED(BT_LACOClick)
    RECORDED(BT_SLIDERSClick)
    RECORDED(BT_ThumbsClick)
    RECORDED(BT_CCClick)
    RECORDED(BT_CEClick)
    RECORDED(BT_MCClick)
    RECORDED(BT_MEClick)
    RECORDED(BT_LCClick)
    RECORDED(BT_LEClick)
    RECORDED(BT_MClick)
    RECORDED(GirarEsquerda1Click)
    RECORDED(GirarDireita1Click)
    RECORDED(GirarEsquerda10Click)
    RECORDED(GirarDireita10Click)
    RECORDED(Moldar1Click)
    RECORDED(RestaurarForma1Click)
    RECORDED(Visagismo1Click)
    RECORDED(ApagarCabeloCliente1Click)
    RECORDED(EsconderCabeloCliente1Click)
    RECORDED(MarcarCabeloCliente1Click)
    RECORDED(DesmarcarCabeloCliente1Click)
    RECORDED(CorProprioCabelo1Click)
    RECORDED(SalvarConsulta1Click)
    RECORDED(AbrirConsulta1Click)
    RECORDED(DesfazerCabelo1Click)
    RECORDED(RefazerCabelo1Click)
    RECORDED(AmpliarVista1Click)
    RECORDED(ReduzirVista1Click)
    RECORDED(Vista1001Click)
    RECORDED(DuplicarLook1Click)
#undef RECORDED
};

// Runs one item and returns the commands it ran.
QStringList runOnly(RecordingHost &host, QAction *item)
{
    // Cleared first so an empty result means the item ran no command, and a list of two means one
    // trigger ran two.
    host.ran.clear();
    item->trigger();
    return host.ran;
}
} // namespace

class MainMenusTest : public QObject
{
    Q_OBJECT

private slots:
    void everyMenuEntryRunsTheCommandOfItsName()
    {
        RecordingHost host;
        // Build reports every item through KeepMenuItem, which fills menuItems for the loop below.
        MainMenus::Build(host);
        // Two entries of the Ajuste menu share their names with the
        // Retoque menu's and are told apart by their commands.
        const QHash<QString, QString> renamed = {
            {QStringLiteral("Foto1"), QStringLiteral("AjusteFoto1Click")},
            {QStringLiteral("Cabelo1"), QStringLiteral("AjusteCabelo1Click")},
        };
        QSet<QString> reached;
        int entries = 0;
        for (auto it = host.menuItems.cbegin(); it != host.menuItems.cend(); ++it) {
            TMenuItem *item = it.value();
            // The object name must match the name the host keeps it under, so lookups by object
            // name and by host name find the same item.
            QCOMPARE(item->objectName(), it.key());
            // Entries with a submenu only open it, and the two settings are toggles checked on
            // their own further down.
            if (item->menu() || it.key() == QLatin1String("AjusteAutomatico1") ||
                it.key() == QLatin1String("AbrirFotoInteira1"))
                continue; // a menu of the bar, or a setting read where it is used
            // Most entries run their name plus "Click", e.g. "Salvar1" runs "Salvar1Click"; only
            // the two names in renamed map elsewhere.
            const QString expected = renamed.value(it.key(), it.key() + QStringLiteral("Click"));
            // Exactly one command, and the expected one: a second command or none fails here.
            QCOMPARE(runOnly(host, item), QStringList{expected});
            reached << expected;
            ++entries;
        }
        // With reached a set, its size equalling the count shows no two entries run the same
        // command.
        QCOMPARE(entries, 77);
        QCOMPARE(reached.size(), entries);

        QAction *autoFit = host.menuItems.value(QStringLiteral("AjusteAutomatico1"));
        QVERIFY(autoFit && autoFit->isCheckable());
        // Triggering the setting runs no host command; its state is read where it is used, and
        // after the trigger it is checked.
        QVERIFY(runOnly(host, autoFit).isEmpty());
        QVERIFY(autoFit->isChecked());
        // Off as built, so a window never attached to the stored options
        // opens compositions as small windows at 100 %.
        QAction *openWhole = host.menuItems.value(QStringLiteral("AbrirFotoInteira1"));
        // Checkable and off as built, and triggering it runs nothing either.
        QVERIFY(openWhole && openWhole->isCheckable() && !openWhole->isChecked());
        QVERIFY(runOnly(host, openWhole).isEmpty());
    }

    void menusStandInTheirOrderWithTheirKeys()
    {
        RecordingHost host;
        MainMenus::Build(host);
        QStringList bar;
        // The bar's own actions, one per top-level menu, in the order they stand on the bar.
        for (QAction *menu : host.window.menuBar()->actions())
            bar << menu->objectName();
        QCOMPARE(bar, (QStringList{"Arquivo1", "Editar1", "Imagem1", "AjustedeImagem1", "Desenho1",
                                   "VirtualColor1", "Consulta1", "Janela1", "Ajuda1"}));
        QCOMPARE(host.window.menuBar()->objectName(), QStringLiteral("MM_MENU"));
        QCOMPARE(host.menuItems.value("AbrirFoto1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        // Ctrl+N belongs to "Normal1", the entry that runs Normal1Click.
        QCOMPARE(host.menuItems.value("Normal1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        // Ctrl+O is "Abrir Foto"'s: the original size only shows it.
        QVERIFY(host.menuItems.value("tamanhoOriginal1")->shortcut().isEmpty());
        // The collections exclude each other.
        QAction *v50 = host.menuItems.value("Visualizador50");
        QAction *v42 = host.menuItems.value("Visualizador42");
        // As built the 50 collection is chosen; choosing 42 clears it, as in an exclusive group.
        QVERIFY(v50->isChecked() && !v42->isChecked());
        v42->trigger();
        QVERIFY(!v50->isChecked() && v42->isChecked());
    }

    void itemsReachTheHostWhereTheRuleAndTheWindowListFindThem()
    {
        RecordingHost host;
        MainMenus::Build(host);
        // Ordered comparison: the builder must report the ruled entries in exactly this sequence.
        QCOMPARE(host.switchedByRule,
                 (QStringList{"SalvarAltaResolucao1", "SalvarAntesDepois1", "DesfazerCabelo1",
                              "RefazerCabelo1", "DuplicarLook1", "AjustarRosto1", "AjusteAutomatico1",
                              "GravarAjuste1", "OutroRosto1", "AjustarBarba1", "RemoverBarba1",
                              "FotoInteira1", "EsconderCabeloCliente1", "FolhaConsulta1"}));
        QStringList added;
        // Entries marked with the quendaAddedEntry property are gathered and sorted, since hash
        // order is unspecified.
        for (auto it = host.menuItems.cbegin(); it != host.menuItems.cend(); ++it)
            if (it.value()->property("quendaAddedEntry").toBool())
                added << it.key();
        added.sort();
        QCOMPARE(added, (QStringList{"AbrirFotoInteira1", "AjustarBarba1", "BordasSuaves1", "Coloracao1",
                                     "CorProprioCabelo1", "DesfazerCabelo1", "DesmarcarCabeloCliente1",
                                     "DuplicarLook1", "EsconderCabeloCliente1", "FolhaConsulta1",
                                     "MarcarCabeloCliente1", "RefazerCabelo1", "RemoverBarba1",
                                     "SalvarAltaResolucao1", "SalvarAntesDepois1"}));
        // The window list follows the menu's own entries.
        QVERIFY(host.windowMenu);
        QCOMPARE(host.windowMenu->objectName(), QStringLiteral("Janela1Menu"));
        // With no compositions open, only the menu's four own actions exist, the last of them a
        // separator.
        QCOMPARE(host.windowMenu->actions().size(), 4);
        QVERIFY(host.windowMenu->actions().last()->isSeparator());
        // Items belong to the frame, so they go with it.
        QCOMPARE(host.menuItems.value("Sair1")->parent(), &host.window);
    }

    void everyToolbarButtonRunsItsCommand()
    {
        RecordingHost host;
        MainToolBar::Build(host);
        QVERIFY(host.toolBar);
        QCOMPARE(host.toolBar->objectName(), QStringLiteral("ToolBar1"));
        // The bar was handed to the host before any button was kept.
        QCOMPARE(host.toolItemsBeforeBar, 0);
        const QList<QPair<QString, QString>> buttons = {
            {"BT_Abrir", "AbrirFoto1Click"},
            {"BT_Salvar", "Salvar1Click"},
            {"BT_Imprimir", "Imprimir1Click"},
            {"BT_PREVIEW", "PrintPreview1Click"},
            {"BT_Original", "tamanhoOriginal1Click"},
            {"BT_Replay", "Replay1Click"},
            {"BT_Captura", "CapturaTWAIN1Click"},
            {"BT_SCROLL", "BT_SCROLLClick"},
            {"BT_MOVE", "BT_MOVEClick"},
            {"BT_ZOOM", "BT_ZOOMClick"},
            {"BT_LACO", "BT_LACOClick"},
            {"BT_SLIDERS", "BT_SLIDERSClick"},
            {"BT_COLORACAO", "Coloracao1Click"},
            {"BT_Thumbs", "BT_ThumbsClick"},
            {"BT_CC", "BT_CCClick"},
            {"BT_CE", "BT_CEClick"},
            {"BT_MC", "BT_MCClick"},
            {"BT_ME", "BT_MEClick"},
            {"BT_LC", "BT_LCClick"},
            {"BT_LE", "BT_LEClick"},
            {"BT_M", "BT_MClick"},
            {"BT_Sair", "Sair1Click"},
        };
        QStringList order;
        for (const auto &[name, command] : buttons) {
            // Each named button must exist, run exactly its command and sit on the bar; some reuse
            // menu commands, e.g. BT_Abrir runs AbrirFoto1Click.
            TToolItem *item = host.toolItems.value(name);
            QVERIFY2(item, qPrintable(name));
            QCOMPARE(runOnly(host, item), QStringList{command});
            QVERIFY(host.toolBar->actions().contains(item));
            order << name;
        }
        // The buttons were kept in the same order as the table lists them.
        QCOMPARE(host.toolOrder, order);
    }

    void theToolsExcludeEachOtherFromTheMoveToolOn()
    {
        RecordingHost host;
        MainToolBar::Build(host);
        auto tool = [&host](const char *name) { return host.toolItems.value(QString::fromLatin1(name)); };
        // The move (scroll) tool is on as built.
        QVERIFY(tool("BT_SCROLL")->isChecked());
        // Choosing zoom turns it on and turns the other tools of the group off.
        tool("BT_ZOOM")->trigger();
        QVERIFY(tool("BT_ZOOM")->isChecked());
        QVERIFY(!tool("BT_SCROLL")->isChecked());
        QVERIFY(!tool("BT_LACO")->isChecked());
        // The colour panel's button is outside the group.
        tool("BT_SLIDERS")->trigger();
        QVERIFY(tool("BT_SLIDERS")->isChecked());
        // Zoom stays on after the sliders button is turned on, which shows the two are not in one
        // group.
        QVERIFY(tool("BT_ZOOM")->isChecked());
        // Each category button carries its code and the category's name.
        const char *categories[] = {"BT_CC", "BT_CE", "BT_MC", "BT_ME", "BT_LC", "BT_LE", "BT_M"};
        // Tags follow the array order: BT_CC has tag 0 and BT_M tag 6, each hint naming
        // "Categoria" with that tag, e.g. BT_LC, tag 4, "Categoria 4".
        for (int tag = 0; tag < 7; ++tag) {
            QCOMPARE(tool(categories[tag])->Tag(), tag);
            QVERIFY(tool(categories[tag])->Hint().contains(QStringLiteral("Categoria %1").arg(tag)));
        }
    }
};

QTEST_MAIN(MainMenusTest)
#include "MainMenusTest.moc"
