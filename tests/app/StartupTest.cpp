// Start-up, the main window's menus and toolbar, and the enabling rule,
// driven through the real windows.
#include "CommandLine.h"
#include "CommandState.h"
#include "CompositionTestAccess.h"
#include "FormScale.h"
#include "MainWindowFixture.h"
#include "ProgramWindows.h"
#include "TComboBox.h"
#include "TF_DRAW.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TF_QSTART.h"
#include "TF_SOBRE.h"
#include "TF_THUMBS.h"
#include "TGradientPanel.h"
#include "TMenuItem.h"
#include "TOpenImageDialog.h"
#include "TToolItem.h"

#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <unistd.h>

// Drives the real program windows through the fixture's helpers. QtTest runs init before and
// cleanup after every test slot, so each test starts with freshly opened windows and no
// composition left over from an earlier one.
class StartupTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Opens the salon's sample photo as one composition; calling it twice gives two compositions,
    // which closingOneOfTwoKeepsTheCommands relies on.
    void openPhoto() { F_HAIR->OpenPhotoFile(m_salon->PhotoPath()); }

    // Every entry and item that needs a composition, as the rule lists them.
    QList<QAction *> ruledCommands() const
    {
        // Looks each command up by object name, menu entries first, then toolbar items; callers
        // either loop over every action or sort the names before comparing, so the order here
        // carries no meaning.
        QList<QAction *> list;
        for (const char *name :
             {"Fechar1", "FecharTudo1", "Salvar1", "Salvarcomo1", "Imprimir1", "PrintPreview1", "Undo1",
              "Copiar1", "Inserir1", "ApagarCabelo1", "Redimensionar1", "Replay1", "Zoom1", "Zoom2",
              "tamanhoOriginal1", "AjustedeImagem1", "Desenho1", "VirtualColor1"})
            list << F_HAIR->MenuItem(QString::fromLatin1(name));
        for (const char *name : {"BT_Salvar", "BT_Imprimir", "BT_Replay", "BT_Original", "BT_ZOOM",
                                 "BT_PREVIEW", "BT_SCROLL", "BT_MOVE", "BT_LACO", "BT_SLIDERS"})
            list << F_HAIR->ToolItem(QString::fromLatin1(name));
        return list;
    }

    // The counterpart list: commands that must stay enabled whether or not a composition is open,
    // including the top-level Arquivo, Editar and Imagem menus themselves.
    QList<QAction *> alwaysAvailable() const
    {
        QList<QAction *> list;
        for (const char *name : {"AbrirFoto1", "ConfigurarImpressora1", "Sair1", "Colar1", "CapturaTWAIN1",
                                 "SelecionarCapturaTWAIN1", "Visualizador50", "Visualizador42", "Janela1",
                                 "Ajuda1", "Arquivo1", "Editar1", "Imagem1"})
            list << F_HAIR->MenuItem(QString::fromLatin1(name));
        for (const char *name : {"BT_Abrir", "BT_Captura", "BT_Thumbs", "BT_CC", "BT_CE", "BT_MC", "BT_ME",
                                 "BT_LC", "BT_LE", "BT_M", "BT_Sair"})
            list << F_HAIR->ToolItem(QString::fromLatin1(name));
        return list;
    }

    // Checks both lists at once: ruled commands must match the wanted state, while
    // always-available ones must be enabled in either case. A failing QVERIFY2 returns only from
    // this helper, not from the calling test; the failure is still recorded and the message names
    // the offending action.
    void expectRuled(bool enabled)
    {
        for (QAction *a : ruledCommands())
            QVERIFY2(a->isEnabled() == enabled, qPrintable(a->objectName()));
        for (QAction *a : alwaysAvailable())
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    }

private slots:
    // The question sink is installed before the windows open, and it answers true to every
    // question, so no test stops at a prompt; the 3 passed to PrepareSalon is used as given.
    void init()
    {
        PrepareSalon(3);
        TF_HAIR::SetQuestionSink([](const QString &, const QString &) { return true; });
        OpenProgramWindows();
    }

    // Undoes init in reverse order. The dialog runner that some tests install is cleared first so
    // later tests get none. The question sink is dropped only after the program closes, so any
    // question asked while closing is still answered.
    void cleanup()
    {
        TOpenImageDialog::SetRunner({});
        CloseProgram();
        TF_HAIR::SetQuestionSink({});
    }

    // Start-up state: the eight windows are created in a fixed order with their titles, and the
    // browser and first-steps windows stay hidden.
    void createsTheEightWindowsInOrder()
    {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("QUENDA 5"));
        QCOMPARE(ProgramWindows::CreationOrder(),
                 QStringList({"F_HAIR", "F_THUMBS", "F_SOBRE", "F_DRAW", "F_PREVIEW", "F_IMPRESSAO",
                              "F_PREVIEW2", "F_QSTART"}));
        QCOMPARE(F_THUMBS->windowTitle(), QStringLiteral("Viewer Quenda 5.0"));
        QCOMPARE(F_SOBRE->windowTitle(), QStringLiteral("Copyright"));
        QCOMPARE(F_DRAW->windowTitle(), QStringLiteral("Retoque Quenda"));
        QCOMPARE(F_QSTART->windowTitle(), QStringLiteral("Bemvindo ao Quenda!"));
        QVERIFY(!F_THUMBS->isVisible());
        QVERIFY(!F_QSTART->isVisible());
        // The hand-off starts with the salon's folder, catalogue folder Quenda5 and hair type "0";
        // the type combo lists the salon's categories with the first one chosen.
        QCOMPARE(F_HAIR->HandOff().AppDir, m_salon->AppDir());
        QCOMPARE(F_HAIR->HandOff().CatalogueFolder, QStringLiteral("Quenda5"));
        QCOMPARE(F_HAIR->HandOff().HairType, QStringLiteral("0"));
        QCOMPARE(F_HAIR->CB_TIPO->Items(), TestSalon::Categories());
        QCOMPARE(F_HAIR->CB_TIPO->currentIndex(), 0);
    }

    // One row per menu entry, addressed by menu index and entry index. An empty caption marks a
    // separator, and an empty key means no shortcut. Menu 6 (Consulta) has no rows here because
    // theConsultationMenuKeepsEachEntrysEnabling checks it.
    void menuBarHasEveryEntryInPlace_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        const struct
        {
            int menu, entry;
            const char *name, *caption, *key;
        } rows[] = {
            {0, 0, "AbrirFoto1", "&Abrir Foto", "Ctrl+O"},
            {0, 1, "Fechar1", "&Fechar", "Ctrl+F4"},
            {0, 2, "FecharTudo1", "F&echar Tudo", ""},
            {0, 3, "N1", "", ""},
            {0, 4, "Salvar1", "&Salvar", "Ctrl+S"},
            {0, 5, "Salvarcomo1", "Salvar &Como...", "Ctrl+A"},
            {0, 6, "N2", "", ""},
            {0, 7, "ConfigurarImpressora1", "Configurar I&mpressora", "Ctrl+I"},
            {0, 8, "Imprimir1", "&Imprimir", "Ctrl+P"},
            {0, 9, "PrintPreview1", "&Visualizar Impressão", "Ctrl+W"},
            {0, 10, "N3", "", ""},
            {0, 11, "Sair1", "Sai&r", "Ctrl+X"},
            {1, 0, "Undo1", "&Undo", "Ctrl+Z"},
            {1, 1, "Copiar1", "&Copiar", "Ctrl+C"},
            {1, 2, "Colar1", "Co&lar", "Ctrl+V"},
            {1, 3, "N5", "", ""},
            {1, 4, "Inserir1", "&Inserir", "Ins"},
            {1, 5, "ApagarCabelo1", "&Apagar", "Del"},
            {1, 6, "Redimensionar1", "&Redimensionar", "F3"},
            {2, 0, "Replay1", "&Replay", "Ctrl+R"},
            {2, 1, "Zoom1", "Zoom &Out", "F8"},
            {2, 2, "Zoom2", "Zoom &In", "F9"},
            {2, 3, "tamanhoOriginal1", "Tamanho &Original", ""}, // shown only: Ctrl+O opens photos
            {2, 4, "N4", "", ""},
            {2, 5, "CapturaTWAIN1", "&Captura TWAIN", ""},
            {2, 6, "SelecionarCapturaTWAIN1", "&Selecionar Captura TWAIN", ""},
            {2, 7, "N6", "", ""},
            {2, 8, "Visualizador50", "&Visualizador Quenda 5.0", "F12"},
            {2, 9, "Visualizador42", "Pelvane Collection I", "F11"},
            {3, 0, "Foto1", "&Foto", ""},
            {3, 1, "Cabelo1", "&Cabelo", ""},
            {3, 2, "ColorPanel1", "Color &Panel", "F10"},
            {3, 3, "Flip1", "&Flip", "Ctrl+F"},
            {4, 0, "RetoqueCabelo1", "&Cabelo", ""},
            {4, 1, "RetoqueFoto1", "&Foto", ""},
            {5, 0, "Amarelo1", "&Amarelo", "F4"},
            {5, 1, "Marrom1", "&Marrom", "F5"},
            {5, 2, "Vermelho1", "&Vermelho", "F6"},
            {5, 3, "Preto1", "&Preto", "F7"},
            {5, 4, "Normal1", "&Normal", "Ctrl+N"},
            // Janela and Ajuda follow the Consulta menu.
            {7, 0, "ArranjarIcones1", "&Arranjar Ícones", ""},
            {8, 0, "Ajuda2", "&Tópicos de Ajuda", "F1"},
            {8, 1, "QuickStart", "&Primeiros Passos", "F2"},
            {8, 2, "SobreoPrograma1", "&Sobre o Programa", ""},
        };
        // Each row is tagged with the entry's object name so a failure names the entry. Captions
        // are read as UTF-8 because some contain accented letters, such as "&Arranjar Ícones".
        for (const auto &r : rows)
            QTest::addRow("%s", r.name) << r.menu << r.entry << QString::fromUtf8(r.name)
                                        << QString::fromUtf8(r.caption) << QString::fromLatin1(r.key);
    }

    void menuBarHasEveryEntryInPlace()
    {
        QFETCH(int, menu);
        QFETCH(int, entry);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QAction *action = F_HAIR->MenuEntry(menu, entry);
        QVERIFY(action);
        QCOMPARE(action->objectName(), name);
        // A separator row only needs the right name and the separator flag, so the caption and key
        // checks are skipped.
        if (caption.isEmpty()) {
            QVERIFY(action->isSeparator());
            return;
        }
        auto *item = qobject_cast<TMenuItem *>(action);
        QVERIFY(item);
        QCOMPARE(item->Caption(), caption);
        // An empty key compares against an empty QKeySequence. For example, tamanhoOriginal1 must
        // carry no real shortcut even though its text shows Ctrl+O.
        QCOMPARE(action->shortcut(), QKeySequence(key));
    }

    void menusAreInOrder()
    {
        QStringList captions;
        for (QAction *a : F_HAIR->menuBar()->actions())
            captions << qobject_cast<TMenuItem *>(a)->Caption();
        QCOMPARE(captions, QStringList({"&Arquivo", "&Editar", "&Imagem", "Aj&uste", "&Retoque",
                                        "&Virtual Color", "&Consulta", "&Janela", "A&juda"}));
        QVERIFY(F_HAIR->MenuItem("Visualizador50")->isChecked());
        QVERIFY(!F_HAIR->MenuItem("Visualizador42")->isChecked());
        // Ctrl+O appears after a tab in this entry's text only; the working Ctrl+O belongs to
        // AbrirFoto1, as ctrlOOpensThePhotoDialogNotOriginalSize checks.
        QVERIFY(F_HAIR->MenuItem("tamanhoOriginal1")->text().endsWith(QStringLiteral("\tCtrl+O")));
    }

    // Rows follow the toolbar's order and give name, section, caption and hint; an empty caption
    // means the item is shown without one.
    void toolbarItemsInOrderWithSectionsAndHints()
    {
        const struct
        {
            const char *name, *section, *caption, *hint;
        } rows[] = {
            {"BT_Abrir", "ARQUIVO", "Abrir", "Abrir Foto"},
            {"BT_Salvar", "ARQUIVO", "Salvar", "Salvar"},
            {"BT_Imprimir", "ARQUIVO", "Imprimir", "Imprimir"},
            {"BT_PREVIEW", "EDITAR", "", "Visualizar Impressão"},
            {"BT_Original", "EDITAR", "Tamanho Original", "Foto e Cabelo Originais"},
            {"BT_Replay", "EDITAR", "Replay", "Replay"},
            {"BT_Captura", "CAPTURA", "Captura TWAIN", "Captura TWAIN|"},
            {"BT_SCROLL", "IMAGEM", "", "Mover"},
            {"BT_MOVE", "IMAGEM", "", "Redimensionar"},
            {"BT_ZOOM", "IMAGEM", "", "Zoom"},
            {"BT_LACO", "IMAGEM", "", "Selecionar"},
            {"BT_SLIDERS", "IMAGEM", "", "Cores Cabelo"},
            {"BT_COLORACAO", "IMAGEM", "", "Coloração"},
            {"BT_Thumbs", "CABELOS", "Thumbnails", "Ver & Abrir Fotos"},
            {"BT_CC", "CABELOS", "", "Ver/Abrir Curtos e Claros"},
            {"BT_CE", "CABELOS", "", "Ver/Abrir Curtos e Escuros"},
            {"BT_MC", "CABELOS", "", "Ver/Abrir Médios e Claros"},
            {"BT_ME", "CABELOS", "", "Ver/Abrir Médios e Escuros"},
            {"BT_LC", "CABELOS", "", "Ver/Abrir Longos e Claros"},
            {"BT_LE", "CABELOS", "", "Ver/Abrir Longos e Escuros"},
            {"BT_M", "CABELOS", "", "Ver/Abrir Masculinos"},
            {"BT_Sair", "SAIDA", "Sair", "Sair|"},
        };
        // Only TToolItem actions are collected, so any other action on the toolbar is skipped and
        // the item indexes line up with the rows.
        QList<TToolItem *> items;
        for (QAction *a : F_HAIR->ToolBar1->actions())
            if (auto *item = qobject_cast<TToolItem *>(a))
                items << item;
        QCOMPARE(items.size(), int(std::size(rows)));
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->objectName(), QString::fromLatin1(rows[i].name));
            QCOMPARE(items[i]->Section(), QString::fromLatin1(rows[i].section));
            QCOMPARE(items[i]->Caption(), QString::fromUtf8(rows[i].caption));
            QCOMPARE(items[i]->Hint(), QString::fromUtf8(rows[i].hint));
        }
        // The part of a hint before "|" becomes the tooltip: "Captura TWAIN|" gives the tooltip
        // "Captura TWAIN", and "Sair|" gives an empty status tip.
        QCOMPARE(F_HAIR->ToolItem("BT_Captura")->toolTip(), QStringLiteral("Captura TWAIN"));
        QCOMPARE(F_HAIR->ToolItem("BT_Sair")->statusTip(), QString());
        // Items 14 to 20 are BT_CC, BT_CE, BT_MC, BT_ME, BT_LC, BT_LE and BT_M, so their tags run
        // 0 to 6 in that order.
        for (int tag = 0; tag < 7; ++tag)
            QCOMPARE(items[14 + tag]->Tag(), tag);
        QCOMPARE(F_HAIR->ToolBar1->height(), 37);
    }

    // The scroll tool is checked at start, and the four tools form one exclusive group in this
    // order, so checking one unchecks the others.
    void theFourToolsAreOneExclusiveGroup()
    {
        TToolItem *scroll = F_HAIR->ToolItem("BT_SCROLL");
        QVERIFY(scroll->isChecked());
        QActionGroup *group = scroll->actionGroup();
        QVERIFY(group && group->isExclusive());
        QStringList names;
        for (QAction *a : group->actions())
            names << a->objectName();
        QCOMPARE(names, QStringList({"BT_SCROLL", "BT_MOVE", "BT_ZOOM", "BT_LACO"}));
    }

    // Cross-checks CommandState's tables against the windows. Each entry position must reach the
    // action with that name, and it must be the same object MenuItem finds by name. Each menu
    // position must hold a real menu, and each tool name must exist on the toolbar.
    void eachPositionOfTheRuleReachesTheEntryItNames()
    {
        QStringList declared;
        for (const CommandState::Position &p : CommandState::kEntries) {
            QAction *entry = F_HAIR->MenuEntry(p.menu, p.entry);
            QVERIFY2(entry, p.name);
            QCOMPARE(entry->objectName(), QString::fromLatin1(p.name));
            QCOMPARE(entry, static_cast<QAction *>(F_HAIR->MenuItem(QString::fromLatin1(p.name))));
            declared << entry->objectName();
        }
        for (const CommandState::Position &p : CommandState::kMenus) {
            QAction *menu = F_HAIR->MenuAction(p.menu);
            QVERIFY2(menu && menu->menu(), p.name);
            QCOMPARE(menu->objectName(), QString::fromLatin1(p.name));
            declared << menu->objectName();
        }
        for (const char *name : CommandState::kTools) {
            QVERIFY2(F_HAIR->ToolItem(QString::fromLatin1(name)), name);
            declared << QString::fromLatin1(name);
        }
        // The table and the list of commands that need a composition agree.
        QStringList expected;
        for (QAction *a : ruledCommands())
            expected << a->objectName();
        // Sorting both lists makes the comparison ignore order. The three tables together must
        // name exactly the commands in ruledCommands, no more and no fewer, and a name repeated in
        // either list makes them differ.
        declared.sort();
        expected.sort();
        QCOMPARE(declared, expected);
    }

    // With no composition, every entry outside the rule's table must be enabled unless it is in
    // the following list, which must be disabled. After a photo is opened, every entry in
    // following must be enabled.
    void theRuleSwitchesNoEntryOutsideItsTable()
    {
        // Besides the table, only the commands that work on a composition
        // (face fitting, whole photo, photographic output, the hair's
        // history, a copy of the look, hiding her own hair) follow the rule.
        const QStringList following = {"AjustarRosto1",      "AjusteAutomatico1", "GravarAjuste1",
                                       "OutroRosto1",        "FotoInteira1",      "SalvarAltaResolucao1",
                                       "SalvarAntesDepois1", "FolhaConsulta1",    "DesfazerCabelo1",
                                       "RefazerCabelo1",     "DuplicarLook1",     "EsconderCabeloCliente1",
                                       "AjustarBarba1",      "RemoverBarba1"};
        const QList<QAction *> ruledList = ruledCommands();
        const QSet<QAction *> ruled(ruledList.begin(), ruledList.end());
        F_HAIR->FormActivate();
        // Walks the menus by index, assuming MenuAction(i) is the i-th action of the menu bar.
        for (int menu = 0; menu < F_HAIR->menuBar()->actions().size(); ++menu) {
            const QList<QAction *> entries = F_HAIR->MenuAction(menu)->menu()->actions();
            for (QAction *entry : entries) {
                // Entries of a menu whose menu action is itself ruled are skipped, because that
                // whole menu follows the rule.
                if (ruled.contains(entry) || ruled.contains(F_HAIR->MenuAction(menu)) || entry->isSeparator())
                    continue;
                const bool follows = following.contains(entry->objectName());
                QVERIFY2(entry->isEnabled() != follows, qPrintable(entry->objectName()));
            }
        }
        openPhoto();
        for (const QString &name : following)
            QVERIFY2(F_HAIR->MenuItem(name)->isEnabled(), qPrintable(name));
    }

    void theConsultationMenuKeepsEachEntrysEnabling()
    {
        // Its own menu before Janela; saving, opening and the clients work
        // without a composition (saving says there is nothing to save), the
        // sheet needs one; the designed entries keep theirs.
        F_HAIR->FormActivate();
        // Consulta sits at index 6, just before Janela at 7, matching the order menusAreInOrder
        // checks.
        QAction *consulta = F_HAIR->MenuAction(6);
        QVERIFY(consulta && consulta->menu());
        QCOMPARE(consulta->objectName(), QStringLiteral("Consulta1"));
        QStringList names;
        for (QAction *a : consulta->menu()->actions())
            if (!a->isSeparator())
                names << a->objectName();
        QCOMPARE(names,
                 QStringList({"SalvarConsulta1", "AbrirConsulta1", "FolhaConsulta1", "Clientes1",
                              "RegistroAcessos1", "ConfigurarBanco1", "CopiaSeguranca1", "RestaurarCopia1"}));
        QVERIFY(consulta->isEnabled());
        for (const char *name : {"SalvarConsulta1", "AbrirConsulta1", "Clientes1"})
            QVERIFY2(F_HAIR->MenuItem(QLatin1String(name))->isEnabled(), name);
        QVERIFY(!F_HAIR->MenuItem(QStringLiteral("FolhaConsulta1"))->isEnabled());
        // With nothing open, the ruled commands are off while the three Consulta entries above
        // stay on. After a photo is opened, the sheet entry and every ruled command turn on.
        expectRuled(false);
        openPhoto();
        for (const char *name : {"SalvarConsulta1", "AbrirConsulta1", "FolhaConsulta1", "Clientes1"})
            QVERIFY2(F_HAIR->MenuItem(QLatin1String(name))->isEnabled(), name);
        expectRuled(true);
        // Sair ends Arquivo again.
        QCOMPARE(F_HAIR->MenuAction(0)->menu()->actions().last()->objectName(), QStringLiteral("Sair1"));
    }

    void withNoCompositionOnlyTheAlwaysAvailableCommandsWork()
    {
        // FormActivate applies the rule while no composition is open.
        F_HAIR->FormActivate();
        expectRuled(false);
    }

    void openingAndClosingTheOnlyCompositionDisablesAgain()
    {
        openPhoto();
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        expectRuled(true);
        // The rule is already applied when Fechar1Click returns, but the window is removed later,
        // so the count is awaited with QTRY_COMPARE, which keeps processing events and retrying
        // until it matches or times out.
        F_HAIR->Fechar1Click();
        expectRuled(false);
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
    }

    void closingOneOfTwoKeepsTheCommands()
    {
        openPhoto();
        openPhoto();
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        F_HAIR->Fechar1Click();
        // One of two compositions remains, so the commands stay on even before the closed window
        // is gone.
        expectRuled(true);
        QTRY_COMPARE(F_HAIR->CompositionCount(), 1);
    }

    void closeAllWithThreeEndsDisabled()
    {
        openPhoto();
        openPhoto();
        openPhoto();
        // Each closing composition re-evaluates while still counted; record
        // what it saw through the rule's visible effect on one entry.
        QList<bool> seen;
        QAction *save = F_HAIR->MenuItem("Salvar1");
        // Records Salvar1's enabled state at each change. Earlier records may be true because each
        // closing composition re-evaluates the rule while it is still counted; only the last
        // record must be false.
        connect(save, &QAction::changed, this, [&] { seen << save->isEnabled(); });
        F_HAIR->FecharTudo1Click();
        expectRuled(false);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), false);
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        // The close-all flag must be cleared again once every composition has closed.
        QVERIFY(!F_HAIR->HandOff().ClosingAll);
    }

    void closeAllWithNothingOpenOnlyDisables()
    {
        // Close-all with nothing open must not fail, and it still leaves the ruled commands off.
        F_HAIR->FecharTudo1Click();
        expectRuled(false);
        QCOMPARE(F_HAIR->CompositionCount(), 0);
    }

    void ctrlOOpensThePhotoDialogNotOriginalSize()
    {
        openPhoto();
        int dialogRuns = 0;
        // Replaces the dialog's run: it counts runs and returns false, as a cancelled dialog
        // would, so nothing is opened.
        TOpenImageDialog::SetRunner([&](TOpenImageDialog &) {
            ++dialogRuns;
            return false;
        });
        QSignalSpy original(F_HAIR->MenuItem("tamanhoOriginal1"), &QAction::triggered);
        // Key shortcuts only reach an active window, so the test waits until the main window is
        // active before pressing Ctrl+O.
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
        QTest::keyClick(F_HAIR, Qt::Key_O, Qt::ControlModifier);
        // Ctrl+O must run the open dialog exactly once and must never trigger the original-size
        // entry. The cancelled dialog leaves the single composition as it was, and FromFile stays
        // false.
        QCOMPARE(dialogRuns, 1);
        QCOMPARE(original.count(), 0);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        QVERIFY(!F_HAIR->HandOff().FromFile);
    }

    void openingAMissingFileTellsTheUser()
    {
        // The runner sets a file name that does not exist and returns true, as if the user had
        // accepted the dialog.
        TOpenImageDialog::SetRunner([&](TOpenImageDialog &d) {
            d.SetFileName(m_salon->AppDir() + QStringLiteral("nao-existe.jpg"));
            return true;
        });
        F_HAIR->AbrirFoto1Click();
        // The message is "Arquivo não encontrado." and a newline, followed by the full path that
        // was asked for.
        QCOMPARE(m_messages, QStringList({QStringLiteral("Arquivo não encontrado.\n") + m_salon->AppDir() +
                                          QStringLiteral("nao-existe.jpg")}));
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        QVERIFY(!F_HAIR->HandOff().FromFile);
    }

    void openingABrokenPhotoBuildsNoWindow()
    {
        const QString broken = m_salon->AppDir() + QStringLiteral("quebrada.jpg");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Writes a few header bytes followed by plain text, so the file exists but the program
        // must refuse it: no composition, one message and no active subwindow.
        f.write("\xFF\xD8\xFF\xE0 not really a jpeg");
        f.close();
        F_HAIR->OpenPhotoFile(broken);
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(!F_HAIR->MdiArea()->activeSubWindow());
    }

    void photosDroppedOnTheFrameOpenAsCompositions()
    {
        // The mime data is allocated here and deleted at the end, because neither event takes
        // ownership of it.
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(m_salon->PhotoPath()),
                       QUrl::fromLocalFile(m_salon->AppDir() + QStringLiteral("sumiu.jpg"))});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F_HAIR, &enter);
        // The frame has to accept the drag-enter before it gets the drop. The drop carries one
        // existing photo and one missing file, so it yields one composition and one not-found
        // message.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F_HAIR, &drop);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        QCOMPARE(parts(F_HAIR->Compositions()[0])->lblFilename, m_salon->PhotoPath());
        QCOMPARE(m_messages, QStringList({QStringLiteral("Arquivo não encontrado.\n") + m_salon->AppDir() +
                                          QStringLiteral("sumiu.jpg")}));
        QVERIFY(!F_HAIR->HandOff().FromFile);
        delete mime;
    }

    void quickStartKeepsThePageLastChosen()
    {
        F_HAIR->QuickStartClick();
        QVERIFY(F_QSTART->isVisible());
        QCOMPARE(F_QSTART->PageControl1->count(), 4);
        QCOMPARE(F_QSTART->PageControl1->currentIndex(), 0);
        F_QSTART->PageControl1->setCurrentIndex(2);
        // Escape hides the window, and opening it again keeps page 2 instead of going back to page
        // 0.
        QTest::keyClick(F_QSTART, Qt::Key_Escape);
        QVERIFY(!F_QSTART->isVisible());
        F_HAIR->QuickStartClick();
        QCOMPARE(F_QSTART->PageControl1->currentIndex(), 2);
        // The pages must hold labels named Label1 through Label24.
        for (int i = 1; i <= 24; ++i)
            QVERIFY2(F_QSTART->findChild<QLabel *>(QStringLiteral("Label%1").arg(i)),
                     qPrintable(QString::number(i)));
    }

    void colourPanelKeepsItsSize()
    {
        TGradientPanel *panel = F_HAIR->GradientPanel1;
        // The colour panel holds 257 x 242: both resize and setGeometry leave its size unchanged,
        // and it starts hidden.
        QCOMPARE(panel->size(), QSize(257, 242));
        panel->resize(400, 100);
        QCOMPARE(panel->size(), QSize(257, 242));
        panel->setGeometry(10, 10, 20, 500);
        QCOMPARE(panel->size(), QSize(257, 242));
        QVERIFY(!panel->isVisible());
    }

    void helpShowsTheHelpFileOrSaysItIsMissing()
    {
        // Without QUENDA.HLP in the program folder, the command gives one message naming the file.
        // Once an HTML file is written there, the same command adds no message and shows a child
        // named HelpViewer.
        F_HAIR->Ajuda2Click();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("QUENDA.HLP")));
        QFile help(m_salon->AppDir() + QStringLiteral("QUENDA.HLP"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("<html><body><h1>Ajuda</h1><p>Como abrir uma foto.</p></body></html>");
        help.close();
        F_HAIR->Ajuda2Click();
        QCOMPARE(m_messages.size(), 1);
        QWidget *viewer = F_HAIR->findChild<QWidget *>(QStringLiteral("HelpViewer"));
        QVERIFY(viewer && viewer->isVisible());
    }

    void leavingClosesCompositionsThenTheBrowser()
    {
        openPhoto();
        openPhoto();
        F_THUMBS->show();
        // Leaving hides the browser and the main window at once, while the two compositions go
        // away later, hence the wait on the count.
        F_HAIR->Sair1Click();
        QVERIFY(!F_THUMBS->isVisible());
        QVERIFY(!F_HAIR->isVisible());
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
    }

    void formScaleFollowsTheScreen()
    {
        // Design screen: nothing changes.
        FormScaleResult same = FormScale::Compute(544, 279, 550, 300, 800, 600, 96);
        QCOMPARE(same.clientWidth, 544);
        QCOMPARE(same.clientHeight, 279);
        QVERIFY(!same.scaleContents);
        QCOMPARE(same.outerWidth, 550);
        // 1280 x 1024: whole-number division of each side.
        FormScaleResult big = FormScale::Compute(544, 279, 550, 300, 1280, 1024, 96);
        QCOMPARE(big.clientWidth, 544 * 1280 / 800);
        QCOMPARE(big.clientHeight, 279 * 1024 / 600);
        QVERIFY(big.scaleContents);
        QCOMPARE(big.outerWidth, big.clientWidth + 6);
        // 120 dpi scales the outer size once more.
        FormScaleResult dpi = FormScale::Compute(100, 100, 110, 130, 800, 600, 120);
        QCOMPARE(dpi.outerWidth, 110 * 120 / 96);
        QCOMPARE(dpi.outerHeight, 130 * 120 / 96);
    }

    void programIconInEverySizeOnTheWindows()
    {
        const QIcon icon = F_HAIR->windowIcon();
        QList<QSize> sizes;
        // The icon must offer exactly these eight sizes in this order, and the first-steps window
        // must offer the same list.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            sizes << QSize(size, size);
        QCOMPARE(icon.availableSizes(), sizes);
        // Drawn, not an empty placeholder: the middle of the large one is opaque.
        const QImage large = icon.pixmap(QSize(256, 256)).toImage();
        QCOMPARE(large.size(), QSize(256, 256));
        // The centre pixel of the 256 size must be fully opaque, which an empty pixmap would fail.
        QCOMPARE(qAlpha(large.pixel(128, 128)), 255);
        QCOMPARE(F_QSTART->windowIcon().availableSizes(), sizes);
    }

    void pasteIntoAnUnwritableSalonSaysWhatToDo()
    {
        // Owner permissions do not stop root, so the test is skipped there.
        if (::geteuid() == 0)
            QSKIP("root writes in any folder");
        const QString catalogue = m_salon->AppDir() + QStringLiteral("Quenda5");
        const QFile::Permissions before = QFile::permissions(catalogue);
        // The catalogue folder is left readable and searchable by its owner but not writable.
        QVERIFY(QFile::setPermissions(catalogue, QFile::ReadOwner | QFile::ExeOwner));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QApplication::clipboard()->setImage(picture);
        F_HAIR->MenuItem(QStringLiteral("Colar1"))->trigger();
        // The permissions are restored before any check, because a failing QCOMPARE returns at
        // once and would otherwise leave the folder unwritable for cleanup and later tests.
        QFile::setPermissions(catalogue, before);
        QCOMPARE(m_messages,
                 QStringList({QStringLiteral("A pasta do salão não permite gravação. Inicie o Quenda "
                                             "com --home e uma pasta onde seja possível gravar.")}));
        // After the refused paste the message explains the --home option, and no composition is
        // active.
        QVERIFY(!F_HAIR->ActiveComposition());
    }

    void commandLineTakesHomeAndPhotos()
    {
        const CommandLine plain = CommandLine::Parse({"quenda"}, QStringLiteral("/opt/q"));
        // With no options, the folder passed in becomes the app dir with a trailing slash added:
        // "/opt/q" gives "/opt/q/".
        QCOMPARE(plain.appDir, QStringLiteral("/opt/q/"));
        QVERIFY(plain.error.isEmpty());
        const CommandLine home =
            CommandLine::Parse({"quenda", "--home", m_salon->AppDir(), "a.jpg"}, "/opt/q");
        // --home followed by a folder replaces the app dir, and the next argument becomes a photo
        // path ending in "/a.jpg".
        QCOMPARE(home.appDir, m_salon->AppDir());
        QCOMPARE(home.photos.size(), 1);
        QVERIFY2(home.photos[0].endsWith(QStringLiteral("/a.jpg")), qPrintable(home.photos[0]));
        // Each of these must report an error: --home with no folder, --home with a folder that
        // does not exist, and an unknown option.
        QVERIFY(!CommandLine::Parse({"quenda", "--home"}, "/opt/q").error.isEmpty());
        QVERIFY(!CommandLine::Parse({"quenda", "--home", "/nao/existe"}, "/opt/q").error.isEmpty());
        QVERIFY(!CommandLine::Parse({"quenda", "--bogus"}, "/opt/q").error.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
