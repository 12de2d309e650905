/*
 * Builds the main window's eight top menus in order through three local helpers. menuFor adds a
 * named top item with its own QMenu. entry adds a named TMenuItem with an optional shortcut and a
 * handler bound through a MainCommands member pointer. separator adds a named separator. Every top
 * item and entry is handed to the host by name through KeepMenuItem, and the flags decide whether
 * an entry is marked as added and whether the enabling rule switches it. Order matters because the
 * rule counts positions, so later groups are appended after the counted entries.
 */
#include "MainMenus.h"

#include "MainFrameHost.h"
#include "TMenuItem.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
/** Added: kept out of the positions the enabling rule counts.
 *  NeedsComposition: switched by the rule with the entries it counts. */
enum EntryFlag { Added = 1, NeedsComposition = 2 };
} // namespace

void MainMenus::Build(MainFrameHost &host)
{
    QMainWindow &frame = host.Frame();
    QMenuBar *bar = frame.menuBar();
    // Named like every item and separator, so the bar can be looked up by name as well.
    bar->setObjectName(QStringLiteral("MM_MENU"));
    // Top items are never switched by the rule (false); each menu is parented to the frame and
    // named after its item with a "Menu" suffix.
    auto menuFor = [&host, &frame, bar](const QString &name, const QString &caption) {
        auto *item = new TMenuItem(name, caption, &frame);
        auto *menu = new QMenu(&frame);
        menu->setObjectName(name + QStringLiteral("Menu"));
        item->setMenu(menu);
        bar->addAction(item);
        host.KeepMenuItem(name, item, false);
        return menu;
    };
    // With flags left at 0, an entry is counted in the rule's positions and is not among those it
    // switches.
    auto entry = [&host, &frame](QMenu *menu, const QString &name, const QString &caption,
                                 const QKeySequence &key, MainCommands::Command handler, int flags = 0) {
        // Parented to the frame, which owns and deletes it; the menu only lists it.
        auto *item = new TMenuItem(name, caption, &frame);
        // Outside the positions the enabling rule counts (see TF_HAIR::MenuEntry).
        if (flags & Added)
            item->setProperty("quendaAddedEntry", true);
        // An empty sequence leaves the action without a shortcut, which is why many entries pass
        // {}.
        if (!key.isEmpty())
            item->setShortcut(key);
        if (handler) {
            // The host pointer is captured with the frame as the connection's context, so the
            // connection ends with the frame; the call dispatches virtually through the member
            // pointer.
            MainFrameHost *commands = &host;
            QObject::connect(item, &QAction::triggered, &frame,
                             [commands, handler] { (commands->*handler)(); });
        }
        menu->addAction(item);
        host.KeepMenuItem(name, item, flags & NeedsComposition);
        return item;
    };
    // Separators get names (N1, N2, N_CONSULTA and so on) but are not kept by the host.
    auto separator = [](QMenu *menu, const QString &name) {
        QAction *s = menu->addSeparator();
        s->setObjectName(name);
    };

    // Arquivo: opening, closing, saving, printing and leaving, then the consultation and client
    // entries after N_CONSULTA.
    QMenu *arquivo = menuFor(QStringLiteral("Arquivo1"), QStringLiteral("&Arquivo"));
    entry(arquivo, QStringLiteral("AbrirFoto1"), QStringLiteral("&Abrir Foto"),
          QKeySequence(Qt::CTRL | Qt::Key_O), &MainCommands::AbrirFoto1Click);
    entry(arquivo, QStringLiteral("Fechar1"), QStringLiteral("&Fechar"), QKeySequence(Qt::CTRL | Qt::Key_F4),
          &MainCommands::Fechar1Click);
    entry(arquivo, QStringLiteral("FecharTudo1"), QStringLiteral("F&echar Tudo"), {},
          &MainCommands::FecharTudo1Click);
    separator(arquivo, QStringLiteral("N1"));
    entry(arquivo, QStringLiteral("Salvar1"), QStringLiteral("&Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S),
          &MainCommands::Salvar1Click);
    entry(arquivo, QStringLiteral("Salvarcomo1"), QStringLiteral("Salvar &Como..."),
          QKeySequence(Qt::CTRL | Qt::Key_A), &MainCommands::Salvarcomo1Click);
    // Photographic output.
    entry(arquivo, QStringLiteral("SalvarAltaResolucao1"), QStringLiteral("Salvar em Alta &Resolução..."),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &MainCommands::SalvarAltaResolucao1Click,
          Added | NeedsComposition);
    // Added and NeedsComposition together: outside the counted positions, yet switched along with
    // them.
    entry(arquivo, QStringLiteral("SalvarAntesDepois1"), QStringLiteral("Salvar Antes e &Depois..."), {},
          &MainCommands::SalvarAntesDepois1Click, Added | NeedsComposition);
    separator(arquivo, QStringLiteral("N2"));
    entry(arquivo, QStringLiteral("ConfigurarImpressora1"), QStringLiteral("Configurar I&mpressora"),
          QKeySequence(Qt::CTRL | Qt::Key_I), &MainCommands::ConfigurarImpressora1Click);
    entry(arquivo, QStringLiteral("Imprimir1"), QStringLiteral("&Imprimir"),
          QKeySequence(Qt::CTRL | Qt::Key_P), &MainCommands::Imprimir1Click);
    entry(arquivo, QStringLiteral("PrintPreview1"), QStringLiteral("&Visualizar Impressão"),
          QKeySequence(Qt::CTRL | Qt::Key_W), &MainCommands::PrintPreview1Click);
    // The page a client takes home, beside the printing of the compositions.
    entry(arquivo, QStringLiteral("FolhaConsulta1"), QStringLiteral("Folha de &Consulta..."),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &MainCommands::FolhaConsulta1Click,
          Added | NeedsComposition);
    separator(arquivo, QStringLiteral("N3"));
    entry(arquivo, QStringLiteral("Sair1"), QStringLiteral("Sai&r"), QKeySequence(Qt::CTRL | Qt::Key_X),
          &MainCommands::Sair1Click);
    // Consultations and the client records: after every designed entry, so
    // no position the enabling rule counts moves; saving with nothing open
    // says so.
    separator(arquivo, QStringLiteral("N_CONSULTA"));
    entry(arquivo, QStringLiteral("SalvarConsulta1"), QStringLiteral("Salvar &Consulta..."),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), &MainCommands::SalvarConsulta1Click);
    entry(arquivo, QStringLiteral("AbrirConsulta1"), QStringLiteral("Abrir C&onsulta..."),
          QKeySequence(Qt::CTRL | Qt::Key_K), &MainCommands::AbrirConsulta1Click);
    entry(arquivo, QStringLiteral("Clientes1"), QStringLiteral("C&lientes..."),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), &MainCommands::Clientes1Click);

    // Editar: Undo, the clipboard entries, Inserir, Apagar and Redimensionar, then the hair's own
    // history.
    QMenu *editar = menuFor(QStringLiteral("Editar1"), QStringLiteral("&Editar"));
    entry(editar, QStringLiteral("Undo1"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
          &MainCommands::Undo1Click);
    entry(editar, QStringLiteral("Copiar1"), QStringLiteral("&Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C),
          &MainCommands::Copiar1Click);
    entry(editar, QStringLiteral("Colar1"), QStringLiteral("Co&lar"), QKeySequence(Qt::CTRL | Qt::Key_V),
          &MainCommands::Colar1Click);
    separator(editar, QStringLiteral("N5"));
    entry(editar, QStringLiteral("Inserir1"), QStringLiteral("&Inserir"), QKeySequence(Qt::Key_Insert),
          &MainCommands::Inserir1Click);
    entry(editar, QStringLiteral("ApagarCabelo1"), QStringLiteral("&Apagar"), QKeySequence(Qt::Key_Delete),
          &MainCommands::ApagarCabelo1Click);
    entry(editar, QStringLiteral("Redimensionar1"), QStringLiteral("&Redimensionar"),
          QKeySequence(Qt::Key_F3), &MainCommands::Redimensionar1Click);
    // The hair's own history, beside the photo's Undo and never instead.
    separator(editar, QStringLiteral("N_HISTORICO"));
    // Ctrl+Alt+Z and Ctrl+Alt+Y keep the hair's steps apart from the photo's Ctrl+Z.
    entry(editar, QStringLiteral("DesfazerCabelo1"), QStringLiteral("&Desfazer no Cabelo"),
          QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), &MainCommands::DesfazerCabelo1Click,
          Added | NeedsComposition);
    entry(editar, QStringLiteral("RefazerCabelo1"), QStringLiteral("Re&fazer no Cabelo"),
          QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), &MainCommands::RefazerCabelo1Click,
          Added | NeedsComposition);

    // Imagem: Replay and the zoom entries first, then capture, the viewer choice and fitting, with
    // the later groups appended after them.
    QMenu *imagem = menuFor(QStringLiteral("Imagem1"), QStringLiteral("&Imagem"));
    entry(imagem, QStringLiteral("Replay1"), QStringLiteral("&Replay"), QKeySequence(Qt::CTRL | Qt::Key_R),
          &MainCommands::Replay1Click);
    entry(imagem, QStringLiteral("Zoom1"), QStringLiteral("Zoom &Out"), QKeySequence(Qt::Key_F8),
          &MainCommands::Zoom1Click);
    entry(imagem, QStringLiteral("Zoom2"), QStringLiteral("Zoom &In"), QKeySequence(Qt::Key_F9),
          &MainCommands::Zoom2Click);
    // Ctrl+O belongs to "&Abrir Foto", first in menu order: two actions
    // bound to one key would swallow it, so this entry only shows the key.
    TMenuItem *original =
        entry(imagem, QStringLiteral("tamanhoOriginal1"), QStringLiteral("Tamanho &Original"), {},
              &MainCommands::tamanhoOriginal1Click);
    // SetShownKey only displays the text; the native form gives the platform's own spelling of the
    // key.
    original->SetShownKey(QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText));
    separator(imagem, QStringLiteral("N4"));
    entry(imagem, QStringLiteral("CapturaTWAIN1"), QStringLiteral("&Captura TWAIN"), {},
          &MainCommands::CapturaTWAIN1Click);
    entry(imagem, QStringLiteral("SelecionarCapturaTWAIN1"), QStringLiteral("&Selecionar Captura TWAIN"), {},
          &MainCommands::SelecionarCapturaTWAIN1Click);
    separator(imagem, QStringLiteral("N6"));
    // An exclusive group: checking one collection unchecks the other.
    auto *collections = new QActionGroup(&frame);
    collections->setExclusive(true);
    TMenuItem *v50 =
        entry(imagem, QStringLiteral("Visualizador50"), QStringLiteral("&Visualizador Quenda 5.0"),
              QKeySequence(Qt::Key_F12), &MainCommands::Visualizador50Click);
    TMenuItem *v42 = entry(imagem, QStringLiteral("Visualizador42"), QStringLiteral("Pelvane Collection I"),
                           QKeySequence(Qt::Key_F11), &MainCommands::Visualizador42Click);
    for (TMenuItem *v : {v50, v42}) {
        v->setCheckable(true);
        collections->addAction(v);
    }
    // 5.0 starts checked; the group then keeps at most one of the two checked.
    v50->setChecked(true);
    // Fitting to the face: beside the placement commands, enabled with them.
    separator(imagem, QStringLiteral("N16"));
    entry(imagem, QStringLiteral("AjustarRosto1"), QStringLiteral("Ajustar ao &Rosto"),
          QKeySequence(Qt::CTRL | Qt::Key_J), &MainCommands::AjustarRosto1Click, NeedsComposition);
    // No handler, so nothing is connected: triggering it only flips its check, which starts off.
    // NeedsComposition switches it with the fitting entries.
    TMenuItem *autoFit = entry(imagem, QStringLiteral("AjusteAutomatico1"),
                               QStringLiteral("Ajuste &Automático"), {}, nullptr, NeedsComposition);
    autoFit->setCheckable(true);
    autoFit->setChecked(false);
    entry(imagem, QStringLiteral("GravarAjuste1"), QStringLiteral("&Gravar Ajuste"), {},
          &MainCommands::GravarAjuste1Click, NeedsComposition);
    // Appended: the enabling rule counts this menu's first entries by position.
    separator(imagem, QStringLiteral("N7"));
    // Switched by the rule like the fitting entries, though not marked Added.
    entry(imagem, QStringLiteral("FotoInteira1"), QStringLiteral("Foto &Inteira"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &MainCommands::FotoInteira1Click, NeedsComposition);
    // Hiding the client's own hair where the new one does not cover it:
    // beside the other photo commands, after the entries the enabling rule
    // counts; without a photo it says one is needed.
    entry(imagem, QStringLiteral("ApagarCabeloCliente1"), QStringLiteral("Apagar Cabelo da &Cliente"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), &MainCommands::ApagarCabeloCliente1Click);
    // Growing the catalogue needs no photo open, so it is never disabled.
    separator(imagem, QStringLiteral("N_IMPORTAR"));
    // No flags: counted by position, never switched, and always enabled.
    entry(imagem, QStringLiteral("ImportarCabelo1"), QStringLiteral("&Importar Cabelo..."), {},
          &MainCommands::ImportarCabelo1Click);
    // Turning and shaping the hair: after the designed entries, so the
    // enabling rule's positions stay as they are. Without a composition
    // they find no hair and do nothing.
    separator(imagem, QStringLiteral("N_GEOMETRIA"));
    // Ctrl with an arrow for the small turn, with Shift added for ten degrees. These pass no
    // flags, so the rule neither marks nor switches them.
    entry(imagem, QStringLiteral("GirarEsquerda1"), QStringLiteral("Girar à &Esquerda"),
          QKeySequence(Qt::CTRL | Qt::Key_Left), &MainCommands::GirarEsquerda1Click);
    entry(imagem, QStringLiteral("GirarDireita1"), QStringLiteral("Girar à &Direita"),
          QKeySequence(Qt::CTRL | Qt::Key_Right), &MainCommands::GirarDireita1Click);
    entry(imagem, QStringLiteral("GirarEsquerda10"), QStringLiteral("Girar 10° à Esquerda"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), &MainCommands::GirarEsquerda10Click);
    entry(imagem, QStringLiteral("GirarDireita10"), QStringLiteral("Girar 10° à Direita"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), &MainCommands::GirarDireita10Click);
    entry(imagem, QStringLiteral("Moldar1"), QStringLiteral("&Moldar"), QKeySequence(Qt::CTRL | Qt::Key_M),
          &MainCommands::Moldar1Click);
    entry(imagem, QStringLiteral("RestaurarForma1"), QStringLiteral("Res&taurar Forma"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), &MainCommands::RestaurarForma1Click);
    // Reading the face as a stylist does; it says itself when there is no
    // photo or no face.
    entry(imagem, QStringLiteral("Visagismo1"), QStringLiteral("&Visagismo..."),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &MainCommands::Visagismo1Click);
    // A setting, available with or without a window.
    TMenuItem *soft = entry(imagem, QStringLiteral("BordasSuaves1"), QStringLiteral("Bordas &Suaves"), {},
                            &MainCommands::BordasSuaves1Click, Added);
    // Checkable with a handler: each choice flips the check and then runs BordasSuaves1Click. It
    // starts unchecked.
    soft->setCheckable(true);
    soft->setChecked(false);

    // The host keeps items by name, so Ajuste's Foto1 and Cabelo1 and Retoque's RetoqueFoto1 and
    // RetoqueCabelo1 are separate names for like captions.
    QMenu *ajuste = menuFor(QStringLiteral("AjustedeImagem1"), QStringLiteral("Aj&uste"));
    entry(ajuste, QStringLiteral("Foto1"), QStringLiteral("&Foto"), {}, &MainCommands::AjusteFoto1Click);
    entry(ajuste, QStringLiteral("Cabelo1"), QStringLiteral("&Cabelo"), {},
          &MainCommands::AjusteCabelo1Click);
    entry(ajuste, QStringLiteral("ColorPanel1"), QStringLiteral("Color &Panel"), QKeySequence(Qt::Key_F10),
          &MainCommands::ColorPanel1Click);
    entry(ajuste, QStringLiteral("Flip1"), QStringLiteral("&Flip"), QKeySequence(Qt::CTRL | Qt::Key_F),
          &MainCommands::Flip1Click);
    // Shades from the salon's chart, beside the colour commands.
    entry(ajuste, QStringLiteral("Coloracao1"), QStringLiteral("&Coloração..."),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &MainCommands::Coloracao1Click, Added);

    // The item's name is Desenho1 while its caption reads Retoque; lookups go by the name.
    QMenu *retoque = menuFor(QStringLiteral("Desenho1"), QStringLiteral("&Retoque"));
    entry(retoque, QStringLiteral("RetoqueCabelo1"), QStringLiteral("&Cabelo"), {},
          &MainCommands::RetoqueCabelo1Click);
    entry(retoque, QStringLiteral("RetoqueFoto1"), QStringLiteral("&Foto"), {},
          &MainCommands::RetoqueFoto1Click);

    QMenu *virtualColor = menuFor(QStringLiteral("VirtualColor1"), QStringLiteral("&Virtual Color"));
    // A table of the five Virtual Color entries, added in the order listed; names are read as
    // Latin-1 and captions as UTF-8.
    const struct
    {
        const char *name;
        const char *caption;
        QKeySequence key;
        MainCommands::Command handler;
    } presets[] = {
        {"Amarelo1", "&Amarelo", QKeySequence(Qt::Key_F4), &MainCommands::Amarelo1Click},
        {"Marrom1", "&Marrom", QKeySequence(Qt::Key_F5), &MainCommands::Marrom1Click},
        {"Vermelho1", "&Vermelho", QKeySequence(Qt::Key_F6), &MainCommands::Vermelho1Click},
        {"Preto1", "&Preto", QKeySequence(Qt::Key_F7), &MainCommands::Preto1Click},
        {"Normal1", "&Normal", QKeySequence(Qt::CTRL | Qt::Key_N), &MainCommands::Normal1Click},
    };
    for (const auto &p : presets)
        entry(virtualColor, QString::fromLatin1(p.name), QString::fromUtf8(p.caption), p.key, p.handler);

    // Janela: the three arranging entries, then N8, below which the open compositions are listed.
    QMenu *janela = menuFor(QStringLiteral("Janela1"), QStringLiteral("&Janela"));
    entry(janela, QStringLiteral("ArranjarIcones1"), QStringLiteral("&Arranjar Ícones"), {},
          &MainCommands::ArranjarIcones1Click);
    entry(janela, QStringLiteral("LadoALado1"), QStringLiteral("Lado a &Lado"), {},
          &MainCommands::LadoALado1Click);
    entry(janela, QStringLiteral("Cascata1"), QStringLiteral("&Cascata"), {}, &MainCommands::Cascata1Click);
    // The list of open compositions follows; it is filled as windows come and go.
    separator(janela, QStringLiteral("N8"));
    // Handed over after N8 is added, so the list of windows follows that separator.
    host.KeepWindowMenu(janela);

    // Ajuda last: F1 for the help topics, F2 for the quick start, and the about entry without a
    // key.
    QMenu *ajuda = menuFor(QStringLiteral("Ajuda1"), QStringLiteral("A&juda"));
    entry(ajuda, QStringLiteral("Ajuda2"), QStringLiteral("&Tópicos de Ajuda"), QKeySequence(Qt::Key_F1),
          &MainCommands::Ajuda2Click);
    entry(ajuda, QStringLiteral("QuickStart"), QStringLiteral("&Primeiros Passos"), QKeySequence(Qt::Key_F2),
          &MainCommands::QuickStartClick);
    entry(ajuda, QStringLiteral("SobreoPrograma1"), QStringLiteral("&Sobre o Programa"), {},
          &MainCommands::SobreoPrograma1Click);
}
