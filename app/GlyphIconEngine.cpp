/*
 * Draws a glyph lazily, one size at a time. A request is mapped to one of five fixed square sizes,
 * the painter is called once for that width, and the pixmap is cached in m_drawn. Each returned
 * pixmap is then shrunk to the actual size and styled for the disabled or selected mode. paint
 * asks at the device's pixel ratio, and clone copies the cache with the painter.
 */
#include "GlyphIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

const QList<QSize> &GlyphIconEngine::Sizes()
{
    static const QList<QSize> sizes = {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32),
                                       QSize(48, 48)};
    return sizes;
}

GlyphIconEngine::GlyphIconEngine(const QString &itemName, Painter painter)
    : m_itemName(itemName), m_painter(std::move(painter))
{
}

QSize GlyphIconEngine::chosenSize(const QSize &requested)
{
    // Example: a 20x20 request gets 22x22; a 60x60 request is covered by none and gets 48x48.
    for (const QSize &s : Sizes())
        if (s.width() >= requested.width() && s.height() >= requested.height())
            return s;
    return Sizes().constLast();
}

QSize GlyphIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const QSize chosen = chosenSize(size);
    // Only shrinks, keeping the aspect: a 20x20 request returns 20x20 from the 22 drawing, while a
    // 60x60 request returns 48x48 and is never scaled up.
    return chosen.width() > size.width() || chosen.height() > size.height()
               ? chosen.scaled(size, Qt::KeepAspectRatio)
               : chosen;
}

QPixmap GlyphIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    if (size.isEmpty())
        return {};
    const QSize chosen = chosenSize(size);
    // Keyed by width alone, since every offered size is square; state is ignored, so one drawing
    // serves both on and off.
    auto drawn = m_drawn.find(chosen.width());
    if (drawn == m_drawn.end())
        drawn = m_drawn.insert(chosen.width(), m_painter(chosen.width()));
    return Finished(drawn.value(), actualSize(size, mode, QIcon::Off), mode);
}

QPixmap GlyphIconEngine::Finished(QPixmap pm, const QSize &actual, QIcon::Mode mode)
{
    if (pm.size() != actual)
        pm = pm.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (mode == QIcon::Disabled || mode == QIcon::Selected) {
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        if (const QStyle *style = QApplication::style())
            return style->generatedIconPixmap(mode, pm, &option);
    }
    return pm;
}

void GlyphIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // At a pixel ratio of 2 a 16x16 rect asks for 32x32, which is taken straight from the 32
    // drawing.
    const QPixmap pm = pixmap(rect.size() * ratio, mode, state);
    painter->drawPixmap(rect, pm);
}

QList<QSize> GlyphIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return Sizes();
}

QIconEngine *GlyphIconEngine::clone() const
{
    auto *copy = new GlyphIconEngine(m_itemName, m_painter);
    copy->m_drawn = m_drawn;
    return copy;
}

QString GlyphIconEngine::key() const
{
    return QStringLiteral("QuendaGlyph");
}
