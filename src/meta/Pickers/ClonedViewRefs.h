#pragma once
// Item views are copied from a template, and a copy's widget pointers still name the
// template's children. These helpers record where a widget sits below the template's
// root and find the same place below the copy.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"

namespace Tessark::Pickers {

// The path of child names from root down to target ("" for root itself), or nothing when
// target is not inside root.
std::optional<std::string> RelativePath(const Engine::GameObject& root, const Engine::GameObject& target);

// The object at a recorded path below root (root itself for "").
Engine::GameObject* FindRelative(Engine::GameObject& root, const std::optional<std::string>& path);

template <class T>
std::optional<std::string> PathOf(const Engine::GameObject& root, const T* component) {
    if (!component) return std::nullopt;
    return RelativePath(root, component->gameObject());
}

template <class T>
T* FindComponentRelative(Engine::GameObject& root, const std::optional<std::string>& path) {
    Engine::GameObject* o = FindRelative(root, path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace Tessark::Pickers
