#pragma once

#include <QHash>
#include <QIconEngine>
#include <QPixmap>
#include <QString>

#include <functional>

/**
 * A toolbar glyph as an icon that draws each of its sizes the first time
 * it is shown at that size. Drawing every size of every glyph when the
 * main window was built took a noticeable part of the start-up, for sizes
 * mostly never shown.
 */
class GlyphIconEngine : public QIconEngine
{
public:
    /** The sizes the glyph offers, as ToolbarGlyphs::Glyph gave them. */
    static const QList<QSize> &Sizes();

    /** Draws the glyph at one size (its width and height in pixels). */
    using Painter = std::function<QPixmap(int size)>;

    GlyphIconEngine(const QString &itemName, Painter painter);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

    /** `pm` brought to `actual` and, disabled or selected, given the
     *  style's look for that mode: what every drawn icon does last. */
    static QPixmap Finished(QPixmap pm, const QSize &actual, QIcon::Mode mode);

private:
    /** The offered size drawn for a request: the smallest that covers it,
     *  else the largest. */
    static QSize chosenSize(const QSize &requested);

    QString m_itemName;
    Painter m_painter;
    QHash<int, QPixmap> m_drawn;
};
