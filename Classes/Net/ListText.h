// A list that travels as one string field: the text is kept exactly as it came or was set (the
// wire form never changes), and the values are read from it and written into it in this one
// place, so no handler or service cuts or joins such a text by hand.
// - Number lists (`ListText<int>`, `ListText<float>`) are written in braces, "{1,2,3}", floats
//   with one decimal, an empty list as the empty text; they are read with or without their
//   braces, a piece that is no number reading as 0.
// - Text lists (`ListText<std::string>`) are their pieces joined by ";" (the chest rewards of a
//   battle); the empty text is no pieces, and empty pieces are kept.
// A list text is set from its values (`field = values`) or from a text taken as it is
// (`field = "{1,2}"`); it compares and prints by its text.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace net {

template <class Element>
class ListText {
public:
    ListText() = default;
    ListText(std::string text) : text_(std::move(text)) {}
    ListText(const char* text) : text_(text != nullptr ? text : "") {}
    ListText(const std::vector<Element>& values) : text_(write(values)) {}

    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    std::vector<Element> values() const { return read(text_); }

    // The one form of the list: values to text and back.
    static std::string write(const std::vector<Element>& values);
    static std::vector<Element> read(const std::string& text);

    friend bool operator==(const ListText& a, const ListText& b) { return a.text_ == b.text_; }
    friend bool operator!=(const ListText& a, const ListText& b) { return a.text_ != b.text_; }
    friend std::ostream& operator<<(std::ostream& out, const ListText& list) { return out << list.text_; }

private:
    std::string text_;
};

template <>
std::string ListText<int>::write(const std::vector<int>& values);
template <>
std::vector<int> ListText<int>::read(const std::string& text);
template <>
std::string ListText<float>::write(const std::vector<float>& values);
template <>
std::vector<float> ListText<float>::read(const std::string& text);
template <>
std::string ListText<std::string>::write(const std::vector<std::string>& values);
template <>
std::vector<std::string> ListText<std::string>::read(const std::string& text);

}  // namespace net
