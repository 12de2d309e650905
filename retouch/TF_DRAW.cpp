/*
 * A retouch window over one picture: a tool bar with colour swatch, undo, pen and dropper buttons,
 * colour and line-width combos and a return button sits above a scrolling image view, with a
 * status bar for the pointer position and a hint. Mouse events from the view become picture
 * coordinates for the paint model, which changes the view's bitmap and keeps undo; the window
 * repaints what the model reports changed. The controls feed pen colour and width to the model.
 * ShowModal blocks in a local loop until closeEvent emits Closed; a host, when set, takes the
 * finished picture, prints and shows messages.
 */
#include "TF_DRAW.h"

#include "EConvertError.h"
#include "ImageCursors.h"
#include "MessageBoxes.h"
#include "PictureImage.h"
#include "RetouchHost.h"
#include "RetouchZoom.h"
#include "TColorComboBoxEx.h"
#include "TFormScaler.h"
#include "TImageIO.h"
#include "TImageView.h"
#include "TLanguage.h"
#include "TLineWidthComboBox.h"
#include "TMenuItem.h"
#include "TShape.h"
#include "TSpeedButton.h"
#include "TranslationPaths.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

// The destructor clears this pointer only when it still points at the window being destroyed.
TF_DRAW *F_DRAW = nullptr;

namespace {
// The open and save dialogs share this filter; bitmaps come first, so that filter is the one
// selected at first.
const QString kFilter = QStringLiteral("Bitmap files (*.bmp);;All files (*)");
const QString kRightButtonHint = QStringLiteral("Click the right mouse button to pick a color!");

// This is the height of the tool bar panel. The swatch, buttons and combos are each placed at half
// the difference between it and their own height, which centres them.
constexpr int kPanelHeight = 40;
constexpr int kStatusPanel0Width = 150;

// Each tool button shows the same picture as the cursor its tool sets on the view.
QIcon cursorIcon(int id)
{
    return QIcon(ImageCursors::cursor(id).pixmap());
}

// A curved arrow turning back: undo.
QIcon undoIcon()
{
    // Qt counts arc angles in sixteenths of a degree. The arc starts at the top (90) and its
    // negative span of 200 runs clockwise; the triangle at the arc's start, with its tip at (4,
    // 3.5), is the arrowhead pointing left.
    QPixmap pixmap(19, 19);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x20, 0x60, 0xB0);
    p.setPen(QPen(blue, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawArc(QRectF(3, 3, 12, 11), 90 * 16, -200 * 16);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(9, 0.5), QPointF(9, 6.5), QPointF(4, 3.5)}));
    return QIcon(pixmap);
}

// A picture with an arrow leaving it to the right: back to the composition.
QIcon returnIcon()
{
    QPixmap pixmap(19, 19);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(QColor(0xF0, 0xE0, 0xB0));
    p.drawRect(QRectF(1.5, 3.5, 9, 12));
    const QColor green(0x10, 0x90, 0x30);
    p.setPen(QPen(green, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 9.5), QPointF(14, 9.5));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(13, 5), QPointF(18.5, 9.5), QPointF(13, 14)}));
    return QIcon(pixmap);
}
} // namespace

TF_DRAW::TF_DRAW(const QString &appDir, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_DRAW"));
    setWindowTitle(QStringLiteral("Retoque Quenda"));
    resize(kDesignWidth, kDesignHeight);
    buildMenus();

    // The panel keeps a fixed height, and the scroll box, added with a stretch of 1, takes all the
    // room the window has left.
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    layout->addWidget(Panel1);
    ScrollBox1 = new QWidget(central);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    auto *boxLayout = new QVBoxLayout(ScrollBox1);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    Image = new TImageView(ScrollBox1);
    Image->setObjectName(QStringLiteral("Image"));
    Image->SetScrollBars(TImageView::ssBoth);
    boxLayout->addWidget(Image);
    layout->addWidget(ScrollBox1, 1);
    setCentralWidget(central);
    ImageIO1 = new TImageIO(QStringLiteral("ImageIO1"), Image, this);
    // The model is given the view's own bitmap, so pen strokes, undo and paste act on the picture
    // the view shows.
    m_model.Attach(&Image->Bitmap());

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    // Wide enough for five-digit positions in whatever font the scaler sets.
    StatusPanel0->setMinimumWidth(kStatusPanel0Width);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel0);
    // The hint panel stretches over the rest of the bar, and the position panel keeps at least its
    // minimum width.
    statusBar()->addWidget(StatusPanel1, 1);

    buildToolBar();

    connect(Image, &TImageView::MouseDown, this, &TF_DRAW::ImageMouseDown);
    connect(Image, &TImageView::MouseMove, this, &TF_DRAW::ImageMouseMove);
    connect(Image, &TImageView::MouseUp, this, &TF_DRAW::ImageMouseUp);

    FormScaler1 = new TFormScaler(QStringLiteral("FormScaler1"), this);
    // FormCreate comes last because it sets first values on the combos, swatch, status panel and
    // view built above.
    FormCreate(appDir);
}

TF_DRAW::~TF_DRAW()
{
    if (F_DRAW == this)
        F_DRAW = nullptr;
}

void TF_DRAW::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MM_MENU"));
    struct Entry
    {
        const char *name;
        const char *caption;
        QKeySequence key;
        void (TF_DRAW::*handler)();
    };
    // Every top-level item and every entry goes into m_menuItems under its object name;
    // updatePrintEntry finds Print1 there.
    auto addMenu = [this](const char *name, const char *caption, std::initializer_list<Entry> entries) {
        auto *item = new TMenuItem(QString::fromLatin1(name), QString::fromUtf8(caption), this);
        auto *menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        item->setMenu(menu);
        menuBar()->addAction(item);
        m_menuItems.insert(item->objectName(), item);
        for (const Entry &e : entries) {
            // An entry with no name stands for a separator.
            if (!e.name) {
                menu->addSeparator()->setObjectName(QStringLiteral("N1"));
                continue;
            }
            auto *entry = new TMenuItem(QString::fromLatin1(e.name), QString::fromUtf8(e.caption), this);
            if (!e.key.isEmpty())
                entry->setShortcut(e.key);
            // The entry calls the member named in its row, through a pointer to member, on this
            // window.
            connect(entry, &QAction::triggered, this, e.handler);
            menu->addAction(entry);
            m_menuItems.insert(entry->objectName(), entry);
        }
    };
    addMenu("File1", "&Arquivo",
            {{"Open1", "&Abrir", {}, &TF_DRAW::Open1Click},
             {"Save1", "&Salvar", {}, &TF_DRAW::Save1Click},
             {"Saveas1", "Salvar &Como...", {}, &TF_DRAW::Saveas1Click},
             {"Print1", "&Imprimir", {}, &TF_DRAW::Print1Click},
             {nullptr, nullptr, {}, nullptr},
             {"Exit1", "Sai&r", {}, &TF_DRAW::Exit1Click}});
    addMenu("Edit1", "&Editar",
            {{"Undo1", "&Desfazer", QKeySequence(Qt::CTRL | Qt::Key_Z), &TF_DRAW::UndoButtonClick},
             {"Cut1", "&Recortar", QKeySequence(Qt::CTRL | Qt::Key_X), &TF_DRAW::Cut1Click},
             {"Copy1", "&Copiar", QKeySequence(Qt::CTRL | Qt::Key_C), &TF_DRAW::Copy1Click},
             {"Paste1", "C&olar", QKeySequence(Qt::CTRL | Qt::Key_V), &TF_DRAW::Paste1Click}});
    // A photo larger than the window shows only a corner at 100 %; the keys
    // are those of the main window's whole photo and zoom.
    addMenu("View1", "E&xibir",
            {{"ZoomFit1", "Ajustar à &Janela", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
              &TF_DRAW::ZoomFit1Click},
             {"ZoomIn1", "&Aumentar Zoom", QKeySequence(Qt::Key_F9), &TF_DRAW::ZoomIn1Click},
             {"ZoomOut1", "&Diminuir Zoom", QKeySequence(Qt::Key_F8), &TF_DRAW::ZoomOut1Click}});
    // Print is enabled only while a host is set and says it can print; SetHost and ShowModal check
    // this again.
    updatePrintEntry();
}

void TF_DRAW::buildToolBar()
{
    // Positions of the designed tool bar, from the left.
    constexpr int kButtonTop = (kPanelHeight - TSpeedButton::kSide) / 2;
    Shape1 = new TShape(QStringLiteral("Shape1"), Panel1);
    Shape1->SetHint(QStringLiteral("Cor Ativa"));
    // The 26-pixel swatch sits (40 - 26) / 2 = 7 pixels below the panel's top.
    Shape1->setGeometry(11, (kPanelHeight - 26) / 2, 26, 26);

    UndoButton = new TSpeedButton(QStringLiteral("UndoButton"), QStringLiteral("Desfazer"), Panel1);
    UndoButton->setIcon(undoIcon());
    UndoButton->move(44, kButtonTop);
    connect(UndoButton, &QToolButton::clicked, this, &TF_DRAW::UndoButtonClick);

    // Named as the language file knows it, so its hint is translated too.
    SpeedButton1 = new TSpeedButton(QStringLiteral("PenButton"), QStringLiteral("Draw"), Panel1);
    SpeedButton1->setIcon(cursorIcon(ImageCursors::Pen));
    SpeedButton1->move(82, kButtonTop);
    GotasButton = new TSpeedButton(QStringLiteral("GotasButton"), QStringLiteral("Dropper"), Panel1);
    GotasButton->setIcon(cursorIcon(ImageCursors::Dropper));
    GotasButton->move(109, kButtonTop);
    // The exclusive group keeps exactly one of the two tool buttons checked. The pen starts
    // checked, matching the tool and cursor that FormCreate sets.
    auto *tools = new QButtonGroup(this);
    tools->setExclusive(true);
    for (TSpeedButton *b : {SpeedButton1, GotasButton}) {
        b->setCheckable(true);
        tools->addButton(b);
    }
    SpeedButton1->setChecked(true);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_DRAW::DrawButtonClick);
    connect(GotasButton, &QToolButton::clicked, this, &TF_DRAW::GotasButtonClick);

    ColorComboBoxEx1 = new TColorComboBoxEx(QStringLiteral("ColorComboBoxEx1"), Panel1);
    ColorComboBoxEx1->SetHint(QStringLiteral("Cores Opcionais"));
    ColorComboBoxEx1->setFixedWidth(50);
    ColorComboBoxEx1->move(149, (kPanelHeight - TColorComboBoxEx::kHeight) / 2);
    connect(ColorComboBoxEx1, &TColorComboBoxEx::OnChange, this, &TF_DRAW::ColorComboBoxEx1Change);

    LineWidthComboBox1 = new TLineWidthComboBox(QStringLiteral("LineWidthComboBox1"), Panel1);
    LineWidthComboBox1->SetHint(QStringLiteral("Largura da Linha"));
    LineWidthComboBox1->setFixedWidth(65);
    LineWidthComboBox1->SetMaxLineWidth(kMaxLineWidth);
    LineWidthComboBox1->move(205, (kPanelHeight - TLineWidthComboBox::kHeight) / 2);
    connect(LineWidthComboBox1, &TLineWidthComboBox::OnChange, this, &TF_DRAW::LineWidthComboBox1Change);

    QuendaButton1 = new TSpeedButton(QStringLiteral("QuendaButton1"),
                                     QStringLiteral("Retornar Retoque ao Quenda"), Panel1);
    QuendaButton1->setIcon(returnIcon());
    QuendaButton1->move(292, kButtonTop);
    connect(QuendaButton1, &QToolButton::clicked, this, &TF_DRAW::QuendaButton1Click);
}

void TF_DRAW::FormCreate(const QString &appDir)
{
    L1 = new TLanguage(this);
    L1->setObjectName(QStringLiteral("L1"));
    L1->setLanguageFile(appDir + QStringLiteral("language.lng"));
    TranslationPaths::assignTo(*L1, QStringLiteral("F_DRAW"));
    // A bad value ends this window's translation, reported like any
    // unhandled error; the window itself stays usable.
    try {
        L1->Translate();
    } catch (const EConvertError &error) {
        MessageBoxes::ReportException(this, error);
    }
    // The blank snapshot is white, so the first colour is white; the combo's
    // change notification passes it on to the pen and the swatch.
    ColorComboBoxEx1->SetColorValue(QColor::fromRgb(m_model.Snapshot().pixel(0, 0)));
    // The model takes the width as the combo reports it, the same source that FormActivate and the
    // width change handler read.
    LineWidthComboBox1->SetLineWidth(kLineWidth);
    m_model.SetPenWidth(LineWidthComboBox1->GetLineWidth());
    StatusPanel1->setText(kRightButtonHint);
    Image->SetCursorId(ImageCursors::Pen);
    m_model.SetTool(PaintModel::Tool::Pen);
}

void TF_DRAW::SetHost(RetouchHost *host)
{
    m_host = host;
    updatePrintEntry();
}

void TF_DRAW::updatePrintEntry()
{
    if (TMenuItem *print = m_menuItems.value(QStringLiteral("Print1")))
        print->setEnabled(m_host && m_host->CanPrintPicture());
}

// A new picture is shown from its top-left corner, and the model starts over only after the view
// holds the new bitmap.
void TF_DRAW::SetPicture(Picture24 picture)
{
    Image->SetBitmap(std::move(picture));
    Image->SetViewXY(0, 0);
    m_model.StartWithPicture();
}

void TF_DRAW::ShowModal()
{
    // m_returned stays false unless the return button hands the picture to a host during this
    // showing.
    m_returned = false;
    updatePrintEntry();
    setWindowModality(Qt::ApplicationModal);
    show();
    // The window is centred on its screen's available area after show(), using the frame geometry
    // so the title bar is counted.
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    raise();
    activateWindow();
    // The scaler may have enlarged the font on the first showing.
    StatusPanel0->setMinimumWidth(std::max(kStatusPanel0Width, StatusPanel0->fontMetrics().horizontalAdvance(
                                                                   QStringLiteral("X: 00000   Y: 00000"))));
    // Pen colour and width are pushed to the model before the loop starts, on every showing.
    FormActivate();
    QEventLoop loop;
    connect(this, &TF_DRAW::Closed, &loop, &QEventLoop::quit);
    // If the window was closed before the connection was made, Closed has already fired and exec
    // would never return, so the visibility check skips the loop then.
    if (isVisible())
        loop.exec();
}

void TF_DRAW::keyPressEvent(QKeyEvent *event)
{
    // Keys no control took (an open list takes its own Esc) reach the
    // window, whichever control has the focus.
    FormKeyDown(event->key());
    QMainWindow::keyPressEvent(event);
}

void TF_DRAW::closeEvent(QCloseEvent *event)
{
    // A press still held when the window closes, for example by Esc during a stroke, is ended here
    // as a mouse release would end it.
    m_model.Release();
    event->accept();
    // Closed ends the local loop in ShowModal.
    emit Closed();
}

// ---------------------------------------------------------------- events

void TF_DRAW::FormActivate()
{
    // The colour comes from the swatch, not the combo, because a dropper pick updates only the
    // swatch.
    m_model.SetPenColour(Shape1->BrushColor().rgb());
    m_model.SetPenWidth(LineWidthComboBox1->GetLineWidth());
}

void TF_DRAW::ColorComboBoxEx1Change()
{
    m_model.SetPenColour(ColorComboBoxEx1->ColorValue().rgb());
    // The swatch shows the colour as the model keeps it after SetPenColour.
    Shape1->SetBrushColor(QColor::fromRgb(m_model.PenColour()));
}

void TF_DRAW::LineWidthComboBox1Change()
{
    m_model.SetPenWidth(LineWidthComboBox1->GetLineWidth());
}

// The two tool buttons differ only in the cursor and the model tool they set.
void TF_DRAW::DrawButtonClick()
{
    Image->SetCursorId(ImageCursors::Pen);
    Image->update();
    m_model.SetTool(PaintModel::Tool::Pen);
}

void TF_DRAW::GotasButtonClick()
{
    Image->SetCursorId(ImageCursors::Dropper);
    Image->update();
    m_model.SetTool(PaintModel::Tool::Dropper);
}

void TF_DRAW::ImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // Any button other than the right or left one counts as the middle one.
    const PaintModel::Button b = button == Qt::RightButton  ? PaintModel::Button::Right
                                 : button == Qt::LeftButton ? PaintModel::Button::Left
                                                            : PaintModel::Button::Middle;
    // The view scrolls over a larger picture: the pixel under the pen is
    // the pointer plus the scroll position.
    if (m_model.Press(b, Image->ClientToPictureX(x), Image->ClientToPictureY(y)))
        Shape1->SetBrushColor(QColor::fromRgb(m_model.PenColour()));
}

void TF_DRAW::ImageMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)
{
    // While the dropper is checked, its cursor is set again on every move.
    if (GotasButton->isChecked())
        Image->SetCursorId(ImageCursors::Dropper);
    const int px = Image->ClientToPictureX(x);
    const int py = Image->ClientToPictureY(y);
    // Move returns the picture rectangle it changed, and only that rectangle is repainted.
    const PaintRect changed = m_model.Move(px, py);
    Image->RefreshPictureRect(changed.x, changed.y, changed.width, changed.height);
    // The position shown is in picture pixels, as ClientToPictureX and ClientToPictureY give them.
    StatusPanel0->setText(QStringLiteral("X: %1   Y: %2").arg(px).arg(py));
}

void TF_DRAW::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    m_model.Release();
}

void TF_DRAW::UndoButtonClick()
{
    // After Undo, the pen takes the combo's width and the swatch's colour again, so it keeps what
    // the controls show whatever the undone state held.
    m_model.Undo();
    m_model.SetPenWidth(LineWidthComboBox1->GetLineWidth());
    m_model.SetPenColour(Shape1->BrushColor().rgb());
    Image->Refresh();
}

void TF_DRAW::Copy1Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The whole bitmap is copied, not a selection.
    clipboard->setImage(PictureImage::ToQImage(Image->Bitmap()));
}

void TF_DRAW::Cut1Click()
{
    Copy1Click();
    // The view control's rectangle, not the picture's.
    m_model.ClearTopLeft(Image->width(), Image->height());
    Image->Refresh();
}

void TF_DRAW::Paste1Click()
{
    const QImage image = QGuiApplication::clipboard()->image();
    // If the clipboard holds no picture, the bitmap and model are left as they were.
    if (image.isNull())
        return;
    m_model.Paste(PictureImage::FromQImage(image, Qt::white));
    Image->Refresh();
}

QFileDialog *TF_DRAW::makeFileDialog(const QString &name)
{
    // Each dialog is parented to this window and made only once, by OpenDialog1 or SaveDialog1, so
    // it is reused between calls and keeps its last folder and name.
    auto *dialog = new QFileDialog(this);
    dialog->setObjectName(name);
    dialog->setNameFilter(kFilter);
    dialog->setDefaultSuffix(QStringLiteral("bmp"));
    // The program's own dialog, the same on every desktop, and one that
    // tests can fill in.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

QFileDialog *TF_DRAW::OpenDialog1()
{
    if (!m_openDialog) {
        m_openDialog = makeFileDialog(QStringLiteral("OpenDialog1"));
        m_openDialog->setFileMode(QFileDialog::ExistingFile);
        m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    return m_openDialog;
}

QFileDialog *TF_DRAW::SaveDialog1()
{
    if (!m_saveDialog) {
        m_saveDialog = makeFileDialog(QStringLiteral("SaveDialog1"));
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        // Saving over an existing file asks no question.
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return m_saveDialog;
}

void TF_DRAW::Open1Click()
{
    QFileDialog *dialog = OpenDialog1();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString fileName = dialog->selectedFiles().constFirst();
    // The model is told before the load, and AfterOutsideChange follows only a load that
    // succeeded.
    m_model.BeforeOutsideChange();
    const ImageStatus status = ImageIO1->LoadFromFile(fileName);
    if (status)
        m_model.AfterOutsideChange();
    if (!status) {
        // The message and the file name go on two lines, and the previous EditFileName is kept.
        report(QString::fromStdString(status.message) + QStringLiteral("\n") + fileName);
        return;
    }
    EditFileName = fileName;
}

void TF_DRAW::Save1Click()
{
    // Without a name yet, Save behaves as Save As.
    if (EditFileName.isEmpty()) {
        Saveas1Click();
        return;
    }
    writeTo(EditFileName);
}

void TF_DRAW::Saveas1Click()
{
    QFileDialog *dialog = SaveDialog1();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString fileName = dialog->selectedFiles().constFirst();
    // A name that could not be written is not kept for the next Save.
    if (writeTo(fileName))
        EditFileName = fileName;
}

// This returns whether the file was written; a failure is reported here, so callers only decide
// which name to keep.
bool TF_DRAW::writeTo(const QString &fileName)
{
    const ImageStatus status = ImageIO1->SaveToFile(fileName);
    if (!status)
        report(QString::fromStdString(status.message) + QStringLiteral("\n") + fileName);
    return bool(status);
}

void TF_DRAW::report(const QString &text)
{
    // Messages go through the host when there is one, otherwise to this window's own box, under
    // the same title.
    if (m_host)
        m_host->ShowMessage(text, QStringLiteral("QUENDA"));
    else
        MessageBoxes::Information(this, text, QStringLiteral("QUENDA"));
}

void TF_DRAW::Print1Click()
{
    // This is checked again at the click, since the host may no longer be able to print after the
    // entry was enabled.
    if (m_host && m_host->CanPrintPicture())
        m_host->PrintPicture(Image->Bitmap());
}

void TF_DRAW::Exit1Click()
{
    close();
}

void TF_DRAW::ZoomFit1Click()
{
    const Picture24 &picture = Image->Bitmap();
    // The whole control's size, not the client area, is passed in. A 1600 x 1200 picture in a 640
    // x 480 view gives 40 % from both sides, and the view then goes back to the top-left corner.
    Image->SetZoom(RetouchZoom::FitZoom(picture.width(), picture.height(), Image->width(), Image->height()));
    Image->SetViewXY(0, 0);
}

void TF_DRAW::ZoomIn1Click()
{
    zoomKeepingCentre(RetouchZoom::ZoomIn(Image->Zoom()));
}

void TF_DRAW::ZoomOut1Click()
{
    zoomKeepingCentre(RetouchZoom::ZoomOut(Image->Zoom()));
}

void TF_DRAW::zoomKeepingCentre(int zoom)
{
    // The picture point under the client area's centre is read before the zoom changes, and the
    // view is then scrolled so that point stays at the centre. In a 600 x 400 client area, point
    // (500, 300) at 200 % needs a scroll of (1000 - 300, 600 - 200) = (700, 400).
    const QWidget *client = Image->ClientArea();
    const int cx = client->width() / 2;
    const int cy = client->height() / 2;
    const int px = Image->ClientToPictureX(cx);
    const int py = Image->ClientToPictureY(cy);
    // The scroll is set after the zoom, so the view clamps it to the new zoomed size rather than
    // the old one.
    Image->SetZoom(zoom);
    const RetouchZoom::Scroll scroll = RetouchZoom::ScrollKeeping(px, py, cx, cy, zoom);
    Image->SetViewXY(scroll.x, scroll.y);
}

// Esc closes the window, the same path as Exit and the window's own close button.
void TF_DRAW::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        close();
}

void TF_DRAW::QuendaButton1Click()
{
    if (m_host) {
        // The host may take the pixels; the snapshot must not be lost with
        // them when it still is the picture itself.
        m_model.BeforeOutsideChange();
        // ReturnRetouch reports whether the host took the picture. The view repaints either way,
        // since the host may have changed the pixels.
        const bool taken = m_host->ReturnRetouch(Image->Bitmap());
        Image->Refresh();
        // When the host does not take the picture, the window stays open and AfterOutsideChange is
        // not called.
        if (!taken)
            return;
        m_model.AfterOutsideChange();
    }
    // m_returned is true only when a host exists and took the picture; without a host the button
    // just closes the window.
    m_returned = m_host != nullptr;
    close();
}
