#include "app/Commands.h"

namespace Tessark::App {

void AddMaterialsCommand(CLI::App& app) {
    app.add_subcommand("materials", "Load the material content and list it");
}

}  // namespace Tessark::App
