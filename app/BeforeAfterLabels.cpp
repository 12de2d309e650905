/*
 * Finds where the left picture ends inside a side-by-side pair, then paints a label under each
 * half; Draw works on a QImage copy and writes the painted result back into the picture.
 */
#include "BeforeAfterLabels.h"

#include "PictureImage.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

int BeforeAfterLabels::LeftWidth(const Picture24 &left, int maxHeight)
{
    // As SideBySide fits it: only a taller picture is reduced.
    if (left.isNull() || left.height() <= maxHeight)
        return left.width();
    // Scaled to maxHeight keeping its shape, at least 1: 800 wide by 1200 tall with maxHeight 600
    // gives 400.
    return std::max(1, int(std::lround(double(left.width()) * maxHeight / left.height())));
}

void BeforeAfterLabels::Draw(Picture24 &picture, int leftWidth, const QString &before, const QString &after)
{
    // With no split strictly inside the picture, it is left unchanged.
    if (picture.isNull() || leftWidth <= 0 || leftWidth >= picture.width())
        return;
    QImage image = PictureImage::ToQImage(picture).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setBold(true);
    // A 600-pixel-tall image gives 30-pixel text; small ones stay at 12.
    font.setPixelSize(std::max(12, image.height() / 20));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int band = metrics.height() * 3 / 2;
    auto label = [&](const QString &text, int left, int width) {
        const QRect box(left, image.height() - band, width, band);
        painter.fillRect(box, QColor(0, 0, 0, 150));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    label(before, 0, leftWidth);
    label(after, leftWidth, image.width() - leftWidth);
    painter.end();
    picture = PictureImage::FromQImage(image);
}
