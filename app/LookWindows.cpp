#include "LookWindows.h"

#include "CompositionRestore.h"
#include "MainWindowHost.h"
#include "TF_FILHO.h"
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

TF_FILHO *LookWindows::Open(MainWindowHost &w, const CompositionModel &model, const QString &photoFile,
                            const WindowArrangement &a)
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
    if (window)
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
