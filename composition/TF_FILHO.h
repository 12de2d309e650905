#pragma once

#include "ClientHairControl.h"
#include "CompositionBuilder.h"
#include "CompositionDocument.h"
#include "CompositionInput.h"
#include "CompositionModel.h"
#include "CompositionParts.h"
#include "CompositionRenderer.h"
#include "HairColouring.h"
#include "HairFileLoader.h"
#include "HairOverlayView.h"
#include "ImageStatus.h"
#include "OwnHairMarking.h"
#include "PhotoEdits.h"
#include "PhotoFraming.h"
#include "Picture24.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ClientHairBrushBar;
class CompositionHost;
class HairShapeView;
class MagnifierView;
class OwnHairControl;
struct BrushStroke;
class TImage;
class TImageView;

/**
 * A composition: one client photograph in a zoomable view with one hair
 * overlay laid over it. It is built once, while it is created: from the
 * host's hand-off area (a photo from a file or the clipboard), or from a
 * look it is given whole (see LookWindows: a consultation, an insert, a
 * replay, a copy), and is never filled after the fact.
 *
 * The text state (photo file, category, catalogue folder, remembered
 * overlay position) is kept as decimal text, read back by the commands of
 * the main window at the moments they always read it.
 *
 * The widget holds the controls (CompositionParts) and hands its work to
 * classes of their own: the overlay drawn from the look (HairOverlayView),
 * hair files (HairFileLoader), colours (HairColouring), framing the photo
 * (PhotoFraming), the mouse and keys (CompositionInput), creation
 * (CompositionBuilder), her own hair hidden (ClientHairControl) and what
 * the colour panel and retouch editor return (PhotoEdits).
 */
class TF_FILHO : public QWidget, private CompositionParts
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    using CompositionParts::kClientHeight;
    using CompositionParts::kClientWidth;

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
    bool PhotoLost() const { return m_builder.PhotoLost(); }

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
    /** The overlay's place becomes the look's, and `L` and `T` take it. */
    void RememberHairPlace() { m_view.RememberHairPlace(); }
    /** The resize tool: the overlay shown, reloaded from its file at the
     *  size it has, framed by the resize handle. */
    void StartResizing() { m_files.StartResizing(); }
    void UndoPhoto() { m_edits.UndoPhoto(); }
    void CopyPhotoToClipboard();
    void StepZoom(int delta);
    void RepaintPhoto();
    /** A window opened from a copy of another look (an insert, a replay)
     *  takes its new hair; its history starts there. */
    void StartWithHair(const NewHairChoice &choice) { m_builder.StartWithHair(choice); }
    /** "Foto Inteira": the window fills its area with the whole photo, the
     *  hair kept over the same photo point. */
    void FitWholePhoto() { m_framing.FitWholePhoto(); }
    /** The whole photo in the window as it stands (a tile), the hair kept
     *  over the same photo point. */
    void ShowWholePhotoInPlace() { m_framing.ShowWholePhotoInPlace(); }
    /** "Tamanho Original": zoom 100, no scroll, the design size, the hair
     *  reloaded from its file at the top left. */
    void ShowOriginalSize() { m_framing.ShowOriginalSize(); }
    /** A retouched hair replaces the overlay; the master stays as loaded,
     *  so preset colours start from it again. Takes the pixels. */
    void TakeRetouchedHair(Picture24 &picture) { m_edits.TakeRetouchedHair(picture); }
    /** A retouched photo, held in the host's scratch image, is stored from
     *  there as the next temporary photo, then replaces the photo; false
     *  (user told, nothing changed) when it could not be stored. Takes the
     *  pixels when it succeeds. */
    bool TakeRetouchedPhoto(Picture24 &picture) { return m_edits.TakeRetouchedPhoto(picture); }

    /** The hair file for the window's catalogue folder, category and HairNumber. */
    QString HairFilePath() const { return m_files.HairFilePathFor(HairNumber); }
    QString HairFilePathFor(int number) const { return m_files.HairFilePathFor(number); }
    /** Same, resolved on disk without regard to case (empty when missing). */
    QString ExistingHairFile(int number) const { return m_files.ExistingHairFile(number); }

    /** Decodes a hair file into master and overlay (natural size). */
    ImageStatus LoadHair(const QString &fileName) { return m_files.LoadHair(fileName); }
    /** Reloads the overlay only (file colours, natural size); the master stays. */
    ImageStatus ReloadOverlayFromFile() { return m_files.ReloadOverlayFromFile(); }
    /** Sets every pixel of the colour found at (1, 1) to white, then repaints. */
    void ClearHairBackground() { m_colouring.ClearHairBackground(); }
    /** Fixes a resized overlay at its new size (when the handle is attached). */
    void BakeHairSize() { m_view.BakeHairSize(); }
    /** Stretches the overlay to `bounds` (client pixels) the way a resize is
     *  fixed, and remembers its new place in L and T. */
    void SetHairBounds(const QRect &bounds) { m_view.SetHairBounds(bounds); }
    /** Soft-edged drawing of the overlay and smooth fixing of its resizes;
     *  the overlay's pixels stay as they are. */
    void SetSoftEdges(bool on);
    /** A beard of the catalogue laid on the look by the mouth and the jaw
     *  (see BeardControl::Lay); `status` receives a remark or the failure. */
    bool LayBeard(const QString &file, const std::string &collection, int number, QString &status);
    /** The beard fitted on the face again: empty, or the message. */
    QString FitBeard();
    /** Takes the beard off; false when the look has none. */
    bool RemoveBeard();
    BeardControl *Beard() const { return m_beard; }
    /** "Esconder o Cabelo da Cliente" for this look. */
    void SetHideOwnHair(bool on);
    /** "Cor no Próprio Cabelo...": her own hair from the shade chart. */
    void SetOwnShade(const ShadeRecipe &recipe);
    OwnHairControl *OwnHair() const { return m_ownHair; }
    bool SoftEdges() const { return m_document.Model().SoftEdges(); }
    /** The whole photo at its own size with the hair where and as large as
     *  the screen shows it, resampled smoothly with a soft edge. Without a
     *  visible hair, the photo alone. */
    Picture24 FullResolution() const;
    /** The composition as a model (photo as opened and its edits, hair,
     *  its place on the photo, colours): the document's, changed only by
     *  operations. A photo still decoded in the background joins it when
     *  it is first asked for. */
    const CompositionModel &Model() const { return m_view.Model(); }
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
    void TakeColourPanelResult(bool onHair, bool live) { m_edits.TakeColourPanelResult(onHair, live); }
    /** Puts the hair at `placement` (photo pixels) in the model, the
     *  overlay staying where it is: for places computed on the photo, which
     *  the view's whole client pixels would round. */
    void SetHairPlacement(const PhotoRect &placement);
    /** The face shape the stylist chose in "Visagismo" (empty: as read). */
    void SetFaceShape(const std::string &key);
    /** The face of the photo the look is fitted to (0 the largest). */
    void SetFace(int index);
    /** The retouch editor's hair: shown at its natural size and kept as the
     *  hair's picture; the master stays as loaded. */
    void SetRetouchedHair(Picture24 hair) { m_edits.SetRetouchedHair(std::move(hair)); }
    /** The photo's rectangle the view shows, at the view's zoom and the
     *  client area's size. */
    RenderView ViewOfPhoto() const { return m_view.ViewOfPhoto(); }
    /** The magnified view for inspection (Ampliar Vista), over the client area. */
    MagnifierView *Magnifier() const { return m_magnifier; }
    /** The photo as opened: no retouch, no colour or lasso change, no hair. */
    Picture24 PhotoAsOpened() const;
    /** The client area as shown, the hair drawn from the model over it. */
    Picture24 ViewSnapshot() const { return m_view.ViewSnapshot(); }
    /** The program folder every catalogue path starts from. */
    QString AppDirectory() const;

    /** The preset colours: the hair master recoloured (its undo copy taken
     *  and put back at once), shown at its natural size with its background
     *  white again. Normal shows the master as loaded. They never build on
     *  the overlay as it is, so they do not accumulate. */
    void PresetAmarelo() { m_colouring.ApplyPreset(1); }
    void PresetMarrom() { m_colouring.ApplyPreset(2); }
    void PresetVermelho() { m_colouring.ApplyPreset(3); }
    void PresetPreto() { m_colouring.ApplyPreset(4); }
    void PresetNormal() { m_colouring.ApplyPreset(5); }
    /** Colours the hair from the shade chart, live: the master recoloured
     *  by `recipe`, the overlay keeping its place and size. Light matching
     *  measures the face on the photo first when the recipe has no light
     *  yet. Empty on success, else the message for the user (untranslated);
     *  the recipe is then applied without the light. */
    QString ApplyShade(const ShadeRecipe &recipe) { return m_colouring.ApplyShade(recipe); }
    /** Preset 1 (Amarelo) .. 5 (Normal), the keyboard's order; others do nothing. */
    void ApplyPresetNumber(int number) { m_colouring.ApplyPreset(number); }
    /** Mirrors the visible overlay left to right in its own pixels; the
     *  master keeps its orientation. False when the overlay is hidden. */
    bool FlipHair() { return m_colouring.FlipHair(); }

    /** Renews the caption: "7 - Médios e Claros". */
    void FormActivate() { m_view.DrawCaption(); }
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
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers) { m_input.KeyUp(key, modifiers); }

    /** Steps to another hair of the category (Left and Right keys). */
    void ChangeHair(int newNumber) { m_files.ChangeHair(newNumber); }
    /** The Up and Down keys: next or previous preset colour. */
    void NextPreset() { m_colouring.NextPreset(); }
    void PreviousPreset() { m_colouring.PreviousPreset(); }

    /** "Apagar Cabelo da Cliente": a brush over the photo whose strokes
     *  fill the photo beneath from its surroundings, as a layer of the
     *  model; its bar of controls shows meanwhile. The hair lets the mouse
     *  through while the brush is on. */
    bool ClientHairBrushOn() const { return m_clientHair.BrushOn(); }
    ClientHairBrushBar *ClientHairBar() const { return m_clientHairBar; }
    void SetClientHairBrush(bool on, const std::function<QString(const QString &)> &translate = {});
    /** "Marcar Cabelo da Cliente" and "Desmarcar Cabelo da Cliente": the
     *  same brush and bar marking her own hair or taking it away, each
     *  stroke a step of the hair's history; Off ends it, as does the brush
     *  turned off or to "Apagar Cabelo da Cliente". */
    void SetOwnHairMarking(OwnHairMarking::Mode mode,
                           const std::function<QString(const QString &)> &translate = {});
    OwnHairMarking::Mode OwnHairMarkingMode() const;
    /** A stroke of the brush, photo pixels; false when it filled nothing. */
    bool AddClientHairStroke(const BrushStroke &stroke) { return m_clientHair.AddStroke(stroke); }
    /** Takes the layer's last stroke back; false when there is none. */
    bool UndoClientHairStroke() { return m_clientHair.UndoStroke(); }
    /** "Desfazer no Cabelo" and "Refazer no Cabelo": the hair back or
     *  forward one step, the photo as it is. False when there is none. */
    bool UndoHair() { return m_view.UndoHair(); }
    bool RedoHair() { return m_view.RedoHair(); }
    bool CanUndoHair() const { return m_document.CanUndo(); }
    bool CanRedoHair() const { return m_document.CanRedo(); }
    /** Shows `state`'s hair (everything but the photo) as the overlay, at
     *  its place, and makes it the model's. */
    void RestoreHair(const CompositionModel &state) { m_view.RestoreHair(state); }
    /** The hair as it is becomes where its history starts, with no step
     *  to go back to (a composition built from a saved one). */
    void StartHairHistory() { m_document.StartHistory(); }

    /** Client area size (the photo view fills it). */
    void SetClientSize(int width, int height) { m_framing.SetClientSize(width, height); }
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Tests look inside; other classes go through the methods above.
    friend struct CompositionTestAccess;
    // Built from a model rather than from files (a consultation opened).
    friend class CompositionRestore;

    bool m_closeReported = false;
    // The window's work, each part by its task; declared in the order
    // they lean on one another.
    HairOverlayView m_view{*this};
    HairColouring m_colouring{*this, m_view};
    HairFileLoader m_files{*this, m_view, m_colouring};
    PhotoFraming m_framing{*this, m_view, m_files};
    ClientHairControl m_clientHair{*this, m_view};
    PhotoEdits m_edits{*this, m_view, m_clientHair};
    CompositionInput m_input{*this, m_view, m_files, m_colouring};
    CompositionBuilder m_builder{*this, m_view, m_files, m_colouring, m_framing};
};
