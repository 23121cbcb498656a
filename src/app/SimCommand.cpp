// `tessark sim`: runs the simulation headless over a level file and reports its speed, for
// tests, benchmarks and content checks. Optionally writes the final world as one JSON
// object in the world-save cell encoding and the colour (or thermal) view as a PNG.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/Commands.h"
#include "engine/graphics/Png.h"
#include "engine/jobs/JobSystem.h"
#include "sim/LevelData.h"
#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulator.h"

namespace Tessark::App {

namespace {

using namespace Tessark::Simulator;

// Defaults for a run without flags. A threads value of -1 means "not given": the option's range
// starts at 0, so it can only come from here.
struct SimOptions {
    std::string level;
    std::string content = TESSARK_CONTENT_DIR;
    int height = 342;
    int steps = 60;
    uint64_t seed = 1;
    int threads = -1;
    int gravity = 0;
    std::string out;
    std::string png;
    bool thermal = false;
};

// Ends the command with exit code 2. Being noreturn, it lets callers dereference a result right
// after a failed check has been ruled out.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    throw CLI::RuntimeError(2);
}

// JSON has no NaN or infinity, so those become null. Finite values use the shortest text that
// reads back as the same float, whatever the locale: 0.1f is written as 0.1.
void AppendFloat(std::string& s, float v) {
    if (!std::isfinite(v)) {
        s += "null";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

// The cast to long long makes flags and byte-sized fields come out as digits: true is written as
// 1, and a colour byte of 65 as 65 rather than the letter A. The longest result is 20 characters,
// which fits the buffer.
template <typename T>
void AppendInt(std::string& s, T v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    s.append(buf, r.ptr);
}

// Every cell, bottom row first, as an object with the 29 fields by name in order.
std::string WorldJson(std::span<const Pixel> cells) {
    std::string s;
    // Reserves about 400 bytes a cell to avoid repeated regrowth: 192 x 342 = 65664 cells ask for
    // roughly 26 MB.
    s.reserve(cells.size() * 400 + 16);
    s += "{\"chunks\":[";
    bool first = true;
    for (const Pixel& p : cells) {
        if (!first) s += ',';
        first = false;
        // The field helpers write the separator after the value. Only this one can leave it out,
        // so the last field of a cell must be an integer one, as "a" is.
        auto i = [&s](const char* key, auto v, bool comma = true) {
            s += '"';
            s += key;
            s += "\":";
            AppendInt(s, v);
            if (comma) s += ',';
        };
        auto f = [&s](const char* key, float v) {
            s += '"';
            s += key;
            s += "\":";
            AppendFloat(s, v);
            s += ',';
        };
        s += '{';
        i("x", p.x);
        i("y", p.y);
        i("lifeTime", p.lifeTime);
        i("growStep", p.growStep);
        i("spoutElement", p.spoutElement);
        f("temperature", p.temperature);
        f("electricCharge", p.electricCharge);
        f("electricChargeCooldown", p.electricChargeCooldown);
        i("burnLifetime", p.burnLifetime);
        i("materialId", p.materialId);
        i("isBurning", p.isBurning);
        i("isBorder", p.isBorder);
        i("hasValue", p.hasValue);
        i("requireSimulation", p.requireSimulation);
        i("isDead", p.isDead);
        i("growColorSet", p.growColorSet);
        i("attributeType", p.attributeType);
        i("attributeValue", p.attributeValue);
        i("clone", p.clone);
        i("moist", p.moist);
        i("food", p.food);
        i("reactionAttributeType", p.reactionAttributeType);
        i("reactionAttributeValue", p.reactionAttributeValue);
        i("flipX", p.flipX);
        i("flipY", p.flipY);
        i("r", p.r);
        i("g", p.g);
        i("b", p.b);
        i("a", p.a, false);
        s += '}';
    }
    s += "]}";
    return s;
}

void WriteText(const std::string& path, const std::string& text) {
    // Missing folders are made, as every other writer of the program does.
    if (const auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) Fail("cannot create " + parent.string() + ": " + ec.message());
    }
    // The text goes to a sibling file, out.json.tmp for out.json, and is renamed over the target
    // at the end. A failure before the rename leaves an existing file at path untouched.
    const std::string temp = path + ".tmp";
    {
        // The inner scope matters: leaving it flushes and closes the stream, so the rename does
        // not happen while text is still buffered.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) Fail("cannot write " + path);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) Fail("cannot write " + path);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot write " + path);
}

void RunSim(const SimOptions& o) {
    // stdout carries the one result line; the log goes to stderr.
    if (!spdlog::get("tessark-sim")) spdlog::set_default_logger(spdlog::stderr_color_mt("tessark-sim"));
    auto level = Data::LoadLevelDataFile(o.level);
    if (!level) Fail(level.error());
    constexpr int width = 192;
    auto factory = LoadPixelFactory(o.content, width, o.height);
    if (!factory) Fail(factory.error());

    // hardware_concurrency() may return 0 when the count is unknown; max turns that into one
    // worker, since 0 would mean sequential.
    const int threads = o.threads >= 0 ? o.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The simulator is handed pointers to jobs and random, so both are declared before it and
    // destroyed after it.
    Engine::Jobs::JobSystem jobs(threads);
    SeededSimulationRandom random(o.seed);
    PixelWorldSimulator sim(&jobs);
    sim.SetRandom(&random);
    sim.SetUp(*factory);
    sim.BuildSimulation(width, o.height);
    if (!sim.IsBuilt()) Fail("the world could not be built");
    sim.SetAngleIndex(o.gravity);
    sim.SetThermalView(o.thermal);
    // The load's seed comes from the same source, before the first step.
    Data::WriteLevelData(*level, sim.PixelBuffer(), width, o.height, *factory, sim.GetRandomSeed(), jobs);

    // Only the ticks are timed; loading the level and writing the files stay outside the
    // measurement. With 0 steps the outputs show the level as loaded.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < o.steps; ++i) sim.Tick();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!o.out.empty()) WriteText(o.out, WorldJson(sim.PixelBuffer()));
    if (!o.png.empty()) {
        // The colour view is refreshed here, after the clock has stopped, because only the PNG
        // needs it.
        sim.UpdateTexture();
        Engine::PngImage image;
        image.width = width;
        image.height = o.height;
        image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(o.height) * 4);
        const auto tex = sim.TextureData();
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < width; ++x) {
                const Color32 c = tex[static_cast<size_t>(x + y * width)];
                // World rows run bottom to top and PNG rows top to bottom, so y is mirrored. At
                // height 342, cell (5, 0) goes to row 341, byte offset (341 * 192 + 5) * 4 =
                // 261908.
                uint8_t* d = &image.rgba[(static_cast<size_t>(o.height - 1 - y) * width + static_cast<size_t>(x)) * 4];
                d[0] = c.r;
                d[1] = c.g;
                d[2] = c.b;
                d[3] = c.a;
            }
        auto written = Engine::WritePngFile(o.png, image);
        if (!written) Fail(written.error());
    }

    const long long cells = static_cast<long long>(width) * o.height;
    // Average time per cell and step: 0.5 s for 60 steps over 65664 cells gives about 126.9 ns.
    // Zero steps report 0 instead of dividing by zero.
    const double nsPerCell = o.steps > 0 ? seconds * 1e9 / (static_cast<double>(o.steps) * static_cast<double>(cells)) : 0.0;
    std::printf("steps %d cells %lld seconds %.6f ns_per_cell %.3f\n", o.steps, cells, seconds, nsPerCell);
}

}  // namespace

void AddSimCommand(CLI::App& app) {
    // Shared between the option bindings, which fill it during parsing, and the callback, whose
    // copy keeps it alive once this function has returned.
    auto o = std::make_shared<SimOptions>();
    auto* cmd = app.add_subcommand("sim", "Run the simulation headless over a level file");
    // The checks on these options run while the command line is parsed, so RunSim can count on a
    // height of at least 1, a step count that is not negative and a gravity index from 0 to 7.
    cmd->add_option("--level", o->level, "Level data file (JSON)")->required()->check(CLI::ExistingFile);
    cmd->add_option("--content", o->content, "Content folder with the material assets")->check(CLI::ExistingDirectory);
    cmd->add_option("--height", o->height, "World height in cells")->check(CLI::Range(1, 4096));
    cmd->add_option("--steps", o->steps, "Steps to run")->check(CLI::Range(0, 1000000));
    cmd->add_option("--seed", o->seed, "Seed of the engine generator");
    cmd->add_option("--threads", o->threads, "Worker threads (0: sequential)")->check(CLI::Range(0, 256));
    cmd->add_option("--gravity", o->gravity, "Gravity angle index")->check(CLI::Range(0, 7));
    cmd->add_option("--out", o->out, "Write the final world as JSON");
    cmd->add_option("--png", o->png, "Write the colour view as PNG");
    cmd->add_flag("--thermal", o->thermal, "The PNG shows the thermal view");
    cmd->callback([o] { RunSim(*o); });
}

}  // namespace Tessark::App
