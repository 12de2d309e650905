/*
 * A framed thumbnail tile inside its owner's content widget: a title label across the top and a
 * picture fitted into the area below it. Pictures are read from a file through ReadPicture and
 * load, or handed in ready through the second SetFilename. Both routes end in take, which converts
 * the picture to a QImage, reduces it when MinimizeMemory is on, and recomputes the picture
 * rectangle with fit. Sizes come from ThumbviewLayout, and presses, clicks and double clicks are
 * reported to the owner view.
 */
#include "TThumbNail.h"

#include "PictureImage.h"
#include "ThumbNailOwner.h"
#include "ThumbnailReader.h"
#include "ThumbviewLayout.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

// The tile is placed in the view's Content() widget, or has no parent without a view, and starts
// at the view's largest thumbnail size.
TThumbNail::TThumbNail(ThumbNailOwner *view) : QFrame(view ? view->Content() : nullptr), m_view(view)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    m_titleBar = new QLabel(this);
    m_titleBar->setObjectName(QStringLiteral("TThumbTitle"));
    m_titleBar->setAlignment(Qt::AlignCenter);
    m_titleBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_titleBar->setAutoFillBackground(true);
    // The title colours start from the palette at construction, before any setter changes them.
    m_titleColor = palette().color(QPalette::Button);
    m_titleTextColor = palette().color(QPalette::WindowText);
    applyTitleColours();
    if (view)
        resize(view->MaxWidth(), view->MaxHeight());
}

int TThumbNail::ClientWidth() const
{
    // The client width is derived from the tile's width and its border width.
    return ThumbviewLayout::ClientWidth(width(), m_borderWidth);
}

int TThumbNail::ClientHeight() const
{
    return ThumbviewLayout::ClientHeight(height(), kTitleHeight);
}

void TThumbNail::SetFilename(const QString &name)
{
    m_filename = name;
    load();
    // The file name sets the title only when no title exists yet; "a/b/c.jpg" gives "c.jpg".
    if (m_title.isEmpty())
        SetTitle(name.section(QLatin1Char('/'), -1));
}

bool TThumbNail::ReadPicture(const QString &name, int boxWidth, int boxHeight, Picture24 &picture,
                             QSize &fullSize)
{
    // Read at a reduced scale where the format allows, but never below what
    // the box reduction keeps.
    int w = 0, h = 0;
    // Succeeds only when the reader reports success and the picture is not empty; fullSize gets
    // whatever size the reader stored, or 0 by 0 if it stored none.
    const bool ok = ThumbnailReader::Read(QFile::encodeName(name).toStdString(), boxWidth, boxHeight, picture,
                                          LoadOptions{0xFFFFFF}, &w, &h) &&
                    !picture.isNull();
    fullSize = QSize(w, h);
    return ok;
}

void TThumbNail::SetFilename(const QString &name, const Picture24 &picture, QSize fullSize, bool readOk)
{
    m_filename = name;
    take(picture, fullSize, readOk);
    if (m_title.isEmpty())
        SetTitle(name.section(QLatin1Char('/'), -1));
}

void TThumbNail::load()
{
    Picture24 picture;
    // The box is non-zero only when memory is minimised and a view exists; otherwise 0 is passed.
    const int boxWidth = m_minimizeMemory && m_view ? m_view->MaxWidth() : 0;
    const int boxHeight = m_minimizeMemory && m_view ? m_view->MaxHeight() : 0;
    QSize fullSize;
    const bool ok = ReadPicture(m_filename, boxWidth, boxHeight, picture, fullSize);
    take(picture, fullSize, ok);
}

void TThumbNail::take(const Picture24 &picture, QSize fullSize, bool readOk)
{
    // Cleared first, so a failed read leaves no old picture, m_imageReady is false, and fit leaves
    // the rectangle empty.
    m_picture = QImage();
    m_imageReady = false;
    if (readOk && !picture.isNull()) {
        m_picture = PictureImage::ToQImage(picture);
        if (m_minimizeMemory)
            reduce(fullSize);
        m_imageReady = true;
    }
    fit();
    update();
}

void TThumbNail::reduce(QSize fullSize)
{
    if (m_picture.isNull() || !m_view)
        return;
    // The target comes from the picture's own size, also when the file was
    // read at a reduced scale.
    if (fullSize.isEmpty())
        fullSize = m_picture.size();
    const ThumbReduction r = ThumbviewLayout::Reduction(fullSize.width(), fullSize.height(),
                                                        m_view->MaxWidth(), m_view->MaxHeight());
    // Skips resampling when Reduction says no, or when the picture already has the target size, as
    // after a read at reduced scale.
    if (!r.reduce || (r.width == m_picture.width() && r.height == m_picture.height()))
        return;
    // Resample works on a Picture24, so the image goes through that form and back.
    m_picture = PictureImage::ToQImage(
        ThumbnailReader::Resample(PictureImage::FromQImage(m_picture), r.width, r.height));
}

void TThumbNail::SetMinimizeMemory(bool on)
{
    if (on == m_minimizeMemory)
        return;
    m_minimizeMemory = on;
    // Turning the option on reduces the picture in place; turning it off re-reads the file, when
    // there is one, to regain full resolution.
    if (on) {
        reduce(m_picture.size());
        fit();
        update();
    } else if (!m_filename.isEmpty()) {
        load();
    }
}

void TThumbNail::fit()
{
    m_pictureRect = QRect();
    if (m_picture.isNull())
        return;
    // Fit takes the picture's size, the client area, the whole tile and the title height, and
    // returns the rectangle to draw into.
    const ThumbRect r = ThumbviewLayout::Fit(m_picture.width(), m_picture.height(), ClientWidth(),
                                             ClientHeight(), width(), height(), kTitleHeight);
    m_pictureRect = QRect(r.left, r.top, r.width, r.height);
}

void TThumbNail::SetTitle(const QString &title)
{
    m_title = title;
    m_titleBar->setText(title);
}

void TThumbNail::SetTitleColor(const QColor &colour)
{
    m_titleColor = colour;
    applyTitleColours();
}

void TThumbNail::SetTitleTextColor(const QColor &colour)
{
    m_titleTextColor = colour;
    applyTitleColours();
}

QFont TThumbNail::TitleFont() const
{
    return m_titleBar->font();
}

void TThumbNail::SetTitleFont(const QFont &font)
{
    m_titleBar->setFont(font);
}

void TThumbNail::applyTitleColours()
{
    QPalette p = m_titleBar->palette();
    p.setColor(QPalette::Window, m_titleColor);
    p.setColor(QPalette::WindowText, m_titleTextColor);
    m_titleBar->setPalette(p);
}

void TThumbNail::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The title spans the top kTitleHeight pixels; fit runs again because the client area changed.
    m_titleBar->setGeometry(0, 0, width(), kTitleHeight);
    fit();
}

void TThumbNail::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A window-colour fill, then a hatched pattern, then the picture; the painter is ended before
    // the base class draws the frame on top.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(
        rect(), QBrush(palette().color(QPalette::Inactive, QPalette::PlaceholderText), Qt::FDiagPattern));
    if (!m_picture.isNull() && !m_pictureRect.isEmpty())
        painter.drawImage(m_pictureRect, m_picture);
    painter.end();
    QFrame::paintEvent(event);
}

void TThumbNail::mousePressEvent(QMouseEvent *event)
{
    // The sunken look applies only when the tile acts as a button, and the release below restores
    // it.
    if (event->button() == Qt::LeftButton && m_asButton) {
        m_down = true;
        setFrameShadow(QFrame::Sunken);
    }
    if (m_view)
        m_view->ThumbPress(mapTo(m_view->PressArea(), event->position().toPoint()));
}

void TThumbNail::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_down) {
        m_down = false;
        setFrameShadow(QFrame::Raised);
    }
    // The view hears of a click, from any button, only when the release is inside the tile.
    if (m_view && rect().contains(event->position().toPoint()))
        m_view->ThumbClick();
}

void TThumbNail::mouseDoubleClickEvent(QMouseEvent *)
{
    // Every double click on the tile goes to the view, with no check of button or position.
    if (m_view)
        m_view->ThumbDblClick();
}
