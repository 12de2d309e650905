#include "MainMenus.h"

#include "TF_HAIR.h"
#include "TMenuItem.h"
#include "WindowMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

void MainMenus::Build(TF_HAIR &w)
{
    QMenuBar *bar = w.menuBar();
    bar->setObjectName(QStringLiteral("MM_MENU"));
    auto menuFor = [&w, bar](const QString &name, const QString &caption) {
        auto *item = new TMenuItem(name, caption, &w);
        auto *menu = new QMenu(&w);
        menu->setObjectName(name + QStringLiteral("Menu"));
        item->setMenu(menu);
        bar->addAction(item);
        w.m_menuItems.insert(name, item);
        return menu;
    };
    auto separator = [](QMenu *menu, const QString &name) {
        QAction *s = menu->addSeparator();
        s->setObjectName(name);
    };

    QMenu *arquivo = menuFor(QStringLiteral("Arquivo1"), QStringLiteral("&Arquivo"));
    w.addEntry(arquivo, QStringLiteral("AbrirFoto1"), QStringLiteral("&Abrir Foto"),
               QKeySequence(Qt::CTRL | Qt::Key_O), &TF_HAIR::AbrirFoto1Click);
    w.addEntry(arquivo, QStringLiteral("Fechar1"), QStringLiteral("&Fechar"),
               QKeySequence(Qt::CTRL | Qt::Key_F4), &TF_HAIR::Fechar1Click);
    w.addEntry(arquivo, QStringLiteral("FecharTudo1"), QStringLiteral("F&echar Tudo"), {},
               &TF_HAIR::FecharTudo1Click);
    separator(arquivo, QStringLiteral("N1"));
    w.addEntry(arquivo, QStringLiteral("Salvar1"), QStringLiteral("&Salvar"),
               QKeySequence(Qt::CTRL | Qt::Key_S), &TF_HAIR::Salvar1Click);
    w.addEntry(arquivo, QStringLiteral("Salvarcomo1"), QStringLiteral("Salvar &Como..."),
               QKeySequence(Qt::CTRL | Qt::Key_A), &TF_HAIR::Salvarcomo1Click);
    // Photographic output.
    w.addEntry(arquivo, QStringLiteral("SalvarAltaResolucao1"),
               QStringLiteral("Salvar em Alta &Resolução..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
               &TF_HAIR::SalvarAltaResolucao1Click, TF_HAIR::Added | TF_HAIR::NeedsComposition);
    w.addEntry(arquivo, QStringLiteral("SalvarAntesDepois1"), QStringLiteral("Salvar Antes e &Depois..."), {},
               &TF_HAIR::SalvarAntesDepois1Click, TF_HAIR::Added | TF_HAIR::NeedsComposition);
    separator(arquivo, QStringLiteral("N2"));
    w.addEntry(arquivo, QStringLiteral("ConfigurarImpressora1"), QStringLiteral("Configurar I&mpressora"),
               QKeySequence(Qt::CTRL | Qt::Key_I), &TF_HAIR::ConfigurarImpressora1Click);
    w.addEntry(arquivo, QStringLiteral("Imprimir1"), QStringLiteral("&Imprimir"),
               QKeySequence(Qt::CTRL | Qt::Key_P), &TF_HAIR::Imprimir1Click);
    w.addEntry(arquivo, QStringLiteral("PrintPreview1"), QStringLiteral("&Visualizar Impressão"),
               QKeySequence(Qt::CTRL | Qt::Key_W), &TF_HAIR::PrintPreview1Click);
    separator(arquivo, QStringLiteral("N3"));
    w.addEntry(arquivo, QStringLiteral("Sair1"), QStringLiteral("Sai&r"), QKeySequence(Qt::CTRL | Qt::Key_X),
               &TF_HAIR::Sair1Click);

    QMenu *editar = menuFor(QStringLiteral("Editar1"), QStringLiteral("&Editar"));
    w.addEntry(editar, QStringLiteral("Undo1"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
               &TF_HAIR::Undo1Click);
    w.addEntry(editar, QStringLiteral("Copiar1"), QStringLiteral("&Copiar"),
               QKeySequence(Qt::CTRL | Qt::Key_C), &TF_HAIR::Copiar1Click);
    w.addEntry(editar, QStringLiteral("Colar1"), QStringLiteral("Co&lar"), QKeySequence(Qt::CTRL | Qt::Key_V),
               &TF_HAIR::Colar1Click);
    separator(editar, QStringLiteral("N5"));
    w.addEntry(editar, QStringLiteral("Inserir1"), QStringLiteral("&Inserir"), QKeySequence(Qt::Key_Insert),
               &TF_HAIR::Inserir1Click);
    w.addEntry(editar, QStringLiteral("ApagarCabelo1"), QStringLiteral("&Apagar"),
               QKeySequence(Qt::Key_Delete), &TF_HAIR::ApagarCabelo1Click);
    w.addEntry(editar, QStringLiteral("Redimensionar1"), QStringLiteral("&Redimensionar"),
               QKeySequence(Qt::Key_F3), &TF_HAIR::Redimensionar1Click);

    QMenu *imagem = menuFor(QStringLiteral("Imagem1"), QStringLiteral("&Imagem"));
    w.addEntry(imagem, QStringLiteral("Replay1"), QStringLiteral("&Replay"),
               QKeySequence(Qt::CTRL | Qt::Key_R), &TF_HAIR::Replay1Click);
    w.addEntry(imagem, QStringLiteral("Zoom1"), QStringLiteral("Zoom &Out"), QKeySequence(Qt::Key_F8),
               &TF_HAIR::Zoom1Click);
    w.addEntry(imagem, QStringLiteral("Zoom2"), QStringLiteral("Zoom &In"), QKeySequence(Qt::Key_F9),
               &TF_HAIR::Zoom2Click);
    // Ctrl+O belongs to "&Abrir Foto", first in menu order: two actions
    // bound to one key would swallow it, so this entry only shows the key.
    TMenuItem *original =
        w.addEntry(imagem, QStringLiteral("tamanhoOriginal1"), QStringLiteral("Tamanho &Original"), {},
                   &TF_HAIR::tamanhoOriginal1Click);
    original->SetShownKey(QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText));
    separator(imagem, QStringLiteral("N4"));
    w.addEntry(imagem, QStringLiteral("CapturaTWAIN1"), QStringLiteral("&Captura TWAIN"), {},
               &TF_HAIR::CapturaTWAIN1Click);
    w.addEntry(imagem, QStringLiteral("SelecionarCapturaTWAIN1"), QStringLiteral("&Selecionar Captura TWAIN"),
               {}, &TF_HAIR::SelecionarCapturaTWAIN1Click);
    separator(imagem, QStringLiteral("N6"));
    auto *collections = new QActionGroup(&w);
    collections->setExclusive(true);
    TMenuItem *v50 =
        w.addEntry(imagem, QStringLiteral("Visualizador50"), QStringLiteral("&Visualizador Quenda 5.0"),
                   QKeySequence(Qt::Key_F12), &TF_HAIR::Visualizador50Click);
    TMenuItem *v42 =
        w.addEntry(imagem, QStringLiteral("Visualizador42"), QStringLiteral("Pelvane Collection I"),
                   QKeySequence(Qt::Key_F11), &TF_HAIR::Visualizador42Click);
    for (TMenuItem *v : {v50, v42}) {
        v->setCheckable(true);
        collections->addAction(v);
    }
    v50->setChecked(true);
    // Fitting to the face: beside the placement commands, enabled with them.
    separator(imagem, QStringLiteral("N16"));
    w.addEntry(imagem, QStringLiteral("AjustarRosto1"), QStringLiteral("Ajustar ao &Rosto"),
               QKeySequence(Qt::CTRL | Qt::Key_J), &TF_HAIR::AjustarRosto1Click, TF_HAIR::NeedsComposition);
    TMenuItem *autoFit =
        w.addEntry(imagem, QStringLiteral("AjusteAutomatico1"), QStringLiteral("Ajuste &Automático"), {},
                   nullptr, TF_HAIR::NeedsComposition);
    autoFit->setCheckable(true);
    autoFit->setChecked(false);
    w.addEntry(imagem, QStringLiteral("GravarAjuste1"), QStringLiteral("&Gravar Ajuste"), {},
               &TF_HAIR::GravarAjuste1Click, TF_HAIR::NeedsComposition);
    // Appended: the enabling rule counts this menu's first entries by position.
    separator(imagem, QStringLiteral("N7"));
    w.addEntry(imagem, QStringLiteral("FotoInteira1"), QStringLiteral("Foto &Inteira"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &TF_HAIR::FotoInteira1Click,
               TF_HAIR::NeedsComposition);
    // Growing the catalogue needs no photo open, so it is never disabled.
    separator(imagem, QStringLiteral("N_IMPORTAR"));
    w.addEntry(imagem, QStringLiteral("ImportarCabelo1"), QStringLiteral("&Importar Cabelo..."), {},
               &TF_HAIR::ImportarCabelo1Click);
    // A setting, available with or without a window.
    TMenuItem *soft = w.addEntry(imagem, QStringLiteral("BordasSuaves1"), QStringLiteral("Bordas &Suaves"),
                                 {}, &TF_HAIR::BordasSuaves1Click, TF_HAIR::Added);
    soft->setCheckable(true);
    soft->setChecked(false);

    QMenu *ajuste = menuFor(QStringLiteral("AjustedeImagem1"), QStringLiteral("Aj&uste"));
    w.addEntry(ajuste, QStringLiteral("Foto1"), QStringLiteral("&Foto"), {}, &TF_HAIR::AjusteFoto1Click);
    w.addEntry(ajuste, QStringLiteral("Cabelo1"), QStringLiteral("&Cabelo"), {},
               &TF_HAIR::AjusteCabelo1Click);
    w.addEntry(ajuste, QStringLiteral("ColorPanel1"), QStringLiteral("Color &Panel"),
               QKeySequence(Qt::Key_F10), &TF_HAIR::ColorPanel1Click);
    w.addEntry(ajuste, QStringLiteral("Flip1"), QStringLiteral("&Flip"), QKeySequence(Qt::CTRL | Qt::Key_F),
               &TF_HAIR::Flip1Click);

    QMenu *retoque = menuFor(QStringLiteral("Desenho1"), QStringLiteral("&Retoque"));
    w.addEntry(retoque, QStringLiteral("RetoqueCabelo1"), QStringLiteral("&Cabelo"), {},
               &TF_HAIR::RetoqueCabelo1Click);
    w.addEntry(retoque, QStringLiteral("RetoqueFoto1"), QStringLiteral("&Foto"), {},
               &TF_HAIR::RetoqueFoto1Click);

    QMenu *virtualColor = menuFor(QStringLiteral("VirtualColor1"), QStringLiteral("&Virtual Color"));
    const struct
    {
        const char *name;
        const char *caption;
        QKeySequence key;
        void (TF_HAIR::*handler)();
    } presets[] = {
        {"Amarelo1", "&Amarelo", QKeySequence(Qt::Key_F4), &TF_HAIR::Amarelo1Click},
        {"Marrom1", "&Marrom", QKeySequence(Qt::Key_F5), &TF_HAIR::Marrom1Click},
        {"Vermelho1", "&Vermelho", QKeySequence(Qt::Key_F6), &TF_HAIR::Vermelho1Click},
        {"Preto1", "&Preto", QKeySequence(Qt::Key_F7), &TF_HAIR::Preto1Click},
        {"Normal1", "&Normal", QKeySequence(Qt::CTRL | Qt::Key_N), &TF_HAIR::Normal1Click},
    };
    for (const auto &p : presets)
        w.addEntry(virtualColor, QString::fromLatin1(p.name), QString::fromUtf8(p.caption), p.key, p.handler);

    QMenu *janela = menuFor(QStringLiteral("Janela1"), QStringLiteral("&Janela"));
    w.addEntry(janela, QStringLiteral("ArranjarIcones1"), QStringLiteral("&Arranjar Ícones"), {},
               &TF_HAIR::ArranjarIcones1Click);
    w.addEntry(janela, QStringLiteral("LadoALado1"), QStringLiteral("Lado a &Lado"), {},
               &TF_HAIR::LadoALado1Click);
    w.addEntry(janela, QStringLiteral("Cascata1"), QStringLiteral("&Cascata"), {}, &TF_HAIR::Cascata1Click);
    // The list of open compositions follows; it is filled as windows come and go.
    separator(janela, QStringLiteral("N8"));
    w.m_windowMenu = std::make_unique<WindowMenu>(w, janela);
    QObject::connect(janela, &QMenu::aboutToShow, &w, &TF_HAIR::rebuildWindowList);

    QMenu *ajuda = menuFor(QStringLiteral("Ajuda1"), QStringLiteral("A&juda"));
    w.addEntry(ajuda, QStringLiteral("Ajuda2"), QStringLiteral("&Tópicos de Ajuda"), QKeySequence(Qt::Key_F1),
               &TF_HAIR::Ajuda2Click);
    w.addEntry(ajuda, QStringLiteral("QuickStart"), QStringLiteral("&Primeiros Passos"),
               QKeySequence(Qt::Key_F2), &TF_HAIR::QuickStartClick);
    w.addEntry(ajuda, QStringLiteral("SobreoPrograma1"), QStringLiteral("&Sobre o Programa"), {},
               &TF_HAIR::SobreoPrograma1Click);
}
