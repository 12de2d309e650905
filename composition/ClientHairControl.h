#pragma once

#include <QRect>
#include <QString>

#include <functional>

struct BrushStroke;
struct CompositionParts;
class HairOverlayView;

/**
 * "Apagar Cabelo da Cliente" in a composition window: the brush over the
 * photo and its bar of controls, each stroke one operation on the look's
 * layer of her own hair hidden.
 */
class ClientHairControl
{
public:
    ClientHairControl(CompositionParts &parts, HairOverlayView &view) : p(parts), m_view(view) {}

    bool BrushOn() const;
    /** The brush and its bar on or off; the hair lets the mouse through
     *  while the brush is on. */
    void SetBrush(bool on, const std::function<QString(const QString &)> &translate);
    /** A stroke of the brush, photo pixels; false when it filled nothing. */
    bool AddStroke(const BrushStroke &stroke);
    /** Takes the layer's last stroke back; false when there is none. */
    bool UndoStroke();
    /** The brush shows the layer as the look has it (after the photo
     *  beneath changed). */
    void ShowLayer();
    /** Where the photo view goes: the client area below the brush's bar
     *  while it shows. */
    QRect PhotoArea() const;

private:
    CompositionParts &p;
    HairOverlayView &m_view;
};
