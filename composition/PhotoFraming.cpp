#include "PhotoFraming.h"

#include "CompositionHost.h"
#include "CompositionParts.h"
#include "HairFileLoader.h"
#include "HairOverlayView.h"
#include "TImage.h"
#include "TImageView.h"
#include "TResizeHandle.h"
#include "TViewBase.h"
#include "WholePhotoFit.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>

void PhotoFraming::SetClientSize(int width, int height)
{
    QWidget *self = p.m_widget;
    p.m_clientSize = QSize(width, height);
    if (auto *window = qobject_cast<QMdiSubWindow *>(self->parentWidget())) {
        // The frame keeps its own thickness; only the client area changes.
        const QSize frame = window->size() - self->size();
        window->resize(frame + p.m_clientSize);
    }
    self->resize(p.m_clientSize);
    // Lay the view out at once, hidden or not, so offsets restored during
    // creation are clamped against the real client size.
    p.Image1->setGeometry(QRect(QPoint(0, 0), p.m_clientSize));
    QResizeEvent event(p.m_clientSize, p.Image1->size());
    QCoreApplication::sendEvent(p.Image1, &event);
}

void PhotoFraming::FitWholePhoto()
{
    QWidget *self = p.m_widget;
    auto *window = qobject_cast<QMdiSubWindow *>(self->parentWidget());
    QMdiArea *area = window ? window->mdiArea() : nullptr;
    if (!area)
        return;
    if (window->isMinimized() || window->isMaximized())
        window->showNormal();
    const QSize frame = window->size() - self->size();
    fitWholePhotoInto(area->viewport()->size() - frame, window);
}

void PhotoFraming::ShowWholePhotoInPlace()
{
    fitWholePhotoInto(p.m_widget->size(), nullptr);
}

void PhotoFraming::fitWholePhotoInto(const QSize &free, QMdiSubWindow *window)
{
    // The hair stays on the same part of the photo; the model keeps it
    // there to the fraction, which the small zoom's client pixels cannot.
    const CompositionDocument::Step step(p.m_document);
    const PhotoRect placed = p.m_document.Model().Placement();
    TImageView *photo = p.Image1;
    WholePhotoFit::Input in;
    // The decoded size, known before the decoding behind a stand-in ends.
    in.photoWidth = photo->Layout().bitmapWidth();
    in.photoHeight = photo->Layout().bitmapHeight();
    in.areaWidth = free.width();
    in.areaHeight = free.height();
    in.border = TViewBase::kBorderWidth;
    in.zoom = photo->Zoom();
    in.viewX = photo->ViewX();
    in.viewY = photo->ViewY();
    const QRect hair = p.Image2->geometry();
    in.hair = {hair.x(), hair.y(), hair.width(), hair.height()};
    const WholePhotoFit::Result fit = WholePhotoFit::Compute(in);
    if (!fit.ok)
        return;

    if (window) {
        window->move(0, 0);
        SetClientSize(fit.clientWidth, fit.clientHeight);
    }
    photo->SetZoom(fit.zoom);
    photo->SetViewXY(0, 0);
    const QRect fitted(fit.hair.left, fit.hair.top, fit.hair.width, fit.hair.height);
    if (p.SH1->Attached())
        p.SH1->Detach();
    m_view.Apply(CompositionOperation::Move(placed.isEmpty() ? m_view.PlacementAt(fitted) : placed));
    m_view.Draw();
    photo->update();
}

void PhotoFraming::ShowOriginalSize()
{
    const CompositionDocument::Step step(p.m_document);
    p.Image1->SetZoom(100);
    p.Image1->SetViewX(0);
    p.Image1->SetViewY(0);
    SetClientSize(CompositionParts::kClientWidth, CompositionParts::kClientHeight);
    const QString file = m_files.HairFilePathFor(p.HairNumber);
    Picture24 hair;
    QString read;
    const ImageStatus status = m_files.ReadHairFile(file, hair, read);
    if (!status) {
        p.m_host->ShowFileMessage(QString::fromStdString(status.message), file, QStringLiteral("QUENDA"));
        // The hair as it is, moved to the top left corner.
        m_view.Apply(CompositionOperation::Move(m_view.PlacementAt(QRect(QPoint(0, 0), p.Image2->size()))));
        m_view.Draw();
        return;
    }
    // The file's picture at its natural size in the top left corner.
    const PhotoRect at = m_view.PlacementAt(QRect(0, 0, hair.width(), hair.height()));
    m_view.Apply(CompositionOperation::HairFromFile(CompositionModel::Share(std::move(hair)))
                     .With(CompositionOperation::Move(at)));
    m_view.Draw();
}
