/*
 * Drives the SANE library for one scanner or camera. A process-wide count, guarded by a mutex,
 * makes the first successful Session call sane_init and the last one call sane_exit, and every
 * SaneDevice holds such a Session as a member. open() turns a name, or the first listed device,
 * into a handle. Each option setter finds the option by name, checks it with settable(), fits the
 * value to the option's constraint and hands it to applyValue. acquire() runs start, parameters
 * and read frame by frame, feeds the bytes to a SaneFrameAssembler and ends every started scan
 * with sane_cancel. Without SANE, these methods report a failure or do nothing.
 */
#include "SaneDevice.h"

#include "SaneFrameAssembler.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#if QUENDA_HAVE_SANE
#include <sane/sane.h>

namespace {
// A function-local static, so the mutex exists from its first use, before any Session needs it.
std::mutex &sessionMutex()
{
    static std::mutex m;
    return m;
}
// Counts only the Sessions whose initialisation succeeded; it is read and changed only under
// sessionMutex().
int &sessionCount()
{
    static int count = 0;
    return count;
}

// Compares byte by byte after tolower, so the lengths must match: "COLOR" matches "color" but not
// "colour". The unsigned char parameters keep bytes above 127 from reaching tolower as negative
// values.
bool equalsNoCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Only `text` is lowered, so callers must pass `part` already in lower case, as
// prepareColourPicture does.
bool containsNoCase(const std::string &text, const std::string &part)
{
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return t.find(part) != std::string::npos;
}

constexpr const char *kBadData = "Formato de dados do dispositivo não suportado.";

// The library's text for the status becomes the detail, prefixed by the context when one is given,
// e.g. "test:0: " followed by that text.
ImageStatus failed(const char *message, SANE_Status status, const std::string &context = {})
{
    std::string detail = sane_strstatus(status);
    if (!context.empty())
        detail = context + ": " + detail;
    return ImageStatus::failure(message, detail);
}

// The header keeps the handle as void* so that it needs no SANE include; this converts it back.
SANE_Handle handleOf(void *handle)
{
    return static_cast<SANE_Handle>(handle);
}
} // namespace

// Only the first session initialises the library. A failed sane_init stores the failure and leaves
// the count at 0, so the next Session tries again.
SaneDevice::Session::Session()
{
    std::lock_guard lock(sessionMutex());
    if (sessionCount() == 0) {
        SANE_Int version = 0;
        const SANE_Status status = sane_init(&version, nullptr);
        if (status != SANE_STATUS_GOOD) {
            m_status = failed(kInitFailed, status);
            return;
        }
    }
    ++sessionCount();
}

SaneDevice::Session::~Session()
{
    // A failed session never added itself to the count, so it must not take itself off.
    if (!m_status.ok)
        return;
    std::lock_guard lock(sessionMutex());
    if (--sessionCount() == 0)
        sane_exit();
}

SaneDevice::SaneDevice() = default;

SaneDevice::~SaneDevice()
{
    close();
}

// A local Session keeps the library initialised for this call, so the static method works without
// any device object.
ImageStatus SaneDevice::listDevices(std::vector<Info> &out)
{
    Session session;
    if (!session.ok())
        return session.status();
    const SANE_Device **devices = nullptr;
    // SANE_FALSE for "local only" asks for network devices as well as local ones.
    const SANE_Status status = sane_get_devices(&devices, SANE_FALSE);
    if (status != SANE_STATUS_GOOD)
        return failed(kNoDevice, status);
    std::vector<Info> list;
    // The list belongs to the library and lives only until the next call.
    for (const SANE_Device **d = devices; d && *d; ++d) {
        // Null strings from the library become empty strings.
        auto text = [](SANE_String_Const s) { return s ? std::string(s) : std::string(); };
        list.push_back({text((*d)->name), text((*d)->vendor), text((*d)->model), text((*d)->type)});
    }
    // `out` is replaced only after every entry has been copied; on any earlier failure it keeps
    // what it held.
    out.swap(list);
    return ImageStatus::success();
}

ImageStatus SaneDevice::open(const std::string &name)
{
    // Closing first means a failed open leaves the object closed, not still on the previous
    // device.
    close();
    // This fails when sane_init failed while the member Session was constructed.
    if (!m_session.ok())
        return m_session.status();
    std::string target = name;
    if (target.empty()) {
        std::vector<Info> devices;
        if (ImageStatus status = listDevices(devices); !status)
            return status;
        if (devices.empty())
            return ImageStatus::failure(kNoDevice);
        // An empty name takes the first device in the library's order; m_name then records that
        // device's real name.
        target = devices.front().name;
    }
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(target.c_str(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        // The library answers "invalid" for an unknown device and
        // "unsupported" for a name no backend claims.
        const bool unknown = status == SANE_STATUS_INVAL || status == SANE_STATUS_UNSUPPORTED;
        // The name that was tried goes into the detail.
        return failed(unknown ? kUnknownDevice : kOpenFailed, status, target);
    }
    m_handle = handle;
    m_name = target;
    return ImageStatus::success();
}

void SaneDevice::close()
{
    // The handle is reset whether or not one was open, so close() may be called repeatedly, as the
    // destructor does.
    if (m_handle)
        sane_close(handleOf(m_handle));
    m_handle = nullptr;
    m_name.clear();
}

// Option 0 holds the number of options, itself included, so names are searched from 1 to count-1.
// The result is the first exact, case-sensitive match, or -1 when the device is closed, the count
// cannot be read or no name matches.
int SaneDevice::findOption(const std::string &option) const
{
    if (!m_handle)
        return -1;
    SANE_Int count = 0;
    if (sane_control_option(handleOf(m_handle), 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
        SANE_STATUS_GOOD)
        return -1;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(handleOf(m_handle), i);
        if (d && d->name && option == d->name)
            return i;
    }
    return -1;
}

bool SaneDevice::hasOption(const std::string &option) const
{
    const int index = findOption(option);
    if (index < 0)
        return false;
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(handleOf(m_handle), index);
    // Unlike the setters, this checks only that the option is active, not that it is settable.
    return d && SANE_OPTION_IS_ACTIVE(d->cap);
}

// The info bits the library returns, such as a rounded value or changed sibling options, are
// ignored.
ImageStatus SaneDevice::applyValue(int index, void *value)
{
    SANE_Int info = 0;
    const SANE_Status status =
        sane_control_option(handleOf(m_handle), index, SANE_ACTION_SET_VALUE, value, &info);
    if (status != SANE_STATUS_GOOD)
        return failed(kBadValue, status);
    return ImageStatus::success();
}

namespace {
// The descriptor of a settable option, or the reason there is none.
const SANE_Option_Descriptor *settable(void *handle, int index, const std::string &option,
                                       ImageStatus &status)
{
    // findOption also returns -1 for a closed device, so the handle is checked first to report
    // kNotOpen rather than kNoOption.
    if (!handle) {
        status = ImageStatus::failure(SaneDevice::kNotOpen);
        return nullptr;
    }
    const SANE_Option_Descriptor *d =
        index < 0 ? nullptr : sane_get_option_descriptor(handleOf(handle), index);
    if (!d) {
        status = ImageStatus::failure(SaneDevice::kNoOption, option + ": no such option");
        return nullptr;
    }
    if (!SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) {
        status = ImageStatus::failure(SaneDevice::kNoOption, option + ": inactive or read-only");
        return nullptr;
    }
    return d;
}
} // namespace

ImageStatus SaneDevice::setStringOption(const std::string &option, const std::string &value)
{
    ImageStatus status;
    const int index = findOption(option);
    const SANE_Option_Descriptor *d = settable(m_handle, index, option, status);
    if (!d)
        return status;
    // The size of a text option is its buffer size, terminator included.
    if (d->type != SANE_TYPE_STRING || d->size <= 0)
        return ImageStatus::failure(kBadValue, option + ": not a text option");
    std::string chosen = value;
    // A matching list entry replaces the value with the device's own spelling, so "color" is sent
    // as "Color".
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        const SANE_String_Const *entry = d->constraint.string_list;
        while (entry && *entry && !equalsNoCase(*entry, value))
            ++entry;
        if (!entry || !*entry)
            return ImageStatus::failure(kBadValue, option + ": no value \"" + value + "\"");
        chosen = *entry;
    }
    // One byte is kept for the terminator: size 8 accepts at most 7 characters.
    if (chosen.size() + 1 > std::size_t(d->size))
        return ImageStatus::failure(kBadValue, option + ": value too long");
    // The buffer is the full option size and zero-filled, so the bytes after the terminator are
    // defined.
    std::vector<char> buffer(std::size_t(d->size), '\0');
    std::memcpy(buffer.data(), chosen.c_str(), chosen.size() + 1);
    return applyValue(index, buffer.data());
}

ImageStatus SaneDevice::setNumberOption(const std::string &option, double value)
{
    ImageStatus status;
    const int index = findOption(option);
    const SANE_Option_Descriptor *d = settable(m_handle, index, option, status);
    if (!d)
        return status;
    // Only options of exactly one word are accepted; arrays are refused.
    if ((d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size != SANE_Int(sizeof(SANE_Word)))
        return ImageStatus::failure(kBadValue, option + ": not a single number");
    if (!std::isfinite(value))
        return ImageStatus::failure(kBadValue, option + ": not a number");
    const bool fixed = d->type == SANE_TYPE_FIXED;
    auto toDouble = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
    // Clamps, then snaps to the grid starting at lo. Example: lo 50, hi 1200, quant 25 and value
    // 163 give round(113 / 25) = 5, so 50 + 5 × 25 = 175.
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        const double lo = toDouble(d->constraint.range->min);
        const double hi = toDouble(d->constraint.range->max);
        const double quant = toDouble(d->constraint.range->quant);
        value = std::clamp(value, lo, hi);
        if (quant > 0)
            value = std::clamp(lo + std::round((value - lo) / quant) * quant, lo, hi);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list &&
               d->constraint.word_list[0] > 0) {
        // list[0] is the count and the entries follow from index 1. The nearest entry wins, and a
        // tie keeps the earlier one. Example: {3, 75, 150, 300} and 200 give 150.
        const SANE_Word *list = d->constraint.word_list;
        double best = toDouble(list[1]);
        for (SANE_Int i = 2; i <= list[0]; ++i) {
            if (std::abs(toDouble(list[i]) - value) < std::abs(best - value))
                best = toDouble(list[i]);
        }
        value = best;
    }
    // The range check above keeps the value inside what a word can hold only
    // for constrained options; an unconstrained one is clamped here.
    const double limit = fixed ? 32767.0 : 2147483647.0;
    value = std::clamp(value, -limit, limit);
    // SANE_FIX scales by 65536, so the limit of 32767 keeps a fixed value inside a signed 32-bit
    // word. Integers are rounded to the nearest whole number.
    SANE_Word word = fixed ? SANE_FIX(value) : SANE_Word(std::lround(value));
    return applyValue(index, &word);
}

ImageStatus SaneDevice::setBoolOption(const std::string &option, bool value)
{
    ImageStatus status;
    const int index = findOption(option);
    const SANE_Option_Descriptor *d = settable(m_handle, index, option, status);
    if (!d)
        return status;
    if (d->type != SANE_TYPE_BOOL)
        return ImageStatus::failure(kBadValue, option + ": not a yes/no option");
    SANE_Word word = value ? SANE_TRUE : SANE_FALSE;
    return applyValue(index, &word);
}

ImageStatus SaneDevice::optionValue(const std::string &option, std::string &value) const
{
    // Reading needs the option to be active only, not settable.
    if (!m_handle)
        return ImageStatus::failure(kNotOpen);
    const int index = findOption(option);
    const SANE_Option_Descriptor *d =
        index < 0 ? nullptr : sane_get_option_descriptor(handleOf(m_handle), index);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap))
        return ImageStatus::failure(kNoOption, option);
    // The buffer holds at least one word, so the copy into `word` stays inside it even for size 0.
    // The extra zero byte ends a string that fills the whole option size.
    std::vector<unsigned char> buffer(
        std::max<std::size_t>(std::size_t(std::max(d->size, 0)), sizeof(SANE_Word)) + 1, 0);
    const SANE_Status status =
        sane_control_option(handleOf(m_handle), index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr);
    if (status != SANE_STATUS_GOOD)
        return failed(kBadValue, status, option);
    SANE_Word word;
    // The first word is read for every type but used only by the bool, int and fixed cases.
    std::memcpy(&word, buffer.data(), sizeof word);
    switch (d->type) {
    case SANE_TYPE_STRING:
        value = reinterpret_cast<const char *>(buffer.data());
        break;
    case SANE_TYPE_BOOL:
        value = word ? "1" : "0";
        break;
    case SANE_TYPE_INT:
        // For an integer array, only the first element is shown.
        value = std::to_string(word);
        break;
    case SANE_TYPE_FIXED: {
        char text[32];
        // %g gives up to six significant digits, e.g. 12.5 becomes "12.5".
        std::snprintf(text, sizeof text, "%g", SANE_UNFIX(word));
        value = text;
        break;
    }
    default:
        // Button and group options carry no value.
        return ImageStatus::failure(kBadValue, option + ": no value to read");
    }
    return ImageStatus::success();
}

// The setter results are discarded, so the method returns success whenever a device is open, even
// if no option changed.
ImageStatus SaneDevice::prepareColourPicture(int dpi)
{
    if (!m_handle)
        return ImageStatus::failure(kNotOpen);
    const int mode = findOption("mode");
    const SANE_Option_Descriptor *d =
        mode < 0 ? nullptr : sane_get_option_descriptor(handleOf(m_handle), mode);
    if (d && d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST &&
        SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap)) {
        // Backends name their colour mode in their own words ("Color",
        // "24bit Color", "Colour"); the standard word wins when present.
        std::string colour;
        // An entry equal to "Color" in any case stops the search at once. Otherwise the first
        // entry containing "color" or "colour" is kept, e.g. {"Lineart", "24bit Color"} gives
        // "24bit Color".
        for (const SANE_String_Const *entry = d->constraint.string_list; entry && *entry; ++entry) {
            if (equalsNoCase(*entry, "Color")) {
                colour = *entry;
                break;
            }
            if (colour.empty() && (containsNoCase(*entry, "color") || containsNoCase(*entry, "colour")))
                colour = *entry;
        }
        if (!colour.empty())
            (void)setStringOption("mode", colour);
    }
    // setNumberOption rounds the dpi to the resolution's range or list.
    if (dpi > 0 && hasOption("resolution"))
        (void)setNumberOption("resolution", dpi);
    return ImageStatus::success();
}

ImageStatus SaneDevice::announcedSize(int &width, int &height) const
{
    if (!m_handle)
        return ImageStatus::failure(kNotOpen);
    SANE_Parameters p{};
    const SANE_Status status = sane_get_parameters(handleOf(m_handle), &p);
    if (status != SANE_STATUS_GOOD)
        return failed(kScanFailed, status);
    width = p.pixels_per_line;
    // SANE reports an unknown height as -1; any non-positive count becomes -1 here.
    height = p.lines > 0 ? p.lines : -1;
    return ImageStatus::success();
}

ImageStatus SaneDevice::acquire(Picture24 &out, const std::atomic<bool> *cancel, Progress *progress)
{
    if (!m_handle)
        return ImageStatus::failure(kNotOpen);
    SANE_Handle handle = handleOf(m_handle);
    auto cancelled = [cancel] { return cancel && cancel->load(); };
    // Every way out of a started scan ends it, so the device is ready for
    // the next one.
    auto stop = [handle](ImageStatus status) {
        sane_cancel(handle);
        return status;
    };
    // The counters restart at zero for each acquisition.
    if (progress) {
        progress->bytesRead = 0;
        progress->bytesExpected = 0;
    }

    SaneFrameAssembler assembler;
    // One 64 KiB buffer serves every read of every frame.
    std::vector<SANE_Byte> buffer(64 * 1024);
    bool lastFrame = false;
    // Each pass is one frame, started with its own sane_start; three-pass devices send one band
    // per frame, and p.last_frame ends the loop.
    while (!lastFrame) {
        if (cancelled())
            return stop(ImageStatus::failure(kCancelled));
        SANE_Status status = sane_start(handle);
        if (status == SANE_STATUS_CANCELLED)
            return stop(ImageStatus::failure(kCancelled));
        if (status != SANE_STATUS_GOOD)
            return stop(failed(kScanFailed, status, m_name));
        SANE_Parameters p{};
        status = sane_get_parameters(handle, &p);
        if (status != SANE_STATUS_GOOD)
            return stop(failed(kScanFailed, status, m_name));

        SaneFrameAssembler::Layout layout;
        switch (p.format) {
        case SANE_FRAME_GRAY:
            layout.kind = SaneFrameAssembler::Kind::Gray;
            break;
        case SANE_FRAME_RGB:
            layout.kind = SaneFrameAssembler::Kind::Rgb;
            break;
        case SANE_FRAME_RED:
            layout.kind = SaneFrameAssembler::Kind::Red;
            break;
        case SANE_FRAME_GREEN:
            layout.kind = SaneFrameAssembler::Kind::Green;
            break;
        case SANE_FRAME_BLUE:
            layout.kind = SaneFrameAssembler::Kind::Blue;
            break;
        default:
            return stop(ImageStatus::failure(kBadData, "frame format " + std::to_string(int(p.format))));
        }
        layout.depth = p.depth;
        layout.pixelsPerLine = p.pixels_per_line;
        layout.bytesPerLine = p.bytes_per_line;
        layout.lines = p.lines;
        // A band device that never calls a frame its last would scan forever.
        if (assembler.frames() >= 3)
            return stop(ImageStatus::failure(kBadData, "more than three frames"));
        if (ImageStatus begun = assembler.beginFrame(layout); !begun)
            return stop(begun);
        // Set once, from the first frame, and only when its height is known. Band devices need
        // three frames, e.g. 1000 lines × 3000 bytes × 3 = 9,000,000 bytes.
        if (progress && assembler.frames() == 1 && p.lines > 0) {
            const int frames =
                layout.kind == SaneFrameAssembler::Kind::Gray || layout.kind == SaneFrameAssembler::Kind::Rgb
                    ? 1
                    : 3;
            progress->bytesExpected = std::int64_t(p.lines) * p.bytes_per_line * frames;
        }

        for (;;) {
            if (cancelled())
                return stop(ImageStatus::failure(kCancelled));
            SANE_Int length = 0;
            // Reads up to the buffer size; length is the number of bytes actually delivered.
            status = sane_read(handle, buffer.data(), SANE_Int(buffer.size()), &length);
            // Some backends hand over their last bytes together with EOF.
            if ((status == SANE_STATUS_GOOD || status == SANE_STATUS_EOF) && length > 0) {
                if (ImageStatus fed = assembler.feed(buffer.data(), std::size_t(length)); !fed)
                    return stop(fed);
                if (progress)
                    progress->bytesRead += length;
            }
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED)
                return stop(ImageStatus::failure(kCancelled));
            if (status != SANE_STATUS_GOOD)
                return stop(failed(kScanFailed, status, m_name));
            // A good read with no bytes gives up the time slice instead of spinning.
            if (length == 0)
                std::this_thread::yield();
        }
        // Any trailing partial line of the frame is dropped here.
        assembler.endFrame();
        lastFrame = p.last_frame;
    }
    // This also runs after the last frame, so the device is ready for the next acquire.
    sane_cancel(handle);

    Picture24 picture;
    // finish fails when no complete line arrived; `out` is then left as it was.
    if (ImageStatus finished = assembler.finish(picture); !finished)
        return finished;
    out.swap(picture);
    return ImageStatus::success();
}

#else // no SANE on this system: capture reports that it is unavailable

// Without SANE, the Session fails at construction. listDevices and open report kNoSupport; the
// other methods report kNotOpen, since no device can be open.
SaneDevice::Session::Session() : m_status(ImageStatus::failure(kNoSupport))
{
}
SaneDevice::Session::~Session() = default;
SaneDevice::SaneDevice() = default;
SaneDevice::~SaneDevice() = default;
ImageStatus SaneDevice::listDevices(std::vector<Info> &out)
{
    out.clear();
    return ImageStatus::failure(kNoSupport);
}
ImageStatus SaneDevice::open(const std::string &)
{
    return ImageStatus::failure(kNoSupport);
}
void SaneDevice::close()
{
}
int SaneDevice::findOption(const std::string &) const
{
    return -1;
}
bool SaneDevice::hasOption(const std::string &) const
{
    return false;
}
ImageStatus SaneDevice::applyValue(int, void *)
{
    return ImageStatus::failure(kNoSupport);
}
ImageStatus SaneDevice::setStringOption(const std::string &, const std::string &)
{
    return ImageStatus::failure(kNotOpen);
}
ImageStatus SaneDevice::setNumberOption(const std::string &, double)
{
    return ImageStatus::failure(kNotOpen);
}
ImageStatus SaneDevice::setBoolOption(const std::string &, bool)
{
    return ImageStatus::failure(kNotOpen);
}
ImageStatus SaneDevice::optionValue(const std::string &, std::string &) const
{
    return ImageStatus::failure(kNotOpen);
}
ImageStatus SaneDevice::prepareColourPicture(int)
{
    return ImageStatus::failure(kNotOpen);
}
ImageStatus SaneDevice::announcedSize(int &, int &) const
{
    return ImageStatus::failure(kNotOpen);
}
ImageStatus SaneDevice::acquire(Picture24 &, const std::atomic<bool> *, Progress *)
{
    return ImageStatus::failure(kNotOpen);
}

#endif
