// A full-window container for screens and their widgets. It draws nothing itself; its content size
// is the director's window size when it is made, its anchor the bottom-left corner. Touch handling
// is added with event listeners like on any node.
#pragma once

#include "Engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
