/*
 * Implements a scrolling grid of picture files whose items hold a file name, a background colour
 * and a picture that is loaded only when needed. ThumbGridLayout supplies the geometry: the column
 * count, cell positions, content size, hit tests and key navigation. layout() recomputes that
 * state after any change to item count, size, metrics or scroll bar mode, and m_cells must stay as
 * long as m_items. paintEvent reads the pictures of visible cells and frees those that have
 * scrolled out. The scroll bar, dragging, the wheel and the keys all move the view through
 * SetOffsets, which clamps to the maximum offsets.
 */
#include "TThumbGrid.h"

#include "PictureImage.h"
#include "ThumbnailReader.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

TThumbGrid::TThumbGrid(QWidget *parent) : TViewBase(parent)
{
    // Mouse tracking lets OnMouseMove fire with no button held. The opaque attribute holds because
    // the base class and the cells together paint the whole widget. The initial layout() gives
    // valid cells and offsets before the first paint.
    resize(180, 90);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_vbar->hide();
    connect(m_vbar, &QScrollBar::valueChanged, this, &TThumbGrid::scrollBarMoved);
    layout();
}

QRect TThumbGrid::ClientRect() const
{
    QRect r = contentsRect();
    // The bar's width is removed only while the bar is shown; the max(0, ...) keeps a very narrow
    // widget from getting a negative width.
    if (m_barShown)
        r.setWidth(std::max(0, r.width() - m_vbar->sizeHint().width()));
    return r;
}

QPoint TThumbGrid::toClient(const QPoint &widget) const
{
    return widget - ClientRect().topLeft();
}

void TThumbGrid::Clear()
{
    // Indices lose their meaning once the items are gone, so the selection is dropped, and layout
    // shrinks the offsets back to zero.
    m_items.clear();
    m_selected = -1;
    layout();
    update();
}

int TThumbGrid::AppendImage()
{
    Item item;
    // A new item takes the widget's own background as its ground. It has no file yet, so nothing
    // is read until SetImageFileName is called.
    item.background = Background();
    m_items.push_back(std::move(item));
    layout();
    update();
    // The index of the new item, e.g. 0 for the first one appended.
    return ImageCount() - 1;
}

QColor TThumbGrid::ImageBackground(int index) const
{
    if (index < 0 || index >= ImageCount())
        return {};
    return m_items[static_cast<std::size_t>(index)].background;
}

void TThumbGrid::SetImageBackground(int index, const QColor &colour)
{
    if (index < 0 || index >= ImageCount())
        return;
    Item &item = m_items[static_cast<std::size_t>(index)];
    // A changed colour discards the cached picture so that the next paint rereads it; the same
    // colour keeps it.
    if (item.background != colour) {
        item.background = colour;
        // Transparent parts were filled with the old colour.
        item.picture = QImage();
        item.loaded = false;
    }
    update();
}

void TThumbGrid::SetImageFileName(int index, const QString &fileName)
{
    if (index < 0 || index >= ImageCount())
        return;
    Item &item = m_items[static_cast<std::size_t>(index)];
    item.fileName = fileName;
    // Discarded even when the name is unchanged, so the next paint reads the file again.
    item.picture = QImage();
    item.loaded = false;
    update();
}

QString TThumbGrid::ImageFileName(int index) const
{
    if (index < 0 || index >= ImageCount())
        return {};
    return m_items[static_cast<std::size_t>(index)].fileName;
}

int TThumbGrid::ImageAtPos(int x, int y) const
{
    // Takes client coordinates and adds the scroll offsets inside the hit test.
    return ThumbGridLayout::ImageAtPosition(m_metrics, m_cells, x, y, m_offsetX, m_offsetY);
}

bool TThumbGrid::ImageLoaded(int index) const
{
    if (index < 0 || index >= ImageCount())
        return false;
    // Tested on the picture, not on the loaded flag, so an item whose read failed reports false.
    return !m_items[static_cast<std::size_t>(index)].picture.isNull();
}

int TThumbGrid::LoadedCount() const
{
    return static_cast<int>(
        std::count_if(m_items.begin(), m_items.end(), [](const Item &i) { return !i.picture.isNull(); }));
}

void TThumbGrid::SetThumbSize(int width, int height)
{
    // Each size is kept at least 1. Cached pictures were resampled for the old size, so every one
    // of them is dropped.
    m_metrics.thumbWidth = std::max(1, width);
    m_metrics.thumbHeight = std::max(1, height);
    for (Item &item : m_items) {
        item.picture = QImage();
        item.loaded = false;
    }
    layout();
    update();
}

void TThumbGrid::SetGridWidth(int columns)
{
    m_metrics.gridWidth = columns;
    layout();
    update();
}

void TThumbGrid::SetVisibleSelection(bool on)
{
    m_visibleSelection = on;
    update();
}

void TThumbGrid::SetSelectionWidth(int width)
{
    m_selectionWidth = std::max(0, width);
    update();
}

void TThumbGrid::SetSelectionColor(const QColor &colour)
{
    m_selectionColor = colour;
    update();
}

void TThumbGrid::SetScrollBars(int kind)
{
    m_scrollBars = kind;
    layout();
    update();
}

void TThumbGrid::SetSelectedImage(int index)
{
    // Any out-of-range index becomes -1, meaning no selection.
    m_selected = (index >= 0 && index < ImageCount()) ? index : -1;
    update();
}

void TThumbGrid::SetOffsets(int x, int y)
{
    // Clamped to 0..max, e.g. a y of -30 becomes 0 and 500 with a maximum of 200 becomes 200; an
    // unchanged pair returns early, without repainting.
    const int nx = std::clamp(x, 0, m_maxOffsetX);
    const int ny = std::clamp(y, 0, m_maxOffsetY);
    if (nx == m_offsetX && ny == m_offsetY)
        return;
    m_offsetX = nx;
    m_offsetY = ny;
    if (m_barShown) {
        // The blocker stops valueChanged from calling scrollBarMoved and so re-entering
        // SetOffsets.
        const QSignalBlocker block(m_vbar);
        m_vbar->setValue(m_offsetY);
    }
    update();
}

void TThumbGrid::layout()
{
    // The guard stops a nested call from recomputing while a layout pass is still in progress.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // The scroll bar's appearance changes the client width, which can change
    // the columns and so the content height: settle in a few rounds.
    for (int round = 0; round < 3; ++round) {
        const QRect client = ClientRect();
        m_columns = ThumbGridLayout::Columns(m_metrics, client.width(), ImageCount());
        m_cells = ThumbGridLayout::Cells(m_metrics, ImageCount(), m_columns);
        int contentWidth = 0, contentHeight = 0;
        ThumbGridLayout::ContentSize(m_metrics, m_cells, contentWidth, contentHeight);
        m_maxOffsetX = ThumbGridLayout::MaxOffset(contentWidth, client.width());
        m_maxOffsetY = ThumbGridLayout::MaxOffset(contentHeight, client.height());
        m_offsetX = std::clamp(m_offsetX, 0, m_maxOffsetX);
        m_offsetY = std::clamp(m_offsetY, 0, m_maxOffsetY);

        // The bar appears only when vertical bars are requested and the content is taller than the
        // client area.
        const bool show = m_scrollBars == sbVertical && m_maxOffsetY > 0;
        {
            // Blocked so that these updates do not loop back through scrollBarMoved.
            const QSignalBlocker block(m_vbar);
            m_vbar->setRange(0, m_maxOffsetY);
            m_vbar->setPageStep(std::max(1, client.height()));
            m_vbar->setSingleStep(1);
            m_vbar->setValue(m_offsetY);
        }
        const QRect inner = contentsRect();
        const int barWidth = m_vbar->sizeHint().width();
        // The bar is positioned at the right edge of the contents rectangle whether or not it is
        // visible.
        m_vbar->setGeometry(inner.right() - barWidth + 1, inner.top(), barWidth, inner.height());
        // A stable visibility ends the loop. Otherwise the next round measures with the new client
        // width, e.g. a bar that appears narrows the client, which may cut a column and make the
        // content taller.
        if (show == m_barShown)
            break;
        m_barShown = show;
        m_vbar->setVisible(show);
    }
    m_inLayout = false;
}

void TThumbGrid::scrollBarMoved(int value)
{
    SetOffsets(m_offsetX, value);
}

void TThumbGrid::load(Item &item)
{
    // Marked loaded before reading, so a file that fails is not retried on every paint.
    item.loaded = true;
    item.picture = QImage();
    if (item.fileName.isEmpty())
        return;
    Picture24 full;
    LoadOptions options;
    // The background's alpha is masked off, leaving 24-bit RGB for the reader to fill transparent
    // parts with.
    options.background = item.background.rgb() & 0xFFFFFF;
    const ImageStatus status =
        ThumbnailReader::Read(QFile::encodeName(item.fileName).toStdString(), m_metrics.thumbWidth,
                              m_metrics.thumbHeight, full, options);
    if (!status || full.isNull())
        return;
    // DrawRect fits the decoded size into the cell, and the picture is then resampled to exactly
    // that size.
    const GridDrawRect r = ThumbGridLayout::DrawRect(m_metrics, full.width(), full.height());
    if (r.width <= 0 || r.height <= 0)
        return;
    // Kept at the size it is drawn: one picture pixel per screen pixel.
    item.picture = PictureImage::ToQImage(ThumbnailReader::Resample(full, r.width, r.height));
}

void TThumbGrid::paintEvent(QPaintEvent *event)
{
    // The base paints the background and the frame first; the clip and translation that follow let
    // the cells draw in client coordinates without touching the frame or the scroll bar.
    TViewBase::paintEvent(event);
    const QRect client = ClientRect();
    QPainter painter(this);
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Item &item = m_items[i];
        const GridCell &cell = m_cells[i];
        const bool selected = static_cast<int>(i) == m_selected;
        if (ThumbGridLayout::OutsideClient(m_metrics, cell, m_offsetX, m_offsetY, client.width(),
                                           client.height())) {
            // The selected item keeps its picture even off screen; every other item is freed once
            // it scrolls out of view.
            if (!selected && item.loaded) {
                item.picture = QImage();
                item.loaded = false;
            }
            continue;
        }
        if (!item.loaded)
            load(item);
        const QRect cellRect(cell.x - m_offsetX, cell.y - m_offsetY, m_metrics.thumbWidth,
                             m_metrics.thumbHeight);
        painter.fillRect(cellRect, item.background);
        if (!item.picture.isNull()) {
            const GridDrawRect r =
                ThumbGridLayout::DrawRect(m_metrics, item.picture.width(), item.picture.height());
            // The picture sits at the DrawRect offset inside a cell that has already been filled
            // with the item's background.
            painter.drawImage(cellRect.left() + r.left, cellRect.top() + r.top, item.picture);
        }
        if (selected && m_visibleSelection) {
            // With focus the ring is m_selectionWidth pixels thick, and without focus it is one
            // pixel thick. Each k grows the rectangle one pixel further, so the rings stack
            // outward around the cell.
            const int n = hasFocus() ? m_selectionWidth : 1;
            painter.setPen(QPen(m_selectionColor, 1));
            painter.setBrush(Qt::NoBrush);
            for (int k = 1; k <= n; ++k)
                painter.drawRect(cellRect.adjusted(-k, -k, k - 1, k - 1));
        }
    }
}

void TThumbGrid::resizeEvent(QResizeEvent *event)
{
    TViewBase::resizeEvent(event);
    // The new width can change the number of columns and therefore the offset limits.
    layout();
}

void TThumbGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    m_pressed = true;
    // The press point and the offsets at press time anchor the drag, so panning is measured from
    // them and never accumulates.
    m_pressPoint = toClient(event->position().toPoint());
    m_pressOffsetX = m_offsetX;
    m_pressOffsetY = m_offsetY;
}

void TThumbGrid::panTo(const QPoint &client)
{
    // The content follows the pointer, e.g. dragging 20 pixels right lowers the horizontal offset
    // by 20.
    SetOffsets(m_pressOffsetX + m_pressPoint.x() - client.x(),
               m_pressOffsetY + m_pressPoint.y() - client.y());
}

void TThumbGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint client = toClient(event->position().toPoint());
    if (m_pressed && (m_mouseInteract & mmiScroll) && event->buttons() != Qt::NoButton)
        panTo(client);
    emit OnMouseMove(client.x(), client.y());
}

void TThumbGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint client = toClient(event->position().toPoint());
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (m_mouseInteract & mmiSelect) {
        // Selection happens on release, so the item under the release point is selected even after
        // a drag.
        const int index = ImageAtPos(client.x(), client.y());
        if (index >= 0) {
            m_selected = index;
            update();
            emit OnImageSelect(index);
        }
    }
    if (wasPressed && (m_mouseInteract & mmiScroll))
        panTo(client);
}

void TThumbGrid::keyPressEvent(QKeyEvent *event)
{
    GridKey key;
    switch (event->key()) {
    case Qt::Key_Left:
        key = GridKey::Left;
        break;
    case Qt::Key_Right:
        key = GridKey::Right;
        break;
    case Qt::Key_Up:
        key = GridKey::Up;
        break;
    case Qt::Key_Down:
        key = GridKey::Down;
        break;
    case Qt::Key_PageUp:
        key = GridKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = GridKey::PageDown;
        break;
    case Qt::Key_Home:
        key = GridKey::Home;
        break;
    case Qt::Key_End:
        key = GridKey::End;
        break;
    default:
        TViewBase::keyPressEvent(event);
        return;
    }
    event->accept();
    // Navigation keys are accepted even when moving the selection is disabled, which keeps them
    // from passing on to the parent.
    if (!(m_keyInteract & mkiMoveSelected))
        return;
    const QRect client = ClientRect();
    const GridKeyResult result =
        ThumbGridLayout::Key(key, m_selected, ImageCount(), m_columns,
                             ThumbGridLayout::PageItems(m_metrics, m_columns, client.height()));
    m_selected = result.selected;
    // Scrolling needs a selection. ToOrigin always scrolls, while any other kind scrolls only when
    // the selected cell is not wholly visible.
    if (result.scroll != GridKeyScroll::None && m_selected >= 0) {
        const GridCell &cell = m_cells[static_cast<std::size_t>(m_selected)];
        const bool home = result.scroll == GridKeyScroll::ToOrigin;
        if (home || !ThumbGridLayout::WhollyVisible(m_metrics, cell, m_offsetX, m_offsetY, client.width(),
                                                    client.height())) {
            int x = m_offsetX, y = m_offsetY;
            ThumbGridLayout::ScrollTo(m_metrics, cell, result.scroll, client.width(), client.height(), x, y);
            SetOffsets(x, y);
        }
    }
    update();
    // OnImageSelect is emitted only when the layout's result asks for it.
    if (result.raise)
        emit OnImageSelect(m_selected);
}

void TThumbGrid::wheelEvent(QWheelEvent *event)
{
    // One row per notch of the wheel.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        SetOffsets(m_offsetX, m_offsetY - notches * (m_metrics.thumbHeight + m_metrics.vertBorder));
    event->accept();
}

void TThumbGrid::focusInEvent(QFocusEvent *event)
{
    TViewBase::focusInEvent(event);
    // Repainted because the width of the selection ring depends on focus.
    update();
}

void TThumbGrid::focusOutEvent(QFocusEvent *event)
{
    TViewBase::focusOutEvent(event);
    update();
}
