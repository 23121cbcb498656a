#pragma once
// The engine's log: every subsystem reports faults here (spdlog underneath). Tests can
// capture what was logged to check that a fault was reported.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Tessark::Engine::Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

// Collects every message logged while it lives (for tests); one capture at a time.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::vector<std::string> Messages() const;
    bool Contains(std::string_view text) const;

private:
    friend void Append(std::string_view);
    mutable std::mutex _mutex;
    std::vector<std::string> _messages;
};

void Append(std::string_view message);

}  // namespace Tessark::Engine::Log
