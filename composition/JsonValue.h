#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/**
 * A JSON value small enough for the composition's text form: null, true and
 * false, numbers (doubles, written so they read back bit for bit), UTF-8
 * strings, arrays and objects with their keys in sorted order (so a value
 * always writes the same text).
 *
 * Parsing is strict and bounded: trailing text, bad escapes, numbers out of
 * range and nesting deeper than kMaxDepth are refused with a message rather
 * than read half-way.
 */
class JsonValue
{
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue>;

    static constexpr int kMaxDepth = 64;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : m_kind(Kind::Bool), m_bool(value) {}
    JsonValue(double value) : m_kind(Kind::Number), m_number(value) {}
    JsonValue(int value) : m_kind(Kind::Number), m_number(value) {}
    JsonValue(std::int64_t value) : m_kind(Kind::Number), m_number(double(value)) {}
    JsonValue(std::uint64_t value) : m_kind(Kind::Number), m_number(double(value)) {}
    JsonValue(std::string value)
        : m_kind(Kind::String), m_string(std::make_shared<std::string>(std::move(value)))
    {
    }
    JsonValue(const char *value) : JsonValue(std::string(value)) {}
    JsonValue(Array value) : m_kind(Kind::Array), m_array(std::make_shared<Array>(std::move(value))) {}
    JsonValue(Object value) : m_kind(Kind::Object), m_object(std::make_shared<Object>(std::move(value))) {}

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isBool() const { return m_kind == Kind::Bool; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isString() const { return m_kind == Kind::String; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }

    bool boolValue() const { return m_bool; }
    double number() const { return m_number; }
    /** Empty for a value that is not a string. */
    const std::string &string() const;
    const Array &array() const;
    const Object &object() const;
    /** The member `key` of an object; null when missing or not an object. */
    const JsonValue &operator[](const std::string &key) const;

    bool operator==(const JsonValue &other) const;

    /** Compact text, keys in sorted order. */
    std::string write() const;
    /** Reads one value filling the whole text (white space around it
     *  allowed). On failure returns false and says why in `error`. */
    static bool parse(std::string_view text, JsonValue &out, std::string &error);

private:
    void writeTo(std::string &out) const;

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    double m_number = 0;
    // Shared and never changed after construction: copies are cheap, which
    // matters for the long base64 strings of pictures.
    std::shared_ptr<const std::string> m_string;
    std::shared_ptr<const Array> m_array;
    std::shared_ptr<const Object> m_object;
};
