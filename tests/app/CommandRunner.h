#pragma once
// Runs one `tessark` sub-command in-process, as main() would, for the command tests.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

// Returns the exit code main() would give: the command's own, or 2 for a parse error.
inline int RunCommand(void (*add)(CLI::App&), const char* name, std::vector<std::string> args) {
    CLI::App app{"tessark"};
    add(app);
    args.insert(args.begin(), {"tessark", name});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();
    } catch (const CLI::ParseError&) {
        return 2;
    }
    return 0;
}
