#pragma once

#include "CompositionRenderer.h"
#include "HidePatch.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

/**
 * Her own hair hidden, on the screen: what hides it laid over the photo
 * view's client area, above the client-hair layer and under the hair
 * overlay, as the renderer lays it. It never takes the mouse.
 */
class OwnHairView : public QWidget
{
    Q_OBJECT

public:
    using ViewOf = std::function<RenderView()>;

    /** `view` tells where the photo lies in this widget's pixels. */
    OwnHairView(QWidget *clientArea, ViewOf view);

    /** What to show; null shows nothing. Made a picture once per patch. */
    void SetPatch(std::shared_ptr<const HidePatch> patch);
    const std::shared_ptr<const HidePatch> &Patch() const { return m_patch; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ViewOf m_view;
    std::shared_ptr<const HidePatch> m_patch;
    QImage m_image;
};
