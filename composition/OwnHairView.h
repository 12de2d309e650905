#pragma once

#include "CompositionRenderer.h"
#include "HairMatte.h"
#include "HidePatch.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

/**
 * Her own hair recoloured or hidden, on the screen: the patches laid over
 * the photo view's client area, above the client-hair layer and under the
 * hair overlay, as the renderer lays them. It never takes the mouse.
 */
class OwnHairView : public QWidget
{
    Q_OBJECT

public:
    using ViewOf = std::function<RenderView()>;

    /** `view` tells where the photo lies in this widget's pixels. */
    OwnHairView(QWidget *clientArea, ViewOf view);

    /** What to show, her hair recoloured and what hides it (laid in that
     *  order); null shows nothing. Made a picture once per patch. */
    void SetPatches(std::shared_ptr<const HidePatch> recoloured, std::shared_ptr<const HidePatch> hiding);
    /** Her hair as found, tinted over the photo while the stylist corrects
     *  it (null: not shown). */
    void SetMatte(std::shared_ptr<const HairMatte> matte);
    const std::shared_ptr<const HairMatte> &Matte() const { return m_matte; }
    const std::shared_ptr<const HidePatch> &Hiding() const { return m_layers[1].patch; }
    const std::shared_ptr<const HidePatch> &Recoloured() const { return m_layers[0].patch; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ViewOf m_view;
    struct Layer
    {
        std::shared_ptr<const HidePatch> patch;
        QImage image;
    };
    static void take(Layer &layer, std::shared_ptr<const HidePatch> patch);
    Layer m_layers[2];
    std::shared_ptr<const HairMatte> m_matte;
    QImage m_matteImage;
};
