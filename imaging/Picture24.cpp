#include "Picture24.h"

#include <algorithm>
#include <cstring>
#include <utility>

Picture24::Picture24(int width, int height)
{
    reset(width, height);
}

Picture24::Picture24(const Picture24 &other)
    : m_width(other.m_width), m_height(other.m_height), m_stride(other.m_stride), m_bits(other.m_bits)
{
    if (other.m_pinned)
        detach();
}

Picture24::Picture24(Picture24 &&other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_stride(std::exchange(other.m_stride, 0)), m_bits(std::move(other.m_bits))
{
    other.m_bits.reset();
}

Picture24 &Picture24::operator=(const Picture24 &other)
{
    if (this == &other)
        return *this;
    // Built aside first, so running out of memory leaves this as it was.
    Picture24 copy(other);
    if (m_pinned)
        copy.detach();
    const bool pinned = m_pinned;
    swap(copy);
    m_pinned = pinned;
    return *this;
}

Picture24 &Picture24::operator=(Picture24 &&other) noexcept
{
    if (this == &other)
        return *this;
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_stride = std::exchange(other.m_stride, 0);
    m_bits = std::move(other.m_bits);
    other.m_bits.reset();
    // A pinned holder re-pins (and so unshares) before it writes again.
    return *this;
}

bool Picture24::operator==(const Picture24 &other) const
{
    if (m_width != other.m_width || m_height != other.m_height || m_stride != other.m_stride)
        return false;
    if (m_bits == other.m_bits)
        return true;
    if (byteCount() != other.byteCount())
        return false;
    if (byteCount() == 0)
        return true;
    // Pictures that differ mostly differ in a stroke or a region many rows
    // high: every 16th row, from the top, finds that at a sixteenth of the
    // cost of reading both whole, which equal pictures must pay anyway.
    constexpr int kSampleStep = 16;
    if (m_height >= 4 * kSampleStep)
        for (int y = 0; y < m_height; y += kSampleStep)
            if (std::memcmp(scanLine(y), other.scanLine(y), std::size_t(m_stride)) != 0)
                return false;
    return std::memcmp(bits(), other.bits(), byteCount()) == 0;
}

void Picture24::detach()
{
    if (!m_bits || m_bits.use_count() == 1)
        return;
    m_bits = std::make_shared<std::vector<std::uint8_t>>(*m_bits);
}

std::uint8_t *Picture24::pinnedBits()
{
    m_pinned = true;
    return writable();
}

Picture24::Weak Picture24::weak() const
{
    Weak w;
    w.m_block = m_bits;
    w.m_width = m_width;
    w.m_height = m_height;
    w.m_stride = m_stride;
    return w;
}

Picture24 Picture24::Weak::lock() const
{
    Picture24 picture;
    if (auto block = m_block.lock()) {
        picture.m_bits = std::move(block);
        picture.m_width = m_width;
        picture.m_height = m_height;
        picture.m_stride = m_stride;
    }
    return picture;
}

namespace {
// The SizeLimit in force on this thread; -1 when none.
thread_local std::int64_t t_limitSide = -1;
thread_local std::int64_t t_limitPixels = -1;
} // namespace

Picture24::SizeLimit::SizeLimit(std::int64_t width, std::int64_t height)
    : m_outerSide(t_limitSide), m_outerPixels(t_limitPixels)
{
    t_limitSide = std::max<std::int64_t>(0, std::max(width, height));
    t_limitPixels = std::max<std::int64_t>(0, width) * std::max<std::int64_t>(0, height);
}

Picture24::SizeLimit::~SizeLimit()
{
    t_limitSide = m_outerSide;
    t_limitPixels = m_outerPixels;
}

bool Picture24::sizeAcceptable(std::int64_t width, std::int64_t height)
{
    if (t_limitSide >= 0 && (width > t_limitSide || height > t_limitSide || width * height > t_limitPixels))
        return false;
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

void Picture24::reset(int width, int height)
{
    if (width <= 0 || height <= 0) {
        m_width = m_height = m_stride = 0;
        m_bits.reset();
        return;
    }
    // The new rows are made before anything changes, so a failed
    // allocation cannot leave the old rows behind the new size.
    const int stride = strideFor(width);
    m_bits = std::make_shared<std::vector<std::uint8_t>>(
        static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), std::uint8_t(0));
    m_width = width;
    m_height = height;
    m_stride = stride;
}

bool Picture24::tryReset(int width, int height) noexcept
{
    try {
        reset(width, height);
        return true;
    } catch (...) {
        return false;
    }
}

void Picture24::fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    detach();
    for (int r = 0; r < m_height; ++r) {
        std::uint8_t *p = row(r);
        for (int x = 0; x < m_width; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

void Picture24::swap(Picture24 &other) noexcept
{
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_stride, other.m_stride);
    // Pinning belongs to the holder, not to the pixels: a pinned holder
    // (the effects' raster) pins again after a swap, before it writes.
    m_bits.swap(other.m_bits);
}
