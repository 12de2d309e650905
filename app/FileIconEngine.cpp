/*
 * Draws an icon from one picture file per size. chosen() picks the entry for a request, and
 * picture() reads its file once and caches the result by size in m_read, failures included. pixmap
 * and paint then finish the picture for the icon mode through GlyphIconEngine::Finished.
 * actualSize scales the chosen size down to fit the request, and paint scales its request by the
 * device pixel ratio.
 */
#include "FileIconEngine.h"

#include "GlyphIconEngine.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>

FileIconEngine::FileIconEngine(QList<Entry> entries) : m_entries(std::move(entries))
{
}

const FileIconEngine::Entry *FileIconEngine::chosen(const QSize &requested) const
{
    if (m_entries.isEmpty())
        return nullptr;
    // The entries run smallest first, so the first that covers both sides is the smallest fit:
    // with sizes 16, 32 and 48, a 20×20 request gets 32 and a 300×300 request falls through to 48.
    for (const Entry &e : m_entries)
        if (e.size >= requested.width() && e.size >= requested.height())
            return &e;
    return &m_entries.constLast();
}

QPixmap FileIconEngine::picture(const Entry &entry)
{
    auto read = m_read.find(entry.size);
    if (read == m_read.end()) {
        QImageReader reader(entry.file);
        QImage image = reader.read();
        // A file whose picture is not the size it stands for would be
        // drawn blurred or cut: it counts as missing.
        if (image.size() != QSize(entry.size, entry.size))
            image = QImage();
        // A failed or mis-sized read is cached as a null pixmap, so that file is not read again.
        read = m_read.insert(entry.size, QPixmap::fromImage(std::move(image)));
    }
    return read.value();
}

QSize FileIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const Entry *e = chosen(size);
    if (e == nullptr || size.isEmpty())
        return {};
    const QSize own(e->size, e->size);
    // A larger own size is scaled to fit, keeping its square shape: own 32 for a 20×24 request
    // gives 20×20.
    return own.width() > size.width() || own.height() > size.height() ? own.scaled(size, Qt::KeepAspectRatio)
                                                                      : own;
}

QPixmap FileIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    const Entry *e = chosen(size);
    if (e == nullptr || size.isEmpty())
        return {};
    const QPixmap pm = picture(*e);
    if (pm.isNull())
        return {};
    return GlyphIconEngine::Finished(pm, actualSize(size, mode, state), mode);
}

void FileIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // On a device with ratio 2, a 16×16 rect asks for a 32×32 picture, drawn into the 16×16 rect;
    // without a device the ratio is 1.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QPixmap pm = pixmap(rect.size() * ratio, mode, state);
    if (!pm.isNull())
        painter->drawPixmap(rect, pm);
}

QList<QSize> FileIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const Entry &e : m_entries)
        sizes << QSize(e.size, e.size);
    return sizes;
}

bool FileIconEngine::isNull()
{
    // Null only when there are no entries, even if every file is unreadable.
    return m_entries.isEmpty();
}

QIconEngine *FileIconEngine::clone() const
{
    auto *copy = new FileIconEngine(m_entries);
    // The cache of read pictures is copied too, so the copy does not read those files again.
    copy->m_read = m_read;
    return copy;
}

QString FileIconEngine::key() const
{
    return QStringLiteral("QuendaFiles");
}
