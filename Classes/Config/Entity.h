// The root of the records built from design tables; reference counted like every engine object.
#pragma once

#include "Engine/Ref.h"

class Entity : public engine::Ref {
public:
    ~Entity() override = default;

protected:
    Entity() = default;
};
