// Number lists as the player model meets them: the server's brace lists ("{1,2,3}") and the
// design tables' bare lists ("1,10", "16,1"). Both forms read through the one list reader of the
// utility library; a bare list is read as if it were written in braces. Table cells that hold
// several lines or groups are cut with `splitText`, which keeps empty pieces so that a line
// number always means the same line.
#pragma once

#include <string>
#include <vector>

namespace logic {

std::vector<int> intList(const std::string& text, const char* delimiter = ",");
std::vector<float> floatList(const std::string& text, const char* delimiter = ",");
// Every piece between delimiters, empty pieces included; the empty text gives no pieces.
std::vector<std::string> splitText(const std::string& text, const char* delimiter);
// Piece `index` of `splitText`, or the empty text when there is no such piece.
std::string pieceAt(const std::string& text, const char* delimiter, long index);
// The pieces joined with the delimiter (nothing after the last; no pieces give the empty text).
std::string joinText(const std::vector<std::string>& pieces, const char* delimiter);
// An "index,value" table cell as an int (truncated, clamped to the int range) and a float; false
// when it has fewer than two numbers.
bool readIndexValuePair(const std::string& text, int& index, float& value);

}  // namespace logic
