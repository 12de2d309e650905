/*
 * Parses and writes JsonValue trees without an outside library. Parser is a recursive-descent
 * reader over a borrowed string_view: it advances a byte position and records only the first
 * error, with that position appended. Every number is read as a double, and string escapes are
 * decoded into UTF-8 bytes while other bytes are kept as they are. writeTo serialises compactly
 * and recursively; objects are written in the Object container's iteration order. The accessors
 * return static empty values or null for the wrong kind, so lookups can be chained without checks.
 */
#include "JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

// These are static so that the accessors can return references to them that outlive every call.
const std::string kEmptyString;
const JsonValue::Array kEmptyArray;
const JsonValue::Object kEmptyObject;
const JsonValue kNull;

void writeString(std::string &out, const std::string &s)
{
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// The parser only passes code points up to U+10FFFF. For example, 0xE9 becomes C3 A9 and 0x1F600
// becomes F0 9F 98 80.
void appendUtf8(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

class Parser
{
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    // The whole text must be one value with only white space around it; anything else is refused
    // with a position.
    bool document(JsonValue &out, std::string &error)
    {
        skipSpace();
        if (!value(out, 0)) {
            error = m_error;
            return false;
        }
        skipSpace();
        if (m_pos != m_text.size()) {
            error = at("texto a mais depois do valor");
            return false;
        }
        return true;
    }

private:
    std::string at(const char *what) const
    {
        return std::string(what) + " (posição " + std::to_string(m_pos) + ")";
    }
    // Only the first message is kept. When hex4 fails inside a surrogate pair, the later message
    // about an invalid pair does not replace it.
    bool failWith(const char *what)
    {
        if (m_error.empty())
            m_error = at(what);
        return false;
    }
    void skipSpace()
    {
        // Only the four JSON white-space characters are skipped.
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool literal(std::string_view word)
    {
        // substr clamps at the end of the text, so a truncated word such as "tru" fails instead of
        // reading past the end.
        if (m_text.substr(m_pos, word.size()) != word)
            return failWith("valor desconhecido");
        m_pos += word.size();
        return true;
    }

    bool value(JsonValue &out, int depth)
    {
        // Values may sit at depths 0 through kMaxDepth; anything deeper, even a scalar, is
        // refused. This also bounds the recursion.
        if (depth > JsonValue::kMaxDepth)
            return failWith("aninhamento fundo demais");
        if (m_pos >= m_text.size())
            return failWith("texto terminou antes do valor");
        switch (m_text[m_pos]) {
        case 'n':
            // `out` is set before literal() checks the word. On failure the value is discarded,
            // because parse() assigns only on success.
            out = JsonValue();
            return literal("null");
        case 't':
            out = JsonValue(true);
            return literal("true");
        case 'f':
            out = JsonValue(false);
            return literal("false");
        case '"': {
            std::string s;
            if (!string(s))
                return false;
            out = JsonValue(std::move(s));
            return true;
        }
        case '[':
            return array(out, depth);
        case '{':
            return object(out, depth);
        default:
            // Every other leading character goes to number(), which reports it as an unknown value
            // when no digit follows.
            return number(out);
        }
    }

    bool hex4(std::uint32_t &cp)
    {
        if (m_pos + 4 > m_text.size())
            return failWith("escape \\u incompleto");
        cp = 0;
        // m_pos advances over each hex digit, so "00e9" yields 0xE9 and leaves the position after
        // it.
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            cp <<= 4;
            if (c >= '0' && c <= '9')
                cp |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp |= std::uint32_t(c - 'A' + 10);
            else
                return failWith("escape \\u inválido");
        }
        return true;
    }

    bool string(std::string &out)
    {
        // Called with m_pos on the opening quote; returns with it just past the closing quote.
        ++m_pos; // opening quote
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return true;
            // Raw control bytes are refused inside strings and must be escaped.
            if (static_cast<unsigned char>(c) < 0x20)
                return failWith("caractere de controle num texto");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last byte breaks out of the loop to the error for a string
            // without a closing quote.
            if (m_pos >= m_text.size())
                break;
            const char e = m_text[m_pos++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    std::uint32_t low = 0;
                    if (m_text.substr(m_pos, 2) != "\\u")
                        return failWith("par substituto incompleto");
                    m_pos += 2;
                    if (!hex4(low) || low < 0xDC00 || low >= 0xE000)
                        return failWith("par substituto inválido");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    return failWith("par substituto inválido");
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return failWith("escape inválido");
            }
        }
        return failWith("texto sem aspas de fechamento");
    }

    bool number(JsonValue &out)
    {
        const std::size_t start = m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '-')
            ++m_pos;
        const std::size_t digits = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            ++m_pos;
        if (m_pos == digits)
            return failWith("valor desconhecido");
        // A leading zero is allowed only as the whole integer part: "0.5" passes and "05" fails.
        // Indexing at `digits` is safe because at least one digit was read.
        if (m_text[digits] == '0' && m_pos - digits > 1)
            return failWith("número com zero à esquerda");
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            const std::size_t frac = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                ++m_pos;
            // A dot must be followed by at least one digit, so "1." is refused.
            if (m_pos == frac)
                return failWith("número malformado");
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            const std::size_t exp = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                ++m_pos;
            if (m_pos == exp)
                return failWith("número malformado");
        }
        double v = 0;
        // from_chars reads exactly the slice that was checked. Here "-0" yields -0.0, keeping its
        // sign.
        const auto r = std::from_chars(m_text.data() + start, m_text.data() + m_pos, v);
        // A value too large for a double, such as 1e400, fails with result_out_of_range; the
        // isfinite test also refuses any infinite result.
        if (r.ec != std::errc() || !std::isfinite(v))
            return failWith("número fora do intervalo");
        out = JsonValue(v);
        return true;
    }

    bool array(JsonValue &out, int depth)
    {
        ++m_pos;
        JsonValue::Array items;
        skipSpace();
        // The empty case is handled first so that the loop can require a value after every comma;
        // "[1,]" fails on the ']' as an unknown value.
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            out = JsonValue(std::move(items));
            return true;
        }
        for (;;) {
            skipSpace();
            JsonValue item;
            if (!value(item, depth + 1))
                return false;
            items.push_back(std::move(item));
            skipSpace();
            if (m_pos >= m_text.size())
                return failWith("lista sem fechamento");
            const char c = m_text[m_pos++];
            if (c == ']')
                break;
            if (c != ',')
                return failWith("esperava , ou ]");
        }
        out = JsonValue(std::move(items));
        return true;
    }

    bool object(JsonValue &out, int depth)
    {
        ++m_pos;
        JsonValue::Object members;
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            out = JsonValue(std::move(members));
            return true;
        }
        for (;;) {
            skipSpace();
            // Keys must be strings; a trailing comma, as in {"a":1,}, fails here.
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return failWith("esperava o nome de um campo");
            std::string key;
            if (!string(key))
                return false;
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                return failWith("esperava :");
            ++m_pos;
            skipSpace();
            JsonValue item;
            if (!value(item, depth + 1))
                return false;
            // The first key wins and a repeated key is refused. The check runs after the value is
            // read, so the reported position lies past that value.
            if (!members.emplace(std::move(key), std::move(item)).second)
                return failWith("campo repetido");
            skipSpace();
            if (m_pos >= m_text.size())
                return failWith("objeto sem fechamento");
            const char c = m_text[m_pos++];
            if (c == '}')
                break;
            if (c != ',')
                return failWith("esperava , ou }");
        }
        out = JsonValue(std::move(members));
        return true;
    }

    // The view is borrowed, so the text must outlive the parser; m_pos is a byte offset.
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_error;
};

} // namespace

const std::string &JsonValue::string() const
{
    return m_kind == Kind::String ? *m_string : kEmptyString;
}

const JsonValue::Array &JsonValue::array() const
{
    return m_kind == Kind::Array ? *m_array : kEmptyArray;
}

const JsonValue::Object &JsonValue::object() const
{
    return m_kind == Kind::Object ? *m_object : kEmptyObject;
}

const JsonValue &JsonValue::operator[](const std::string &key) const
{
    if (m_kind != Kind::Object)
        return kNull;
    // A missing key returns the shared null, which cannot be told apart from a stored null.
    const auto it = m_object->find(key);
    return it == m_object->end() ? kNull : it->second;
}

bool JsonValue::operator==(const JsonValue &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return m_bool == other.m_bool;
    case Kind::Number:
        // Numbers compare as doubles, so -0 equals 0.
        return m_number == other.m_number;
    case Kind::String:
        return *m_string == *other.m_string;
    case Kind::Array:
        return *m_array == *other.m_array;
    case Kind::Object:
        return *m_object == *other.m_object;
    }
    return false;
}

void JsonValue::writeTo(std::string &out) const
{
    switch (m_kind) {
    case Kind::Null:
        out += "null";
        break;
    case Kind::Bool:
        out += m_bool ? "true" : "false";
        break;
    case Kind::Number: {
        // The shortest text that reads back as the same double.
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, m_number);
        out.append(buf, r.ptr);
        break;
    }
    case Kind::String:
        writeString(out, *m_string);
        break;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (const JsonValue &v : *m_array) {
            if (!first)
                out += ',';
            first = false;
            v.writeTo(out);
        }
        out += ']';
        break;
    }
    case Kind::Object: {
        out += '{';
        bool first = true;
        // Members are written in the Object container's iteration order, so the same tree always
        // writes the same text.
        for (const auto &[key, v] : *m_object) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, key);
            out += ':';
            v.writeTo(out);
        }
        out += '}';
        break;
    }
    }
}

std::string JsonValue::write() const
{
    std::string out;
    writeTo(out);
    return out;
}

bool JsonValue::parse(std::string_view text, JsonValue &out, std::string &error)
{
    Parser parser(text);
    JsonValue value;
    // `out` is assigned only on success, and `error` is set only on failure.
    if (!parser.document(value, error))
        return false;
    out = std::move(value);
    return true;
}
