#include "CommandTable.h"

#include "TranslationPaths.h"

#include <iterator>

namespace {

using Row = CommandTable::MenuRow;
using Kind = Row::Kind;
using E = CommandTable::Enabling;
using C = MainCommands;
using Tool = CommandTable::ToolRow;
constexpr unsigned kUncounted = CommandTable::Uncounted;
constexpr unsigned kCheckable = CommandTable::Checkable;
constexpr unsigned kChecked = CommandTable::Checked;

constexpr Row menu(const char *name, const char *caption, E enabling = E::Always, unsigned flags = 0)
{
    return {Kind::Menu, name, caption, "", enabling, nullptr, "CAPTION", nullptr, flags};
}

constexpr Row separator(const char *name)
{
    return {Kind::Separator, name, "", "", E::Always, nullptr, nullptr, nullptr, 0};
}

constexpr Row entry(const char *name, const char *caption, const char *key, E enabling, C::Command handler,
                    const char *help, unsigned flags = 0)
{
    return {Kind::Entry, name, caption, key, enabling, handler, "CAPTION", help, flags};
}

// The menu bar, menu by menu. Each entry: object name, caption, key,
// enabling, handler, help section, flags. A new command is one more line
// here (see CommandTable.h for the rest).
constexpr Row kMenuRows[] = {
    menu("Arquivo1", "&Arquivo"),
    entry("AbrirFoto1", "&Abrir Foto", "Ctrl+O", E::Always, &C::AbrirFoto1Click, "foto"),
    entry("Fechar1", "&Fechar", "Ctrl+F4", E::Counted, &C::Fechar1Click, "janelas"),
    entry("FecharTudo1", "F&echar Tudo", "", E::Counted, &C::FecharTudo1Click, "janelas"),
    separator("N1"),
    entry("Salvar1", "&Salvar", "Ctrl+S", E::Counted, &C::Salvar1Click, "saida"),
    entry("Salvarcomo1", "Salvar &Como...", "Ctrl+A", E::Counted, &C::Salvarcomo1Click, "saida"),
    entry("SalvarAltaResolucao1", "Salvar em Alta &Resolução...", "Ctrl+Shift+S", E::WithComposition,
          &C::SalvarAltaResolucao1Click, "saida", kUncounted),
    entry("SalvarAntesDepois1", "Salvar Antes e &Depois...", "", E::WithComposition,
          &C::SalvarAntesDepois1Click, "saida", kUncounted),
    separator("N2"),
    entry("ConfigurarImpressora1", "Configurar I&mpressora", "Ctrl+I", E::Always,
          &C::ConfigurarImpressora1Click, "saida"),
    entry("Imprimir1", "&Imprimir", "Ctrl+P", E::Counted, &C::Imprimir1Click, "saida"),
    entry("PrintPreview1", "&Visualizar Impressão", "Ctrl+W", E::Counted, &C::PrintPreview1Click, "saida"),
    separator("N3"),
    entry("Sair1", "Sai&r", "Ctrl+X", E::Always, &C::Sair1Click, "janelas"),

    menu("Editar1", "&Editar"),
    entry("Undo1", "&Undo", "Ctrl+Z", E::Counted, &C::Undo1Click, "saida", CommandTable::Untranslated),
    entry("Copiar1", "&Copiar", "Ctrl+C", E::Counted, &C::Copiar1Click, "saida"),
    entry("Colar1", "Co&lar", "Ctrl+V", E::Always, &C::Colar1Click, "foto"),
    separator("N5"),
    entry("Inserir1", "&Inserir", "Ins", E::Counted, &C::Inserir1Click, "cabelo"),
    entry("ApagarCabelo1", "&Apagar", "Del", E::Counted, &C::ApagarCabelo1Click, "cabelo"),
    entry("Redimensionar1", "&Redimensionar", "F3", E::Counted, &C::Redimensionar1Click, "ajuste"),
    // The hair's own history, beside the photo's Undo and never instead.
    separator("N_HISTORICO"),
    entry("DesfazerCabelo1", "&Desfazer no Cabelo", "Ctrl+Alt+Z", E::WithComposition,
          &C::DesfazerCabelo1Click, "cor", kUncounted),
    entry("RefazerCabelo1", "Re&fazer no Cabelo", "Ctrl+Alt+Y", E::WithComposition, &C::RefazerCabelo1Click,
          "cor", kUncounted),
    entry("DuplicarLook1", "D&uplicar Look", "Ctrl+D", E::WithComposition, &C::DuplicarLook1Click, "janelas",
          kUncounted),

    menu("Imagem1", "&Imagem"),
    entry("Replay1", "&Replay", "Ctrl+R", E::Counted, &C::Replay1Click, "setas"),
    entry("Zoom1", "Zoom &Out", "F8", E::Counted, &C::Zoom1Click, "ajuste"),
    entry("Zoom2", "Zoom &In", "F9", E::Counted, &C::Zoom2Click, "ajuste"),
    // Ctrl+O belongs to "&Abrir Foto", first in menu order.
    entry("tamanhoOriginal1", "Tamanho &Original", "Ctrl+O", E::Counted, &C::tamanhoOriginal1Click, "ajuste",
          CommandTable::KeyShownOnly),
    separator("N4"),
    entry("CapturaTWAIN1", "&Captura TWAIN", "", E::Always, &C::CapturaTWAIN1Click, "foto"),
    entry("SelecionarCapturaTWAIN1", "&Selecionar Captura TWAIN", "", E::Always,
          &C::SelecionarCapturaTWAIN1Click, "foto"),
    separator("N6"),
    entry("Visualizador50", "&Visualizador Quenda 5.0", "F12", E::Always, &C::Visualizador50Click, "cabelo",
          kCheckable | kChecked | CommandTable::Collection),
    entry("Visualizador42", "Pelvane Collection I", "F11", E::Always, &C::Visualizador42Click, "cabelo",
          kCheckable | CommandTable::Collection),
    // Fitting to the face: beside the placement commands, enabled with them.
    separator("N16"),
    entry("AjustarRosto1", "Ajustar ao &Rosto", "Ctrl+J", E::WithComposition, &C::AjustarRosto1Click,
          "ajuste"),
    entry("AjusteAutomatico1", "Ajuste &Automático", "", E::WithComposition, nullptr, "ajuste", kCheckable),
    entry("GravarAjuste1", "&Gravar Ajuste", "", E::WithComposition, &C::GravarAjuste1Click, "ajuste"),
    // A photo of several people: the hair goes to the next face.
    entry("OutroRosto1", "&Outro Rosto", "Ctrl+Shift+J", E::WithComposition, &C::OutroRosto1Click, "ajuste"),
    // The look's beard, laid from the catalogue's Barbas page.
    entry("AjustarBarba1", "Ajustar a &Barba", "Ctrl+Alt+J", E::WithComposition, &C::AjustarBarba1Click,
          "ajuste", kUncounted),
    entry("RemoverBarba1", "Remo&ver Barba", "Ctrl+Alt+B", E::WithComposition, &C::RemoverBarba1Click,
          "ajuste", kUncounted),
    separator("N7"),
    entry("FotoInteira1", "Foto &Inteira", "Ctrl+Shift+F", E::WithComposition, &C::FotoInteira1Click,
          "ajuste"),
    // Without a photo it says one is needed.
    entry("ApagarCabeloCliente1", "Apagar Cabelo da &Cliente", "Ctrl+Shift+H", E::Always,
          &C::ApagarCabeloCliente1Click, "ajuste"),
    // Per look: the check follows the active window.
    entry("EsconderCabeloCliente1", "Esconder o Cabelo da Clien&te", "Ctrl+Shift+E", E::WithComposition,
          &C::EsconderCabeloCliente1Click, "ajuste", kUncounted | kCheckable),
    // Where her hair was found, corrected by hand with the same brush; they
    // say themselves when there is no photo.
    entry("MarcarCabeloCliente1", "Marcar Cabe&lo da Cliente", "Ctrl+Shift+A", E::Always,
          &C::MarcarCabeloCliente1Click, "ajuste", kUncounted),
    entry("DesmarcarCabeloCliente1", "Desmarcar Cabelo da Clie&nte", "Ctrl+Shift+D", E::Always,
          &C::DesmarcarCabeloCliente1Click, "ajuste", kUncounted),
    // A setting: new windows show their whole photo. Read where windows open.
    entry("AbrirFotoInteira1", "A&brir Foto Inteira", "", E::Always, nullptr, "janelas",
          kUncounted | kCheckable),
    // A closer look at photo and hair together; the look stays as it is.
    separator("N_VISTA"),
    entry("AmpliarVista1", "&Ampliar Vista", "Ctrl++", E::Always, &C::AmpliarVista1Click, "ajuste"),
    entry("ReduzirVista1", "Red&uzir Vista", "Ctrl+-", E::Always, &C::ReduzirVista1Click, "ajuste"),
    entry("Vista1001", "Vista &100 %", "Ctrl+0", E::Always, &C::Vista1001Click, "ajuste"),
    // Growing the catalogue needs no photo open.
    separator("N_IMPORTAR"),
    entry("ImportarCabelo1", "&Importar Cabelo...", "", E::Always, &C::ImportarCabelo1Click, "importar"),
    // Without a composition they find no hair and do nothing.
    separator("N_GEOMETRIA"),
    entry("GirarEsquerda1", "Girar à &Esquerda", "Ctrl+Left", E::Always, &C::GirarEsquerda1Click, "ajuste"),
    entry("GirarDireita1", "Girar à &Direita", "Ctrl+Right", E::Always, &C::GirarDireita1Click, "ajuste"),
    entry("GirarEsquerda10", "Girar 10° à Esquerda", "Ctrl+Shift+Left", E::Always, &C::GirarEsquerda10Click,
          "ajuste"),
    entry("GirarDireita10", "Girar 10° à Direita", "Ctrl+Shift+Right", E::Always, &C::GirarDireita10Click,
          "ajuste"),
    entry("Moldar1", "&Moldar", "Ctrl+M", E::Always, &C::Moldar1Click, "ajuste"),
    entry("RestaurarForma1", "Res&taurar Forma", "Ctrl+Shift+M", E::Always, &C::RestaurarForma1Click,
          "ajuste"),
    // Reading the face as a stylist does; it says itself when there is no
    // photo or no face.
    entry("Visagismo1", "&Visagismo...", "Ctrl+Shift+V", E::Always, &C::Visagismo1Click, "ajuste"),
    // A setting, available with or without a window.
    entry("BordasSuaves1", "Bordas &Suaves", "", E::Always, &C::BordasSuaves1Click, "ajuste",
          kUncounted | kCheckable),
    menu("AjustedeImagem1", "Aj&uste", E::Counted),
    entry("Foto1", "&Foto", "", E::Always, &C::AjusteFoto1Click, "cor"),
    entry("Cabelo1", "&Cabelo", "", E::Always, &C::AjusteCabelo1Click, "cor"),
    entry("ColorPanel1", "Color &Panel", "F10", E::Always, &C::ColorPanel1Click, "cor",
          CommandTable::Untranslated),
    entry("Flip1", "&Flip", "Ctrl+F", E::Always, &C::Flip1Click, "cor", CommandTable::Untranslated),
    entry("Coloracao1", "&Coloração...", "Ctrl+Shift+C", E::Always, &C::Coloracao1Click, "cor", kUncounted),
    // The chart on her own hair; it says itself when her hair is not known.
    entry("CorProprioCabelo1", "Cor no &Próprio Cabelo...", "Ctrl+Shift+O", E::Always,
          &C::CorProprioCabelo1Click, "cor", kUncounted),

    menu("Desenho1", "&Retoque", E::Counted),
    entry("RetoqueCabelo1", "&Cabelo", "", E::Always, &C::RetoqueCabelo1Click, "cor"),
    entry("RetoqueFoto1", "&Foto", "", E::Always, &C::RetoqueFoto1Click, "cor"),

    menu("VirtualColor1", "&Virtual Color", E::Counted, CommandTable::Untranslated),
    entry("Amarelo1", "&Amarelo", "F4", E::Always, &C::Amarelo1Click, "cor"),
    entry("Marrom1", "&Marrom", "F5", E::Always, &C::Marrom1Click, "cor"),
    entry("Vermelho1", "&Vermelho", "F6", E::Always, &C::Vermelho1Click, "cor"),
    entry("Preto1", "&Preto", "F7", E::Always, &C::Preto1Click, "cor"),
    entry("Normal1", "&Normal", "Ctrl+N", E::Always, &C::Normal1Click, "cor"),

    // The consultation as a whole and the client records: a menu of their
    // own after the designed ones that the rule counts, before Janela.
    // Saving with nothing open says so.
    menu("Consulta1", "&Consulta"),
    entry("SalvarConsulta1", "Salvar &Consulta...", "Ctrl+Shift+K", E::Always, &C::SalvarConsulta1Click,
          "clientes"),
    entry("AbrirConsulta1", "Abrir C&onsulta...", "Ctrl+K", E::Always, &C::AbrirConsulta1Click, "clientes"),
    entry("FolhaConsulta1", "Folha de &Consulta...", "Ctrl+Shift+P", E::WithComposition,
          &C::FolhaConsulta1Click, "saida", kUncounted),
    separator("N_CLIENTES"),
    entry("Clientes1", "C&lientes...", "Ctrl+Shift+L", E::Always, &C::Clientes1Click, "clientes"),
    // The client records' own settings and care: the log for the owner, the
    // database chosen, and a single salon's copy of its file.
    entry("RegistroAcessos1", "Re&gistro de Acessos...", "Ctrl+Shift+G", E::Always, &C::RegistroAcessos1Click,
          "clientes"),
    entry("ConfigurarBanco1", "Configurar &Banco de Dados...", "Ctrl+Shift+B", E::Always,
          &C::ConfigurarBanco1Click, "clientes"),
    entry("CopiaSeguranca1", "Cópia de Seg&urança...", "Ctrl+Shift+U", E::Always, &C::CopiaSeguranca1Click,
          "clientes"),
    entry("RestaurarCopia1", "Restaurar Có&pia...", "", E::Always, &C::RestaurarCopia1Click, "clientes"),

    // The list of open compositions follows its entries, filled as windows
    // come and go.
    menu("Janela1", "&Janela"),
    entry("ArranjarIcones1", "&Arranjar Ícones", "", E::Always, &C::ArranjarIcones1Click, "janelas"),
    entry("LadoALado1", "Lado a &Lado", "", E::Always, &C::LadoALado1Click, "janelas"),
    entry("Cascata1", "&Cascata", "", E::Always, &C::Cascata1Click, "janelas"),
    separator("N8"),

    menu("Ajuda1", "A&juda"),
    entry("Ajuda2", "&Tópicos de Ajuda", "F1", E::Always, &C::Ajuda2Click, "teclas"),
    entry("QuickStart", "&Primeiros Passos", "F2", E::Always, &C::QuickStartClick, "teclas"),
    entry("SobreoPrograma1", "&Sobre o Programa", "", E::Always, &C::SobreoPrograma1Click, nullptr),
};

constexpr unsigned kGroup = CommandTable::ToolGroup;

// The toolbar, left to right: name, section, caption, hint, handler,
// enabling, flags, category code.
constexpr Tool kToolRows[] = {
    {"BT_Abrir", "ARQUIVO", "Abrir", "Abrir Foto", &C::AbrirFoto1Click},
    {"BT_Salvar", "ARQUIVO", "Salvar", "Salvar", &C::Salvar1Click, E::Counted},
    {"BT_Imprimir", "ARQUIVO", "Imprimir", "Imprimir", &C::Imprimir1Click, E::Counted},
    {"BT_PREVIEW", "EDITAR", "", "Visualizar Impressão", &C::PrintPreview1Click, E::Counted},
    {"BT_Original", "EDITAR", "Tamanho Original", "Foto e Cabelo Originais", &C::tamanhoOriginal1Click,
     E::Counted},
    {"BT_Replay", "EDITAR", "Replay", "Replay", &C::Replay1Click, E::Counted},
    {"BT_Captura", "CAPTURA", "Captura TWAIN", "Captura TWAIN|", &C::CapturaTWAIN1Click},
    {"BT_SCROLL", "IMAGEM", "", "Mover", &C::BT_SCROLLClick, E::Counted, kGroup | kCheckable | kChecked},
    {"BT_MOVE", "IMAGEM", "", "Redimensionar", &C::BT_MOVEClick, E::Counted, kGroup | kCheckable},
    {"BT_ZOOM", "IMAGEM", "", "Zoom", &C::BT_ZOOMClick, E::Counted, kGroup | kCheckable},
    {"BT_LACO", "IMAGEM", "", "Selecionar", &C::BT_LACOClick, E::Counted, kGroup | kCheckable},
    // Down while the panel is shown; every command that hides it lets it up.
    {"BT_SLIDERS", "IMAGEM", "", "Cores Cabelo", &C::BT_SLIDERSClick, E::Counted, kCheckable},
    {"BT_COLORACAO", "IMAGEM", "", "Coloração", &C::Coloracao1Click},
    {"BT_Thumbs", "CABELOS", "Thumbnails", "Ver & Abrir Fotos", &C::BT_ThumbsClick},
    {"BT_CC", "CABELOS", "", "", &C::BT_CCClick, E::Always, 0, 0},
    {"BT_CE", "CABELOS", "", "", &C::BT_CEClick, E::Always, 0, 1},
    {"BT_MC", "CABELOS", "", "", &C::BT_MCClick, E::Always, 0, 2},
    {"BT_ME", "CABELOS", "", "", &C::BT_MEClick, E::Always, 0, 3},
    {"BT_LC", "CABELOS", "", "", &C::BT_LCClick, E::Always, 0, 4},
    {"BT_LE", "CABELOS", "", "", &C::BT_LEClick, E::Always, 0, 5},
    {"BT_M", "CABELOS", "", "", &C::BT_MClick, E::Always, 0, 6},
    {"BT_Sair", "SAIDA", "Sair", "Sair|", &C::Sair1Click},
};

} // namespace

std::span<const CommandTable::MenuRow> CommandTable::Menus()
{
    return kMenuRows;
}

std::span<const CommandTable::ToolRow> CommandTable::Tools()
{
    return kToolRows;
}

const CommandTable::MenuRow *CommandTable::Find(const QString &name)
{
    for (const MenuRow &row : kMenuRows)
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

QStringList CommandTable::TranslationPaths()
{
    QStringList paths;
    for (const MenuRow &row : kMenuRows)
        if (row.translated && !(row.flags & Untranslated))
            paths
                << QStringLiteral("F_HAIR.%1.%2").arg(QLatin1String(row.name), QLatin1String(row.translated));
    for (const ToolRow &row : kToolRows)
        paths << QStringLiteral("F_HAIR.%1.Hint").arg(QLatin1String(row.name));
    return paths;
}

QStringList CommandTable::AddedTranslationPaths()
{
    const QStringList &designed = ::TranslationPaths::hair();
    QStringList added;
    for (const QString &path : TranslationPaths())
        if (!designed.contains(path, Qt::CaseInsensitive))
            added << path;
    return added;
}
