/*
 * Defers building an icon until something first asks about it. Every QIconEngine override goes
 * through icon(), which calls the maker once, caches the result and drops the maker. The engine
 * then answers every size, pixmap and paint request from the cached icon.
 */
#include "DeferredIconEngine.h"

#include <QPainter>

DeferredIconEngine::DeferredIconEngine(Maker maker) : m_maker(std::move(maker))
{
}

const QIcon &DeferredIconEngine::icon()
{
    if (!m_made) {
        // The made flag is set before the maker runs, so it runs at most once; with no maker the
        // icon stays null.
        m_made = true;
        if (m_maker)
            m_icon = m_maker();
        // The maker may hold what made it alive; it is not needed again.
        m_maker = nullptr;
    }
    return m_icon;
}

QPixmap DeferredIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

void DeferredIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

bool DeferredIconEngine::isNull()
{
    return icon().isNull();
}

QIconEngine *DeferredIconEngine::clone() const
{
    // The copy takes the made flag and the icon; after the icon is made the maker is null, so the
    // copy never calls it, while before that the copy makes its own icon.
    auto *copy = new DeferredIconEngine(m_maker);
    copy->m_icon = m_icon;
    copy->m_made = m_made;
    return copy;
}

QString DeferredIconEngine::key() const
{
    return QStringLiteral("QuendaDeferred");
}
