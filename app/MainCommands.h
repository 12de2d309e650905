#pragma once

/**
 * The main window's commands as its menu bar and toolbar bind them. The
 * builders name a command by its handler here, so adding a command to a
 * menu or to the toolbar needs no knowledge of the window's class.
 */
class MainCommands
{
public:
    /** A command: what an entry or a button runs when chosen. */
    using Command = void (MainCommands::*)();

    virtual ~MainCommands() = default;

    // Arquivo
    virtual void AbrirFoto1Click() = 0;
    virtual void Fechar1Click() = 0;
    virtual void FecharTudo1Click() = 0;
    virtual void Salvar1Click() = 0;
    virtual void Salvarcomo1Click() = 0;
    virtual void SalvarAltaResolucao1Click() = 0;
    virtual void SalvarAntesDepois1Click() = 0;
    virtual void ConfigurarImpressora1Click() = 0;
    virtual void Imprimir1Click() = 0;
    virtual void PrintPreview1Click() = 0;
    virtual void FolhaConsulta1Click() = 0;
    virtual void Sair1Click() = 0;

    // Editar
    virtual void Undo1Click() = 0;
    virtual void Copiar1Click() = 0;
    virtual void Colar1Click() = 0;
    virtual void Inserir1Click() = 0;
    virtual void ApagarCabelo1Click() = 0;
    virtual void Redimensionar1Click() = 0;

    // Imagem
    virtual void Replay1Click() = 0;
    virtual void Zoom1Click() = 0;
    virtual void Zoom2Click() = 0;
    virtual void tamanhoOriginal1Click() = 0;
    virtual void CapturaTWAIN1Click() = 0;
    virtual void SelecionarCapturaTWAIN1Click() = 0;
    virtual void Visualizador50Click() = 0;
    virtual void Visualizador42Click() = 0;
    virtual void AjustarRosto1Click() = 0;
    virtual void GravarAjuste1Click() = 0;
    virtual void OutroRosto1Click() = 0;
    virtual void AjustarBarba1Click() = 0;
    virtual void RemoverBarba1Click() = 0;
    virtual void FotoInteira1Click() = 0;
    virtual void ImportarCabelo1Click() = 0;
    virtual void BordasSuaves1Click() = 0;

    // Ajuste, Retoque, Virtual Color
    virtual void AjusteFoto1Click() = 0;
    virtual void AjusteCabelo1Click() = 0;
    virtual void ColorPanel1Click() = 0;
    virtual void Flip1Click() = 0;
    virtual void Coloracao1Click() = 0;
    virtual void RetoqueCabelo1Click() = 0;
    virtual void RetoqueFoto1Click() = 0;
    virtual void Amarelo1Click() = 0;
    virtual void Marrom1Click() = 0;
    virtual void Vermelho1Click() = 0;
    virtual void Preto1Click() = 0;
    virtual void Normal1Click() = 0;

    // Turning and shaping the hair
    virtual void GirarEsquerda1Click() = 0;
    virtual void GirarDireita1Click() = 0;
    virtual void GirarEsquerda10Click() = 0;
    virtual void GirarDireita10Click() = 0;
    virtual void Moldar1Click() = 0;
    virtual void RestaurarForma1Click() = 0;
    virtual void Visagismo1Click() = 0;

    // Janela, Ajuda
    virtual void ArranjarIcones1Click() = 0;
    virtual void LadoALado1Click() = 0;
    virtual void Cascata1Click() = 0;
    virtual void Ajuda2Click() = 0;
    virtual void QuickStartClick() = 0;
    virtual void SobreoPrograma1Click() = 0;

    // Toolbar only: the tools, the colour panel and the catalogue pages.
    virtual void BT_SCROLLClick() = 0;
    virtual void BT_MOVEClick() = 0;
    virtual void BT_ZOOMClick() = 0;
    virtual void BT_LACOClick() = 0;
    virtual void BT_SLIDERSClick() = 0;
    virtual void BT_ThumbsClick() = 0;
    virtual void BT_CCClick() = 0;
    virtual void BT_CEClick() = 0;
    virtual void BT_MCClick() = 0;
    virtual void BT_MEClick() = 0;
    virtual void BT_LCClick() = 0;
    virtual void BT_LEClick() = 0;
    virtual void BT_MClick() = 0;

    // Consultations (Arquivo): every open composition in one file.
    virtual void SalvarConsulta1Click() = 0;
    virtual void AbrirConsulta1Click() = 0;
    // Clientes
    virtual void Clientes1Click() = 0;
    virtual void RegistroAcessos1Click() = 0;
    virtual void ConfigurarBanco1Click() = 0;
    virtual void CopiaSeguranca1Click() = 0;
    virtual void RestaurarCopia1Click() = 0;
    // Imagem, added: the brush that hides the client's own hair.
    virtual void ApagarCabeloCliente1Click() = 0;
    virtual void EsconderCabeloCliente1Click() = 0;
    virtual void MarcarCabeloCliente1Click() = 0;
    virtual void DesmarcarCabeloCliente1Click() = 0;
    virtual void CorProprioCabelo1Click() = 0;
    // Editar, added: the hair's own history beside the photo's Undo.
    virtual void DesfazerCabelo1Click() = 0;
    virtual void RefazerCabelo1Click() = 0;
    // Imagem, added: a closer look that leaves the look as it is.
    virtual void AmpliarVista1Click() = 0;
    virtual void ReduzirVista1Click() = 0;
    virtual void Vista1001Click() = 0;
    /** "Duplicar Look": a further window with a copy of the active look. */
    virtual void DuplicarLook1Click() = 0;
};
