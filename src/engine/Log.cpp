/*
 * Sends each message to spdlog and then, while a Capture is registered in the one global pointer,
 * stores a copy in it under its mutex.
 */
#include "engine/Log.h"

#include <atomic>

#include <spdlog/spdlog.h>

namespace Tessark::Engine::Log {
namespace {
std::atomic<Capture*> g_capture{nullptr};
}

void Append(std::string_view message) {
    if (Capture* c = g_capture.load()) {
        std::lock_guard lock(c->_mutex);
        c->_messages.emplace_back(message);
    }
}

void Info(std::string_view message) {
    // The message is an argument, not the format string, so braces inside it are printed as they
    // stand.
    spdlog::info("{}", message);
    Append(message);
}

void Warning(std::string_view message) {
    spdlog::warn("{}", message);
    Append(message);
}

void Error(std::string_view message) {
    spdlog::error("{}", message);
    Append(message);
}

Capture::Capture() { g_capture.store(this); }
Capture::~Capture() { g_capture.store(nullptr); }

std::vector<std::string> Capture::Messages() const {
    std::lock_guard lock(_mutex);
    return _messages;
}

bool Capture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const auto& m : _messages)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Tessark::Engine::Log
