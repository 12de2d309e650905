#pragma once

#include "CatalogueHost.h"
#include "ClientCommands.h"
#include "ClientHairCommand.h"
#include "ColourPanelHost.h"
#include "CompositionHost.h"
#include "CompositionTools.h"
#include "ConsultationCommands.h"
#include "GeometryCommands.h"
#include "HairHistoryCommands.h"
#include "HairImportCommand.h"
#include "HairImportHost.h"
#include "MainFrameHost.h"
#include "MainWindowHost.h"
#include "OwnShadeCommands.h"
#include "PanelRecipe.h"
#include "PhotoCommands.h"
#include "RetouchBridge.h"
#include "ShadeCommands.h"
#include "SheetCommand.h"
#include "VisagismoCommand.h"
#include "WindowMenu.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class MainPrintHost;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class TColourPanel;
class TComboBox;
class TF_FILHO;
class TFormScaler;
class TGradientPanel;
class THelpViewer;
class TImageIO;
class TImageProc;
class TImageView;
class TLanguage;
class TMenuItem;
class TOpenImageDialog;
class TPrinterSetupDialog;
class TSaveImageDialog;
class TwainSource;
class TToolItem;

/**
 * The main frame: menus, toolbar, the composition windows inside it, the
 * hand-off area through which a command tells the next composition how to
 * build itself, and the hidden scratch image that hair files, saved and
 * printed pictures and captures pass through.
 */
class TF_HAIR : public QMainWindow,
                public CompositionHost,
                public ColourPanelHost,
                public CatalogueHost,
                public HairImportHost,
                public MainFrameHost,
                public MainWindowHost
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    /** Where message boxes go: tests replace the modal box with a recorder. */
    using MessageSink = std::function<void(const QString &text, const QString &caption)>;

    explicit TF_HAIR(const QString &appDir, QWidget *parent = nullptr);
    ~TF_HAIR() override;

    // CompositionHost
    CompositionHandOff &HandOff() override { return m_handOff; }
    QString CategoryName(int code) const override;
    QString OpenDialogFileName() const override;
    ImageStatus LoadHairThroughScratch(const QString &path, Picture24 &hair) override;
    void ClickMoveTool() override;
    bool ZoomToolDown() const override;
    bool LassoActive() const override { return m_toolbox.LassoActive(); }
    void CompositionClosing(TF_FILHO *composition) override;
    void ApplyPreset(TF_FILHO *composition, int number) override;
    void ShowMessage(const QString &text, const QString &caption) override;
    std::string SuitedShape() const override;
    void HairChanged(TF_FILHO *composition) override { fitIfAutomatic(composition); }
    void LookChanged(TF_FILHO *composition) override { emit CompositionLookChanged(composition); }
    ImageStatus SaveScratch(const QString &path) override;
    bool SoftEdgesOn() const override;
    ColourRecipe ColourPanelRecipe() const override { return PanelRecipe(ColourPanel); }

    // ColourPanelHost
    ColourPanelTarget ActiveColourTarget() const override;
    TImageView *ScratchView() const override { return ImageView1; }
    void ClickSlidersTool() override;
    void ColourPanelCloseClicked() override { BitBtn21Click(); }
    void ColourApplied(QObject *composition, bool onHair, bool live) override;

    static void SetMessageSink(MessageSink sink);
    /** Where yes/no questions go: tests answer them instead of a person. */
    using QuestionSink = std::function<bool(const QString &text, const QString &caption)>;
    static void SetQuestionSink(QuestionSink sink);
    /** A message about one file: the translated text, then the file's name. */
    void ShowFileMessage(const QString &text, const QString &fileName, const QString &caption) override;
    /** The message text after the language file's "Messages" section. */
    QString TranslateText(const QString &text) const override;

    // MainFrameHost and MainWindowHost: what the menus, the toolbar and the
    // window's other helpers reach it through.
    QMainWindow &Frame() override { return *this; }
    void KeepMenuItem(const QString &name, TMenuItem *item, bool switchedByRule) override;
    void KeepToolBar(QToolBar *bar) override { ToolBar1 = bar; }
    void KeepToolItem(const QString &name, TToolItem *item) override { m_toolItems.insert(name, item); }
    void KeepWindowMenu(QMenu *menu) override;
    void PressMoveTool() override { pressMoveTool(); }
    void HideColourPanel() override { hideColourPanel(); }
    void SwitchCollection(const QString &folder, bool force) override { switchCollection(folder, force); }
    TImageIO *ScratchIO() const override { return ImageIO1; }
    TImageProc *ScratchProc() const override { return ImageProc1; }
    TOpenImageDialog *OpenDialog() const override { return OD_ABRIR; }
    TSaveImageDialog *SaveDialog() const override { return SD_SALVAR; }
    TwainSource *CaptureSource() const override { return Twain; }
    QString RetouchTargetName() const override { return RetouchTarget; }
    void SetRetouchTarget(const QString &target) override { RetouchTarget = target; }
    PrintHost &Printing() override;

    // Windows state.
    QString AppDir() const override { return m_handOff.AppDir; }
    bool ColourPanelOpen = false;
    QString RetouchTarget;
    /** Called with each preset number applied (tests and the colour tools). */
    std::function<void(TF_FILHO *, int)> PresetHook;

    /** Open compositions, a closing one included until it is gone. */
    QList<TF_FILHO *> Compositions() const override;
    int CompositionCount() const { return Compositions().size(); }
    TF_FILHO *ActiveComposition() const override;
    QMdiArea *MdiArea() const override { return m_mdi; }

    TMenuItem *MenuItem(const QString &name) const { return m_menuItems.value(name); }
    TToolItem *ToolItem(const QString &name) const { return m_toolItems.value(name); }
    /** The entry at a menu position, as the enabling rule addresses it. */
    QAction *MenuEntry(int menu, int entry) const;
    QAction *MenuAction(int menu) const;

    // Components by their designed names.
    QToolBar *ToolBar1 = nullptr;
    TComboBox *CB_TIPO = nullptr;
    TGradientPanel *GradientPanel1 = nullptr;
    TImageView *ImageView1 = nullptr;
    TImageIO *ImageIO1 = nullptr;
    TImageProc *ImageProc1 = nullptr;
    TOpenImageDialog *OD_ABRIR = nullptr;
    TPrinterSetupDialog *PSD_CONFIG = nullptr;
    TSaveImageDialog *SD_SALVAR = nullptr;
    TwainSource *Twain = nullptr; ///< the capture source behind ImageIO1's acquire
    TLanguage *L1 = nullptr;
    TFormScaler *FormScaler1 = nullptr;

    // Operations of the window.
    void FormActivate();
    void UpdateCommandState(bool countsActive);
    /** Creates a composition from the hand-off area; nullptr when it could
     *  not be built (the user has been told why). */
    TF_FILHO *OpenChild() override;

    // Commands.
    void AbrirFoto1Click() override { PhotoCommands::OpenWithDialog(*this); }
    /** Opens a photo file directly, as the open dialog would with that name. */
    void OpenPhotoFile(const QString &fileName) { PhotoCommands::OpenFile(*this, fileName); }
    void Fechar1Click() override;
    void FecharTudo1Click() override;
    void Sair1Click() override;
    void ArranjarIcones1Click() override { WindowMenu::ArrangeIcons(m_mdi); }
    void Ajuda2Click() override;
    void QuickStartClick() override;
    void SobreoPrograma1Click() override;
    /** "Clientes": the client records and their history. */
    void Clientes1Click() override { ClientCommands::Show(*this); }
    /** "Registro de Acessos": who saw which client, for the owner. */
    void RegistroAcessos1Click() override { ClientCommands::ShowAccessLog(*this); }
    /** "Configurar Banco de Dados": a salon's file or a chain's server. */
    void ConfigurarBanco1Click() override { ClientCommands::ConfigureDatabase(*this); }
    void CopiaSeguranca1Click() override { ClientCommands::Backup(*this); }
    void RestaurarCopia1Click() override { ClientCommands::RestoreBackup(*this); }
    void ConfigurarImpressora1Click() override;
    void CapturaTWAIN1Click() override { PhotoCommands::Capture(*this); }
    void SelecionarCapturaTWAIN1Click() override;
    void Salvar1Click() override;
    void Salvarcomo1Click() override { PhotoCommands::SaveAs(*this); }
    void BT_SCROLLClick() override;
    void BT_MOVEClick() override { chooseTool(CompositionTools::Kind::Resize); }
    void BT_ZOOMClick() override { chooseTool(CompositionTools::Kind::Zoom); }
    void BT_LACOClick() override { chooseTool(CompositionTools::Kind::Lasso); }
    void Redimensionar1Click() override;
    void InsertHair(const QString &hairId) override;
    void LayBeard(const QString &fileName, int number) override;
    void Replay1Click() override;
    void tamanhoOriginal1Click() override;
    void Inserir1Click() override;
    void ApagarCabelo1Click() override;
    void Copiar1Click() override;
    void Colar1Click() override { PhotoCommands::Paste(*this); }
    void Undo1Click() override;
    void DesfazerCabelo1Click() override { HairHistoryCommands::Undo(ActiveComposition()); }
    void RefazerCabelo1Click() override { HairHistoryCommands::Redo(ActiveComposition()); }
    void AmpliarVista1Click() override;
    void ReduzirVista1Click() override;
    void Vista1001Click() override;
    void DuplicarLook1Click() override;
    void Zoom1Click() override;
    void Zoom2Click() override;
    void GradientPanel1Resize();
    /** Fits the active composition's hair to the face on its photo. */
    void AjustarRosto1Click() override;
    /** Records where the face lies in the active hair as placed now. */
    void GravarAjuste1Click() override;
    void OutroRosto1Click() override;
    void AjustarBarba1Click() override;
    void RemoverBarba1Click() override;
    /** "Ajuste Automático": fit every inserted, replayed or stepped hair. */
    bool AutoFitOn() const;

    // Photographic output: soft edges, full-resolution and before/after pictures.
    void BordasSuaves1Click() override;
    void SalvarAltaResolucao1Click() override;
    void SalvarAntesDepois1Click() override;
    void FolhaConsulta1Click() override
    {
        SheetCommand::Run(*this, [this](int code) { return CategoryName(code); });
    }
    /** "Importar Cabelo...": into the active composition's category. */
    void ImportarCabelo1Click() override { ImportHair(QString(), -1); }
    void ApagarCabeloCliente1Click() override { ClientHairCommand::Toggle(*this); }
    void EsconderCabeloCliente1Click() override;
    void MarcarCabeloCliente1Click() override;
    void DesmarcarCabeloCliente1Click() override;
    /**
     * Asks for a picture and imports it as the next hair of a category of
     * `collection` ("Quenda5", "Quenda42"; empty: the current one), the
     * category preselected (-1: the active composition's). `imported` is
     * called with the new hair's number, so a catalogue page can refill
     * itself. False when cancelled or refused (the user has been told why).
     */
    bool ImportHair(const QString &collection, int category,
                    const std::function<void(int)> &imported = {}) override;

    // The colour panel, the preset colours and the Ajuste menu.
    TColourPanel *ColourPanel = nullptr; ///< the controls and logic inside GradientPanel1
    void BT_SLIDERSClick() override;
    void ColorPanel1Click() override;
    void sRedScroll();
    void BitBtn1Click();
    void HSVBox1Click();
    void BitBtn2Click();
    void BitBtn21Click();
    void AjusteFoto1Click() override;
    void AjusteCabelo1Click() override { ClickSlidersTool(); }
    void Flip1Click() override;
    // Turning and shaping the hair.
    void GirarEsquerda1Click() override { GeometryCommands::Turn(*this, -GeometryCommands::kSmallStep); }
    void GirarDireita1Click() override { GeometryCommands::Turn(*this, GeometryCommands::kSmallStep); }
    void GirarEsquerda10Click() override { GeometryCommands::Turn(*this, -GeometryCommands::kLargeStep); }
    void GirarDireita10Click() override { GeometryCommands::Turn(*this, GeometryCommands::kLargeStep); }
    void Moldar1Click() override { GeometryCommands::ToggleShaping(*this); }
    void RestaurarForma1Click() override { GeometryCommands::ResetShape(*this); }
    void Visagismo1Click() override;
    void Coloracao1Click() override { ShadeCommands::Open(*this); }
    void CorProprioCabelo1Click() override { OwnShadeCommands::Open(*this); }
    void Amarelo1Click() override { ApplyPreset(ActiveComposition(), 1); }
    void Marrom1Click() override { ApplyPreset(ActiveComposition(), 2); }
    void Vermelho1Click() override { ApplyPreset(ActiveComposition(), 3); }
    void Preto1Click() override { ApplyPreset(ActiveComposition(), 4); }
    void Normal1Click() override { ApplyPreset(ActiveComposition(), 5); }
    void Imprimir1Click() override;
    void PrintPreview1Click() override;
    // Window arrangement and the whole-photo view.
    void LadoALado1Click() override;
    void Cascata1Click() override;
    void FotoInteira1Click() override;
    /** Asks before open compositions are thrown away; true to go on. */
    bool ConfirmLeaving();

    // The hair catalogue: the browser's commands and what it asks of this window.
    QString CatalogueFolder() const override { return m_handOff.CatalogueFolder; }
    QString HairType() const override { return m_handOff.HairType; }
    void SetHairType(const QString &code) override { m_handOff.HairType = code; }
    bool HasComposition() const override { return CompositionCount() > 0; }
    void OpenPhotoFromCatalogue(const QString &fileName) override;
    void BT_CCClick() override { showCatalogue(0); }
    void BT_CEClick() override { showCatalogue(1); }
    void BT_MCClick() override { showCatalogue(2); }
    void BT_MEClick() override { showCatalogue(3); }
    void BT_LCClick() override { showCatalogue(4); }
    void BT_LEClick() override { showCatalogue(5); }
    void BT_MClick() override { showCatalogue(6); }
    void BT_ThumbsClick() override { showCatalogue(7); }
    void Visualizador50Click() override { showCollection(QStringLiteral("Quenda5")); }
    void Visualizador42Click() override { showCollection(QStringLiteral("Quenda42")); }
    // Retouch: the photo or the hair through the editor, and its return.
    void RetoqueFoto1Click() override { RetouchBridge::Edit(*this, QStringLiteral("Foto")); }
    void RetoqueCabelo1Click() override { RetouchBridge::Edit(*this, QStringLiteral("Cabelo")); }
    // Consultations: every open composition in one file and back.
    void SalvarConsulta1Click() override
    {
        ClientCommands::KeepForSelectedClient(*this);
        ConsultationCommands::Save(*this);
    }
    void AbrirConsulta1Click() override { ConsultationCommands::Open(*this); }

signals:
    /** A composition's look changed: an operation on its document, a step
     *  of its hair's history, or a look put in whole. */
    void CompositionLookChanged(TF_FILHO *composition);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;

private:
    /** With unsaved looks among `closing`: "Salvar a consulta?" (Salvar,
     *  Descartar, Cancelar); true when they may close. */
    bool askToSaveBeforeClosing(const QList<TF_FILHO *> &closing);
    void closeAllCompositions();
    void FormCreate();
    void chooseTool(CompositionTools::Kind kind);
    /** Back to the move tool, and its button down even while disabled. */
    void pressMoveTool();
    /** The toolbar's tool buttons show the toolbox's current tool. */
    void showCurrentTool();
    void hideColourPanel();
    void compositionActivated(QMdiSubWindow *window);
    void fitIfAutomatic(TF_FILHO *composition);
    /** What every new window does on opening, for a window opened from a
     *  copied look too. */
    void showLikeANewWindow(TF_FILHO *composition);
    void showCatalogue(int code);
    void switchCollection(const QString &folder, bool force);
    void showCollection(const QString &folder);
    void savePicture(const Picture24 &picture) { PhotoCommands::SavePicture(*this, picture); }

    CompositionHandOff m_handOff;
    CompositionTools m_toolbox;
    QList<QAction *> m_ruledByName;
    bool m_colourPanelPlaced = false;
    QMdiArea *m_mdi = nullptr;
    QHash<QString, TMenuItem *> m_menuItems;
    QHash<QString, TToolItem *> m_toolItems;
    QList<QPointer<QObject>> m_compositions;
    QPointer<THelpViewer> m_help;
    // The print commands reach this window through their own interface.
    std::unique_ptr<MainPrintHost> m_printing;
    // Window menu list and leaving.
    void rebuildWindowList();
    std::unique_ptr<WindowMenu> m_windowMenu;
    bool m_leaveConfirmed = false;
};

/** The program-long main window. */
extern TF_HAIR *F_HAIR;
