#include "TF_FILHO.h"

#include "BeardControl.h"
#include "BeardView.h"
#include "ClientHairBrush.h"
#include "ClientHairBrushBar.h"
#include "CompositionHandOff.h"
#include "CompositionHost.h"
#include "HairShapeView.h"
#include "ImageCursors.h"
#include "LandmarkSearch.h"
#include "MagnifierView.h"
#include "OwnHairControl.h"
#include "OwnHairView.h"
#include "TImage.h"
#include "TImageIO.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TResizeHandle.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QResizeEvent>

TF_FILHO::TF_FILHO(CompositionHost *host, QWidget *parent) : QWidget(parent)
{
    m_self = this;
    m_widget = this;
    m_host = host;
    setObjectName(QStringLiteral("F_FILHO"));
    setAttribute(Qt::WA_DeleteOnClose, false); // the sub-window that wraps it owns its lifetime
    setFocusPolicy(Qt::StrongFocus);

    Image1 = new TImageView(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetMouseInteract(TImageView::miScroll);
    Image1->SetCursorId(ImageCursors::Hand);
    ImageProc1 = new TImageProc(QStringLiteral("ImageProc1"), Image1, this);
    ImageIO1 = new TImageIO(QStringLiteral("ImageIO1"), Image1, this);

    Image2 = new TImage(QStringLiteral("Image2"), Image1->ClientArea());
    Image2->SetTransparent(true);
    Image2->SetAutoSize(true);
    Image2->setCursor(Qt::PointingHandCursor);

    ImageAux2 = new TImageView(this);
    ImageAux2->setObjectName(QStringLiteral("ImageAux2"));
    ImageAux2->hide();
    ImageProc2 = new TImageProc(QStringLiteral("ImageProc2"), ImageAux2, this);

    Image3 = new TImage(QStringLiteral("Image3"), Image1->ClientArea());
    Image3->SetTransparent(true);
    Image3->hide();

    SH1 = new TResizeHandle();
    SH1->setObjectName(QStringLiteral("SH1"));
    SH1->SetColor(Qt::red);
    SH1->SetGridX(1);
    SH1->SetGridY(1);
    SH1->SetDragCursor(QCursor(Qt::PointingHandCursor));
    SH1->setCursor(Qt::PointingHandCursor);

    connect(Image1, &TImageView::DblClick, this, &TF_FILHO::Image1DblClick);
    connect(Image1, &TImageView::OnViewChange, this, &TF_FILHO::Image1ViewChange);
    connect(Image1, &TImageView::MouseUp, this, &TF_FILHO::Image1MouseUp);
    connect(Image1, &TImageView::PictureLost, this,
            [this](const QString &message) { m_builder.ClosePhotoLost(message); });
    connect(Image2, &TImage::MouseDown, this, &TF_FILHO::Image2MouseDown);
    connect(Image2, &TImage::MouseMove, this, &TF_FILHO::Image2MouseMove);
    connect(Image2, &TImage::MouseUp, this, &TF_FILHO::Image2MouseUp);
    connect(SH1, &TResizeHandle::MouseDown, this, &TF_FILHO::SH1MouseDown);
    connect(SH1, &TResizeHandle::MouseMove, this, &TF_FILHO::SH1MouseMove);
    // The handle's drags and nudges move and size the overlay itself.
    connect(SH1, &TResizeHandle::BoundsChanged, this,
            [this] { m_view.Apply(m_view.PlaceOfOverlay(CompositionOperation::Kind::Resize)); });

    HairShapeView::Access access;
    access.model = [this]() -> const CompositionModel & { return Model(); };
    access.view = [this] { return ViewOfPhoto(); };
    // A drag of the grip or of a grid point is one step of the history.
    access.setGeometry = [this](const HairGeometry &g) {
        constexpr std::uint64_t kShapeGesture = 3;
        m_view.Apply(CompositionOperation::Shape(g).InGesture(kShapeGesture));
        m_shapeView->Refresh();
    };
    access.dragStarts = [this] { m_document.EndGesture(); };
    // The overlay dragged or framed is ahead of the model until it is let go.
    access.placement = [this] { return m_view.PlacementAsShown(); };
    m_shapeView = new HairShapeView(std::move(access), Image2, SH1, Image1->ClientArea(), this);

    // Key preview: the composition sees every key release before (and
    // whatever) the focused control does with it.
    qApp->installEventFilter(this);

    m_builder.Build();

    // Above the photo, below the hair: the client's own hair hidden.
    m_clientHairBrush = new ClientHairBrush(
        Image1->ClientArea(), [this] { return ViewOfPhoto(); },
        [this](const BrushStroke &stroke) {
            // Lent to correcting her own hair, the brush marks it instead.
            if (OwnHairMarkingMode() != OwnHairMarking::Mode::Off)
                m_ownHair->Stroke(stroke);
            else
                m_clientHair.AddStroke(stroke);
        });
    m_clientHairBrush->stackUnder(Image2);
    m_clientHairBrush->SetLayer(m_document.Model().ClientHair());
    m_clientHairBar = new ClientHairBrushBar(this);
    connect(m_clientHairBar, &ClientHairBrushBar::RadiusChanged, m_clientHairBrush,
            &ClientHairBrush::SetRadius);
    connect(m_clientHairBar->KeepHairOutBox(), &QCheckBox::toggled, m_clientHairBrush,
            &ClientHairBrush::SetKeepHairOut);
    connect(m_clientHairBar->UndoButton(), &QPushButton::clicked, this, [this] {
        if (OwnHairMarkingMode() != OwnHairMarking::Mode::Off)
            m_ownHair->TakeBack();
        else
            m_clientHair.UndoStroke();
    });
    connect(m_clientHairBar->DoneButton(), &QPushButton::clicked, this,
            [this] { SetClientHairBrush(false); });
    // The look as built is where its history starts; from now on every
    // change is told to the host (the autosave).
    m_creating = false;
    m_document.StartHistory();
    // Her own hair: above the client-hair layer, under the hair.
    m_ownHair = new OwnHairControl(
        Image1->ClientArea(),
        // The document's own model: Model() would wait for a photo still
        // being decoded.
        {[this]() -> const CompositionModel & { return m_document.Model(); },
         // Found on the photo: no placement of the
         // overlay (perhaps mid-drag) goes with it.
         [this](const CompositionOperation &op) { return m_document.Apply(op); },
         [this] { return ViewOfPhoto(); },
         [this](const QString &text) { return m_host ? m_host->TranslateText(text) : text; }},
        this);
    m_ownHair->View()->stackUnder(Image2);
    // The beard: over her own hair, under the new hair.
    m_beard = new BeardControl(Image1->ClientArea(),
                               {[this]() -> const CompositionModel & { return m_document.Model(); },
                                [this](const CompositionOperation &op) { return m_document.Apply(op); },
                                [this] { return ViewOfPhoto(); },
                                [this] {
                                    return LandmarkSearch::Find(PhotoFile().toStdString(), Photo(),
                                                                m_document.Model().Face());
                                }});
    m_beard->View()->stackUnder(Image2);
    m_document.SetListener([this](const CompositionDocument &) {
        m_ownHair->Refresh();
        if (m_beard)
            m_beard->Refresh();
        if (m_host)
            m_host->LookChanged(this);
    });
    m_ownHair->Refresh();
    m_beard->Refresh();
    // A closer look at the whole composition, apart from the look's zoom.
    m_magnifier = new MagnifierView([this]() -> const CompositionModel & { return Model(); },
                                    [this] { return ViewOfPhoto(); }, this);
    m_magnifier->Watch(Image1->ClientArea());
    m_magnifier->setGeometry(rect());
}

TF_FILHO::~TF_FILHO()
{
    qApp->removeEventFilter(this);
    delete m_beard;
    m_beard = nullptr;
    // The handle may have been reparented next to the overlay; it is ours.
    if (SH1 && !SH1->parent())
        delete SH1;
}

QSize TF_FILHO::sizeHint() const
{
    return m_clientSize;
}

void TF_FILHO::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Image1->setGeometry(m_clientHair.PhotoArea());
    if (m_magnifier)
        m_magnifier->setGeometry(rect());
    if (m_clientHairBar)
        m_clientHairBar->resize(std::max(width(), m_clientHairBar->sizeHint().width()),
                                m_clientHairBar->height());
    // A photo smaller than the view is centred again beneath the hair.
    m_view.ViewMoved();
}

void TF_FILHO::SetSoftEdges(bool on)
{
    m_view.Apply(CompositionOperation::SoftEdges(on));
    m_view.DrawState();
}

Picture24 TF_FILHO::FullResolution() const
{
    const CompositionModel &m = Model();
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

Picture24 TF_FILHO::PhotoAsOpened() const
{
    const CompositionModel &m = Model();
    return CompositionRenderer::RenderOriginal(m, CompositionRenderer::WholePhoto(m));
}

void TF_FILHO::SetClientHairBrush(bool on, const std::function<QString(const QString &)> &translate)
{
    SetOwnHairMarking(OwnHairMarking::Mode::Off);
    m_clientHair.SetBrush(on, translate);
}

OwnHairMarking::Mode TF_FILHO::OwnHairMarkingMode() const
{
    return m_ownHair ? m_ownHair->Marking() : OwnHairMarking::Mode::Off;
}

void TF_FILHO::SetOwnHairMarking(OwnHairMarking::Mode mode,
                                 const std::function<QString(const QString &)> &translate)
{
    if (!m_ownHair || !m_clientHairBrush || mode == OwnHairMarking::Mode::Off) {
        if (OwnHairMarkingMode() == OwnHairMarking::Mode::Off)
            return;
        m_ownHair->SetMarking(OwnHairMarking::Mode::Off);
        m_clientHair.SetBrush(false, {});
        m_clientHairBar->KeepHairOutBox()->show();
        m_clientHairBrush->SetStrokeColour(QColor(255, 80, 160, 110));
        // Her hair's view back above the client-hair layer.
        m_ownHair->View()->stackUnder(Image2);
        return;
    }
    m_clientHair.SetBrush(true, translate);
    // The fill beside a stroke does not come into it.
    m_clientHairBar->KeepHairOutBox()->hide();
    m_clientHairBar->adjustSize();
    m_clientHairBrush->SetStrokeColour(mode == OwnHairMarking::Mode::Mark ? QColor(0, 220, 60, 110)
                                                                          : QColor(230, 40, 40, 110));
    // The stroke being drawn over her hair's tint.
    m_ownHair->View()->stackUnder(m_clientHairBrush);
    m_ownHair->SetMarking(mode);
}

void TF_FILHO::SetHideOwnHair(bool on)
{
    m_view.Apply(CompositionOperation::HideOwnHair(on));
}

void TF_FILHO::SetOwnShade(const ShadeRecipe &recipe)
{
    // Each step of a shade being chosen is one step of the history.
    m_view.Apply(CompositionOperation::OwnShade(recipe));
}

void TF_FILHO::SetFaceShape(const std::string &key)
{
    m_view.Apply(CompositionOperation::FaceShape(key));
}

void TF_FILHO::SetFace(int index)
{
    m_view.Apply(CompositionOperation::Face(index));
}

void TF_FILHO::SetHairPlacement(const PhotoRect &placement)
{
    m_view.Apply(CompositionOperation::Move(placement));
}

QString TF_FILHO::AppDirectory() const
{
    return m_host->HandOff().AppDir;
}

void TF_FILHO::Image1DblClick()
{
    ImageProc1->SaveUndo();
}

void TF_FILHO::Image1ViewChange(int)
{
    m_view.ViewMoved();
    m_shapeView->Refresh();
    if (m_beard)
        m_beard->Refresh();
    Image2->update();
}

bool TF_FILHO::LayBeard(const QString &file, const std::string &collection, int number, QString &status)
{
    return m_beard->Lay(file, collection, number, status);
}

QString TF_FILHO::FitBeard()
{
    return m_beard->Fit();
}

bool TF_FILHO::RemoveBeard()
{
    return m_beard->Remove();
}

void TF_FILHO::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int, int)
{
    m_input.PhotoMouseUp(button, modifiers);
}

void TF_FILHO::Image2MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    m_input.HairMouseDown(x, y);
}

void TF_FILHO::Image2MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)
{
    m_input.HairMouseMove(x, y);
}

void TF_FILHO::Image2MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    m_input.HairMouseUp();
}

void TF_FILHO::SH1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    m_input.FrameMouseDown(button);
}

void TF_FILHO::SH1MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int)
{
    m_input.FrameMouseMove();
}

bool TF_FILHO::eventFilter(QObject *watched, QEvent *event)
{
    // Key preview: the composition sees every key release before (and
    // whatever) the focused control does with it.
    m_input.KeyPreview(watched, event);
    return QWidget::eventFilter(watched, event);
}

void TF_FILHO::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && !m_closeReported) {
        m_closeReported = true;
        m_host->CompositionClosing(this);
    }
}

// ------------------------------------------------- reached through methods

const Picture24 &TF_FILHO::Photo() const
{
    return Image1->Bitmap();
}

const Picture24 &TF_FILHO::HairMaster() const
{
    return ImageAux2->Bitmap();
}

QRect TF_FILHO::HairBounds() const
{
    return Image2->geometry();
}

bool TF_FILHO::HairShown() const
{
    return !Image2->isHidden();
}

void TF_FILHO::ShowHair(bool shown)
{
    m_view.Apply(CompositionOperation::Show(shown && !Image2->Picture().isNull()));
    m_view.DrawState();
}

bool TF_FILHO::ResizeHandleAttached() const
{
    return SH1->Attached();
}

void TF_FILHO::SetPhotoMode(int interaction, int cursorId)
{
    Image1->SetMouseInteract(interaction);
    Image1->SetCursorId(cursorId);
}

void TF_FILHO::SetPhotoCursor(int cursorId)
{
    Image1->SetCursorId(cursorId);
}

void TF_FILHO::RemovePhotoSelection()
{
    Image1->RemoveSelection();
}

void TF_FILHO::SetPhotoAutoUndo(bool on)
{
    ImageProc1->SetAutoUndo(on);
}

void TF_FILHO::SetHairGeometry(const HairGeometry &geometry)
{
    m_view.Apply(CompositionOperation::Shape(geometry));
    m_shapeView->Refresh();
}

void TF_FILHO::TurnHair(double degrees)
{
    m_view.Apply(CompositionOperation::Turn(degrees));
    m_shapeView->Refresh();
}

void TF_FILHO::ResetHairShape()
{
    SetHairGeometry(HairGeometry{});
}

void TF_FILHO::SetShaping(bool on)
{
    m_shapeView->SetShaping(on);
}

bool TF_FILHO::Shaping() const
{
    return m_shapeView->Shaping();
}

void TF_FILHO::CopyPhotoToClipboard()
{
    ImageProc1->CopyToClipboard();
}

void TF_FILHO::StepZoom(int delta)
{
    Image1->SetZoom(Image1->Zoom() + delta);
}

void TF_FILHO::RepaintPhoto()
{
    Image1->update();
}

QString TF_FILHO::PhotoName() const
{
    return QFileInfo(PhotoOwnFile()).fileName();
}
