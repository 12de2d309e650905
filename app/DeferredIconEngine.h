#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>

/**
 * An icon made by a function the first time any of its pictures or sizes
 * is asked for; until then it costs nothing. Every answer is the made
 * icon's own.
 */
class DeferredIconEngine : public QIconEngine
{
public:
    using Maker = std::function<QIcon()>;

    explicit DeferredIconEngine(Maker maker);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine *clone() const override;
    QString key() const override;

    /** Whether the icon has been made yet. */
    bool Made() const { return m_made; }

private:
    const QIcon &icon();

    Maker m_maker;
    QIcon m_icon;
    bool m_made = false;
};
