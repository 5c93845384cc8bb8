// The game's two text tables as the screens read them: message-box texts ("DialogNN" rows of
// `TblMessage`, column "Content_CN") and interface texts ("itemNN" rows of `TabText`, column
// "TextCN"), plus the number lists the tables write with or without braces. A missing row is
// logged and reads as the empty text. Also the face the game draws its own labels in.
#pragma once

#include <string>
#include <vector>

// The font file of the labels the game makes itself (the layouts name theirs).
constexpr const char* kGameFont = "res/font/xingjian.ttf";

// The "Content_CN" text of a `TblMessage` row; empty (logged) when there is none.
std::string getMessageStringID(const std::string& id);
// The "TextCN" text of a `TabText` row; empty (logged) when there is none.
std::string getTabText(const std::string& id);
// "1,2" or "{1,2}" as ints.
std::vector<int> readIntList(const std::string& text);
