#pragma once
// World positions of scene objects for the puzzle visuals: world objects have no rotation,
// so an object's world position is the sum of the local positions up its tree. Setting
// one writes the local position that gives it under the current parent.
#include "engine/core/GameObject.h"

namespace Tessark::Puzzles {

inline Engine::Vector3 WorldPositionOf(const Engine::GameObject& object) {
    Engine::Vector3 sum{};
    for (const Engine::GameObject* o = &object; o; o = o->parent()) sum = sum + o->rectTransform().localPosition;
    return sum;
}

inline void SetWorldPosition(Engine::GameObject& object, Engine::Vector3 position) {
    Engine::Vector3 parent = object.parent() ? WorldPositionOf(*object.parent()) : Engine::Vector3{};
    object.rectTransform().localPosition = position - parent;
}

}  // namespace Tessark::Puzzles
