/*
 * Parses the brace lists and sizes held in table columns, using only the standard library;
 * malformed text gives an empty list or zeros, with no error reported.
 */
#include "Config/ConfigText.h"

#include <cstdio>
#include <cstdlib>

namespace config {

std::vector<int> intList(const std::string& text) {
    std::vector<int> values;
    if (text.empty() || text[0] != '{') {
        return values;
    }
    const std::size_t close = text.find('}');
    const std::string content = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    // Keeps "{}" an empty list; the loop below would add a 0.
    if (content.empty()) {
        return values;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = content.find(',', start);
        const std::string piece = content.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Takes the leading number: "2a" gives 2, "x" gives 0.
        values.push_back(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return values;
}

engine::Size sizeOf(const std::string& text) {
    float width = 0.0f;
    float height = 0.0f;
    // "{5,x}" gives width 5, height 0.
    std::sscanf(text.c_str(), "{%g,%g}", &width, &height);
    return engine::Size(width, height);
}

}  // namespace config
