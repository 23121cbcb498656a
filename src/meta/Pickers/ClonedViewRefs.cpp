/*
 * Turns an object's place in the tree into a slash-joined path of child names and looks such a
 * path up under another root.
 */
#include "meta/Pickers/ClonedViewRefs.h"

#include <vector>

namespace Tessark::Pickers {

std::optional<std::string> RelativePath(const Engine::GameObject& root, const Engine::GameObject& target) {
    std::vector<const std::string*> names;
    const Engine::GameObject* o = &target;
    // Climbing past the top leaves o null, so a target outside root yields nothing, unlike root
    // itself, whose path is empty.
    while (o && o != &root) {
        names.push_back(&o->name());
        o = o->parent();
    }
    if (!o) return std::nullopt;
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

Engine::GameObject* FindRelative(Engine::GameObject& root, const std::optional<std::string>& path) {
    if (!path) return nullptr;
    if (path->empty()) return &root;
    return root.Find(*path);
}

}  // namespace Tessark::Pickers
