#include "RecoveryWindows.h"

#include "ConsultationCommands.h"
#include "HairFiles.h"
#include "ImageFile.h"
#include "LookWindows.h"
#include "PhotoBytes.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>
#include <vector>

namespace {
QMdiSubWindow *frameOf(TF_FILHO *c)
{
    return qobject_cast<QMdiSubWindow *>(c->parentWidget());
}

WindowArrangement arrangementOf(TF_FILHO *c, int stacking)
{
    WindowArrangement a;
    if (QMdiSubWindow *w = frameOf(c)) {
        const QRect g = w->isMaximized() || w->isMinimized() ? w->normalGeometry() : w->geometry();
        a.left = g.x();
        a.top = g.y();
        a.width = g.width();
        a.height = g.height();
        a.maximised = w->isMaximized();
        a.minimised = w->isMinimized();
    }
    a.stacking = stacking;
    const TImageView *view = c->PhotoView();
    a.zoom = view->Zoom();
    const int zoom = a.zoom > 0 ? a.zoom : 100;
    a.originX = view->ViewX() * 100 / zoom;
    a.originY = view->ViewY() * 100 / zoom;
    return a;
}
// Where a restored look's photo is read from again. Unchanged since it
// was opened, it is the consultation's own photo, found or copied as its
// stored bytes as when a consultation is opened: no picture is encoded.
// Changed (retouched, recoloured), it is written as it looks, like a
// paste's, under the next temporary photo name.
QString photoFileOf(CompositionHandOff &h, const CompositionModel &model, QString &error)
{
    if (model.CurrentPhoto() == model.OriginalPhoto() &&
        PhotoBytes::Find(model.OriginalPhoto(), std::string()).bytes)
        return ConsultationCommands::PhotoFileFor(model);
    const int number = h.FreeTempNumber(h.CaptureCount + 1);
    const QString temp = HairFiles::TempPhotoPath(h.AppDir, h.CatalogueFolder, number);
    h.Claim(temp);
    const ImageStatus stored = ImageFile::save(temp.toStdString(), *model.CurrentPhoto());
    if (!stored) {
        error = QString::fromStdString(stored.message) + QStringLiteral("\n") + temp;
        return QString();
    }
    h.CaptureCount = number;
    return temp;
}
} // namespace

Autosave::State RecoveryWindows::Snapshot(TF_HAIR &frame, const std::function<bool(const TF_FILHO *)> &keep)
{
    Autosave::State state;
    QMdiArea *mdi = frame.MdiArea();
    if (!mdi)
        return state;
    const QList<TF_FILHO *> open = frame.Compositions();
    const QList<QMdiSubWindow *> stacking = mdi->subWindowList(QMdiArea::StackingOrder);
    TF_FILHO *active = frame.ActiveComposition();
    for (QMdiSubWindow *window : mdi->subWindowList(QMdiArea::CreationOrder)) {
        auto *c = qobject_cast<TF_FILHO *>(window->widget());
        if (!c || !open.contains(c) || window->isHidden() || !c->Built() || c->PhotoLost() ||
            (keep && !keep(c)))
            continue;
        CompositionModel model = c->Model();
        // Kept under the photo's own file, not the temporary one a retouch
        // stored it in: its name comes back with it.
        if (c->PhotoOwnFile() != c->PhotoFile())
            model.SetPhotoFile(c->PhotoOwnFile().toStdString());
        if (c == active)
            state.document.active = int(state.document.compositions.size());
        ConsultationComposition composition{std::move(model),
                                            arrangementOf(c, int(stacking.indexOf(window)))};
        const WindowArrangement &a = composition.window;
        state.stamp.insert(state.stamp.end(),
                           {std::uint64_t(reinterpret_cast<std::uintptr_t>(c)), composition.model.Revision(),
                            std::uint64_t(std::uint32_t(a.left)) << 32 | std::uint32_t(a.top),
                            std::uint64_t(std::uint32_t(a.width)) << 32 | std::uint32_t(a.height),
                            std::uint64_t(a.zoom) << 40 ^ std::uint64_t(std::uint32_t(a.originX)) << 20 ^
                                std::uint64_t(std::uint32_t(a.originY)),
                            std::uint64_t(a.maximised) << 1 | std::uint64_t(a.minimised)});
        state.document.compositions.push_back(std::move(composition));
    }
    state.stamp.push_back(std::uint64_t(state.document.active + 1));
    return state;
}

int RecoveryWindows::Open(TF_HAIR &frame, const ConsultationDocument &document, QString &error)
{
    CompositionHandOff &h = frame.HandOff();
    // The reader shares equal pictures between looks: so do their files.
    std::vector<std::pair<CompositionModel::PicturePtr, QString>> written;
    int opened = 0;
    TF_FILHO *activate = nullptr;
    for (std::size_t i = 0; i < document.compositions.size(); ++i) {
        const ConsultationComposition &saved = document.compositions[i];
        const CompositionModel &model = saved.model;
        if (!model.CurrentPhoto() || model.CurrentPhoto()->isNull()) {
            error = QStringLiteral("Uma composição recuperada não tem foto.");
            continue;
        }
        // The photo as it looked, in one file for every look that shows
        // it: replays and inserts read it from there.
        QString temp;
        for (const auto &[picture, file] : written)
            if (picture == model.CurrentPhoto())
                temp = file;
        if (temp.isEmpty()) {
            temp = photoFileOf(h, model, error);
            if (temp.isEmpty())
                continue;
            written.emplace_back(model.CurrentPhoto(), temp);
        }
        // Opened from the look as a consultation is; the frame's place and
        // size, as kept, follow, the view scrolled as it was.
        const WindowArrangement &a = saved.window;
        WindowArrangement look;
        look.zoom = a.zoom > 0 ? a.zoom : 100;
        look.originX = a.originX * look.zoom / 100;
        look.originY = a.originY * look.zoom / 100;
        look.left = a.left;
        look.top = a.top;
        TF_FILHO *c = LookWindows::Open(frame, model, temp, look);
        if (!c)
            continue;
        c->SetPhotoOwnFile(QString::fromStdString(model.PhotoFile()));
        if (QMdiSubWindow *w = frameOf(c)) {
            if (a.width > 0 && a.height > 0)
                w->setGeometry(a.left, a.top, a.width, a.height);
            if (a.maximised)
                w->showMaximized();
        }
        c->StartHairHistory();
        if (a.minimised)
            if (QMdiSubWindow *w = frameOf(c))
                w->showMinimized();
        if (int(i) == document.active)
            activate = c;
        ++opened;
    }
    if (activate)
        if (QMdiSubWindow *w = frameOf(activate))
            frame.MdiArea()->setActiveSubWindow(w);
    return opened;
}
