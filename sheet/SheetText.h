#pragma once

#include <functional>
#include <string>
#include <vector>

/**
 * Fitting UTF-8 text into a box of the sheet: lines broken between words
 * (a word wider than the box is broken between characters), and when more
 * lines would be needed than the box holds, the last one shortened with
 * "…". The width of a piece of text comes from `measure`, in whatever unit
 * `width` is given in, so the same rule serves the printer, the preview and
 * tests without fonts.
 */
namespace SheetText {
using Measure = std::function<double(const std::string &)>;

/** The ellipsis that marks shortened text. */
inline const std::string kEllipsis = "\xE2\x80\xA6";

/** At most `maxLines` lines, none wider than `width`; line breaks in the
 *  text start new lines. Nothing when no line fits. */
std::vector<std::string> Wrap(const std::string &text, double width, int maxLines, const Measure &measure);

/** One line: the text itself when it fits, else shortened with "…". */
std::string Elide(const std::string &text, double width, const Measure &measure);
} // namespace SheetText
