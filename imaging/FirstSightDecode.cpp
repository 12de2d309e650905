#include "FirstSightDecode.h"

#include "EmbeddedJpegPreview.h"
#include "JpegCodec.h"
#include "RegularFile.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Decodes under way, so a file opened again meanwhile is decoded once.
struct Running
{
    DecodedPhotoCache::FileStamp stamp;
    std::uint32_t background = 0;
    // Weak so that the list never keeps a decode alive; entries that no caller holds any more are
    // pruned at the next Begin.
    std::weak_ptr<BackgroundDecode> decode;
    Picture24::Weak standIn;
    int width = 0;
    int height = 0;
};

std::mutex g_mutex;
std::vector<Running> g_running;

} // namespace

std::optional<FirstSightDecode::Started> FirstSightDecode::Begin(const std::string &path,
                                                                 const LoadOptions &options, int boxWidth,
                                                                 int boxHeight,
                                                                 const DecodedPhotoCache::FileStamp &stamp)
{
    if (stamp.valid) {
        std::lock_guard lock(g_mutex);
        std::erase_if(g_running, [](const Running &r) { return r.decode.expired(); });
        // A match must agree on the background too, because the result is composited over it; if
        // either weak reference has lapsed, the search goes on and a new decode is started.
        for (const Running &r : g_running)
            if (r.background == options.background && r.stamp == stamp) {
                Started s;
                s.decode = r.decode.lock();
                s.standIn = r.standIn.lock();
                s.width = r.width;
                s.height = r.height;
                if (s.decode && !s.standIn.isNull())
                    return s;
            }
    }
    std::uint8_t head[3] = {};
    // Only the three bytes every JPEG starts with are checked before the whole file is read.
    if (RegularFile::readHead(path, head, sizeof head) != sizeof head || head[0] != 0xFF || head[1] != 0xD8 ||
        head[2] != 0xFF)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (!RegularFile::read(path, options.maxFileBytes, bytes))
        return std::nullopt;
    Started s;
    const int w = std::max(boxWidth, 64), h = std::max(boxHeight, 64);
    // A picture the camera stored beside the photo costs milliseconds; the
    // reduced decode still reads every coefficient of the photo.
    s.embedded =
        EmbeddedJpegPreview::Decode(bytes.data(), bytes.size(), w, h, s.standIn, &s.width, &s.height);
    if (!s.embedded) {
        const ImageStatus reduced =
            JpegCodec::decodeScaled(bytes.data(), bytes.size(), w, h, s.standIn, &s.width, &s.height);
        // Anything the reduced decode refuses is left to the usual path,
        // which says why.
        if (!reduced)
            return std::nullopt;
    }
    if (std::int64_t(s.width) * s.height < kMinPixels || s.standIn.width() >= s.width)
        return std::nullopt;
    bytes = {};
    s.decode = std::make_shared<BackgroundDecode>(
        [path, options, stamp](Picture24 &out) {
            const ImageStatus status = ImageFile::load(path, out, options);
            if (status)
                DecodedPhotoCache::Remember(stamp, options.background, out);
            return status;
        },
        BackgroundDecode::Begin::WhenStarted);
    // Without a valid stamp the file cannot be recognised again, so the decode is not offered for
    // joining.
    if (stamp.valid) {
        std::lock_guard lock(g_mutex);
        g_running.push_back({stamp, options.background, s.decode, s.standIn.weak(), s.width, s.height});
    }
    return s;
}
