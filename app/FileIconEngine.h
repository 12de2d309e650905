#pragma once

#include <QHash>
#include <QIconEngine>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

/**
 * An icon drawn from one picture file per size, each file read the first
 * time its size is asked for. Reading every size of the program icon (up
 * to 256 pixels) when the windows were made was a noticeable part of the
 * start-up, and most sizes are never shown.
 */
class FileIconEngine : public QIconEngine
{
public:
    struct Entry
    {
        int size; ///< width and height of the picture in the file
        QString file;
    };

    /** `entries` from the smallest size to the largest. */
    explicit FileIconEngine(QList<Entry> entries);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine *clone() const override;
    QString key() const override;

    /** How many files have been read so far (each at most once). */
    int FilesRead() const { return int(m_read.size()); }

private:
    /** The entry drawn for a request: the smallest that covers it, else
     *  the largest. */
    const Entry *chosen(const QSize &requested) const;
    /** The picture of `entry`, read now if it has not been; null when the
     *  file cannot be read. */
    QPixmap picture(const Entry &entry);

    QList<Entry> m_entries;
    QHash<int, QPixmap> m_read;
};
