// Round trip of the face file: any bytes stand for the old file, and a place
// is recorded for a hair the first bytes name. The reader must then give
// back exactly what was written, every other hair's entry and every other
// section must read as before, and recording the same place again must
// change nothing.

#include "FacePlaces.h"
#include "ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int kHairs = 24;

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 6)
        return -1;
    const int hair = 1 + data[0] % kHairs;
    // Places as a zoomed view records them: tenths of a pixel, any sign for
    // the corner, a positive size.
    const FaceRect place{std::int16_t(data[1] | (data[2] << 8)) / 10.0, (data[3] - 128) * 1.5,
                         1 + data[4] / 4.0, 1 + data[5] * 3.0};
    const std::string_view old(reinterpret_cast<const char *>(data + 6), size - 6);

    const std::string written = FacePlaces::WithPlace(old, hair, place);
    if (FacePlaces::Find(written, hair) != FacePlaces::Find(FacePlaces::Format({{hair, place}}), hair))
        __builtin_trap();
    for (int other = 1; other <= kHairs; ++other)
        if (other != hair && FacePlaces::Find(written, other) != FacePlaces::Find(old, other))
            __builtin_trap();
    if (FacePlaces::WithPlace(written, hair, place) != written)
        __builtin_trap();

    // Every key of every other section, looked up as a caller would.
    const ProfileFile before = ProfileFile::parse(old), after = ProfileFile::parse(written);
    const std::size_t sections = before.sectionCount();
    if (after.sectionCount() != sections && after.sectionCount() != sections + 1)
        __builtin_trap();
    const std::string text = ProfileFile::decode(old);
    const std::string name = std::to_string(hair);
    std::size_t lookups = 0;
    for (const ProfileFile::SectionSpan &span : ProfileFile::sections(text)) {
        if (ProfileFile::sameSection(span.name, name))
            continue;
        const std::string_view body = std::string_view(text).substr(span.begin, span.end - span.begin);
        std::size_t pos = 0;
        while (pos < body.size() && lookups < 256) {
            std::size_t end = body.find_first_of("\r\n", pos);
            if (end == std::string_view::npos)
                end = body.size();
            const std::string_view line = body.substr(pos, end - pos);
            pos = end + 1;
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                continue;
            ++lookups;
            const std::string_view key = trimmed(line.substr(0, equals));
            if (before.contains(span.name, key) != after.contains(span.name, key) ||
                before.value(span.name, key, "-") != after.value(span.name, key, "-"))
                __builtin_trap();
        }
    }
    return 0;
}
