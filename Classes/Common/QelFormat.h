// The one safe way to fill a printf-style format that comes from data (message texts, labels and
// descriptions in the design tables are formats such as "Level %d" or "%s +%d%%"). A table can
// hold any text, so the format is never handed to printf as it is: each conversion is parsed,
// checked against the argument it would take (its kind and that it exists), and formatted on its
// own into a buffer sized for it. Supported conversions: d i u o x X c (integers), f F e E g G
// a A (floating point), s (text) and %%, with flags, width, precision and length modifiers.
//
// Faults in the data give a defined text and an error line in the log, never a crash:
// - a conversion whose argument is missing or of the wrong kind is left in the text as written
//   (a wrong-kind argument is still used up, so later conversions keep their arguments);
// - unsupported conversions (%n, %p, "*" widths, positional "%1$d", unknown letters, a lone
//   "%" at the end, widths or precisions above 1024) are left as written and use no argument;
// - arguments left over are logged and ignored;
// - a result longer than `maxBytes` is cut at the last whole UTF-8 character that fits.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace qel {

// One argument of a format: an integer, a floating-point number or a text.
class FormatArg {
public:
    enum class Kind { Integer, Real, Text };

    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    FormatArg(T value) : kind_(Kind::Integer), integer_(static_cast<long long>(value)) {}  // NOLINT
    FormatArg(double value) : kind_(Kind::Real), real_(value) {}                           // NOLINT
    FormatArg(std::string value) : kind_(Kind::Text), text_(std::move(value)) {}           // NOLINT
    // A null C string reads as the empty text.
    FormatArg(const char* value) : kind_(Kind::Text), text_(value != nullptr ? value : "") {}  // NOLINT

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    const std::string& text() const { return text_; }

private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0.0;
    std::string text_;
};

std::string formatText(const std::string& format, const std::vector<FormatArg>& args,
                       std::size_t maxBytes = std::string::npos);

}  // namespace qel
