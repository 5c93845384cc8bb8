// The root of a scene graph that the director runs. A scene covers the design window: its content
// size is the director's window size when it is made, its anchor the bottom-left corner.
#pragma once

#include "Engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
