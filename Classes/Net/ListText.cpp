/*
 * Supplies the text conversions behind ListText for int, float and string elements, handing number
 * lists to QelUtils and text lists to QelString with one shared delimiter.
 */
#include "Net/ListText.h"

#include "Common/QelString.h"
#include "Common/QelUtils.h"

namespace net {

namespace {
constexpr const char* kTextDelimiter = ";";
}  // namespace

template <>
std::string ListText<int>::write(const std::vector<int>& values) {
    return qel::QelUtils::SplitIntToString(values);
}

template <>
std::vector<int> ListText<int>::read(const std::string& text) {
    return qel::QelUtils::ReadIntList(text);
}

template <>
std::string ListText<float>::write(const std::vector<float>& values) {
    return qel::QelUtils::SplitFloatToString(values);
}

template <>
std::vector<float> ListText<float>::read(const std::string& text) {
    return qel::QelUtils::ReadFloatList(text);
}

template <>
std::string ListText<std::string>::write(const std::vector<std::string>& values) {
    return qel::QelString::join(values, kTextDelimiter);
}

template <>
std::vector<std::string> ListText<std::string>::read(const std::string& text) {
    std::vector<std::string> pieces;
    // The empty text gives no pieces without asking split, so the result does not depend on how
    // split treats empty input.
    if (!text.empty()) {
        qel::QelString::split(pieces, text, kTextDelimiter);
    }
    return pieces;
}

}  // namespace net
