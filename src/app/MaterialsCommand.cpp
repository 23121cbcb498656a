/*
 * Adds the "materials" subcommand, which loads the material assets and then either checks them or
 * lists them through a PixelFactory. Results go to stdout and problems to stderr, and a load error
 * or a failed check ends with exit code 1.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Commands.h"
#include "sim/MaterialChecks.h"
#include "sim/MaterialLoader.h"

namespace Tessark::App {

namespace {
// %g keeps up to six significant digits and drops trailing zeros, so 1.50 prints as 1.5 and 2.0 as
// 2.
std::string FormatDensity(float d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(d));
    return buf;
}
}  // namespace

void AddMaterialsCommand(CLI::App& app) {
    auto* cmd = app.add_subcommand("materials", "Load the material content and list it");
    // The options write into these two values during parsing, after this function has returned, so
    // they live on the heap and the callback's copies of the pointers keep them alive.
    auto contentDir = std::make_shared<std::string>(TESSARK_CONTENT_DIR);
    auto check = std::make_shared<bool>(false);
    cmd->add_option("--content", *contentDir, "Content folder");
    cmd->add_flag("--check", *check, "Check the whole table and report every problem");
    cmd->callback([contentDir, check] {
        using namespace Tessark::Simulator;
        auto assets = LoadMaterialAssets(*contentDir);
        if (!assets) {
            std::fprintf(stderr, "error: %s\n", assets.error().c_str());
            throw CLI::RuntimeError(1);
        }
        if (*check) {
            const auto problems = CheckMaterialAssets(*assets);
            for (const auto& p : problems) std::fprintf(stderr, "%s/%s\n", contentDir->c_str(), p.c_str());
            std::printf("%zu materials checked, %zu problems\n", assets->size(), problems.size());
            // Thrown after the summary line, so the count is printed for a failing table too.
            if (!problems.empty()) throw CLI::RuntimeError(1);
            return;
        }
        PixelFactory factory(*assets, 192, 342);
        for (const PixelMaterial& m : factory.MaterialMap()) {
            std::printf("%d %s %s %s %s\n", m.id, std::string(ToString(static_cast<PixelMaterialId>(m.id))).c_str(),
                        std::string(ToString(m.state)).c_str(), FormatDensity(m.density).c_str(),
                        std::string(ToString(m.concreteBehaviourType)).c_str());
        }
        std::printf("%d materials\n", factory.TotalElement());
    });
}

}  // namespace Tessark::App
