/*
 * Registers the subcommands and the play options on one command-line parser, parses the arguments
 * and turns the outcome into an exit code. The chosen work runs inside the parse, so its
 * exceptions end here too: 2 stands for a bad command line, 1 for other errors.
 */
#include <cstdio>
#include <exception>
#include <new>

#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "app/GameLoop.h"

int main(int argc, char** argv) {
    CLI::App app{"tessark: a falling-sand game"};
    Tessark::App::AddMaterialsCommand(app);
    Tessark::App::AddGalleryCommand(app);
    Tessark::App::AddIconsCommand(app);
    Tessark::App::AddArtCommand(app);
    Tessark::App::AddSimCommand(app);
    Tessark::App::AddPlayOptions(app);
    // CallForHelp and RuntimeError derive from ParseError, so their handlers must come first, or
    // asking for help would return 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::RuntimeError& e) {
        // A command that failed has already said why.
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tessark: out of memory\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessark: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "tessark: stopped by an unknown error\n");
        return 1;
    }
    return 0;
}
