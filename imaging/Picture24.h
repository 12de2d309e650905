#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/**
 * A 24-bit picture in the layout of a bottom-up Windows device-independent
 * bitmap: 3 bytes per pixel in the order blue, green, red; rows stored from
 * the bottom of the picture upwards; each row padded to a multiple of 4 bytes.
 *
 * This is the image engine's picture type. It is free of Qt so that decoders,
 * effects and geometry can be tested without a display. Memory row r
 * (row(r)) is picture line height()-1-r; scanLine(y) addresses picture line
 * y counted from the top.
 *
 * Copies share their pixels until one of them is written: every non-const
 * pixel accessor first gives the picture rows of its own when others still
 * see them, so several windows showing the same photo hold it once. A
 * picture whose row addresses are kept elsewhere for writing must call
 * pinnedBits(), which makes copies taken from it private at once. Two
 * threads may write to one picture only after one of them made it
 * unshared (bits() or detach()).
 */
class Picture24
{
public:
    /** A weak hold on a picture's pixels, for a cache that must not keep
     *  them alive on its own. */
    class Weak
    {
    public:
        /** The picture again while someone still holds its pixels, else a
         *  null picture. */
        Picture24 lock() const;
        bool expired() const { return m_block.expired(); }

    private:
        friend class Picture24;
        std::weak_ptr<std::vector<std::uint8_t>> m_block;
        int m_width = 0;
        int m_height = 0;
        int m_stride = 0;
    };

    /** Largest picture the engine agrees to hold (pixels). Headers claiming
     *  more are treated as corrupt rather than allocated. */
    static constexpr std::int64_t kMaxPixels = 200'000'000;
    /** Largest width or height accepted on either axis. */
    static constexpr int kMaxSide = 65'535;

    /** While one lives, sizeAcceptable() on its thread also refuses what
     *  exceeds the area and the longer side of `width` x `height`: a file
     *  whose size is known beforehand (a consultation names its pictures'
     *  sizes) is refused at its header instead of decoded whole and then
     *  compared. Either orientation passes, as a decoder may turn the
     *  picture upright. Limits nest; the innermost holds. */
    class SizeLimit
    {
    public:
        SizeLimit(std::int64_t width, std::int64_t height);
        ~SizeLimit();
        SizeLimit(const SizeLimit &) = delete;
        SizeLimit &operator=(const SizeLimit &) = delete;

    private:
        std::int64_t m_outerSide;
        std::int64_t m_outerPixels;
    };

    Picture24() = default;
    /** A black picture of the given size; sizes <= 0 give an empty picture. */
    Picture24(int width, int height);
    Picture24(const Picture24 &other);
    Picture24(Picture24 &&other) noexcept;
    Picture24 &operator=(const Picture24 &other);
    Picture24 &operator=(Picture24 &&other) noexcept;
    ~Picture24() = default;

    /** Bytes of one row for a width: 3 x width rounded up to a multiple of 4. */
    static int strideFor(int width) { return ((width * 24 + 31) / 32) * 4; }
    /** True when a picture of this size may be allocated. */
    static bool sizeAcceptable(std::int64_t width, std::int64_t height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    bool isNull() const { return m_width <= 0 || m_height <= 0; }
    std::size_t byteCount() const { return m_bits ? m_bits->size() : 0; }

    std::uint8_t *bits() { return writable(); }
    const std::uint8_t *bits() const { return m_bits ? m_bits->data() : nullptr; }

    /** Memory row r (0 = bottom line of the picture). */
    std::uint8_t *row(int r) { return writable() + static_cast<std::size_t>(r) * m_stride; }
    const std::uint8_t *row(int r) const { return bits() + static_cast<std::size_t>(r) * m_stride; }
    /** Picture line y counted from the top. */
    std::uint8_t *scanLine(int y) { return row(m_height - 1 - y); }
    const std::uint8_t *scanLine(int y) const { return row(m_height - 1 - y); }

    /** Resizes to width x height; contents become black. Sizes <= 0 empty it.
     *  When memory runs out it throws and leaves the picture as it was. */
    void reset(int width, int height);
    /** reset() for the decoders, which must not throw through the C
     *  libraries: false, with the picture left as it was, when memory runs
     *  out. */
    bool tryReset(int width, int height) noexcept;
    /** Fills every pixel (padding left zero). */
    void fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    /** Pixel at (x, y), y from the top, as 0xRRGGBB. No bounds check. */
    std::uint32_t pixel(int x, int y) const
    {
        const std::uint8_t *p = scanLine(y) + 3 * x;
        return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    void setPixel(int x, int y, std::uint32_t rgb)
    {
        std::uint8_t *p = scanLine(y) + 3 * x;
        p[0] = std::uint8_t(rgb);
        p[1] = std::uint8_t(rgb >> 8);
        p[2] = std::uint8_t(rgb >> 16);
    }

    /** Same size and pixels (padding included). */
    bool operator==(const Picture24 &other) const;

    /** Exchanges contents without copying pixels. */
    void swap(Picture24 &other) noexcept;

    /** True when both pictures read the very same pixel block. */
    bool sharesPixelsWith(const Picture24 &other) const { return m_bits && m_bits == other.m_bits; }
    /** Gives the picture pixels of its own now if they are shared. When
     *  memory runs out it throws and leaves the picture as it was. */
    void detach();
    /** bits() for a holder that keeps the row addresses to write through
     *  later: the picture stops sharing, now and for every later copy. */
    std::uint8_t *pinnedBits();
    Weak weak() const;

private:
    std::uint8_t *writable()
    {
        if (!m_bits)
            return nullptr;
        if (m_bits.use_count() > 1)
            detach();
        return m_bits->data();
    }

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::shared_ptr<std::vector<std::uint8_t>> m_bits;
    // Copies of a pinned picture take their own pixels: its rows are
    // written through addresses kept outside it.
    bool m_pinned = false;
};
