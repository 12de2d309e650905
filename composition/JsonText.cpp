/*
 * Adapts the nlohmann JSON library to the program's rules. The dump_float specialisation writes
 * each double in its shortest round-trip form, and non-finite values as null. Parse first rewrites
 * integer negative zeros and then parses with a callback that enforces nesting depth and refuses
 * repeated keys. If that fails, it retries once on a copy whose non-UTF-8 bytes are read as
 * Latin-1, and the first attempt's message is the one reported. The accessors return static empty
 * values for a value of the wrong kind.
 */
#include "JsonText.h"

#include <charconv>
#include <cmath>
#include <set>
#include <vector>

template <> void nlohmann::detail::serializer<Json>::dump_float(double x)
{
    // JSON has no NaN or infinity, so these are written as null.
    if (!std::isfinite(x)) {
        o->write_characters("null", 4);
        return;
    }
    char buf[32];
    // std::to_chars without a format gives the shortest text that reads back as the same double,
    // choosing exponent form when it is shorter.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    o->write_characters(buf, std::size_t(r.ptr - buf));
}

namespace {

// These are static so that the accessors can return references to them that outlive every call.
const Json kNull;
const std::string kEmptyText;
const Json::array_t kEmptyItems;

// Thrown from the parse callback to abort the parse. parseStrict catches it and takes its message,
// which must be a string with static lifetime.
struct Refusal
{
    const char *what;
};

/** The length of the UTF-8 character starting at `i`, or 0 when the bytes
 *  there do not make one (stray, overlong, surrogate or beyond U+10FFFF). */
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5 and above exceed
    // U+10FFFF, so all of them fall to the else branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        cp = lead & 0x07u;
    } else {
        return 0;
    }
    // Checking the length first means the loop never reads past the end of a truncated character.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // This is the smallest code point for each length, and it refuses overlong forms. For example,
    // E0 80 80 decodes to 0, which is below 0x800, so it gives 0.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return 0;
    return n;
}

/** `text` with every byte that is not part of a UTF-8 character read as
 *  Latin-1; empty when the text is UTF-8 already. */
std::string latin1Repaired(std::string_view text)
{
    std::string out;
    bool repaired = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8Length(text, i);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // A lone byte becomes its two-byte UTF-8 form, so 0xE9 becomes C3 A9. Bytes below 0x80
        // never reach this point.
        const auto c = static_cast<unsigned char>(text[i++]);
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
        repaired = true;
    }
    // Returning empty signals that there was nothing to repair; an empty input also gives empty.
    return repaired ? out : std::string();
}

/** `text` with every number "-0" written "-0.0": the library reads a whole
 *  -0 as the integer 0 and would lose the sign the stored double had (and
 *  the "-0" a rewrite must give back). Empty when there is none. */
std::string negativeZerosAsReals(std::string_view text)
{
    // This cheap search avoids copying the text when no "-0" appears.
    if (text.find("-0") == std::string_view::npos)
        return {};
    std::string out;
    bool inString = false, changed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out += c;
        if (inString) {
            // The escaped character is copied together with its backslash, so an escaped quote
            // does not end the string.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '0') {
            const char next = i + 2 < text.size() ? text[i + 2] : ' ';
            // Only a bare -0 is rewritten. "-0.5", "-0e3" and "-01" are left alone, and the last
            // of these the parser refuses anyway. At the end of the text, next is taken as a
            // space, so a trailing -0 is rewritten too.
            if (!(next >= '0' && next <= '9') && next != '.' && next != 'e' && next != 'E') {
                out += "0.0";
                // Skips the '0' that was just replaced by "0.0", so [-0,1] becomes [-0.0,1].
                ++i;
                changed = true;
            }
        }
    }
    return changed ? out : std::string();
}

bool parseStrict(std::string_view text, Json &out, std::string &error)
{
    const std::string zeros = negativeZerosAsReals(text);
    // The view now points into zeros, which lives until the function returns.
    if (!zeros.empty())
        text = zeros;
    // One set of keys per open object (none for an array), to refuse a key
    // given twice: the library keeps the last one silently.
    std::vector<std::set<std::string>> open;
    std::vector<bool> isObject;
    const Json::parser_callback_t check = [&](int depth, nlohmann::json::parse_event_t event, Json &parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            if (depth > JsonText::kMaxDepth)
                throw Refusal{"aninhamento fundo demais"};
            open.emplace_back();
            // Arrays are pushed as well, so each end event pops the entry that its start event
            // pushed.
            isObject.push_back(event == Event::object_start);
            break;
        case Event::object_end:
        case Event::array_end:
            open.pop_back();
            isObject.pop_back();
            break;
        case Event::key:
            // A key event carries the key as a string in `parsed`; insert reports false for a key
            // this object already had.
            if (!isObject.empty() && isObject.back() && !open.back().insert(parsed.get<std::string>()).second)
                throw Refusal{"campo repetido"};
            break;
        case Event::value:
            if (depth > JsonText::kMaxDepth)
                throw Refusal{"aninhamento fundo demais"};
            break;
        }
        // Returning true keeps every value; the callback only refuses and never filters.
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), check);
        return true;
    } catch (const Refusal &r) {
        error = r.what;
    } catch (const Json::parse_error &e) {
        error = "texto malformado (posição " + std::to_string(e.byte) + ")";
    } catch (const Json::out_of_range &) {
        error = "número fora do intervalo";
    } catch (const Json::exception &) {
        error = "texto malformado";
    }
    return false;
}

} // namespace

std::string JsonText::Write(const Json &value)
{
    // The replace handler writes U+FFFD for invalid UTF-8 instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

bool JsonText::Parse(std::string_view text, Json &out, std::string &error)
{
    Json value;
    if (!parseStrict(text, value, error)) {
        const std::string repaired = latin1Repaired(text);
        std::string ignored;
        // The retry's message is discarded, so a failure reports the first attempt's error. A text
        // that is already valid UTF-8 is not retried.
        if (repaired.empty() || !parseStrict(repaired, value, ignored))
            return false;
    }
    // `out` is assigned only on success, so a failed parse leaves the caller's value untouched.
    out = std::move(value);
    return true;
}

const Json &JsonText::Field(const Json &object, const std::string &key)
{
    if (!object.is_object())
        return kNull;
    const auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

const std::string &JsonText::Text(const Json &value)
{
    return value.is_string() ? value.get_ref<const std::string &>() : kEmptyText;
}

const Json::array_t &JsonText::Items(const Json &value)
{
    return value.is_array() ? value.get_ref<const Json::array_t &>() : kEmptyItems;
}

double JsonText::Number(const Json &value)
{
    // get<double> converts a number stored as a signed or unsigned integer as well as a double.
    return value.is_number() ? value.get<double>() : 0.0;
}
