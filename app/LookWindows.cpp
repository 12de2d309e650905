#include "LookWindows.h"

#include "CompositionRestore.h"
#include "MainWindowHost.h"
#include "TF_FILHO.h"
#include "TImageIO.h"
#include "TImageView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

WindowArrangement LookWindows::ArrangementOf(MainWindowHost &w, TF_FILHO *c)
{
    WindowArrangement a;
    auto *window = qobject_cast<QMdiSubWindow *>(c->parentWidget());
    if (!window)
        return a;
    a.left = window->x();
    a.top = window->y();
    // The client area as set, which a maximised or minimised window keeps
    // for when it is shown normally again.
    const QSize client = window->isMaximized() || window->isMinimized() ? c->sizeHint() : c->size();
    a.width = client.width();
    a.height = client.height();
    a.maximised = window->isMaximized();
    a.minimised = window->isMinimized();
    if (QMdiArea *area = w.MdiArea())
        a.stacking =
            int(std::max<qsizetype>(0, area->subWindowList(QMdiArea::StackingOrder).indexOf(window)));
    a.zoom = c->PhotoView()->Zoom();
    a.originX = c->PhotoView()->ViewX();
    a.originY = c->PhotoView()->ViewY();
    a.presetStep = CompositionRestore::PresetStep(*c);
    return a;
}

namespace {
/** Where a window opened from a look stands. */
enum class Placing { AsArranged, WhereTheAreaPutsIt };

TF_FILHO *openLook(MainWindowHost &w, const CompositionModel &model, const QString &photoFile,
                   const WindowArrangement &a, Placing placing)
{
    CompositionHandOff &h = w.HandOff();
    h.FromConsultation = true;
    TF_FILHO *c = w.OpenChild();
    h.FromConsultation = false;
    if (!c)
        return nullptr;
    CompositionRestore::Build(*c, model, photoFile);
    auto *window = qobject_cast<QMdiSubWindow *>(c->parentWidget());
    if (a.width > 0 && a.height > 0)
        c->SetClientSize(a.width, a.height);
    if (window && placing == Placing::AsArranged)
        window->move(a.left, a.top);
    CompositionRestore::Show(*c, model, a.zoom, a.originX, a.originY, a.presetStep);
    c->FormActivate();
    if (window) {
        if (a.maximised)
            window->showMaximized();
        else if (a.minimised)
            window->showMinimized();
    }
    return c;
}

/** The photo file as it is on disk, for a copied look: the look's own
 *  picture when it is that file's, unedited, else the file read again. */
bool takePhotoFromFile(MainWindowHost &w, CompositionModel &look, const QString &photoFile)
{
    const std::string file = photoFile.toStdString();
    if (look.PhotoFile() == file && look.OriginalPhoto() && !look.EditedPhoto())
        return true;
    const ImageStatus status = w.ScratchIO()->LoadFromFile(photoFile);
    if (!status) {
        w.ShowFileMessage(QString::fromStdString(status.message), photoFile, QStringLiteral("QUENDA"));
        return false;
    }
    const Picture24 &read = w.ScratchView()->Bitmap();
    // The same pixels keep what belongs to the photo (her hair found, the
    // strokes); another picture drops it.
    const CompositionModel::PicturePtr &original = look.OriginalPhoto();
    look.SetPhoto(file, original && *original == read ? original : CompositionModel::Share(read));
    // The scratch view does not keep a second copy of a large photo.
    w.ScratchView()->SetBitmap(Picture24());
    return true;
}
} // namespace

TF_FILHO *LookWindows::Open(MainWindowHost &w, const CompositionModel &model, const QString &photoFile,
                            const WindowArrangement &a)
{
    return openLook(w, model, photoFile, a, Placing::AsArranged);
}

TF_FILHO *LookWindows::OpenWithNewHair(MainWindowHost &w, TF_FILHO &source, NewHairChoice choice)
{
    CompositionModel look = source.Model();
    const QString photoFile = source.PhotoFile();
    if (!takePhotoFromFile(w, look, photoFile))
        return nullptr;
    // Her own hair brushed away stays with the photo, but the new hair need
    // not cover what the old one did: the strokes show only under it, never
    // as a patch of skin beside the face.
    ClientHairLayer carried = look.ClientHair();
    carried.KeepUnderHair();
    look.SetClientHair(std::move(carried));
    WindowArrangement a;
    a.zoom = source.PhotoView()->Zoom();
    a.originX = source.PhotoView()->ViewX();
    a.originY = source.PhotoView()->ViewY();
    choice.at = source.HairBounds().topLeft();
    TF_FILHO *c = openLook(w, look, photoFile, a, Placing::WhereTheAreaPutsIt);
    if (!c)
        return nullptr;
    c->SetPhotoOwnFile(source.PhotoOwnFile());
    c->StartWithHair(choice);
    c->FormActivate();
    return c;
}

TF_FILHO *LookWindows::Duplicate(MainWindowHost &w)
{
    TF_FILHO *source = w.ActiveComposition();
    if (!source)
        return nullptr;
    WindowArrangement a = ArrangementOf(w, source);
    // Beside its source, as a replay is, so both are seen at once.
    a.minimised = false;
    if (!a.maximised) {
        a.left += 24;
        a.top += 24;
    }
    TF_FILHO *copy = Open(w, source->Model(), source->PhotoFile(), a);
    if (!copy)
        return nullptr;
    copy->SetPhotoOwnFile(source->PhotoOwnFile());
    if (auto *window = qobject_cast<QMdiSubWindow *>(copy->parentWidget()))
        if (QMdiArea *area = w.MdiArea())
            area->setActiveSubWindow(window);
    return copy;
}
