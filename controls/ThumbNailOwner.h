#pragma once

class QPoint;
class QWidget;

/**
 * What a thumbnail needs of the view that holds it: where it lives, the box
 * its picture is fitted into, and where its presses and clicks go. The view
 * implements it, so the thumbnail does not depend on the view's class.
 */
class ThumbNailOwner
{
public:
    virtual ~ThumbNailOwner() = default;

    /** The widget the thumbnails are children of. */
    virtual QWidget *Content() const = 0;
    /** The widget whose coordinates ThumbPress takes. */
    virtual QWidget *PressArea() const = 0;
    virtual int MaxWidth() const = 0;
    virtual int MaxHeight() const = 0;

    virtual void ThumbPress(const QPoint &viewportPoint) = 0;
    virtual void ThumbClick() = 0;
    virtual void ThumbDblClick() = 0;
};
