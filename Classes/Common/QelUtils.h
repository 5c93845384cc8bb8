// Number lists written in braces, points and sizes written as text, and the flat JSON object
// text sent to the login web service. The design tables, the wire messages and the persisted
// flags carry lists such as {1,2,3}; these functions read and write them. All functions are
// static and keep no state; unreadable parts read as 0 and lists have no length limit.
#pragma once

#include "Engine/Types.h"

#include <map>
#include <string>
#include <vector>

namespace qel {

class QelUtils {
public:
    // The entries of a list in braces: the content runs from a leading "{" to the first "}" (or
    // the end) and is cut at every `delimiter`; empty pieces are entries too ({1,,2} gives "1",
    // "", "2"). A text that does not begin with "{", {} and the empty text give no entries, as
    // does an empty delimiter.
    static std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter);

    // `SplitString`, each entry read as an int ({1,,2} gives 1, 0, 2) or a float.
    static std::vector<int> SplitStringToInt(const std::string& text, const std::string& delimiter);
    static std::vector<int> SplitStringToInt(const char* text, const std::string& delimiter);
    static std::vector<float> SplitStringToFloat(const std::string& text, const std::string& delimiter);
    static std::vector<float> SplitStringToFloat(const char* text, const std::string& delimiter);

    // A number list written with or without its braces ("{1,2}" and "1,2" both give 1, 2), cut
    // at `delimiter` as `SplitString` cuts; the empty text gives no entries.
    static std::vector<int> ReadIntList(const std::string& text, const std::string& delimiter = ",");
    static std::vector<float> ReadFloatList(const std::string& text, const std::string& delimiter = ",");

    // "{" + the values joined by "," + "}" (floats with one decimal each); an empty list gives
    // the empty text, not {}.
    static std::string SplitIntToString(const std::vector<int>& values);
    static std::string SplitFloatToString(const std::vector<float>& values);

    // "[x,y]" and "{width,height}"; a null text gives zero and parts that cannot be read are 0.
    static engine::Vec2 toPoint(const char* text);
    static engine::Vec2 toPoint(const std::string& text);
    static engine::Size toSize(const char* text);
    static engine::Size toSize(const std::string& text);

    // A flat JSON object of string members in ascending key order: {"a":"1","b":"2"}. Keys and
    // values are escaped as JSON strings require; an empty map gives {}.
    static std::string ToJsonString(const std::map<std::string, std::string>& members);
};

}  // namespace qel
