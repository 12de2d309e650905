#pragma once

#include "CompositionDocument.h"
#include "CompositionModel.h"
#include "CompositionRenderer.h"
#include "ImageStatus.h"
#include "Picture24.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ClientHairBrush;
class ClientHairBrushBar;
class CompositionHost;
class HairShapeView;
class MagnifierView;
class OwnHairControl;
struct BrushStroke;
class QMdiSubWindow;
struct CompositionHandOff;
class TImage;
class TImageIO;
class TImageProc;
class TImageView;
class TResizeHandle;

/**
 * A composition: one client photograph in a zoomable view with one hair
 * overlay laid over it. It is built once, while it is created, from the
 * host's hand-off area (photo from a file, from the clipboard, a hair
 * inserted from the catalogue, or a replay of another composition), and is
 * never filled after the fact.
 *
 * The text state (photo file, category, catalogue folder, remembered
 * overlay position) is kept as decimal text, read back by the commands of
 * the main window at the moments they always read it.
 */
class TF_FILHO : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    static constexpr int kClientWidth = 241;
    static constexpr int kClientHeight = 313;
    /** Largest side of an overlay stretched to its place; a hair placed
     *  larger is shown at its own size there (the model keeps the place). */
    static constexpr int kMaxOverlaySide = 16384;
    /** Largest area of an overlay stretched to its place: a file's zoom and
     *  placement must not build a picture of hundreds of megabytes out of a
     *  small hair. A hair placed larger is shown at its own size there (the
     *  model keeps the place). */
    static constexpr std::int64_t kMaxOverlayPixels = 50'000'000;

    TF_FILHO(CompositionHost *host, QWidget *parent = nullptr);
    ~TF_FILHO() override;

    /** False when creation could not finish (the photo could not be read or
     *  stored); the host then discards the window and shows BuildError(). */
    bool Built() const { return m_built; }
    const QString &BuildError() const { return m_buildError; }
    /** The file BuildError() is about, when it is about one. */
    const QString &BuildErrorFile() const { return m_buildErrorFile; }
    /** True when the photo could not be read whole after its preview was
     *  shown: the window is on its way out with the reason, and what it
     *  shows (the preview enlarged) is not the client's photo, so nothing
     *  of it may be kept. Waits for the whole decode when it still runs. */
    bool PhotoLost() const;

    // What the main window's commands, the tools and the colour panel use.
    TImageView *PhotoView() const { return Image1; }
    TImage *HairOverlay() const { return Image2; }
    const Picture24 &Photo() const;
    /** The hair master: natural size, the file's colours. */
    const Picture24 &HairMaster() const;
    const QString &PhotoFile() const { return lblFilename; }
    /** The photo's own file, for lists, captions and saved consultations: a
     *  retouched photo stored under a temporary name keeps the file it was
     *  opened from. */
    QString PhotoOwnFile() const { return m_photoOwnFile.isEmpty() ? lblFilename : m_photoOwnFile; }
    void SetPhotoOwnFile(const QString &file) { m_photoOwnFile = file; }
    /** PhotoOwnFile's name without its folder. */
    QString PhotoName() const;
    const QString &HairCategory() const { return lblTipo; }
    const QString &HairFolder() const { return Hair; }
    void SetHairFolder(const QString &folder) { Hair = folder; }
    int CurrentHairNumber() const { return HairNumber; }
    QRect HairBounds() const;
    bool HairShown() const;
    void ShowHair(bool shown);
    bool ResizeHandleAttached() const;
    /** The photo view's mouse interaction (TImageView flags) and cursor. */
    void SetPhotoMode(int interaction, int cursorId);
    void SetPhotoCursor(int cursorId);
    void RemovePhotoSelection();
    /** Automatic undo snapshots of the photo, off while the lasso works. */
    void SetPhotoAutoUndo(bool on);
    /** `L` and `T` take the overlay's place. */
    void RememberHairPlace();
    /** The resize tool: the overlay shown, reloaded from its file at the
     *  size it has, framed by the resize handle. */
    void StartResizing();
    void UndoPhoto();
    void CopyPhotoToClipboard();
    void StepZoom(int delta);
    void RepaintPhoto();
    /** Fills the hand-off fields a further window copies of this one: the
     *  photo file as stored, zoom and scroll, and where the hair sits. */
    void WriteArrangement(CompositionHandOff &handOff) const;
    /** "Foto Inteira": the window fills its area with the whole photo, the
     *  hair kept over the same photo point. */
    void FitWholePhoto();
    /** The whole photo in the window as it stands (a tile), the hair kept
     *  over the same photo point. */
    void ShowWholePhotoInPlace();
    /** "Tamanho Original": zoom 100, no scroll, the design size, the hair
     *  reloaded from its file at the top left. */
    void ShowOriginalSize();
    /** A retouched hair replaces the overlay; the master stays as loaded,
     *  so preset colours start from it again. Takes the pixels. */
    void TakeRetouchedHair(Picture24 &picture);
    /** A retouched photo, held in the host's scratch image, is stored from
     *  there as the next temporary photo, then replaces the photo; false
     *  (user told, nothing changed) when it could not be stored. Takes the
     *  pixels when it succeeds. */
    bool TakeRetouchedPhoto(Picture24 &picture);

    /** The hair file for the window's catalogue folder, category and HairNumber. */
    QString HairFilePath() const;
    QString HairFilePathFor(int number) const;
    /** Same, resolved on disk without regard to case (empty when missing). */
    QString ExistingHairFile(int number) const;

    /** Decodes a hair file into master and overlay (natural size). */
    ImageStatus LoadHair(const QString &fileName);
    /** Reloads the overlay only (file colours, natural size); the master stays. */
    ImageStatus ReloadOverlayFromFile();
    /** Sets every pixel of the colour found at (1, 1) to white, then repaints. */
    void ClearHairBackground();
    /** Fixes a resized overlay at its new size (when the handle is attached). */
    void BakeHairSize();
    /** Stretches the overlay to `bounds` (client pixels) the way a resize is
     *  fixed, and remembers its new place in L and T. */
    void SetHairBounds(const QRect &bounds);
    /** Soft-edged drawing of the overlay and smooth fixing of its resizes;
     *  the overlay's pixels stay as they are. */
    void SetSoftEdges(bool on);
    /** "Esconder o Cabelo da Cliente" for this look. */
    void SetHideOwnHair(bool on);
    /** "Cor no Próprio Cabelo...": her own hair from the shade chart. */
    void SetOwnShade(const ShadeRecipe &recipe);
    OwnHairControl *OwnHair() const { return m_ownHair; }
    bool SoftEdges() const { return m_softEdges; }
    /** The whole photo at its own size with the hair where and as large as
     *  the screen shows it, resampled smoothly with a soft edge. Without a
     *  visible hair, the photo alone. */
    Picture24 FullResolution() const;
    /** The composition as a model (photo as opened and its edits, hair,
     *  its place on the photo, colours): the document's, changed only by
     *  operations. A photo still decoded in the background joins it when
     *  it is first asked for. */
    const CompositionModel &Model() const;
    const CompositionDocument &Document() const { return m_document; }
    /** The changes made until the returned step ends are one step of the
     *  hair's history (a command made of several changes). */
    [[nodiscard]] std::unique_ptr<CompositionDocument::Step> OneStep()
    {
        return std::make_unique<CompositionDocument::Step>(m_document);
    }
    /** The colour panel drew its result on the overlay (`onHair`) or on
     *  the photo: it becomes an operation with the panel's recipe. `live`
     *  while a slider is still held: the drag is one step. */
    void TakeColourPanelResult(bool onHair, bool live);
    /** Puts the hair at `placement` (photo pixels) in the model, the
     *  overlay staying where it is: for places computed on the photo, which
     *  the view's whole client pixels would round. */
    void SetHairPlacement(const PhotoRect &placement);
    /** The face shape the stylist chose in "Visagismo" (empty: as read). */
    void SetFaceShape(const std::string &key);
    /** The retouch editor's hair: shown at its natural size and kept as the
     *  hair's picture; the master stays as loaded. */
    void SetRetouchedHair(Picture24 hair);
    /** The photo's rectangle the view shows, at the view's zoom and the
     *  client area's size. */
    RenderView ViewOfPhoto() const;
    /** The magnified view for inspection (Ampliar Vista), over the client area. */
    MagnifierView *Magnifier() const { return m_magnifier; }
    /** The photo as opened: no retouch, no colour or lasso change, no hair. */
    Picture24 PhotoAsOpened() const;
    /** The client area as shown, the hair drawn from the model over it. */
    Picture24 ViewSnapshot() const;
    /** The program folder every catalogue path starts from. */
    QString AppDirectory() const;

    /** The preset colours: the hair master recoloured (its undo copy taken
     *  and put back at once), shown at its natural size with its background
     *  white again. Normal shows the master as loaded. They never build on
     *  the overlay as it is, so they do not accumulate. */
    void PresetAmarelo();
    void PresetMarrom();
    void PresetVermelho();
    void PresetPreto();
    void PresetNormal();
    /** Colours the hair from the shade chart, live: the master recoloured
     *  by `recipe`, the overlay keeping its place and size. Light matching
     *  measures the face on the photo first when the recipe has no light
     *  yet. Empty on success, else the message for the user (untranslated);
     *  the recipe is then applied without the light. */
    QString ApplyShade(const ShadeRecipe &recipe);
    /** Preset 1 (Amarelo) .. 5 (Normal), the keyboard's order; others do nothing. */
    void ApplyPresetNumber(int number);
    /** Mirrors the visible overlay left to right in its own pixels; the
     *  master keeps its orientation. False when the overlay is hidden. */
    bool FlipHair();

    /** Renews the caption: "7 - Médios e Claros". */
    void FormActivate();
    /** Takes the undo snapshot of the photo. */
    void Image1DblClick();
    void Image1ViewChange(int kind);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Image2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Image2MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void Image2MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void SH1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void SH1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    /** The hair's turn and bend (identity while upright and plain). */
    const HairGeometry &HairShape() const { return m_document.Model().Geometry(); }
    /** Turns and bends the hair; the screen follows at once. */
    void SetHairGeometry(const HairGeometry &geometry);
    /** Turns the hair by `degrees` more, clockwise on the screen. */
    void TurnHair(double degrees);
    /** Back to the upright, plain rectangle. */
    void ResetHairShape();
    /** The shaping grid over the hair, on or off. */
    void SetShaping(bool on);
    bool Shaping() const;
    /** What shows the hair while it is turned or bent. */
    HairShapeView *ShapeView() const { return m_shapeView; }

    /** The composition's key table, seen before the focused control. */
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);

    /** Steps to another hair of the category (Left and Right keys). */
    void ChangeHair(int newNumber);
    /** The Up and Down keys: next or previous preset colour. */
    void NextPreset();
    void PreviousPreset();

    /** "Apagar Cabelo da Cliente": a brush over the photo whose strokes
     *  fill the photo beneath from its surroundings, as a layer of the
     *  model; its bar of controls shows meanwhile. The hair lets the mouse
     *  through while the brush is on. */
    bool ClientHairBrushOn() const;
    ClientHairBrushBar *ClientHairBar() const { return m_clientHairBar; }
    void SetClientHairBrush(bool on, const std::function<QString(const QString &)> &translate = {});
    /** A stroke of the brush, photo pixels; false when it filled nothing. */
    bool AddClientHairStroke(const BrushStroke &stroke);
    /** Takes the layer's last stroke back; false when there is none. */
    bool UndoClientHairStroke();
    /** "Desfazer no Cabelo" and "Refazer no Cabelo": the hair back or
     *  forward one step, the photo as it is. False when there is none. */
    bool UndoHair();
    bool RedoHair();
    bool CanUndoHair() const { return m_document.CanUndo(); }
    bool CanRedoHair() const { return m_document.CanRedo(); }
    /** Shows `state`'s hair (everything but the photo) as the overlay, at
     *  its place, and makes it the model's. */
    void RestoreHair(const CompositionModel &state);
    /** The hair as it is becomes where its history starts, with no step
     *  to go back to (a composition built from a saved one). */
    void StartHairHistory() { m_document.StartHistory(); }

    /** Client area size (the photo view fills it). */
    void SetClientSize(int width, int height);
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /** Where the photo view goes: the client area below the brush's bar
     *  while it shows. */
    QRect photoArea() const;

private:
    MagnifierView *m_magnifier = nullptr;
    // Tests look inside; other classes go through the methods above.
    friend struct CompositionTestAccess;
    // Built from a model rather than from files (a consultation opened).
    friend class CompositionRestore;

    void fitWholePhotoInto(const QSize &free, QMdiSubWindow *window);

    // Controls and components, by their designed names.
    TImageView *Image1 = nullptr;     ///< the photograph
    TImageProc *ImageProc1 = nullptr; ///< undo snapshot and clipboard of the photo
    TImageIO *ImageIO1 = nullptr;     ///< photo file input/output
    TImage *Image2 = nullptr;         ///< the hair overlay as shown
    TImageView *ImageAux2 = nullptr;  ///< hidden hair master, natural size, file colours
    TImageProc *ImageProc2 = nullptr; ///< processing of the master (preset colours)
    TImage *Image3 = nullptr;         ///< hidden scratch frame for fixing a resized overlay
    TResizeHandle *SH1 = nullptr;     ///< frames the overlay while the resize tool is on

    // Text state.
    QString lblFilename; ///< photo file, full path
    QString lblTipo;     ///< hair category "0".."6"
    QString Hair;        ///< catalogue folder name
    QString L;           ///< remembered overlay Left
    QString T;           ///< remembered overlay Top

    int HairNumber = 1;
    int PresetIndex = 0;
    int DragStartX = 0;
    int DragStartY = 0;
    bool Dragging = false;

    void FormCreate();
    bool restoreSourcePhoto();
    void fail(const QString &message, const QString &fileName = QString());
    /** The photo could not be decoded whole after its preview was shown. */
    void photoLost(const QString &message);
    QString categoryName() const;
    void applyPresetKey(int number);
    void stretchOverlay(const QRect &bounds);
    void showMasterInOverlay();
    void setOverlayPixelsKeepingGeometry(Picture24 picture);
    void recordPreset(int number);
    /** Applies `op` to the document; the window already shows it. */
    bool apply(const CompositionOperation &op);
    /** `op` with the place and visibility the overlay shows: for changes
     *  made on the overlay itself (a drag, a preset at natural size). */
    bool applyAsShown(const CompositionOperation &op);
    /** The overlay's place as an operation of `kind`'s name; nothing when
     *  the overlay is where the model already puts it. */
    CompositionOperation placeOfOverlay(CompositionOperation::Kind kind) const;
    /** The photo zoomed, scrolled or laid out again under the hair. */
    void viewMoved();
    /** Draws the overlay from the model: its picture, place and visibility. */
    void drawHair();
    /** The hair's picture as the overlay shows it: right way round. */
    Picture24 overlayPictureOfModel() const;
    /** The overlay's pixels, the right way round, as the model keeps them. */
    CompositionModel::PicturePtr hairOfOverlay() const;
    PhotoRect placementOf(const QRect &overlay) const;

    struct ViewState
    {
        int zoom = 0;
        int originX = 0;
        int originY = 0;
        bool operator==(const ViewState &) const = default;
    };
    ViewState viewState() const;

    CompositionHost *m_host;
    bool m_built = false;
    QString m_buildError;
    QString m_buildErrorFile;
    bool m_closeReported = false;
    bool m_softEdges = false;
    QSize m_clientSize{kClientWidth, kClientHeight};
    QHash<int, QPointer<QObject>> m_keyDownAt; // key -> first receiver of its press
    // The look. Mutable only so that a photo decoded in the background
    // joins it when first read.
    mutable CompositionDocument m_document;
    // Where the overlay stood, and the view, when the model's placement
    // was last matched to it: a change of either is a change of place.
    QRect m_placedGeometry;
    ViewState m_viewSeen;
    HairShapeView *m_shapeView = nullptr;
    ClientHairBrush *m_clientHairBrush = nullptr;
    OwnHairControl *m_ownHair = nullptr;
    ClientHairBrushBar *m_clientHairBar = nullptr;

    Picture24 stretchedHair(const Picture24 &source, const QSize &size) const;
    QString m_photoOwnFile; ///< empty: lblFilename
    bool m_creating = true;
};
