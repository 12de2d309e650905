#include "TF_HAIR.h"

#include "BeardControl.h"
#include "BeforeAfterLabels.h"
#include "BusyCursor.h"
#include "CommandState.h"
#include "CommandTable.h"
#include "CompositionArranger.h"
#include "CompositionModel.h"
#include "EConvertError.h"
#include "GeometryCommands.h"
#include "HairCatalogue.h"
#include "HairSoftEdge.h"
#include "ImageDialogFilter.h"
#include "LookWindows.h"
#include "MagnifierView.h"
#include "MainImportHost.h"
#include "MainMenus.h"
#include "MainPrintHost.h"
#include "MainToolBar.h"
#include "MessageBoxes.h"
#include "OwnHairCommands.h"
#include "SavedLooks.h"
#include "TColourPanel.h"
#include "TComboBox.h"
#include "TF_FILHO.h"
#include "TF_QSTART.h"
#include "TF_SOBRE.h"
#include "TF_THUMBS.h"
#include "TFormScaler.h"
#include "TGradientPanel.h"
#include "THelpViewer.h"
#include "TImageIO.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TLanguage.h"
#include "TMenuItem.h"
#include "TOpenImageDialog.h"
#include "TPrinterSetupDialog.h"
#include "TSaveImageDialog.h"
#include "TToolItem.h"
#include "TempPhotos.h"
#include "ToolbarGlyphs.h"
#include "TranslationPaths.h"
#include "TwainSource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>

TF_HAIR *F_HAIR = nullptr;

namespace {
const QStringList kCategories = {
    QStringLiteral("Curtos e Claros"), QStringLiteral("Curtos e Escuros"),
    QStringLiteral("Médios e Claros"), QStringLiteral("Médios e Escuros"),
    QStringLiteral("Longos e Claros"), QStringLiteral("Longos e Escuros"),
    QStringLiteral("Masculinos"),
};
// Each half of a before-and-after picture, for sending to the client.
constexpr int kBeforeAfterHeight = 2048;
} // namespace

TF_HAIR::TF_HAIR(const QString &appDir, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_HAIR"));
    m_handOff.AppDir = appDir;
    F_HAIR = this;
    FormCreate();
}

TF_HAIR::~TF_HAIR()
{
    // The frame's children outlive this part of the object: they must not
    // call back into it while the base destructors take them down.
    disconnect(m_mdi, nullptr, this, nullptr);
    for (TF_FILHO *composition : Compositions())
        delete composition;
    if (F_HAIR == this)
        F_HAIR = nullptr;
}

void TF_HAIR::SetMessageSink(MessageSink sink)
{
    MessageBoxes::SetSink(std::move(sink));
}

QString TF_HAIR::TranslateText(const QString &text) const
{
    return L1 ? L1->TranslateText(text) : text;
}

void TF_HAIR::ShowMessage(const QString &text, const QString &caption)
{
    MessageBoxes::Information(this, TranslateText(text), caption);
}

void TF_HAIR::ShowFileMessage(const QString &text, const QString &fileName, const QString &caption)
{
    // The name stays out of the translated text, so the language file's
    // entry for the text matches whatever file it is about.
    MessageBoxes::Information(
        this, TranslateText(text) + QLatin1Char('\n') + QDir::toNativeSeparators(fileName), caption);
}

void TF_HAIR::SetQuestionSink(QuestionSink sink)
{
    MessageBoxes::SetQuestionSink(std::move(sink));
}

void TF_HAIR::FormCreate()
{
    // AppDir was given by the program start (the program file's folder,
    // or the salon folder named with --home).
    setWindowTitle(QStringLiteral("QUENDA 5 - Simulação de Cabelos"));
    // The hand-off area starts as its fields are declared: category "0",
    // collection "Quenda5", no flag set, no capture yet.

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiClient"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TF_HAIR::compositionActivated);
    connect(this, &TF_HAIR::CompositionLookChanged, this, [this] {
        OwnHairCommands::ShowState(*this, MenuItem(QStringLiteral("EsconderCabeloCliente1")));
    });

    CB_TIPO = new TComboBox(QStringLiteral("CB_TIPO"), this);
    CB_TIPO->SetItems(kCategories);
    CB_TIPO->SetHint(QStringLiteral("Tipos de Cabelos"));
    CB_TIPO->hide();

    ImageView1 = new TImageView(this);
    ImageView1->setObjectName(QStringLiteral("ImageView1"));
    ImageView1->SetAutoFit(true);
    ImageView1->hide();
    ImageIO1 = new TImageIO(QStringLiteral("ImageIO1"), ImageView1, this);
    ImageProc1 = new TImageProc(QStringLiteral("ImageProc1"), ImageView1, this);
    OD_ABRIR = new TOpenImageDialog(QStringLiteral("OD_ABRIR"), this);
    PSD_CONFIG = new TPrinterSetupDialog(QStringLiteral("PSD_CONFIG"), this);
    SD_SALVAR = new TSaveImageDialog(QStringLiteral("SD_SALVAR"), this);
    OD_ABRIR->SetFilter(ImageDialogFilter::InPortuguese(OD_ABRIR->Filter()));
    SD_SALVAR->SetFilter(ImageDialogFilter::InPortuguese(SD_SALVAR->Filter()));
    m_printing = std::make_unique<MainPrintHost>(*this);
    Twain = new TwainSource(QStringLiteral("Twain"), this);

    GradientPanel1 = new TGradientPanel(QStringLiteral("GradientPanel1"), 257, 242, this);
    GradientPanel1->SetColours(Qt::gray, QColor(0xC0, 0xC0, 0xC0));
    GradientPanel1->move(264, 39);
    GradientPanel1->hide();
    ColourPanel = new TColourPanel(this, GradientPanel1);
    connect(GradientPanel1, &TGradientPanel::Resized, this, &TF_HAIR::GradientPanel1Resize);

    MainMenus::Build(*this);
    MainToolBar::Build(*this);
    statusBar();

    FormScaler1 = new TFormScaler(QStringLiteral("FormScaler1"), this);
    setAcceptDrops(true);

    // Translation last, once every named component exists.
    L1 = new TLanguage(this);
    L1->setObjectName(QStringLiteral("L1"));
    L1->setLanguageFile(m_handOff.AppDir + QStringLiteral("language.lng"));
    TranslationPaths::assignTo(*L1, QStringLiteral("F_HAIR"));
    L1->setProperties(L1->Properties() + CommandTable::AddedTranslationPaths());
    // A bad value ends this window's translation, reported like any
    // unhandled error; the window itself stays usable.
    try {
        L1->Translate();
    } catch (const EConvertError &error) {
        MessageBoxes::ReportException(this, error);
    }

    CB_TIPO->setCurrentIndex(0);
    // The first activation evaluates the rule again; until then nothing
    // that needs a composition may look available.
    UpdateCommandState(true);
}

void TF_HAIR::KeepMenuItem(const QString &name, TMenuItem *item, bool switchedByRule)
{
    if (switchedByRule)
        m_ruledByName << item;
    m_menuItems.insert(name, item);
}

void TF_HAIR::KeepWindowMenu(QMenu *menu)
{
    m_windowMenu = std::make_unique<WindowMenu>(*this, menu);
    connect(menu, &QMenu::aboutToShow, this, &TF_HAIR::rebuildWindowList);
}

PrintHost &TF_HAIR::Printing()
{
    return *m_printing;
}

QString TF_HAIR::CategoryName(int code) const
{
    if (code < 0 || code >= CB_TIPO->count())
        return {};
    return CB_TIPO->itemText(code);
}

QString TF_HAIR::OpenDialogFileName() const
{
    return OD_ABRIR->FileName();
}

ImageStatus TF_HAIR::LoadHairThroughScratch(const QString &path, Picture24 &hair)
{
    const ImageStatus status = ImageIO1->LoadFromFileGIF(path);
    if (status)
        hair = ImageView1->Bitmap();
    return status;
}

bool TF_HAIR::ZoomToolDown() const
{
    return m_toolbox.Current() == CompositionTools::Kind::Zoom;
}

void TF_HAIR::showCurrentTool()
{
    // The toolbox owns which tool is on; its buttons only show it.
    static const char *const names[] = {"BT_SCROLL", "BT_MOVE", "BT_ZOOM", "BT_LACO"};
    ToolItem(QLatin1String(names[int(m_toolbox.Current())]))->setChecked(true);
}

QList<TF_FILHO *> TF_HAIR::Compositions() const
{
    QList<TF_FILHO *> list;
    // A composition on its way out is no longer a TF_FILHO to qobject_cast
    // (its destroyed signal comes from the base destructors), so it drops
    // out of the list at once.
    for (const QPointer<QObject> &c : m_compositions)
        if (auto *composition = qobject_cast<TF_FILHO *>(c.data()))
            list << composition;
    return list;
}

TF_FILHO *TF_HAIR::ActiveComposition() const
{
    QMdiSubWindow *window = m_mdi->activeSubWindow();
    if (!window)
        window = m_mdi->currentSubWindow();
    auto *composition = window ? qobject_cast<TF_FILHO *>(window->widget()) : nullptr;
    if (composition && Compositions().contains(composition) && window->isVisible())
        return composition;
    return nullptr;
}

QAction *TF_HAIR::MenuAction(int menu) const
{
    const QList<QAction *> menus = menuBar()->actions();
    return (menu >= 0 && menu < menus.size()) ? menus[menu] : nullptr;
}

QAction *TF_HAIR::MenuEntry(int menu, int entry) const
{
    QAction *top = MenuAction(menu);
    if (!top || !top->menu())
        return nullptr;
    QList<QAction *> entries = top->menu()->actions();
    entries.removeIf([](QAction *a) { return a->property("quendaAddedEntry").toBool(); });
    return (entry >= 0 && entry < entries.size()) ? entries[entry] : nullptr;
}

void TF_HAIR::UpdateCommandState(bool countsActive)
{
    const bool on = CommandState::StateValue(CompositionCount(), m_handOff.ClosingAll, countsActive);
    for (const CommandState::Position &p : CommandState::kEntries)
        MenuEntry(p.menu, p.entry)->setEnabled(on);
    for (const CommandState::Position &p : CommandState::kMenus)
        MenuAction(p.menu)->setEnabled(on);
    for (QAction *entry : std::as_const(m_ruledByName))
        entry->setEnabled(on);
    rebuildWindowList();
    for (const CommandTable::ToolRow &tool : CommandTable::Tools())
        if (tool.enabling != CommandTable::Enabling::Always)
            ToolItem(QString::fromLatin1(tool.name))->setEnabled(on);
}

void TF_HAIR::AmpliarVista1Click()
{
    if (TF_FILHO *c = ActiveComposition())
        c->Magnifier()->ZoomIn();
}

void TF_HAIR::ReduzirVista1Click()
{
    if (TF_FILHO *c = ActiveComposition())
        c->Magnifier()->ZoomOut();
}

void TF_HAIR::Vista1001Click()
{
    if (TF_FILHO *c = ActiveComposition())
        c->Magnifier()->Reset();
}

void TF_HAIR::FormActivate()
{
    move(0, 0);
    m_handOff.ClosingAll = false;
    UpdateCommandState(true);
}

bool TF_HAIR::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

TF_FILHO *TF_HAIR::OpenChild()
{
    auto *composition = new TF_FILHO(this);
    if (!composition->Built()) {
        const QString why = composition->BuildError();
        const QString file = composition->BuildErrorFile();
        delete composition;
        if (file.isEmpty())
            ShowMessage(why, QStringLiteral("QUENDA"));
        else
            ShowFileMessage(why, file, QStringLiteral("QUENDA"));
        return nullptr;
    }
    m_compositions << composition;
    connect(composition, &QObject::destroyed, this, [this](QObject *gone) {
        m_compositions.removeIf(
            [gone](const QPointer<QObject> &c) { return c.isNull() || c.data() == gone; });
    });
    QMdiSubWindow *window =
        m_mdi->addSubWindow(composition, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(ToolbarGlyphs::Glyph(QStringLiteral("Composition")));
    // The sub-window's own menu shortcuts would make Ctrl+F4 ambiguous with
    // "&Fechar".
    window->setSystemMenu(nullptr);
    window->show();
    composition->SetClientSize(TF_FILHO::kClientWidth, TF_FILHO::kClientHeight);
    // A consultation puts its windows back where they were saved.
    if (!m_handOff.FromConsultation && MenuItem(QStringLiteral("AbrirFotoInteira1"))->isChecked())
        CompositionArranger::OpenShowingWholePhoto(m_mdi, composition);
    composition->setFocus();
    if (m_mdi->activeSubWindow() == window)
        composition->FormActivate();
    UpdateCommandState(true);
    // A photo is open: the face landmark model is read now, on its own
    // thread, so the first fit finds it ready and start-up does not wait.
    GeometryCommands::PhotoOpened();
    return composition;
}

void TF_HAIR::compositionActivated(QMdiSubWindow *window)
{
    rebuildWindowList();
    OwnHairCommands::ShowState(*this, MenuItem(QStringLiteral("EsconderCabeloCliente1")));
    if (auto *composition = window ? qobject_cast<TF_FILHO *>(window->widget()) : nullptr)
        composition->FormActivate();
    // What suits is the face of the composition in front.
    if (F_THUMBS)
        F_THUMBS->MarkSuitedHairs();
}

void TF_HAIR::CompositionClosing(TF_FILHO *composition)
{
    TempPhotos::Release(composition, Compositions(), m_handOff.TempPhotoClaimedElsewhere);
    ColourPanel->CompositionClosing(composition);
    UpdateCommandState(false);
}

void TF_HAIR::ClickMoveTool()
{
    QAction *scroll = ToolItem(QStringLiteral("BT_SCROLL"));
    if (scroll->isEnabled())
        scroll->trigger();
}

void TF_HAIR::pressMoveTool()
{
    // The move tool afterwards even when its button is disabled, so no
    // other tool stays on.
    ClickMoveTool();
    if (m_toolbox.Current() != CompositionTools::Kind::Move)
        m_toolbox.BackToMove(nullptr);
    showCurrentTool();
}

void TF_HAIR::hideColourPanel()
{
    GradientPanel1->hide();
    ToolItem(QStringLiteral("BT_SLIDERS"))->setChecked(false);
}

void TF_HAIR::ApplyPreset(TF_FILHO *composition, int number)
{
    if (!composition)
        return;
    BusyCursor busy;
    composition->ApplyPresetNumber(number);
    if (PresetHook)
        PresetHook(composition, number);
}

// ---------------------------------------------------------------- photos

void TF_HAIR::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TF_HAIR::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenPhotoFile(url.toLocalFile());
    event->acceptProposedAction();
}

void TF_HAIR::SelecionarCapturaTWAIN1Click()
{
    Twain->SelectSource(this);
}

void TF_HAIR::Salvar1Click()
{
    // Save fixes a resized hair first, whatever the tool's state; otherwise
    // it is Save As.
    BT_SCROLLClick();
    Salvarcomo1Click();
}

// ------------------------------------------------------ photographic output

bool TF_HAIR::SoftEdgesOn() const
{
    const TMenuItem *item = MenuItem(QStringLiteral("BordasSuaves1"));
    return item && item->isChecked();
}

void TF_HAIR::MarcarCabeloCliente1Click()
{
    OwnHairCommands::Mark(*this, OwnHairMarking::Mode::Mark);
}

void TF_HAIR::DesmarcarCabeloCliente1Click()
{
    OwnHairCommands::Mark(*this, OwnHairMarking::Mode::Unmark);
}

void TF_HAIR::EsconderCabeloCliente1Click()
{
    OwnHairCommands::ToggleHide(*this, MenuItem(QStringLiteral("EsconderCabeloCliente1")));
}

void TF_HAIR::BordasSuaves1Click()
{
    const bool on = SoftEdgesOn();
    for (TF_FILHO *c : Compositions())
        c->SetSoftEdges(on);
}

void TF_HAIR::SalvarAltaResolucao1Click()
{
    TF_FILHO *c = ActiveComposition();
    if (!c)
        return;
    // A resize in progress is part of what the user sees: take it as drawn.
    const CompositionModel model = c->Model();
    PhotoCommands::SaveComposition(*this, model, TranslateText(QStringLiteral("Salvar em Alta Resolução")));
}

void TF_HAIR::SalvarAntesDepois1Click()
{
    TF_FILHO *c = ActiveComposition();
    if (!c)
        return;
    Picture24 picture;
    {
        BusyCursor busy;
        const Picture24 before = c->PhotoAsOpened();
        picture = HairSoftEdge::SideBySide(before, c->FullResolution(), kBeforeAfterHeight);
        BeforeAfterLabels::Draw(picture, BeforeAfterLabels::LeftWidth(before, kBeforeAfterHeight),
                                TranslateText(QStringLiteral("Antes")),
                                TranslateText(QStringLiteral("Depois")));
    }
    PhotoCommands::SavePhotograph(*this, picture, TranslateText(QStringLiteral("Salvar Antes e Depois")));
}

void TF_HAIR::Fechar1Click()
{
    QMdiSubWindow *window = m_mdi->activeSubWindow();
    if (!window)
        return;
    if (!askToSaveBeforeClosing({qobject_cast<TF_FILHO *>(window->widget())}))
        return;
    window->close();
    UpdateCommandState(false);
}

void TF_HAIR::FecharTudo1Click()
{
    if (!askToSaveBeforeClosing(Compositions()))
        return;
    closeAllCompositions();
}

void TF_HAIR::closeAllCompositions()
{
    // Closed windows go away only after this loop, but walk a copy anyway.
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (QMdiSubWindow *window : windows)
        window->close();
    m_handOff.ClosingAll = true;
    UpdateCommandState(false);
    m_handOff.ClosingAll = false;
}

bool TF_HAIR::askToSaveBeforeClosing(const QList<TF_FILHO *> &closing)
{
    // The recovery copy of a closed window is gone within seconds: looks
    // kept nowhere else are asked about.
    if (SavedLooks::UnsavedAmong(closing).isEmpty())
        return true;
    switch (MessageBoxes::AskToSave(this, TranslateText(QStringLiteral("Salvar a consulta?")),
                                    QStringLiteral("QUENDA"), TranslateText(QStringLiteral("Salvar")),
                                    TranslateText(QStringLiteral("Descartar")),
                                    TranslateText(QStringLiteral("Cancelar")))) {
    case MessageBoxes::SaveChoice::Save:
        // Closed only once they are kept: a cancelled or failed save keeps
        // the windows open.
        SalvarConsulta1Click();
        return SavedLooks::UnsavedAmong(closing).isEmpty();
    case MessageBoxes::SaveChoice::Discard:
        return true;
    case MessageBoxes::SaveChoice::Cancel:
        break;
    }
    return false;
}

void TF_HAIR::Sair1Click()
{
    // Ctrl+X is also what people press to cut: never drop work unasked.
    if (!ConfirmLeaving())
        return;
    closeAllCompositions();
    close();
}

bool TF_HAIR::ConfirmLeaving()
{
    if (m_leaveConfirmed || Compositions().isEmpty())
        return true;
    // Unsaved looks: one question that offers to keep them and to stay.
    if (!SavedLooks::UnsavedAmong(Compositions()).isEmpty()) {
        m_leaveConfirmed = askToSaveBeforeClosing(Compositions());
        return m_leaveConfirmed;
    }
    m_leaveConfirmed = MessageBoxes::Question(
        this, TranslateText(QStringLiteral("Deseja sair do Quenda? As composições abertas serão fechadas.")),
        QStringLiteral("QUENDA"), TranslateText(QStringLiteral("Sim")), TranslateText(QStringLiteral("Não")));
    return m_leaveConfirmed;
}

void TF_HAIR::closeEvent(QCloseEvent *event)
{
    if (!ConfirmLeaving()) {
        event->ignore();
        return;
    }
    // Leaving closes every composition, then the browser, then this window.
    if (!Compositions().isEmpty())
        closeAllCompositions();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->objectName() == QLatin1String("F_THUMBS"))
            w->close();
    if (m_help)
        m_help->close();
    QMainWindow::closeEvent(event);
    // The answer holds for this leaving only.
    m_leaveConfirmed = false;
    if (event->isAccepted())
        QApplication::quit();
}

void TF_HAIR::Ajuda2Click()
{
    const QString file = m_handOff.AppDir + QStringLiteral("QUENDA.HLP");
    if (!m_help) {
        m_help = new THelpViewer(this);
        m_help->move(geometry().center() - m_help->rect().center());
    }
    if (!m_help->OpenContents(file)) {
        ShowFileMessage(QStringLiteral("O arquivo de ajuda não foi encontrado."), file,
                        QStringLiteral("QUENDA"));
        return;
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void TF_HAIR::QuickStartClick()
{
    if (F_QSTART) {
        F_QSTART->show();
        F_QSTART->raise();
        F_QSTART->activateWindow();
    }
}

void TF_HAIR::SobreoPrograma1Click()
{
    if (F_SOBRE)
        F_SOBRE->exec();
}

void TF_HAIR::ConfigurarImpressora1Click()
{
    // The result is not examined: a cancelled set-up keeps the printer.
    PSD_CONFIG->Execute();
}

void TF_HAIR::GradientPanel1Resize()
{
    GradientPanel1->resize(257, 242);
}

// ---------------------------------------------------------------- tools

void TF_HAIR::BT_SCROLLClick()
{
    BusyCursor busy;
    hideColourPanel();
    TF_FILHO *c = ActiveComposition();
    if (c && ColourPanelOpen) {
        QMdiSubWindow *window = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        if (window) {
            // Minimise and restore: the photo is drawn again without the
            // panel's traces, and the composition stays the active one.
            window->showMinimized();
            window->showNormal();
            m_mdi->setActiveSubWindow(window);
        }
    }
    m_toolbox.BackToMove(c);
    showCurrentTool();
}

void TF_HAIR::chooseTool(CompositionTools::Kind kind)
{
    hideColourPanel();
    m_toolbox.Choose(kind, ActiveComposition());
    showCurrentTool();
}

void TF_HAIR::Redimensionar1Click()
{
    ToolItem(QStringLiteral("BT_MOVE"))->trigger();
}

// ---------------------------------------------------------------- hair commands

void TF_HAIR::InsertHair(const QString &hairId)
{
    TF_FILHO *c = ActiveComposition();
    if (c)
        c->update();
    if (!c) {
        ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"), QStringLiteral("QUENDA"));
        return;
    }
    c->SetHairFolder(m_handOff.CatalogueFolder);
    TF_FILHO *inserted = LookWindows::OpenWithNewHair(
        *this, *c, {m_handOff.CatalogueFolder, m_handOff.HairType, hairId.trimmed().toInt(), {}});
    if (!inserted)
        return;
    if (m_handOff.HairType == QLatin1String("7"))
        m_handOff.HairType = QStringLiteral("0");
    showLikeANewWindow(inserted);
    // The new window is worked on with the move tool.
    ClickMoveTool();
    fitIfAutomatic(inserted);
}

void TF_HAIR::Replay1Click()
{
    BusyCursor busy;
    ClickMoveTool();
    TF_FILHO *c = ActiveComposition();
    if (!c)
        return;
    m_handOff.HairType = c->HairCategory();
    m_handOff.CopyNumber = c->CurrentHairNumber() + 1;
    m_handOff.CatalogueFolder = c->HairFolder();
    TF_FILHO *replayed = LookWindows::OpenWithNewHair(
        *this, *c, {m_handOff.CatalogueFolder, m_handOff.HairType, m_handOff.CopyNumber, {}});
    if (!replayed)
        return;
    showLikeANewWindow(replayed);
    fitIfAutomatic(replayed);
}

void TF_HAIR::showLikeANewWindow(TF_FILHO *c)
{
    // Any new window, a copied look's too, opens showing the whole photo
    // when the stylist asked for that.
    if (MenuItem(QStringLiteral("AbrirFotoInteira1"))->isChecked())
        CompositionArranger::OpenShowingWholePhoto(m_mdi, c);
}

void TF_HAIR::DuplicarLook1Click()
{
    BusyCursor busy;
    // A resize still framed is fixed first, as before a replay.
    ClickMoveTool();
    LookWindows::Duplicate(*this);
}

// ---------------------------------------------------------------- face fitting

bool TF_HAIR::AutoFitOn() const
{
    return MenuItem(QStringLiteral("AjusteAutomatico1"))->isChecked();
}

void TF_HAIR::AjustarRosto1Click()
{
    ClickMoveTool();
    TF_FILHO *c = ActiveComposition();
    if (!c)
        return;
    // Place, size, turn and showing: one step back.
    const auto step = c->OneStep();
    GeometryCommands::FitToFace(*this, c, false);
}

void TF_HAIR::OutroRosto1Click()
{
    ClickMoveTool();
    TF_FILHO *c = ActiveComposition();
    if (!c)
        return;
    // The face chosen and the hair placed on it: one step back.
    const auto step = c->OneStep();
    GeometryCommands::FitToNextFace(*this, c);
}

void TF_HAIR::AjustarBarba1Click()
{
    TF_FILHO *c = ActiveComposition();
    if (!c)
        return;
    const auto step = c->OneStep();
    const QString problem = c->FitBeard();
    if (!problem.isEmpty())
        ShowMessage(problem, QStringLiteral("QUENDA"));
}

void TF_HAIR::RemoverBarba1Click()
{
    TF_FILHO *c = ActiveComposition();
    if (!c)
        return;
    const auto step = c->OneStep();
    if (!c->RemoveBeard())
        ShowMessage(QString::fromUtf8(BeardControl::kNoBeard), QStringLiteral("QUENDA"));
}

void TF_HAIR::LayBeard(const QString &fileName, int number)
{
    TF_FILHO *c = ActiveComposition();
    if (!c) {
        ShowMessage(QStringLiteral("Abra uma foto e depois escolha uma barba!"), QStringLiteral("QUENDA"));
        return;
    }
    QString status;
    const auto step = c->OneStep();
    if (!c->LayBeard(fileName, CatalogueFolder().toStdString(), number, status)) {
        ShowFileMessage(status, fileName, QStringLiteral("QUENDA"));
        return;
    }
    // Where no face placed it, the stylist is told where it went.
    statusBar()->showMessage(TranslateText(
        status.isEmpty() ? QStringLiteral("Barba colocada pela boca e pela mandíbula.") : status));
}

void TF_HAIR::GravarAjuste1Click()
{
    ClickMoveTool();
    GeometryCommands::RecordFit(*this, ActiveComposition());
}

void TF_HAIR::fitIfAutomatic(TF_FILHO *composition)
{
    if (composition && AutoFitOn()) {
        const auto step = composition->OneStep();
        GeometryCommands::FitToFace(*this, composition, true);
    }
}

void TF_HAIR::Visagismo1Click()
{
    VisagismoCommand::Open(*this);
    // The shape may have been chosen: the catalogue marks again what suits.
    if (F_THUMBS)
        F_THUMBS->MarkSuitedHairs();
}

std::string TF_HAIR::SuitedShape() const
{
    return VisagismoCommand::ShapeOf(ActiveComposition());
}

void TF_HAIR::tamanhoOriginal1Click()
{
    BusyCursor busy;
    ClickMoveTool();
    if (TF_FILHO *c = ActiveComposition())
        c->ShowOriginalSize();
}

void TF_HAIR::Inserir1Click()
{
    pressMoveTool();
    if (TF_FILHO *c = ActiveComposition())
        c->ShowHair(true);
}

void TF_HAIR::ApagarCabelo1Click()
{
    pressMoveTool();
    if (TF_FILHO *c = ActiveComposition())
        c->ShowHair(false);
}

void TF_HAIR::Copiar1Click()
{
    if (TF_FILHO *c = ActiveComposition())
        c->CopyPhotoToClipboard();
}

void TF_HAIR::Undo1Click()
{
    if (TF_FILHO *c = ActiveComposition())
        c->UndoPhoto();
}

void TF_HAIR::Zoom1Click()
{
    if (TF_FILHO *c = ActiveComposition())
        c->StepZoom(-5);
}

void TF_HAIR::Zoom2Click()
{
    if (TF_FILHO *c = ActiveComposition())
        c->StepZoom(5);
}

// ---------------------------------------------------------------- colour

ColourPanelTarget TF_HAIR::ActiveColourTarget() const
{
    ColourPanelTarget target;
    if (TF_FILHO *c = ActiveComposition()) {
        target.composition = c;
        target.photo = c->PhotoView();
        target.overlay = c->HairOverlay();
        target.hairNumber = c->CurrentHairNumber();
    }
    return target;
}

void TF_HAIR::ColourApplied(QObject *composition, bool onHair, bool live)
{
    if (auto *c = qobject_cast<TF_FILHO *>(composition))
        c->TakeColourPanelResult(onHair, live);
}

void TF_HAIR::ClickSlidersTool()
{
    QAction *sliders = ToolItem(QStringLiteral("BT_SLIDERS"));
    if (sliders->isEnabled())
        sliders->trigger();
}

void TF_HAIR::BT_SLIDERSClick()
{
    if (!ActiveComposition()) {
        ToolItem(QStringLiteral("BT_SLIDERS"))->setChecked(false);
        return;
    }
    if (!m_colourPanelPlaced) {
        // Just below the toolbar, once the frame is laid out.
        GradientPanel1->move(264, m_mdi->geometry().top() + 2);
        m_colourPanelPlaced = true;
    }
    ColourPanelOpen = true;
    ColourPanel->Open();
    ToolItem(QStringLiteral("BT_SLIDERS"))->setChecked(true);
}

void TF_HAIR::ColorPanel1Click()
{
    // F10 again closes the panel, as its close button does.
    if (ColourPanelOpen && GradientPanel1->isVisible())
        return BitBtn21Click();
    ClickSlidersTool();
    ToolItem(QStringLiteral("BT_SLIDERS"))->setChecked(true);
}

void TF_HAIR::sRedScroll()
{
    ColourPanel->sRedScroll();
}

void TF_HAIR::BitBtn1Click()
{
    ColourPanel->BitBtn1Click();
}

void TF_HAIR::HSVBox1Click()
{
    ColourPanel->HSVBox1Click();
}

void TF_HAIR::BitBtn2Click()
{
    ColourPanel->BitBtn2Click();
}

void TF_HAIR::BitBtn21Click()
{
    hideColourPanel();
    // The move tool sees the flag still set and draws the composition
    // again without the panel's traces.
    pressMoveTool();
    ColourPanelOpen = false;
}

void TF_HAIR::AjusteFoto1Click()
{
    if (TF_FILHO *c = ActiveComposition())
        c->ShowHair(false);
    ClickSlidersTool();
}

void TF_HAIR::Flip1Click()
{
    ClickMoveTool();
    if (TF_FILHO *c = ActiveComposition())
        c->FlipHair();
}

// ---------------------------------------------------------------- printing

void TF_HAIR::Imprimir1Click()
{
    m_printing->Commands().PrintActiveComposition();
}

void TF_HAIR::PrintPreview1Click()
{
    m_printing->Commands().BuildPreview();
}

// ---------------------------------------------------------------- window menu

void TF_HAIR::rebuildWindowList()
{
    if (m_windowMenu)
        m_windowMenu->Rebuild();
}

void TF_HAIR::LadoALado1Click()
{
    ClickMoveTool();
    m_mdi->tileSubWindows();
    CompositionArranger::ShowWholePhotos(m_mdi);
}

void TF_HAIR::Cascata1Click()
{
    CompositionArranger::Cascade(m_mdi);
}

void TF_HAIR::FotoInteira1Click()
{
    TF_FILHO *c = ActiveComposition();
    if (!c)
        return;
    // A resized hair is fixed first, as every command that moves the view does.
    ClickMoveTool();
    c->FitWholePhoto();
}

// ---------------------------------------------------------------- hair catalogue

void TF_HAIR::showCatalogue(int code)
{
    m_handOff.HairType = QString::number(code);
    hideColourPanel();
    if (!F_THUMBS)
        return;
    F_THUMBS->ShowPage(code);
    F_THUMBS->Present();
}

void TF_HAIR::switchCollection(const QString &folder, bool force)
{
    const bool changed = m_handOff.CatalogueFolder != folder;
    m_handOff.CatalogueFolder = folder;
    const bool main = folder == QLatin1String("Quenda5");
    MenuItem(QStringLiteral("Visualizador50"))->setChecked(main);
    MenuItem(QStringLiteral("Visualizador42"))->setChecked(!main);
    // The browser never shows one collection while choosing from it inserts
    // hairs of the other.
    if (F_THUMBS && (changed || force))
        F_THUMBS->ShowCollection(main);
}

void TF_HAIR::showCollection(const QString &folder)
{
    m_handOff.HairType = QStringLiteral("7");
    hideColourPanel();
    switchCollection(folder, true);
    if (F_THUMBS)
        F_THUMBS->Present();
}

void TF_HAIR::OpenPhotoFromCatalogue(const QString &fileName)
{
    m_handOff.FromFile = true;
    OD_ABRIR->SetFileName(fileName);
    m_handOff.CopyNumber = 0;
    OpenChild();
    m_handOff.FromFile = false;
}

// ---------------------------------------------------------------- retouch

ImageStatus TF_HAIR::SaveScratch(const QString &path)
{
    return ImageIO1->SaveToFile(path);
}

// ---------------------------------------------------------------- importing hair

bool TF_HAIR::ImportHair(const QString &collection, int category, const std::function<void(int)> &imported)
{
    TF_FILHO *c = ActiveComposition();
    QString folder = collection;
    if (folder.isEmpty())
        folder = c && !c->HairFolder().isEmpty() ? c->HairFolder() : m_handOff.CatalogueFolder;
    if (category < 0) {
        bool ok = false;
        const int code = (c ? c->HairCategory() : m_handOff.HairType).toInt(&ok);
        category = HairCatalogue::ImportCategory(
            F_THUMBS ? F_THUMBS->ShownCategory() : -1, c && ok ? code : -1,
            F_THUMBS ? F_THUMBS->LastCategory() : -1, ok ? code : -1, CB_TIPO->count());
    }
    QStringList names;
    for (int i = 0; i < CB_TIPO->count(); ++i)
        names << CB_TIPO->itemText(i);
    MainImportHost host(*this, names);
    return HairImportCommand::Run(host, folder, category, imported);
}
