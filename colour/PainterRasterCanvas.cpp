/*
 * Implements RasterCanvas over a QPainter by copying the part of the requested block that lies
 * inside the picture into a QImage, row by row, and drawing that image scaled into the target
 * rectangle.
 */
#include "PainterRasterCanvas.h"

#include "TRasterRGB.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

void PainterRasterCanvas::drawBlock(const TRasterRGB &source, int x, int y, int width, int height,
                                    int sourceLeft, int sourceTop, int sourceWidth, int sourceHeight)
{
    if (source.IsEmpty() || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // Only the part of the block inside the picture is converted; the
    // destination shrinks in proportion, so the scale stays the same.
    const int left = std::max(sourceLeft, 0);
    const int top = std::max(sourceTop, 0);
    const int right = std::min(sourceLeft + sourceWidth, source.Width());
    const int bottom = std::min(sourceTop + sourceHeight, source.Height());
    if (left >= right || top >= bottom)
        return;
    QImage image(right - left, bottom - top, QImage::Format_BGR888);
    for (int line = top; line < bottom; ++line) {
        const std::uint8_t *src = source.Rows(source.Height() - 1 - line) + 3 * left;
        std::copy(src, src + 3 * (right - left), image.scanLine(line - top));
    }
    const double sx = double(width) / sourceWidth;
    const double sy = double(height) / sourceHeight;
    // With sourceLeft -10, sourceWidth 100 and width 200, sx is 2 and the drawing starts 20 pixels
    // right of x.
    const QRectF target(x + (left - sourceLeft) * sx, y + (top - sourceTop) * sy, (right - left) * sx,
                        (bottom - top) * sy);
    // Turning smoothing off keeps the scaling nearest-neighbour, and Source composition replaces
    // the pixels instead of blending; save and restore leave the painter's state as it was.
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.drawImage(target, image);
    m_painter.restore();
}
