// Number reading from C strings, the way the design tables, the wire messages and the persisted
// flags write numbers. Both readers are total: a null, empty or unreadable text gives 0, never an
// error, so a bad cell in a table reads as zero.
#pragma once

namespace qel {

class QelCString {
public:
    // The leading decimal integer, read as "%d" would: white space skipped, an optional sign,
    // then digits up to the first other character ("12abc" gives 12). Values beyond the range
    // of int are clamped to it.
    static int string2Int(const char* text);

    // A text without "." reads as `string2Int`. Otherwise: an optional sign, the digits before
    // the point as the integer part and the digits after it as the fraction ("-.5" gives -0.5,
    // "1.25x" gives 1.25).
    static double string2Double(const char* text);

    // A number as an int where a table or a list gives a fraction: truncated toward zero (2.9
    // gives 2, -2.9 gives -2), clamped to the range of int; not a number gives 0.
    static int double2Int(double value);
};

}  // namespace qel
