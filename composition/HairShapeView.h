#pragma once

#include "CompositionRenderer.h"
#include "HairGeometry.h"

#include <QList>
#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

class CompositionModel;
class RotationGrip;
class ShapeGridEditor;
class ShapedHairLayer;
class TImage;
class TResizeHandle;

/**
 * The screen side of a turned or bent hair. The overlay control keeps its
 * upright rectangle, its place and the mouse; while the hair is turned or
 * bent the overlay paints nothing and a layer above it shows the hair as
 * the renderer draws it from the model. With the resize handle on, a grip
 * above the frame turns the hair; while shaping, the 4 x 4 grid's points
 * bend it.
 *
 * It follows the overlay by watching it (moves, resizes, repaints) and
 * redraws only when the model, the view or the overlay's visibility
 * changed since its last drawing.
 */
class HairShapeView : public QObject
{
    Q_OBJECT

public:
    struct Access
    {
        /** The composition's model. */
        std::function<const CompositionModel &()> model;
        /** The photo's rectangle the view shows. */
        std::function<RenderView()> view;
        /** A new turn or bend, while a drag goes on. */
        std::function<void(const HairGeometry &)> setGeometry;
        /** A new drag begins (optional): its changes are a step apart. */
        std::function<void()> dragStarts;
        /** Where the hair lies while the overlay is dragged (optional; the
         *  model's placement otherwise): the layer follows the drag. */
        std::function<PhotoRect()> placement;
    };

    HairShapeView(Access access, TImage *overlay, TResizeHandle *handle, QWidget *area, QObject *parent);

    /** Brings the screen up to date; cheap when nothing changed. */
    void Refresh();
    /** Shows or hides the shaping grid. */
    void SetShaping(bool on);
    bool Shaping() const { return m_shaping; }

    /** The layer and the handles, to be left out of a snapshot. */
    QList<QWidget *> Widgets() const;
    ShapedHairLayer *Layer() const { return m_layer; }
    RotationGrip *Grip() const { return m_grip; }
    ShapeGridEditor *Grid() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key
    {
        std::uint64_t revision = 0;
        RenderView view;
        bool visible = false;
        bool shaping = false;
        bool handle = false;
        int areaWidth = 0;
        int areaHeight = 0;
        PhotoRect placement;
        bool operator==(const Key &) const = default;
    };

    PhotoRect placement() const;
    PhotoRect frame() const;
    void gripPressed(QPointF at);
    void gripDragged(QPointF at);
    void pointMoved(int index, QPointF at);

    Access m_access;
    TImage *m_overlay;
    TResizeHandle *m_handle;
    QWidget *m_area;
    ShapedHairLayer *m_layer;
    RotationGrip *m_grip;
    ShapeGridEditor *m_grid;
    bool m_shaping = false;
    bool m_refreshing = false;
    std::optional<Key> m_drawn;
    double m_gripAngle = 0;    // the hair's angle at the grip's press
    double m_pointerAngle = 0; // the pointer's angle about the centre then
};
