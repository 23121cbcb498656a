#pragma once
// The sub-commands and modes of the tessark program, each registered on the CLI by its
// own file so that main() stays a list.
#include <CLI/CLI.hpp>

namespace Tessark::App {

// `tessark materials [--content DIR]`: loads and lists the material table.
void AddMaterialsCommand(CLI::App& app);

// `tessark gallery --out FILE.png [--steps N]`: one picture of every material.
void AddGalleryCommand(CLI::App& app);

// `tessark icons --out DIR`: the palette's icons, drawn from the materials.
void AddIconsCommand(CLI::App& app);

// `tessark art --out DIR`: the interface's glyphs and title, drawn from the system's fonts.
void AddArtCommand(CLI::App& app);

// `tessark sim --level FILE [...]`: steps a level headless and reports its speed.
void AddSimCommand(CLI::App& app);

}  // namespace Tessark::App
