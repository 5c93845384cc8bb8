/*
 * Walks the format from left to right, copying plain text and parsing each "%" into a `Conversion`
 * that is then formatted alone with the next argument. The conversion is rebuilt during parsing,
 * so that the type snprintf expects is the type it is given. Whatever the parser consumed is
 * skipped even if it was unusable, which keeps the scan moving forward. The length limit is
 * applied once, to the finished text.
 */
#include "Common/QelFormat.h"

#include "Engine/Log.h"

#include <cstdio>
#include <cstring>

namespace qel {

namespace {

constexpr long kMaxField = 1024;  // largest width or precision a format may ask for

// One conversion as parsed from the format: the text it was written as, and the printf
// conversion to format it with on its own.
struct Conversion {
    std::size_t length = 0;  // characters of the format it spans, "%" included
    std::string printfForm;  // the conversion rebuilt for snprintf, e.g. "%-5lld"
    // Stays '\0' for "%%" and when parsing stops before the letter.
    char letter = '\0';
    bool literalPercent = false;
    bool supported = false;
    bool wideInteger = false;  // formatted from long long
    FormatArg::Kind needs = FormatArg::Kind::Integer;
};

// Compares characters directly, so the result does not depend on the locale and a negative char is
// no problem.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits; false when it exceeds kMaxField.
bool readField(const std::string& format, std::size_t& at, std::string& out) {
    long value = 0;
    while (at < format.size() && isDigit(format[at])) {
        value = value * 10 + (format[at] - '0');
        // Testing after each digit keeps `value` small, so it cannot overflow. In "%5000d" the
        // last 0 is refused and not consumed: "%500" is left as written and "0d" follows as plain
        // text.
        if (value > kMaxField) {
            return false;
        }
        out += format[at++];
    }
    return true;
}

// Parses the conversion starting at `start` (a "%"). Always sets `length`; `supported` says
// whether it can be formatted.
Conversion parseConversion(const std::string& format, std::size_t start) {
    Conversion c;
    std::size_t at = start + 1;
    // The exits go through here so that `length` matches what was consumed. It is at least 1,
    // because `at` starts after the "%".
    const auto finish = [&](bool supported) {
        c.length = at - start;
        c.supported = supported;
        return c;
    };
    if (at < format.size() && format[at] == '%') {
        ++at;
        c.literalPercent = true;
        return finish(true);
    }
    c.printfForm = "%";
    // Takes leading zeros as flags before the width is read: "%05d" has flag 0 and width 5.
    while (at < format.size() && std::strchr("-+ #0", format[at]) != nullptr) {
        c.printfForm += format[at++];
    }
    if (!readField(format, at, c.printfForm)) {
        return finish(false);
    }
    if (at < format.size() && format[at] == '.') {
        c.printfForm += format[at++];
        if (!readField(format, at, c.printfForm)) {
            return finish(false);
        }
    }
    // A "*" would make snprintf read a width argument that is not passed. In "%1$d" the 1 is first
    // read as a width, then "$" ends the parse and "d" stays plain text.
    if (at < format.size() && (format[at] == '*' || format[at] == '$')) {
        ++at;
        return finish(false);
    }
    std::string modifier;
    // Stops at two characters, so the third l of "%llld" is taken as the letter and rejected
    // below.
    while (at < format.size() && std::strchr("hlLqjzt", format[at]) != nullptr &&
           modifier.size() < 2) {
        modifier += format[at++];
    }
    if (at >= format.size()) {
        return finish(false);
    }
    c.letter = format[at++];
    const bool shortModifier = modifier.empty() || modifier == "h" || modifier == "hh";
    const bool longModifier = modifier == "l" || modifier == "ll" || modifier == "q" ||
                              modifier == "j" || modifier == "z" || modifier == "t";
    if (std::strchr("diuoxX", c.letter) != nullptr) {
        if (!shortModifier && !longModifier) {
            return finish(false);
        }
        c.needs = FormatArg::Kind::Integer;
        c.wideInteger = longModifier;
        // The longer modifiers all become "ll" to match the long long that is passed: "%zu" turns
        // into "%llu". "h" and "hh" stay, and snprintf does the narrowing.
        c.printfForm += longModifier ? "ll" : modifier;
    } else if (c.letter == 'c') {
        if (!modifier.empty()) {
            return finish(false);
        }
        c.needs = FormatArg::Kind::Integer;
    } else if (std::strchr("fFeEgGaA", c.letter) != nullptr) {
        if (!(modifier.empty() || modifier == "l" || modifier == "L")) {
            return finish(false);
        }
        // The modifier is dropped: with "L" snprintf would read a long double.
        c.needs = FormatArg::Kind::Real;  // formatted from double whatever the modifier
    } else if (c.letter == 's') {
        if (!modifier.empty()) {
            return finish(false);
        }
        c.needs = FormatArg::Kind::Text;
    } else {
        return finish(false);
    }
    c.printfForm += c.letter;
    return finish(true);
}

template <class Value>
void appendFormatted(std::string& out, const std::string& conversion, Value value) {
    // A first pass without a buffer only measures. A negative result is an error and 0 is an empty
    // text; both add nothing.
    const int length = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (length <= 0) {
        return;
    }
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(length));
    // The extra byte is for the terminator, which lands on the string's own closing '\0'.
    std::snprintf(&out[old], static_cast<std::size_t>(length) + 1, conversion.c_str(), value);
}

void appendArgument(std::string& out, const Conversion& c, const FormatArg& arg) {
    // The caller has already matched the argument's kind. The casts below matter because variadic
    // arguments are not converted to what the format names: -1 under "%u" is passed as unsigned
    // and prints 4294967295 with a 32-bit int.
    const bool isUnsigned = std::strchr("uoxX", c.letter) != nullptr;
    switch (c.needs) {
        case FormatArg::Kind::Integer:
            if (c.wideInteger && isUnsigned) {
                appendFormatted(out, c.printfForm, static_cast<unsigned long long>(arg.integer()));
            } else if (c.wideInteger) {
                appendFormatted(out, c.printfForm, arg.integer());
            } else if (isUnsigned) {
                appendFormatted(out, c.printfForm, static_cast<unsigned>(arg.integer()));
            } else {
                appendFormatted(out, c.printfForm, static_cast<int>(arg.integer()));
            }
            return;
        case FormatArg::Kind::Real:
            appendFormatted(out, c.printfForm, arg.real());
            return;
        case FormatArg::Kind::Text:
            appendFormatted(out, c.printfForm, arg.text().c_str());
            return;
    }
}

const char* kindName(FormatArg::Kind kind) {
    switch (kind) {
        case FormatArg::Kind::Integer: return "integer";
        case FormatArg::Kind::Real: return "number";
        case FormatArg::Kind::Text: return "text";
    }
    return "?";
}

// Cuts `text` to at most `maxBytes` bytes without splitting a UTF-8 character.
void cutToFit(std::string& text, std::size_t maxBytes) {
    // Looks at the first byte to be dropped; if it continues a character, the cut moves back to
    // that character's lead byte. "aé" is 3 bytes, so a limit of 2 leaves "a".
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.resize(cut);
}

}  // namespace

std::string formatText(const std::string& format, const std::vector<FormatArg>& args,
                       std::size_t maxBytes) {
    std::string out;
    std::size_t next = 0;  // next argument to use
    std::size_t at = 0;
    while (at < format.size()) {
        const std::size_t percent = format.find('%', at);
        if (percent == std::string::npos) {
            out.append(format, at, std::string::npos);
            break;
        }
        out.append(format, at, percent - at);
        const Conversion c = parseConversion(format, percent);
        const std::string written = format.substr(percent, c.length);
        at = percent + c.length;
        if (c.literalPercent) {
            out += '%';
        } else if (!c.supported) {
            QEL_LOGE("formatText: unsupported conversion \"%s\" in \"%s\"", written.c_str(),
                     format.c_str());
            // Goes straight to the output and is not parsed again.
            out += written;
        } else if (next >= args.size()) {
            QEL_LOGE("formatText: no argument for \"%s\" in \"%s\"", written.c_str(), format.c_str());
            // `next` stays at the end, so later conversions that need an argument are also left as
            // written.
            out += written;
        } else if (args[next].kind() != c.needs) {
            QEL_LOGE("formatText: \"%s\" in \"%s\" wants a %s, argument %zu is a %s", written.c_str(),
                     format.c_str(), kindName(c.needs), next + 1, kindName(args[next].kind()));
            out += written;
            // With the texts "x" and "y", "%d %s" becomes "%d y".
            ++next;
        } else {
            // Scanning continues in `format`, not in `out`, so a "%" inside an argument's text is
            // not taken for a conversion.
            appendArgument(out, c, args[next++]);
        }
    }
    if (next < args.size()) {
        QEL_LOGE("formatText: \"%s\" uses %zu of %zu arguments", format.c_str(), next, args.size());
    }
    if (out.size() > maxBytes) {
        QEL_LOGE("formatText: result of \"%s\" is %zu bytes, cut to %zu", format.c_str(), out.size(),
                 maxBytes);
        cutToFit(out, maxBytes);
    }
    return out;
}

}  // namespace qel
