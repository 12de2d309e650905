#include "ProfileFile.h"

#include "AnsiText.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::u32string folded(std::u32string_view s)
{
    std::u32string out(s);
    for (char32_t &c : out)
        c = AnsiText::foldCase(c);
    return out;
}

// The caller's section and key lose spaces only: a tab there is part of the
// name, unlike the blanks around names inside the file.
std::u32string foldedName(std::string_view utf8)
{
    std::u32string_view s;
    const std::u32string points = AnsiText::toCodePoints(utf8);
    s = points;
    while (!s.empty() && s.front() == U' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == U' ')
        s.remove_suffix(1);
    return folded(s);
}

std::u32string_view withoutQuotes(std::u32string_view value)
{
    if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Blanks, brackets, "=" and line ends are single bytes that never occur
// inside a longer UTF-8 character, so decoded text is split and trimmed on
// its bytes.
std::string_view trimmedBytes(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Calls @p f with each line of decoded text, trimmed, and the offset where
// the line starts. A line ends at CR LF, CR or LF.
template <typename F> void forEachLine(std::string_view text, F &&f)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t begin = pos;
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        f(trimmedBytes(text.substr(begin, end - begin)), begin);
    }
}

// The name a trimmed header line gives ("[name]", or "[name" without its
// bracket), blanks around it dropped; nothing for any other line.
std::optional<std::string_view> headerName(std::string_view line)
{
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    std::string_view name = line.substr(1);
    const size_t close = name.find(']');
    if (close != std::string_view::npos)
        name = name.substr(0, close);
    return trimmedBytes(name);
}

} // namespace

ProfileFile ProfileFile::load(const std::string &path)
{
    // Only a regular file of sensible size is read: a FIFO or a device named
    // language.lng must not hold the program, and never opening in blocking
    // mode keeps open() itself from waiting for a writer. A directory or a
    // read error ends in an empty profile, never in an exception.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes) {
        ::close(fd);
        return {};
    }
    std::string bytes;
    char buffer[16384];
    bool failed = false;
    while (bytes.size() <= std::size_t(kMaxFileBytes)) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed = true;
        if (got <= 0)
            break;
        bytes.append(buffer, std::size_t(got));
    }
    ::close(fd);
    if (failed || bytes.size() > std::size_t(kMaxFileBytes))
        return {};
    return parse(bytes);
}

bool ProfileFile::TooLarge(const std::string &path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kMaxFileBytes;
}

ProfileFile ProfileFile::parse(std::string_view bytes)
{
    ProfileFile profile;
    const std::string text = decode(bytes);
    Section *current = nullptr;
    forEachLine(text, [&](std::string_view line, size_t) {
        if (const auto name = headerName(line)) {
            profile.m_sections.push_back({folded(AnsiText::toCodePoints(*name)), {}});
            current = &profile.m_sections.back();
            return;
        }
        if (!line.empty() && line.front() == ';')
            return;
        const size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos)
            return;
        const std::u32string points = AnsiText::toCodePoints(trimmedBytes(line.substr(equals + 1)));
        std::u32string_view value = withoutQuotes(points);
        if (value.size() > kMaxValueLength)
            value = value.substr(0, kMaxValueLength);
        current->entries.push_back({folded(AnsiText::toCodePoints(trimmedBytes(line.substr(0, equals)))),
                                    AnsiText::fromCodePoints(value)});
    });
    return profile;
}

std::string ProfileFile::decode(std::string_view bytes)
{
    return AnsiText::decodeFile(bytes);
}

std::vector<ProfileFile::SectionSpan> ProfileFile::sections(std::string_view text)
{
    std::vector<SectionSpan> spans;
    forEachLine(text, [&](std::string_view line, size_t begin) {
        if (const auto name = headerName(line)) {
            if (!spans.empty())
                spans.back().end = begin;
            spans.push_back({std::string(*name), begin, text.size()});
        }
    });
    return spans;
}

bool ProfileFile::sameSection(std::string_view written, std::string_view wanted)
{
    return folded(AnsiText::toCodePoints(trimmedBytes(written))) == foldedName(wanted);
}

const ProfileFile::Entry *ProfileFile::find(std::string_view section, std::string_view key) const
{
    const std::u32string wantedSection = foldedName(section);
    for (const Section &s : m_sections) {
        if (s.foldedName != wantedSection)
            continue;
        const std::u32string wantedKey = foldedName(key);
        for (const Entry &e : s.entries) {
            if (e.foldedKey == wantedKey)
                return &e;
        }
        // Only the first section of a name is consulted.
        return nullptr;
    }
    return nullptr;
}

bool ProfileFile::contains(std::string_view section, std::string_view key) const
{
    return find(section, key) != nullptr;
}

std::string ProfileFile::value(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const
{
    if (const Entry *e = find(section, key))
        return e->value;
    // The caller's default loses trailing spaces, as a value read from the
    // file would; tabs stay.
    while (!defaultValue.empty() && defaultValue.back() == ' ')
        defaultValue.remove_suffix(1);
    return std::string(defaultValue);
}
