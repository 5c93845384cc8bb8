/*
 * Cuts text cells into numbers or pieces and joins pieces again. Number parsing is handed to the
 * utility library, while splitting is done here; `pieceAt` and `readIndexValuePair` are thin
 * layers over these. The functions keep no state.
 */
#include "Logic/NumberLists.h"

#include <cstring>

#include "Common/QelCString.h"
#include "Common/QelString.h"
#include "Common/QelUtils.h"

namespace logic {

std::vector<int> intList(const std::string& text, const char* delimiter) {
    return qel::QelUtils::ReadIntList(text, delimiter);
}

std::vector<float> floatList(const std::string& text, const char* delimiter) {
    return qel::QelUtils::ReadFloatList(text, delimiter);
}

std::vector<std::string> splitText(const std::string& text, const char* delimiter) {
    std::vector<std::string> pieces;
    const std::size_t width = std::strlen(delimiter);
    // An empty delimiter would be found at every position without moving `start`, and the loop
    // would never end, so the text is returned as a single piece.
    if (text.empty() || width == 0) {
        if (!text.empty()) {
            pieces.push_back(text);
        }
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(delimiter, start);
        if (at == std::string::npos) {
            // `start` may equal the text length here, which `substr` accepts: "a|" gives "a" and
            // an empty piece, and "a||b" gives "a", an empty piece and "b".
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + width;
    }
}

std::string pieceAt(const std::string& text, const char* delimiter, long index) {
    if (index < 0) {
        return std::string();
    }
    const std::vector<std::string> pieces = splitText(text, delimiter);
    return static_cast<std::size_t>(index) < pieces.size() ? pieces[static_cast<std::size_t>(index)]
                                                           : std::string();
}

std::string joinText(const std::vector<std::string>& pieces, const char* delimiter) {
    return qel::QelString::join(pieces, delimiter);
}

bool readIndexValuePair(const std::string& text, int& index, float& value) {
    // "3.9,0.5" gives index 3 and value 0.5. The index passes through a float, so whole numbers
    // above 16777216 may lose exactness. On false both outputs stay untouched.
    const std::vector<float> numbers = floatList(text);
    if (numbers.size() < 2) {
        return false;
    }
    index = qel::QelCString::double2Int(numbers[0]);
    value = numbers[1];
    return true;
}

}  // namespace logic
