// Table texts and server strings reach the text helpers unchecked: the formatter must never read
// or write out of bounds nor exceed its byte limit, and the list, number and JSON helpers must
// take any bytes.
#include "Common/QelCString.h"
#include "Common/QelFormat.h"
#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "FuzzHarness.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

void fuzz::testOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return;
    }
    const std::size_t maxBytes = data[0] == 0xff ? std::string::npos : data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<qel::FormatArg> args = {42, 3.5, "text", -1, 1e300, std::string(300, 'x'),
                                              'c', static_cast<long long>(INT64_MIN)};
    const std::string formatted = qel::formatText(text, args, maxBytes);
    fuzz::require(maxBytes == std::string::npos || formatted.size() <= maxBytes);

    qel::QelUtils::SplitStringToInt(text, ",");
    qel::QelUtils::SplitStringToFloat(text.c_str(), "|");
    std::vector<std::string> pieces;
    qel::QelString::split(pieces, text, text.substr(0, data[0] % 3), true);
    qel::QelString::replace(text, text.substr(0, 1), "ab");
    qel::QelUtils::toPoint(text);
    qel::QelUtils::toSize(text);
    qel::QelCString::string2Double(text.c_str());
    qel::QelUtils::ToJsonString({{text, text}});
}
