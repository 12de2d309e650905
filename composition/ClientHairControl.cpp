/*
 * Joins the brush widget and its bar to the look's model. SetBrush switches both and lays the
 * photo view out below the bar. AddStroke and UndoStroke copy the model's client-hair layer,
 * change the copy, apply it as one operation and then show the result; they reach the brush only
 * through ShowLayer, which checks that it exists.
 */
#include "ClientHairControl.h"

#include "BusyCursor.h"
#include "ClientHairBrush.h"
#include "ClientHairBrushBar.h"
#include "CompositionParts.h"
#include "HairOverlayView.h"
#include "TImage.h"
#include "TImageView.h"

#include <QWidget>

bool ClientHairControl::BrushOn() const
{
    return p.m_clientHairBrush && p.m_clientHairBrush->BrushOn();
}

void ClientHairControl::ShowLayer()
{
    if (p.m_clientHairBrush)
        p.m_clientHairBrush->SetLayer(p.m_document.Model().ClientHair());
}

void ClientHairControl::SetBrush(bool on, const std::function<QString(const QString &)> &translate)
{
    // Without a brush widget the command does nothing, and the bar is not touched.
    if (!p.m_clientHairBrush)
        return;
    ClientHairBrushBar *bar = p.m_clientHairBar;
    if (on)
        bar->SetTexts(translate);
    // Image2 lets the mouse through while the brush is on, so strokes can begin over it.
    p.Image2->setAttribute(Qt::WA_TransparentForMouseEvents, on);
    p.m_clientHairBrush->SetLayer(m_view.Model().ClientHair());
    p.m_clientHairBrush->SetBrushOn(on);
    // The bar spans the widget's width, or its own hinted width when that is wider, at its hinted
    // height.
    bar->setGeometry(0, 0, std::max(p.m_widget->width(), bar->sizeHint().width()), bar->sizeHint().height());
    bar->setVisible(on);
    if (on)
        bar->raise();
    // The bar above the photo, not over it: the view gives up its height.
    p.Image1->setGeometry(PhotoArea());
}

QRect ClientHairControl::PhotoArea() const
{
    const QWidget *self = p.m_widget;
    const int bar = p.m_clientHairBar && !p.m_clientHairBar->isHidden() ? p.m_clientHairBar->height() : 0;
    // The bar takes at most half the height: a 30-pixel bar over a 40-pixel widget leaves the
    // photo view starting at 20.
    return self->rect().adjusted(0, std::min(bar, self->height() / 2), 0, 0);
}

bool ClientHairControl::AddStroke(const BrushStroke &stroke)
{
    const CompositionModel &m = m_view.Model();
    if (!m.CurrentPhoto())
        return false;
    BusyCursor busy;
    ClientHairLayer layer = m.ClientHair();
    if (!layer.AddStroke(*m.CurrentPhoto(), stroke))
        return false;
    // A stroke that covered nothing leaves a null fill; it is still applied as a step, but false
    // tells the caller.
    const bool filled = layer.Patches().back() != nullptr;
    m_view.Apply(CompositionOperation::ClientHair(std::move(layer)));
    ShowLayer();
    return filled;
}

bool ClientHairControl::UndoStroke()
{
    ClientHairLayer layer = m_view.Model().ClientHair();
    if (!layer.UndoStroke())
        return false;
    m_view.Apply(CompositionOperation::ClientHair(std::move(layer)));
    ShowLayer();
    return true;
}
