#pragma once

#include <QImage>
#include <QWidget>

/**
 * Shows a turned or bent hair on the photo view: a picture with its own
 * transparency laid over the photo, covering only the hair's box. It never
 * takes the mouse; the overlay below it keeps doing that.
 */
class ShapedHairLayer : public QWidget
{
    Q_OBJECT

public:
    explicit ShapedHairLayer(QWidget *parent);

    /** The premultiplied picture to show, the size of the layer. */
    QImage &Buffer() { return m_buffer; }
    const QImage &Buffer() const { return m_buffer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_buffer;
};
