// The text forms design tables use inside their columns: brace lists of numbers ({1,2,3}) and
// sizes ({w,h}). These stand in for the shared string helpers of the utility library until the
// Config code switches to them; they follow the same rules (a list must begin with "{", its
// content ends at the first "}", an unreadable entry is 0).
#pragma once

#include <string>
#include <vector>

#include "Engine/Types.h"

namespace config {

std::vector<int> intList(const std::string& text);
engine::Size sizeOf(const std::string& text);

}  // namespace config
