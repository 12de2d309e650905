#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

/**
 * Whole numbers put into a text become doubles, as every number of the
 * composition's and the consultation's texts has always been: they are
 * written by one rule (JsonText::Write) whatever their C++ type.
 */
template <typename T, typename SFINAE = void>
struct JsonNumbersAsDoubles : nlohmann::adl_serializer<T, SFINAE>
{
};

template <typename T>
struct JsonNumbersAsDoubles<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    template <typename J> static void to_json(J &j, T value) { j = static_cast<double>(value); }
    template <typename J> static void from_json(const J &j, T &value)
    {
        nlohmann::adl_serializer<T>::from_json(j, value);
    }
};

/** A JSON value of the program's texts: objects keep their keys in sorted
 *  order (so a value always writes the same text), numbers are doubles. */
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  double, std::allocator, JsonNumbersAsDoubles>;

// Numbers are written as the shortest text that reads back as the same
// double, exponent form where it is shorter ("1e+05", "1e-04"): the form of
// every file written so far. The library's own form ("100000.0", "0.0001")
// would change the bytes of files rewritten unchanged.
template <> void nlohmann::detail::serializer<Json>::dump_float(double x);

/**
 * Reading and writing the program's JSON texts with the JSON library, to
 * the rules the stored files follow: compact text with sorted keys; parsing
 * strict and bounded (trailing text, repeated keys, numbers out of range and
 * nesting deeper than kMaxDepth are refused with a Portuguese message rather
 * than read half-way).
 */
class JsonText
{
public:
    static constexpr int kMaxDepth = 64;

    /** Compact text, keys in sorted order. Texts that are not UTF-8 are
     *  written with U+FFFD where their bytes do not make a character. */
    static std::string Write(const Json &value);
    /** Reads one value filling the whole text (white space around it
     *  allowed). On failure returns false and says why in `error`. A text
     *  with bytes that are not UTF-8 (a name typed in a Latin-1 editor and
     *  written as it was) reads those bytes as Latin-1. */
    static bool Parse(std::string_view text, Json &out, std::string &error);

    /** The member `key` of an object; null when missing or not an object. */
    static const Json &Field(const Json &object, const std::string &key);
    /** Empty for a value that is not a string. */
    static const std::string &Text(const Json &value);
    /** Empty for a value that is not an array. */
    static const Json::array_t &Items(const Json &value);
    /** 0 for a value that is not a number. */
    static double Number(const Json &value);
};
