#include "TF_FILHO.h"

#include "BusyCursor.h"
#include "ClientHairBrush.h"
#include "ClientHairBrushBar.h"
#include "CompositionHost.h"
#include "FaceDetector.h"
#include "HairFiles.h"
#include "HairKeyGuard.h"
#include "HairPixels.h"
#include "HairRecolour.h"
#include "HairShapeView.h"
#include "HairSoftEdge.h"
#include "ImageCursors.h"
#include "MagnifierView.h"
#include "OwnHairControl.h"
#include "OwnHairView.h"
#include "PhotoLight.h"
#include "PictureImage.h"
#include "ShapedHairDrawer.h"
#include "TImage.h"
#include "TImageIO.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TResizeHandle.h"
#include "TViewBase.h"
#include "WholePhotoFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTimer>

#include <cmath>

TF_FILHO::TF_FILHO(CompositionHost *host, QWidget *parent) : QWidget(parent), m_host(host)
{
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
    m_softEdges = host && host->SoftEdgesOn();
    Image2->SetSoftEdges(m_softEdges);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->move(0, 0);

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
    connect(Image1, &TImageView::PictureLost, this, &TF_FILHO::photoLost);
    connect(Image2, &TImage::MouseDown, this, &TF_FILHO::Image2MouseDown);
    connect(Image2, &TImage::MouseMove, this, &TF_FILHO::Image2MouseMove);
    connect(Image2, &TImage::MouseUp, this, &TF_FILHO::Image2MouseUp);
    connect(SH1, &TResizeHandle::MouseDown, this, &TF_FILHO::SH1MouseDown);
    connect(SH1, &TResizeHandle::MouseMove, this, &TF_FILHO::SH1MouseMove);
    // The handle's drags and nudges move and size the overlay itself.
    connect(SH1, &TResizeHandle::BoundsChanged, this,
            [this] { apply(placeOfOverlay(CompositionOperation::Kind::Resize)); });

    HairShapeView::Access access;
    access.model = [this]() -> const CompositionModel & { return Model(); };
    access.view = [this] { return ViewOfPhoto(); };
    // A drag of the grip or of a grid point is one step of the history.
    access.setGeometry = [this](const HairGeometry &g) {
        constexpr std::uint64_t kShapeGesture = 3;
        apply(CompositionOperation::Shape(g).InGesture(kShapeGesture));
        m_shapeView->Refresh();
    };
    access.dragStarts = [this] { m_document.EndGesture(); };
    // The overlay dragged or framed is ahead of the model until it is let go.
    access.placement = [this] {
        if (Image2->geometry() == m_placedGeometry && viewState() == m_viewSeen)
            return m_document.Model().Placement();
        return placementOf(Image2->geometry());
    };
    m_shapeView = new HairShapeView(std::move(access), Image2, SH1, Image1->ClientArea(), this);

    // Key preview: the composition sees every key release before (and
    // whatever) the focused control does with it.
    qApp->installEventFilter(this);

    FormCreate();

    // Above the photo, below the hair: the client's own hair hidden.
    m_clientHairBrush = new ClientHairBrush(
        Image1->ClientArea(), [this] { return ViewOfPhoto(); },
        [this](const BrushStroke &stroke) { AddClientHairStroke(stroke); });
    m_clientHairBrush->stackUnder(Image2);
    m_clientHairBrush->SetLayer(m_document.Model().ClientHair());
    m_clientHairBar = new ClientHairBrushBar(this);
    connect(m_clientHairBar, &ClientHairBrushBar::RadiusChanged, m_clientHairBrush,
            &ClientHairBrush::SetRadius);
    connect(m_clientHairBar->KeepHairOutBox(), &QCheckBox::toggled, m_clientHairBrush,
            &ClientHairBrush::SetKeepHairOut);
    connect(m_clientHairBar->UndoButton(), &QPushButton::clicked, this, [this] { UndoClientHairStroke(); });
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
    m_document.SetListener([this](const CompositionDocument &) {
        m_ownHair->Refresh();
        if (m_host)
            m_host->LookChanged(this);
    });
    m_ownHair->Refresh();
    // A closer look at the whole composition, apart from the look's zoom.
    m_magnifier = new MagnifierView([this]() -> const CompositionModel & { return Model(); },
                                    [this] { return ViewOfPhoto(); }, this);
    m_magnifier->Watch(Image1->ClientArea());
    m_magnifier->setGeometry(rect());
}

TF_FILHO::~TF_FILHO()
{
    qApp->removeEventFilter(this);
    // The handle may have been reparented next to the overlay; it is ours.
    if (SH1 && !SH1->parent())
        delete SH1;
}

void TF_FILHO::SetClientSize(int width, int height)
{
    m_clientSize = QSize(width, height);
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The frame keeps its own thickness; only the client area changes.
        const QSize frame = window->size() - size();
        window->resize(frame + m_clientSize);
    }
    resize(m_clientSize);
    // Lay the view out at once, hidden or not, so offsets restored during
    // creation are clamped against the real client size.
    Image1->setGeometry(QRect(QPoint(0, 0), m_clientSize));
    QResizeEvent event(m_clientSize, Image1->size());
    QCoreApplication::sendEvent(Image1, &event);
}

QSize TF_FILHO::sizeHint() const
{
    return m_clientSize;
}

void TF_FILHO::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Image1->setGeometry(photoArea());
    if (m_magnifier)
        m_magnifier->setGeometry(rect());
    if (m_clientHairBar)
        m_clientHairBar->resize(std::max(width(), m_clientHairBar->sizeHint().width()),
                                m_clientHairBar->height());
    // A photo smaller than the view is centred again beneath the hair.
    viewMoved();
}

QString TF_FILHO::categoryName() const
{
    bool ok = false;
    const int code = lblTipo.toInt(&ok);
    return ok ? m_host->CategoryName(code) : QString();
}

QString TF_FILHO::HairFilePathFor(int number) const
{
    return HairFiles::HairFilePath(m_host->HandOff().AppDir, Hair, categoryName(), number);
}

QString TF_FILHO::HairFilePath() const
{
    return HairFilePathFor(HairNumber);
}

QString TF_FILHO::ExistingHairFile(int number) const
{
    const QString resolved = HairFiles::Resolve(m_host->HandOff().AppDir, HairFilePathFor(number));
    return (!resolved.isEmpty() && QFileInfo(resolved).isFile()) ? resolved : QString();
}

void TF_FILHO::fail(const QString &message, const QString &fileName)
{
    m_built = false;
    m_buildError = message;
    m_buildErrorFile = fileName;
}

bool TF_FILHO::PhotoLost() const
{
    Image1->Bitmap();
    return !Image1->DecodeFailure().empty();
}

void TF_FILHO::photoLost(const QString &message)
{
    // As if the file had failed to open: a window whose photo is only its
    // preview enlarged would be worked on and saved as the client's photo.
    CompositionHost *host = m_host;
    const QString file = lblFilename;
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->close();
    else
        close();
    host->ShowFileMessage(message, file, QStringLiteral("QUENDA"));
}

bool TF_FILHO::restoreSourcePhoto()
{
    CompositionHandOff &h = m_host->HandOff();
    const ImageStatus status = ImageIO1->LoadFromFile(h.SourcePhotoFile);
    if (!status) {
        fail(QString::fromStdString(status.message), h.SourcePhotoFile);
        return false;
    }
    lblFilename = h.SourcePhotoFile;
    lblTipo = h.HairType;
    // Zoom first, so the offsets are clamped against the zoomed size.
    Image1->SetZoom(h.SourceZoom);
    Image1->SetViewY(h.SourceViewY);
    Image1->SetViewX(h.SourceViewX);
    return true;
}

void TF_FILHO::FormCreate()
{
    BusyCursor busy;
    CompositionHandOff &h = m_host->HandOff();
    PresetIndex = 0;
    SetClientSize(kClientWidth, kClientHeight);
    m_built = true;
    // A consultation being opened: the window is built from its model once
    // created (CompositionRestore); nothing is read from a file.
    if (h.FromConsultation)
        return;

    if (h.FromFile) {
        const QString fileName = m_host->OpenDialogFileName();
        const ImageStatus status = ImageIO1->LoadFromFile(fileName);
        if (!status) {
            fail(QString::fromStdString(status.message), fileName);
            return;
        }
        lblFilename = fileName;
        m_photoOwnFile = fileName;
        Hair = h.CatalogueFolder;
        HairNumber = 1;
        setWindowTitle(QStringLiteral("1"));
        Image2->move(0, 0);
        Image2->hide();
    }
    if (h.FromClipboard) {
        // Each paste takes the undo snapshot first, so after the second one
        // the snapshot holds the pasted picture itself.
        const bool first = ImageProc1->PasteFromClipboard();
        Image1->Refresh();
        const bool second = first && ImageProc1->PasteFromClipboard();
        h.FromClipboard = false;
        if (!second) {
            fail(QStringLiteral("O Clipboard não contém Bitmap."));
            return;
        }
        HairNumber = 1;
        const QString temp = HairFiles::TempPhotoPath(h.AppDir, h.CatalogueFolder, h.CaptureCount);
        h.Claim(temp);
        const ImageStatus saved = ImageIO1->SaveToFile(temp);
        if (!saved) {
            // An installed salon below /usr or a folder of another user: say
            // what to do rather than only that the file failed.
            const QString folder = QFileInfo(temp).absolutePath();
            if (QFileInfo(folder).isDir() && !HairFiles::CanWriteIn(folder)) {
                fail(QStringLiteral("A pasta do salão não permite gravação. Inicie o Quenda com --home e "
                                    "uma pasta onde seja possível gravar."));
                return;
            }
            fail(QString::fromStdString(saved.message), temp);
            return;
        }
        lblFilename = temp;
        const ImageStatus reloaded = ImageIO1->LoadFromFile(temp);
        if (!reloaded) {
            fail(QString::fromStdString(reloaded.message), temp);
            return;
        }
    }
    if (h.InsertPending || h.ReplayPending)
        m_photoOwnFile = h.SourcePhotoOwnFile;
    if (h.InsertPending) {
        if (!restoreSourcePhoto())
            return;
        m_host->ClickMoveTool();
        Hair = h.CatalogueFolder;
        HairNumber = h.PendingHairId.trimmed().toInt();
        lblTipo = (h.HairType == QLatin1String("7")) ? QStringLiteral("0") : h.HairType;
        if (ExistingHairFile(HairNumber).isEmpty())
            HairNumber = 1;
        setWindowTitle(QString::number(HairNumber));
    }
    if (h.ReplayPending) {
        if (!restoreSourcePhoto())
            return;
        Hair = h.CatalogueFolder;
        h.CopyNumber += 1;
        HairNumber = h.CopyNumber;
        lblTipo = (h.HairType == QLatin1String("7")) ? QStringLiteral("0") : h.HairType;
        if (ExistingHairFile(HairNumber).isEmpty())
            HairNumber = 1;
        setWindowTitle(QString::number(HairNumber));
    }
    if (h.HairType == QLatin1String("7"))
        h.HairType = QStringLiteral("0");
    lblTipo = h.HairType;
    Hair = h.CatalogueFolder;

    // An insert or a replay starts from a copy of its source's model; the
    // photo is the one just read from the file, as the window shows it.
    const bool copied = (h.InsertPending || h.ReplayPending) && h.SourceModel;
    if (copied)
        m_document.Reset(*h.SourceModel);
    // A replay or an insert copies the source's colouring onto its hair.
    const ShadeRecipe shade = m_document.Model().Shade();
    h.SourceModel.reset();
    // A photo still being decoded joins the model when it is first asked
    // for (Model()), so opening does not wait for it.
    if (!Image1->PictureDecoding()) {
        const Picture24 &photo = Image1->Bitmap();
        const CompositionModel::PicturePtr &same = m_document.Model().OriginalPhoto();
        apply(CompositionOperation::Photo(lblFilename.toStdString(),
                                          same && *same == photo ? same : CompositionModel::Share(photo)));
    } else {
        apply(CompositionOperation::PhotoFile(lblFilename.toStdString()));
    }
    apply(CompositionOperation::SoftEdges(m_softEdges));
    // Hiding her hair only improves a look started here; a copied look
    // keeps its source's choice.
    if (!copied)
        apply(CompositionOperation::HideOwnHair(true));

    const ImageStatus hair = LoadHair(HairFilePath());
    if (!hair) {
        // The photo is shown without hair; the user is told why.
        Image2->hide();
        m_host->ShowFileMessage(QString::fromStdString(hair.message), HairFilePath(),
                                QStringLiteral("QUENDA"));
    } else if (h.ReplayPending || h.InsertPending) {
        Image2->move(h.SourceHairLeft, h.SourceHairTop);
        Image2->show();
    }
    if (hair && shade.IsActive())
        ApplyShade(shade);
    L = QString::number(Image2->x());
    T = QString::number(Image2->y());
    applyAsShown(placeOfOverlay(CompositionOperation::Kind::Move));
}

ImageStatus TF_FILHO::LoadHair(const QString &fileName)
{
    const QString resolved = HairFiles::Resolve(m_host->HandOff().AppDir, fileName);
    Picture24 hair;
    const ImageStatus status = m_host->LoadHairThroughScratch(resolved.isEmpty() ? fileName : resolved, hair);
    if (!status)
        return status;
    ImageAux2->SetBitmap(hair);
    Image2->SetPicture(std::move(hair));
    applyAsShown(CompositionOperation::ChangeHair({Hair.toStdString(), lblTipo.toStdString(), HairNumber,
                                                   (resolved.isEmpty() ? fileName : resolved).toStdString()},
                                                  CompositionModel::Share(ImageAux2->Bitmap())));
    return status;
}

ImageStatus TF_FILHO::ReloadOverlayFromFile()
{
    const QString resolved = HairFiles::Resolve(m_host->HandOff().AppDir, HairFilePath());
    Picture24 hair;
    const ImageStatus status =
        m_host->LoadHairThroughScratch(resolved.isEmpty() ? HairFilePath() : resolved, hair);
    if (status) {
        Image2->SetPicture(std::move(hair));
        applyAsShown(CompositionOperation::HairFromFile(CompositionModel::Share(Image2->Picture())));
    }
    return status;
}

void TF_FILHO::setOverlayPixelsKeepingGeometry(Picture24 picture)
{
    const QRect bounds = Image2->geometry();
    const bool autoSize = Image2->AutoSize();
    Image2->SetAutoSize(false);
    Image2->SetPicture(std::move(picture));
    Image2->SetAutoSize(autoSize);
    Image2->setGeometry(bounds);
}

void TF_FILHO::ClearHairBackground()
{
    if (Image2->Picture().width() > 1 && Image2->Picture().height() > 1) {
        Picture24 picture = Image2->Picture();
        WhitenHairBackground(picture);
        HairKeyGuard::KeepHairVisible(ImageAux2->Bitmap(), picture);
        setOverlayPixelsKeepingGeometry(std::move(picture));
    }
    Image2->update();
}

void TF_FILHO::showMasterInOverlay()
{
    // The overlay sizes itself to the master; its position stays.
    const QPoint at = Image2->pos();
    Image2->SetPicture(ImageAux2->Bitmap());
    Image2->move(at);
}

void TF_FILHO::PresetAmarelo()
{
    ImageProc2->ShiftChannels(100, 100, 0);
    showMasterInOverlay();
    ImageProc2->Undo();
    ClearHairBackground();
    recordPreset(1);
}

void TF_FILHO::PresetMarrom()
{
    ImageProc2->ShiftHSV(0, 0, -20);
    showMasterInOverlay();
    ImageProc2->Undo();
    ClearHairBackground();
    recordPreset(2);
}

void TF_FILHO::PresetVermelho()
{
    ImageProc2->ShiftChannels(65, 0, 0);
    showMasterInOverlay();
    ImageProc2->Undo();
    ClearHairBackground();
    recordPreset(3);
}

void TF_FILHO::PresetPreto()
{
    ImageProc2->ShiftHSV(0, 0, -40);
    showMasterInOverlay();
    ImageProc2->Undo();
    ClearHairBackground();
    recordPreset(4);
}

void TF_FILHO::PresetNormal()
{
    showMasterInOverlay();
    ClearHairBackground();
    recordPreset(5);
}

void TF_FILHO::recordPreset(int number)
{
    // The overlay shows the master recoloured at its natural size: the
    // hair's look from now on, at full resolution.
    applyAsShown(CompositionOperation::Preset(number, CompositionModel::Share(Image2->Picture())));
}

QString TF_FILHO::ApplyShade(const ShadeRecipe &wanted)
{
    const CompositionModel &m = m_document.Model();
    if (Image2->Picture().isNull() || !m.HairMaster())
        return {};
    if (SH1->Attached())
        SH1->Detach();
    ShadeRecipe recipe = wanted;
    QString problem;
    if (recipe.matchLight && !recipe.light.measured) {
        // The same cached search "Ajustar ao Rosto" makes.
        const std::optional<FaceFound> face = FaceCache::Find(PhotoFile().toStdString(), Photo());
        if (face)
            recipe.light =
                PhotoLight::Measure(Photo(), face->face.x, face->face.y, face->face.width, face->face.height);
        else
            problem = QStringLiteral("Nenhum rosto encontrado na foto.");
    }
    if (!recipe.matchLight)
        recipe.light = {};
    Picture24 coloured = HairRecolour::Apply(*m.HairMaster(), recipe);
    const bool flipped = m.Flipped();
    const auto step = OneStep();
    apply(CompositionOperation::Shade(CompositionModel::Share(coloured), recipe));
    if (flipped) {
        Picture24 mirrored = coloured;
        MirrorHair(mirrored);
        HairKeyGuard::KeepHairVisible(coloured, mirrored, HairKeyGuard::Mapping::MirroredLeftRight);
        coloured = std::move(mirrored);
    }
    if (coloured.width() == Image2->Picture().width() && coloured.height() == Image2->Picture().height()) {
        setOverlayPixelsKeepingGeometry(std::move(coloured));
    } else {
        // A resized overlay: stretched again from the new picture.
        SetHairBounds(Image2->geometry());
    }
    Image2->update();
    return problem;
}

void TF_FILHO::ApplyPresetNumber(int number)
{
    switch (number) {
    case 1:
        PresetAmarelo();
        break;
    case 2:
        PresetMarrom();
        break;
    case 3:
        PresetVermelho();
        break;
    case 4:
        PresetPreto();
        break;
    case 5:
        PresetNormal();
        break;
    default:
        return;
    }
}

bool TF_FILHO::FlipHair()
{
    if (Image2->isHidden())
        return false;
    BusyCursor busy;
    // Hidden while its pixels change, so no half-mirrored frame is shown.
    Image2->hide();
    Picture24 picture = Image2->Picture();
    MirrorHair(picture);
    HairKeyGuard::KeepHairVisible(Image2->Picture(), picture, HairKeyGuard::Mapping::MirroredLeftRight);
    setOverlayPixelsKeepingGeometry(std::move(picture));
    Image2->show();
    apply(CompositionOperation::Flip());
    return true;
}

void TF_FILHO::BakeHairSize()
{
    if (!SH1->Attached())
        return;
    SH1->Detach();
    const QRect bounds = Image2->geometry();
    Image3->SetPicture(Image2->Picture());
    Image3->setGeometry(bounds);
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    stretchOverlay(bounds);
}

void TF_FILHO::stretchOverlay(const QRect &bounds)
{
    // Only the overlay's size changes: the model keeps the hair at its own
    // resolution and takes the new place.
    Image2->SetPicture(stretchedHair(Image3->Picture(), bounds.size()));
    Image2->setGeometry(bounds);
    apply(placeOfOverlay(CompositionOperation::Kind::Resize));
}

Picture24 TF_FILHO::stretchedHair(const Picture24 &source, const QSize &size) const
{
    if (source.isNull() || size == QSize(source.width(), source.height()))
        return source;
    // Mixed colours, but the background comes out as exactly the key.
    if (m_softEdges)
        return HairSoftEdge::SmoothResize(source, size.width(), size.height());
    // A plain stretch: colours are taken over, never mixed, so the hair's
    // background stays exactly one colour for the transparency rule.
    const QImage stretched =
        PictureImage::ToQImage(source).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return PictureImage::FromQImage(stretched);
}

void TF_FILHO::SetHairBounds(const QRect &bounds)
{
    if (SH1->Attached())
        SH1->Detach();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    // Stretched from the hair's own pixels, as the model keeps them: an
    // overlay already reduced by "Foto Inteira" would come back as blocks.
    const CompositionModel &m = m_document.Model();
    Picture24 source = m.HairPicture() ? *m.HairPicture() : Image2->Picture();
    if (m.Flipped())
        MirrorHair(source);
    Image3->SetPicture(std::move(source));
    Image3->setGeometry(bounds);
    stretchOverlay(bounds);
    L = QString::number(Image2->x());
    T = QString::number(Image2->y());
    Image2->update();
}

void TF_FILHO::SetSoftEdges(bool on)
{
    m_softEdges = on;
    Image2->SetSoftEdges(on);
    apply(CompositionOperation::SoftEdges(on));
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

TF_FILHO::ViewState TF_FILHO::viewState() const
{
    return {Image1->Zoom(), Image1->PictureToClientX(0), Image1->PictureToClientY(0)};
}

RenderView TF_FILHO::ViewOfPhoto() const
{
    const ViewState v = viewState();
    const double k = v.zoom > 0 ? 100.0 / v.zoom : 1.0;
    const QWidget *area = Image1->ClientArea();
    // Sampled as the overlay is drawn, so the drawing equals the screen.
    return {-v.originX * k, -v.originY * k, 1.0 / k, area->width(), area->height(), true};
}

PhotoRect TF_FILHO::placementOf(const QRect &g) const
{
    const ViewState v = viewState();
    const double k = v.zoom > 0 ? 100.0 / v.zoom : 1.0;
    return {(g.x() - v.originX) * k, (g.y() - v.originY) * k, g.width() * k, g.height() * k};
}

void TF_FILHO::SetHideOwnHair(bool on)
{
    apply(CompositionOperation::HideOwnHair(on));
}

void TF_FILHO::SetOwnShade(const ShadeRecipe &recipe)
{
    // Each step of a shade being chosen is one step of the history.
    apply(CompositionOperation::OwnShade(recipe));
}

void TF_FILHO::SetFaceShape(const std::string &key)
{
    apply(CompositionOperation::FaceShape(key));
}

bool TF_FILHO::apply(const CompositionOperation &op)
{
    const bool changed = m_document.Apply(op);
    // Whatever the operation was, the model now places the hair where the
    // overlay stands over the view as it is.
    m_placedGeometry = Image2->geometry();
    m_viewSeen = viewState();
    return changed;
}

CompositionOperation TF_FILHO::placeOfOverlay(CompositionOperation::Kind kind) const
{
    const QRect g = Image2->geometry();
    if (g == m_placedGeometry && viewState() == m_viewSeen)
        return {kind, {}};
    const PhotoRect at = placementOf(g);
    return {kind, [at](CompositionModel &m) { m.SetPlacement(at); }};
}

bool TF_FILHO::applyAsShown(const CompositionOperation &op)
{
    const bool visible = !Image2->isHidden() && !Image2->Picture().isNull();
    return apply(op.With(placeOfOverlay(op.GetKind())).With(CompositionOperation::Show(visible)));
}

void TF_FILHO::viewMoved()
{
    if (m_creating || !m_built)
        return;
    const ViewState v = viewState();
    if (v == m_viewSeen)
        return;
    const PhotoRect was = m_document.Model().Placement();
    if (Image2->geometry() != m_placedGeometry || m_viewSeen.zoom <= 0 || v.zoom <= 0 || was.isEmpty()) {
        apply(placeOfOverlay(CompositionOperation::Kind::ViewMoved));
        return;
    }
    // The overlay stayed in client pixels while the photo moved or was
    // zoomed beneath it: the fractions are carried over rather than
    // rounded to the new client pixels.
    const double toClient = m_viewSeen.zoom / 100.0, toPhoto = 100.0 / v.zoom;
    apply(CompositionOperation::ViewMoved({(was.left * toClient + m_viewSeen.originX - v.originX) * toPhoto,
                                           (was.top * toClient + m_viewSeen.originY - v.originY) * toPhoto,
                                           was.width * toClient * toPhoto, was.height * toClient * toPhoto}));
}

const CompositionModel &TF_FILHO::Model() const
{
    // A photo still decoded in the background when the window was built
    // joins the look the first time the look is asked for.
    if (m_built && !m_document.Model().CurrentPhoto()) {
        const Picture24 &photo = Image1->Bitmap();
        if (!photo.isNull())
            m_document.Apply(
                CompositionOperation::Photo(lblFilename.toStdString(), CompositionModel::Share(photo)));
    }
    return m_document.Model();
}

CompositionModel::PicturePtr TF_FILHO::hairOfOverlay() const
{
    Picture24 shown = Image2->Picture();
    if (m_document.Model().Flipped())
        MirrorHair(shown);
    return CompositionModel::Share(std::move(shown));
}

void TF_FILHO::TakeColourPanelResult(bool onHair, bool live)
{
    // A slider held is one step, from its first result to its last.
    constexpr std::uint64_t kColourGesture = 2;
    const ColourRecipe panel = m_host ? m_host->ColourPanelRecipe() : ColourRecipe{};
    if (onHair) {
        const ColourRecipe recipe = panel.target == ColourRecipe::Target::Hair ? panel : Model().HairRecipe();
        apply(CompositionOperation::Colour(hairOfOverlay(), recipe).InGesture(kColourGesture));
    } else {
        const bool photoRecipe = panel.target == ColourRecipe::Target::Photograph ||
                                 panel.target == ColourRecipe::Target::Selection;
        apply(CompositionOperation::PhotoEdit(CompositionModel::Share(Image1->Bitmap()),
                                              photoRecipe ? panel : ColourRecipe{})
                  .InGesture(kColourGesture));
        // Filled again from the photo as edited.
        if (m_clientHairBrush)
            m_clientHairBrush->SetLayer(m_document.Model().ClientHair());
    }
    if (!live)
        m_document.EndGesture();
}

void TF_FILHO::SetHairPlacement(const PhotoRect &placement)
{
    apply(CompositionOperation::Move(placement));
}

void TF_FILHO::SetRetouchedHair(Picture24 hair)
{
    Image2->SetPicture(std::move(hair));
    applyAsShown(CompositionOperation::Retouch(CompositionModel::Share(Image2->Picture())));
}

Picture24 TF_FILHO::ViewSnapshot() const
{
    const CompositionModel &m = Model();
    auto *self = const_cast<TF_FILHO *>(this);
    // The window as drawn without its overlay; the hair is drawn over it
    // from the model, cut to the photo view's client area as the overlay is.
    const bool shown = !Image2->isHidden();
    if (shown)
        Image2->hide();
    // The turned hair's layer and the handles are not part of the picture.
    QList<QWidget *> handles;
    for (QWidget *w : m_shapeView->Widgets())
        if (!w->isHidden()) {
            w->hide();
            handles.push_back(w);
        }
    Picture24 shot = PictureImage::FromQImage(self->grab().toImage(), palette().color(QPalette::Window));
    for (QWidget *w : handles)
        w->show();
    if (shown)
        Image2->show();
    if (!shown || !m.HairVisible() || !m.HairPicture())
        return shot;
    const QWidget *area = Image1->ClientArea();
    const QPoint at = area->mapTo(self, QPoint(0, 0));
    if (!m.Geometry().isIdentity()) {
        // Drawn as the layer shows it.
        const RenderView view = ViewOfPhoto();
        PhotoRect frame = ShapedHairDrawer::Frame(m.Placement(), view.left, view.top, view.scale);
        frame.left += at.x();
        frame.top += at.y();
        ShapedHairDrawer::Draw(shot, m.HairPicture(), frame, m.Geometry(),
                               ShapedLook{m.Flipped(), m.SoftEdges(), false},
                               PixelRect{at.x(), at.y(), area->width(), area->height()});
        return shot;
    }
    TargetRect hair = CompositionRenderer::HairRect(m.Placement(), ViewOfPhoto());
    hair.left += at.x();
    hair.top += at.y();
    CompositionRenderer::DrawHair(shot, *m.HairPicture(), hair, HairLook{m.Flipped(), m.SoftEdges(), true},
                                  TargetRect{at.x(), at.y(), area->width(), area->height()});
    return shot;
}

QString TF_FILHO::AppDirectory() const
{
    return m_host->HandOff().AppDir;
}

void TF_FILHO::FormActivate()
{
    bool ok = false;
    const int code = lblTipo.toInt(&ok);
    if (ok && code >= 0 && code <= 6 && lblTipo.size() == 1)
        setWindowTitle(QString::number(HairNumber) + QStringLiteral(" - ") + m_host->CategoryName(code));
}

void TF_FILHO::Image1DblClick()
{
    ImageProc1->SaveUndo();
}

void TF_FILHO::Image1ViewChange(int)
{
    viewMoved();
    m_shapeView->Refresh();
    Image2->update();
}

void TF_FILHO::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int, int)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (m_host->ZoomToolDown()) {
        if (button == Qt::RightButton) {
            Image1->SetCursorId(ImageCursors::ZoomOut);
            Image1->SetZoom(Image1->Zoom() - (ctrl ? 1 : 5));
        } else {
            Image1->SetCursorId(ImageCursors::ZoomIn);
            Image1->SetZoom(Image1->Zoom() + (ctrl ? 1 : 5));
        }
    } else if (m_host->LassoActive() && button == Qt::RightButton) {
        Image1->RemoveSelection();
    }
}

void TF_FILHO::Image2MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    DragStartX = x;
    DragStartY = y;
    Dragging = true;
}

void TF_FILHO::Image2MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)
{
    if (!Dragging)
        return;
    // No clamping: the hair may leave the photo partly or wholly.
    Image2->move(Image2->x() + x - DragStartX, Image2->y() + y - DragStartY);
}

void TF_FILHO::Image2MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Dragging = false;
    L = QString::number(Image2->x());
    T = QString::number(Image2->y());
    apply(placeOfOverlay(CompositionOperation::Kind::Move));
}

void TF_FILHO::SH1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button == Qt::RightButton)
        m_host->ClickMoveTool();
}

void TF_FILHO::SH1MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int)
{
    SH1->update();
}

void TF_FILHO::ChangeHair(int newNumber)
{
    BusyCursor busy;
    if (SH1->Attached())
        SH1->Detach();
    const auto step = OneStep();
    PresetIndex = 0;
    HairNumber = newNumber;
    if (ExistingHairFile(HairNumber).isEmpty())
        HairNumber = 1;
    setWindowTitle(QString::number(HairNumber));
    const ShadeRecipe shade = m_document.Model().Shade(); // the next hair takes the same colouring
    const ImageStatus status = LoadHair(HairFilePath());
    if (!status) {
        m_host->ShowFileMessage(QString::fromStdString(status.message), HairFilePath(),
                                QStringLiteral("QUENDA"));
    }
    Image2->move(L.toInt(), T.toInt());
    apply(placeOfOverlay(CompositionOperation::Kind::Move));
    if (status && shade.IsActive())
        ApplyShade(shade);
    if (status)
        m_host->HairChanged(this);
}

void TF_FILHO::applyPresetKey(int number)
{
    if (SH1->Attached())
        SH1->Detach();
    BusyCursor busy;
    m_host->ApplyPreset(this, number);
}

void TF_FILHO::NextPreset()
{
    int p = PresetIndex;
    if (p == 5)
        p = 0;
    applyPresetKey(p + 1);
    PresetIndex = p + 1;
}

void TF_FILHO::PreviousPreset()
{
    int p = PresetIndex;
    if (p == 0)
        p = 2;
    if (p == 1)
        p = 6;
    applyPresetKey(p - 1);
    PresetIndex = p - 1;
}

void TF_FILHO::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Ctrl with an arrow turns the hair (a menu key); it must not also step
    // to another hair when the key comes up.
    if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right))
        return;
    switch (key) {
    case Qt::Key_Left:
        ChangeHair(qMax(1, HairNumber - 1));
        break;
    case Qt::Key_Right:
        ChangeHair(HairNumber + 1);
        break;
    case Qt::Key_Up:
        NextPreset();
        break;
    case Qt::Key_Down:
        PreviousPreset();
        break;
    case Qt::Key_F8:
        if (ctrl)
            Image1->SetZoom(Image1->Zoom() - 1);
        break;
    case Qt::Key_F9:
        if (ctrl)
            Image1->SetZoom(Image1->Zoom() + 1);
        break;
    default:
        break;
    }
}

bool TF_FILHO::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        QWidget *focus = QApplication::focusWidget();
        const bool ours = focus && (focus == this || isAncestorOf(focus) || focus == SH1);
        if (type == QEvent::KeyPress) {
            // Remember where the key went down: its release is acted on once,
            // there, even when the action moves the focus and the release
            // then travels on to the parents.
            if (ours && watched == focus && !key->isAutoRepeat())
                m_keyDownAt.insert(key->key(), watched);
        } else if (!key->isAutoRepeat()) {
            const auto at = m_keyDownAt.find(key->key());
            if (at != m_keyDownAt.end() && at.value() == watched) {
                m_keyDownAt.erase(at);
                FormKeyUp(key->key(), key->modifiers());
            }
        }
    }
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
    Image2->setVisible(shown);
    if (shown)
        Image2->update();
    apply(CompositionOperation::Show(shown && !Image2->Picture().isNull()));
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

void TF_FILHO::RememberHairPlace()
{
    L = QString::number(Image2->x());
    T = QString::number(Image2->y());
}

void TF_FILHO::SetHairGeometry(const HairGeometry &geometry)
{
    apply(CompositionOperation::Shape(geometry));
    m_shapeView->Refresh();
}

void TF_FILHO::TurnHair(double degrees)
{
    apply(CompositionOperation::Turn(degrees));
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

void TF_FILHO::StartResizing()
{
    const auto step = OneStep();
    if (!Image2->isVisible())
        Image2->show();
    const QSize size = Image2->size();
    const ImageStatus status = ReloadOverlayFromFile();
    if (!status)
        m_host->ShowFileMessage(QString::fromStdString(status.message), HairFilePath(),
                                QStringLiteral("QUENDA"));
    Image2->resize(size);
    applyAsShown(placeOfOverlay(CompositionOperation::Kind::Resize));
    SH1->Attach(Image2);
}

void TF_FILHO::UndoPhoto()
{
    ImageProc1->Undo();
    apply(CompositionOperation::PhotoEdit(CompositionModel::Share(Image1->Bitmap())));
    if (m_clientHairBrush)
        m_clientHairBrush->SetLayer(m_document.Model().ClientHair());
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

void TF_FILHO::WriteArrangement(CompositionHandOff &h) const
{
    h.SourcePhotoFile = lblFilename;
    h.SourceViewY = Image1->ViewY();
    h.SourceViewX = Image1->ViewX();
    h.SourceZoom = Image1->Zoom();
    h.SourceHairLeft = Image2->x();
    h.SourceHairTop = Image2->y();
    h.SourceModel = std::make_shared<const CompositionModel>(Model());
    h.SourcePhotoOwnFile = PhotoOwnFile();
}

QString TF_FILHO::PhotoName() const
{
    return QFileInfo(PhotoOwnFile()).fileName();
}

void TF_FILHO::FitWholePhoto()
{
    auto *window = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = window ? window->mdiArea() : nullptr;
    if (!area)
        return;
    if (window->isMinimized() || window->isMaximized())
        window->showNormal();
    const QSize frame = window->size() - size();
    fitWholePhotoInto(area->viewport()->size() - frame, window);
}

void TF_FILHO::ShowWholePhotoInPlace()
{
    fitWholePhotoInto(size(), nullptr);
}

void TF_FILHO::fitWholePhotoInto(const QSize &free, QMdiSubWindow *window)
{
    // The hair stays on the same part of the photo; the model keeps it
    // there to the fraction, which the small zoom's client pixels cannot.
    const auto step = OneStep();
    const PhotoRect placed = m_document.Model().Placement();
    WholePhotoFit::Input in;
    // The decoded size, known before the decoding behind a stand-in ends.
    in.photoWidth = Image1->Layout().bitmapWidth();
    in.photoHeight = Image1->Layout().bitmapHeight();
    in.areaWidth = free.width();
    in.areaHeight = free.height();
    in.border = TViewBase::kBorderWidth;
    in.zoom = Image1->Zoom();
    in.viewX = Image1->ViewX();
    in.viewY = Image1->ViewY();
    const QRect hair = Image2->geometry();
    in.hair = {hair.x(), hair.y(), hair.width(), hair.height()};
    const WholePhotoFit::Result fit = WholePhotoFit::Compute(in);
    if (!fit.ok)
        return;

    if (window) {
        window->move(0, 0);
        SetClientSize(fit.clientWidth, fit.clientHeight);
    }
    Image1->SetZoom(fit.zoom);
    Image1->SetViewXY(0, 0);
    const QRect fitted(fit.hair.left, fit.hair.top, fit.hair.width, fit.hair.height);
    if (fitted.size() != hair.size() && !Image2->Picture().isNull() && !fitted.isEmpty()) {
        // Fixed the way a resize is, so the hair keeps one see-through colour.
        SetHairBounds(fitted);
    } else {
        Image2->setGeometry(fitted);
        RememberHairPlace();
    }
    if (!placed.isEmpty())
        SetHairPlacement(placed);
    Image1->update();
    Image2->update();
}

void TF_FILHO::ShowOriginalSize()
{
    const auto step = OneStep();
    Image1->SetZoom(100);
    Image1->SetViewX(0);
    Image1->SetViewY(0);
    SetClientSize(kClientWidth, kClientHeight);
    const ImageStatus status = ReloadOverlayFromFile();
    if (!status)
        m_host->ShowFileMessage(QString::fromStdString(status.message), HairFilePath(),
                                QStringLiteral("QUENDA"));
    Image2->move(0, 0);
    apply(placeOfOverlay(CompositionOperation::Kind::Move));
    RememberHairPlace();
}

void TF_FILHO::TakeRetouchedHair(Picture24 &picture)
{
    HairKeyGuard::KeepHairVisible(ImageAux2->Bitmap(), picture);
    SetRetouchedHair(std::exchange(picture, Picture24()));
}

bool TF_FILHO::TakeRetouchedPhoto(Picture24 &picture)
{
    // The retouched photo takes the next Temp number for itself: a later
    // capture or paste must not overwrite the file this composition (and
    // its inserts and replays) now reads.
    CompositionHandOff &h = m_host->HandOff();
    const int number = h.FreeTempNumber(h.CaptureCount + 1);
    const QString temp = HairFiles::TempPhotoPath(h.AppDir, h.CatalogueFolder, number);
    h.Claim(temp);
    const ImageStatus saved = m_host->SaveScratch(temp);
    if (!saved) {
        m_host->ShowFileMessage(QString::fromStdString(saved.message), temp, QStringLiteral("QUENDA"));
        return false;
    }
    h.CaptureCount = number;
    Image1->SetBitmap(std::exchange(picture, Picture24()));
    if (m_photoOwnFile.isEmpty())
        m_photoOwnFile = lblFilename;
    lblFilename = temp;
    apply(CompositionOperation::PhotoFile(temp.toStdString())
              .With(CompositionOperation::PhotoEdit(CompositionModel::Share(Image1->Bitmap()))));
    if (m_clientHairBrush)
        m_clientHairBrush->SetLayer(m_document.Model().ClientHair());
    return true;
}

bool TF_FILHO::ClientHairBrushOn() const
{
    return m_clientHairBrush && m_clientHairBrush->BrushOn();
}

void TF_FILHO::SetClientHairBrush(bool on, const std::function<QString(const QString &)> &translate)
{
    if (!m_clientHairBrush)
        return;
    if (on)
        m_clientHairBar->SetTexts(translate);
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents, on);
    m_clientHairBrush->SetLayer(Model().ClientHair());
    m_clientHairBrush->SetBrushOn(on);
    m_clientHairBar->setGeometry(0, 0, std::max(width(), m_clientHairBar->sizeHint().width()),
                                 m_clientHairBar->sizeHint().height());
    m_clientHairBar->setVisible(on);
    if (on)
        m_clientHairBar->raise();
    // The bar above the photo, not over it: the view gives up its height.
    Image1->setGeometry(photoArea());
}

QRect TF_FILHO::photoArea() const
{
    const int bar = m_clientHairBar && !m_clientHairBar->isHidden() ? m_clientHairBar->height() : 0;
    return rect().adjusted(0, std::min(bar, height() / 2), 0, 0);
}

bool TF_FILHO::AddClientHairStroke(const BrushStroke &stroke)
{
    const CompositionModel &m = Model();
    if (!m.CurrentPhoto())
        return false;
    BusyCursor busy;
    ClientHairLayer layer = m.ClientHair();
    if (!layer.AddStroke(*m.CurrentPhoto(), stroke))
        return false;
    const bool filled = layer.Patches().back() != nullptr;
    apply(CompositionOperation::ClientHair(std::move(layer)));
    m_clientHairBrush->SetLayer(m_document.Model().ClientHair());
    return filled;
}

bool TF_FILHO::UndoClientHairStroke()
{
    ClientHairLayer layer = Model().ClientHair();
    if (!layer.UndoStroke())
        return false;
    apply(CompositionOperation::ClientHair(std::move(layer)));
    m_clientHairBrush->SetLayer(m_document.Model().ClientHair());
    return true;
}

// ------------------------------------------------------- the hair's history

bool TF_FILHO::UndoHair()
{
    if (!m_document.CanUndo())
        return false;
    const bool framed = SH1->Attached();
    if (framed)
        SH1->Detach();
    m_document.Undo();
    drawHair();
    if (framed)
        SH1->Attach(Image2);
    return true;
}

bool TF_FILHO::RedoHair()
{
    if (!m_document.CanRedo())
        return false;
    const bool framed = SH1->Attached();
    if (framed)
        SH1->Detach();
    m_document.Redo();
    drawHair();
    if (framed)
        SH1->Attach(Image2);
    return true;
}

void TF_FILHO::RestoreHair(const CompositionModel &state)
{
    const bool framed = SH1->Attached();
    if (framed)
        SH1->Detach();
    CompositionModel model = m_document.Model();
    model.TakeHairFrom(state);
    m_document.Reset(std::move(model));
    drawHair();
    if (framed)
        SH1->Attach(Image2);
}

Picture24 TF_FILHO::overlayPictureOfModel() const
{
    const CompositionModel &m = m_document.Model();
    Picture24 shown = m.HairPicture() ? *m.HairPicture() : Picture24();
    if (m.Flipped())
        MirrorHair(shown);
    return shown;
}

void TF_FILHO::drawHair()
{
    const CompositionModel &m = m_document.Model();
    const HairReference &hair = m.Hair();
    Hair = QString::fromStdString(hair.collection);
    lblTipo = QString::fromStdString(hair.category);
    HairNumber = hair.number;
    PresetIndex = m.Preset();
    if (m.HairMaster() && !(ImageAux2->Bitmap() == *m.HairMaster()))
        ImageAux2->SetBitmap(*m.HairMaster());
    m_softEdges = m.SoftEdges();
    Image2->SetSoftEdges(m_softEdges);

    // The overlay shows the hair as the model draws it: the right way
    // round, stretched to its place at the view's zoom.
    Picture24 shown = overlayPictureOfModel();
    const TargetRect r = CompositionRenderer::HairRect(m.Placement(), ViewOfPhoto());
    const QRect bounds(r.left, r.top, r.width, r.height);
    const bool autoSize = Image2->AutoSize();
    Image2->SetAutoSize(false);
    if (bounds.isEmpty() || bounds.width() > kMaxOverlaySide || bounds.height() > kMaxOverlaySide ||
        std::int64_t(bounds.width()) * bounds.height() > kMaxOverlayPixels) {
        Image2->SetPicture(std::move(shown));
        Image2->resize(Image2->Picture().width(), Image2->Picture().height());
        if (!bounds.isEmpty())
            Image2->move(bounds.topLeft());
    } else {
        Image2->SetPicture(stretchedHair(shown, bounds.size()));
        Image2->setGeometry(bounds);
    }
    Image2->SetAutoSize(autoSize);
    Image2->setVisible(m.HairVisible());
    Image2->update();
    // The placement's fractions stay: the overlay is where they put it.
    m_placedGeometry = Image2->geometry();
    m_viewSeen = viewState();
    L = QString::number(Image2->x());
    T = QString::number(Image2->y());
    if (m_clientHairBrush)
        m_clientHairBrush->SetLayer(m.ClientHair());
    m_shapeView->Refresh();
    setWindowTitle(QString::number(HairNumber));
    FormActivate();
}
