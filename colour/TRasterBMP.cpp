/*
 * Wraps a Picture24 pixel block as a raster of 3-byte pixels. Every path that replaces m_picture
 * (copy, move, SetDimensions, AdoptPicture, SwapPicture) then calls setGeometry with that
 * picture's size and pinned bits, so the base class's rows always point into the block now held.
 * Drawing goes through RasterCanvas::drawBlock, while scaling, copying and tiling write straight
 * into another TRasterRGB's rows. Loading reads the whole file, decodes it with BmpCodec and
 * adopts the result.
 */
#include "TRasterBMP.h"

#include "BmpCodec.h"
#include "ImageFile.h"
#include "RasterCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

TRasterBMP::TRasterBMP(int width, int height)
{
    SetDimensions(width, height);
}

TRasterBMP::TRasterBMP(const TRasterBMP &other) : TRasterRGB(), m_picture(other.m_picture)
{
    // A null picture gives geometry with no pixel pointer behind it.
    setGeometry(other.Width(), other.Height(), m_picture.isNull() ? nullptr : m_picture.pinnedBits());
}

TRasterBMP &TRasterBMP::operator=(const TRasterBMP &other)
{
    if (this != &other) {
        m_picture = other.m_picture;
        setGeometry(other.Width(), other.Height(), m_picture.isNull() ? nullptr : m_picture.pinnedBits());
    }
    return *this;
}

// The members start default-constructed, so the move assignment sees this != &other and takes
// everything from other.
TRasterBMP::TRasterBMP(TRasterBMP &&other) noexcept
{
    *this = std::move(other);
}

TRasterBMP &TRasterBMP::operator=(TRasterBMP &&other) noexcept
{
    if (this != &other) {
        // Read before other's geometry is cleared below, which would reset both to zero.
        const int width = other.Width();
        const int height = other.Height();
        m_picture = std::move(other.m_picture);
        // The moved-from object is left holding an empty picture that matches the zero geometry
        // given to it next.
        other.m_picture = Picture24();
        other.setGeometry(0, 0, nullptr);
        setGeometry(width, height, m_picture.isNull() ? nullptr : m_picture.pinnedBits());
    }
    return *this;
}

bool TRasterBMP::SetDimensions(int width, int height)
{
    // Negative sizes count as zero; an unchanged size returns true without reallocating, so the
    // pixels are kept.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height())
        return true;
    // A zero side still records the other one (the row table has Height
    // entries), but there is no pixel block behind it.
    if (width > 0 && height > 0 && !Picture24::sizeAcceptable(width, height))
        return false;
    // Checked separately because sizeAcceptable is skipped when one side is zero.
    if (width > Picture24::kMaxSide || height > Picture24::kMaxSide)
        return false;
    m_picture.reset(width, height);
    setGeometry(width, height, m_picture.isNull() ? nullptr : m_picture.pinnedBits());
    return true;
}

void TRasterBMP::takeGeometryFromPicture()
{
    setGeometry(m_picture.width(), m_picture.height(), m_picture.isNull() ? nullptr : m_picture.pinnedBits());
}

void TRasterBMP::LoadFromBitmapHandle(const Picture24 &picture)
{
    // A size that is refused leaves this raster unchanged.
    if (!SetDimensions(picture.width(), picture.height()))
        return;
    if (ByteCount() > 0)
        std::memcpy(Bits(), picture.bits(), static_cast<std::size_t>(ByteCount()));
}

ImageStatus TRasterBMP::LoadFromBitmapFile(const std::string &fileName)
{
    std::vector<std::uint8_t> bytes;
    ImageStatus status = ImageFile::readAll(fileName, bytes);
    if (!status)
        return status;
    Picture24 picture;
    status = BmpCodec::decode(bytes.data(), bytes.size(), picture);
    if (!status)
        return status;
    // Reached only when both reading and decoding succeed; any failure keeps the previous picture.
    AdoptPicture(std::move(picture));
    return ImageStatus::success();
}

void TRasterBMP::AdoptPicture(Picture24 &&picture)
{
    m_picture = std::move(picture);
    // The caller's object is left empty rather than in a moved-from state.
    picture = Picture24();
    takeGeometryFromPicture();
}

void TRasterBMP::SwapPicture(Picture24 &picture)
{
    // The caller gets the previous picture back.
    m_picture.swap(picture);
    takeGeometryFromPicture();
}

void TRasterBMP::DrawAt(RasterCanvas &dc, int x, int y) const
{
    if (IsEmpty())
        return;
    dc.drawBlock(*this, x, y, Width(), Height(), 0, 0, Width(), Height());
}

void TRasterBMP::DrawStretched(RasterCanvas &dc, int x, int y, int width, int height) const
{
    if (IsEmpty() || width == 0 || height == 0)
        return;
    dc.drawBlock(*this, x, y, width, height, 0, 0, Width(), Height());
}

void TRasterBMP::DrawPart(RasterCanvas &dc, int x, int y, int width, int height, int sourceX,
                          int sourceY) const
{
    DrawPartStretched(dc, x, y, width, height, sourceX, sourceY, width, height);
}

void TRasterBMP::DrawPartStretched(RasterCanvas &dc, int x, int y, int width, int height, int sourceX,
                                   int sourceY, int sourceWidth, int sourceHeight) const
{
    if (IsEmpty() || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // The source origin is the block's bottom-left corner in a bottom-up
    // bitmap; the canvas counts lines from the top.
    const int top = Height() - sourceY - sourceHeight;
    // Example: Height 100, sourceY 10, sourceHeight 20 gives top 70.
    dc.drawBlock(*this, x, y, width, height, sourceX, top, sourceWidth, sourceHeight);
}

void TRasterBMP::DrawTiled(RasterCanvas &dc, int x, int y, int width, int height) const
{
    if (IsEmpty() || width <= 0 || height <= 0)
        return;
    TRasterBMP tiles;
    if (!tiles.SetDimensions(width, height))
        return;
    // The tiling starts at the rectangle's top-left corner with the
    // picture's top line, as on a device surface (unlike TileInto, which
    // repeats from the bottom row in memory).
    const std::size_t rowBytes = static_cast<std::size_t>(Width()) * 3;
    for (int line = 0; line < height; ++line) {
        const std::uint8_t *src = Rows(Height() - 1 - line % Height());
        std::uint8_t *dst = tiles.Rows(height - 1 - line);
        // A row is filled with whole picture rows and then a partial one: Width 10 and width 25
        // copy 30, 30 and 15 bytes.
        for (std::size_t done = 0, total = static_cast<std::size_t>(width) * 3; done < total;) {
            const std::size_t n = std::min(rowBytes, total - done);
            std::memcpy(dst + done, src, n);
            done += n;
        }
    }
    tiles.DrawAt(dc, x, y);
}

void TRasterBMP::ScaleNearestInto(TRasterRGB &destination) const
{
    const int dw = destination.Width();
    const int dh = destination.Height();
    if (dw <= 0 || dh <= 0 || IsEmpty() || &destination == this)
        return;
    if (dw == Width() && dh == Height()) {
        std::memcpy(destination.Bits(), Bits(), static_cast<std::size_t>(ByteCount()));
        return;
    }
    const float xf = static_cast<float>(dw) / static_cast<float>(Width());
    const float yf = static_cast<float>(dh) / static_cast<float>(Height());
    // If either axis shrinks, each destination pixel samples one source pixel; otherwise each
    // source pixel is stamped as a block.
    if (xf < 1.0f || yf < 1.0f) {
        // 16.16 fixed point; 64-bit so that wide pictures cannot overflow.
        const std::int64_t sx = (static_cast<std::int64_t>(Width()) * 65536) / dw;
        const std::int64_t sy = (static_cast<std::int64_t>(Height()) * 65536) / dh;
        std::vector<int> column(static_cast<std::size_t>(dw));
        for (int i = 0; i < dw; ++i)
            column[static_cast<std::size_t>(i)] = static_cast<int>((i * sx) >> 16) * 3;
        for (int j = 0; j < dh; ++j) {
            const std::uint8_t *src = Rows(static_cast<int>((j * sy) >> 16));
            std::uint8_t *dst = destination.Rows(j);
            for (int i = 0; i < dw; ++i, dst += 3) {
                const std::uint8_t *p = src + column[static_cast<std::size_t>(i)];
                dst[0] = p[0];
                dst[1] = p[1];
                dst[2] = p[2];
            }
        }
        return;
    }
    // Blocks are rounded up so none leaves a gap. With xf 2.5, bw is 3 and starts fall at 0, 2, 5,
    // 7, so pixel c = 1 overwrites column 2 written by c = 0.
    const int bw = static_cast<int>(std::nearbyint(static_cast<double>(xf) + 0.5));
    const int bh = static_cast<int>(std::nearbyint(static_cast<double>(yf) + 0.5));
    std::vector<std::uint8_t> line(static_cast<std::size_t>(dw) * 3, 0);
    for (int r = 0; r < Height(); ++r) {
        const std::uint8_t *src = Rows(r);
        for (int c = 0; c < Width(); ++c, src += 3) {
            const int start = static_cast<int>(static_cast<double>(xf) * c);
            for (int k = start; k < start + bw && k < dw; ++k)
                std::memcpy(&line[static_cast<std::size_t>(k) * 3], src, 3);
        }
        const int first = static_cast<int>(static_cast<double>(yf) * r);
        // The finished line fills every destination row of this source row's block; the next
        // source row overwrites any overlap.
        for (int k = first; k < first + bh && k < dh; ++k)
            std::memcpy(destination.Rows(k), line.data(), line.size());
    }
}

void TRasterBMP::ScaleBilinearInto(TRasterRGB &destination) const
{
    const int dw = destination.Width();
    const int dh = destination.Height();
    if (dw < 1 || dh < 1 || IsEmpty() || &destination == this)
        return;
    // A single column has no right neighbour at c + 3 to blend with.
    if (Width() == 1) {
        ScaleNearestInto(destination);
        return;
    }
    if (dw == Width() && dh == Height()) {
        std::memcpy(destination.Bits(), Bits(), static_cast<std::size_t>(ByteCount()));
        return;
    }
    // 17.15 fixed point over Width() - 1 steps, so fx / 32768 stays below Width() - 1 and c + 3 is
    // always in the row. Example: Width 5, dw 8 gives sx 16384; i = 7 gives c = 3 and fxf 16384.
    // Rows work the same way, and Height 1 gives sy 0 with p2 equal to p1.
    const std::int64_t sx = (static_cast<std::int64_t>(Width() - 1) * 32768) / dw;
    const std::int64_t sy = (static_cast<std::int64_t>(Height() - 1) * 32768) / dh;
    for (int j = 0; j < dh; ++j) {
        const std::int64_t fy = j * sy;
        const int row = static_cast<int>(fy / 32768);
        const std::uint8_t *p1 = Rows(row);
        const std::uint8_t *p2 = Height() == 1 ? p1 : Rows(row + 1);
        const int fyf = static_cast<int>(fy % 32768);
        const int wt = 32768 - fyf;
        std::uint8_t *dst = destination.Rows(j);
        for (int i = 0; i < dw; ++i, dst += 3) {
            const std::int64_t fx = i * sx;
            const int c = static_cast<int>(fx / 32768) * 3;
            const int fxf = static_cast<int>(fx % 32768);
            // The four weights wt - a, a, fyf - b and b sum to wt + fyf = 32768, and 255 * 32768
            // fits an int.
            const int a = (fxf * wt) / 32768;
            const int b = static_cast<int>((static_cast<std::int64_t>(fxf) * fyf) / 32768);
            for (int k = 0; k < 3; ++k) {
                const int v =
                    p1[c + k] * (wt - a) + p1[c + 3 + k] * a + p2[c + k] * (fyf - b) + p2[c + 3 + k] * b;
                dst[k] = static_cast<std::uint8_t>(v / 32768);
            }
        }
    }
}

void TRasterBMP::CopyBlockInto(TRasterRGB &destination, int destX, int destY, int width, int height,
                               int sourceX, int sourceY) const
{
    // A negative destination origin moves the source origin by the same amount and trims the size,
    // and a negative source origin moves the destination. The size is then clamped to what both
    // rasters hold.
    if (destX < 0) {
        sourceX -= destX;
        width += destX;
        destX = 0;
    }
    if (destY < 0) {
        sourceY -= destY;
        height += destY;
        destY = 0;
    }
    if (sourceX < 0) {
        destX -= sourceX;
        width += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        destY -= sourceY;
        height += sourceY;
        sourceY = 0;
    }
    if (sourceX >= Width() || sourceY >= Height())
        return;
    width = std::min({width, Width() - sourceX, destination.Width() - destX});
    height = std::min({height, Height() - sourceY, destination.Height() - destY});
    if (width <= 0 || height <= 0)
        return;
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    for (int i = 0; i < height; ++i) {
        // memmove: TileInto copies a bitmap onto itself.
        std::memmove(destination.Rows(destY + i) + static_cast<std::size_t>(destX) * 3,
                     Rows(sourceY + i) + static_cast<std::size_t>(sourceX) * 3, bytes);
    }
}

void TRasterBMP::TileInto(TRasterRGB &destination) const
{
    if (IsEmpty() || destination.IsEmpty() || &destination == this)
        return;
    // The picture goes to the origin; each pass then copies the covered span beside itself,
    // doubling it. With Width 10 and a destination 35 wide, the passes copy at b = 10 and at b =
    // 20, the second clipped to 15 columns.
    CopyBlockInto(destination, 0, 0, Width(), Height(), 0, 0);
    // Only the rows already filled are widened; the vertical doubling then copies the full width.
    const int coveredHeight = std::min(Height(), destination.Height());
    for (int b = Width(); b < destination.Width(); b *= 2)
        destination.CopyBlockInto(destination, b, 0, b, coveredHeight, 0, 0);
    for (int b = Height(); b < destination.Height(); b *= 2)
        destination.CopyBlockInto(destination, 0, b, destination.Width(), b, 0, 0);
}
