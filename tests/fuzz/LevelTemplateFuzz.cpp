// A puzzle level template, built into a scene as the level loader builds it.
#include <cstdint>
#include <string_view>

#include "engine/core/FrameLoop.h"
#include "engine/util/Resources.h"
#include "puzzles/Levels/LevelTemplateLoader.h"

// Builds each input as a level in a new scene, with the shipped content as resource root.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer sets the root once per process, before the first level is built.
    static bool rooted = [] {
        Tessark::Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
        return true;
    }();
    (void)rooted;
    Tessark::Engine::FrameLoop loop;
    // The empty callback adds nothing to the scene before the template does.
    loop.scenes().Register("Fuzz", [](Tessark::Engine::Scene&) {});
    Tessark::Engine::Scene* scene = loop.scenes().LoadScene("Fuzz");
    (void)Tessark::Puzzles::LevelTemplateLoader::CreateFromText({reinterpret_cast<const char*>(data), size}, "fuzz",
                                                                -1, *scene);
    return 0;
}
