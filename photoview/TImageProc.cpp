/*
 * Works on the attached view's picture in place and keeps one snapshot of it. Each shift or paste
 * first takes a snapshot when automatic undo is on, then changes the view's bitmap and has the
 * view redraw. Undo copies the snapshot back and keeps it, so a second Undo restores the same
 * picture.
 */
#include "TImageProc.h"

#include "ChannelShift.h"
#include "HsvShift.h"
#include "PictureImage.h"
#include "TImageView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

TImageProc::TImageProc(const QString &name, TImageView *view, QObject *parent) : QObject(parent), m_view(view)
{
    setObjectName(name);
}

void TImageProc::SaveUndo()
{
    m_snapshot = m_view->Bitmap();
}

bool TImageProc::Undo()
{
    // A snapshot smaller than 2 x 2, as before any SaveUndo, counts as none.
    if (m_snapshot.width() < 2 || m_snapshot.height() < 2)
        return false;
    m_view->SetBitmap(m_snapshot);
    return true;
}

void TImageProc::ShiftChannels(int red, int green, int blue)
{
    if (m_autoUndo)
        SaveUndo();
    ::ShiftChannels(m_view->Bitmap(), red, green, blue);
    m_view->Refresh();
}

void TImageProc::ShiftHSV(int hue, int saturation, int value)
{
    if (m_autoUndo)
        SaveUndo();
    ::ShiftHSV(m_view->Bitmap(), hue, saturation, value);
    m_view->Refresh();
}

void TImageProc::CopyToClipboard() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(PictureImage::ToQImage(m_view->Bitmap()));
}

bool TImageProc::ClipboardHasBitmap()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage() && !QGuiApplication::clipboard()->image().isNull();
}

bool TImageProc::PasteFromClipboard()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    // Transparent clipboard pixels come out white.
    Picture24 picture = PictureImage::FromQImage(image, Qt::white);
    if (picture.isNull())
        return false;
    // The same picture pasted again (a paste opens a window by pasting
    // twice) shares the pixels of the one pasted before.
    static Picture24::Weak lastPasted;
    // lastPasted is weak, so it never keeps a pasted picture alive; once that picture is gone
    // lock() gives an empty one and the new paste is remembered instead.
    const Picture24 before = lastPasted.lock();
    if (before == picture)
        picture = before;
    else
        lastPasted = picture.weak();
    if (m_autoUndo)
        SaveUndo();
    m_view->SetBitmap(std::move(picture));
    return true;
}
