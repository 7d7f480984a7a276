// quillmarch: the game in a window, or headless on the virtual clock with a scenario script.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/Script.h"
#include "engine/Log.h"

// Exit codes: 0 for a normal end or for help, 1 when the script fails, 2 for bad options, a
// missing display or an exception from the game.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options opts;
    std::string error;
    if (!app::ParseOptions(args, opts, error)) {
        std::fprintf(stderr, "quillmarch: %s\n%s", error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (opts.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    // One of the two variables is enough. The check comes before the game is built, so the user
    // gets a plain message and no game is started.
    if (!opts.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "quillmarch: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run it in a desktop session, or use --headless\n");
        return 2;
    }

    app::GameConfig config;
    config.headless = opts.headless;
    config.dataDir = opts.dataDir.empty() ? app::DefaultDataDir() : opts.dataDir;
    // The test is for presence, so a given seed of 0 is used as it is; a random one is drawn just
    // when none was given.
    config.seed = opts.seed ? *opts.seed : std::random_device{}();
    config.device = opts.device;

    int code = 0;
    try {
        app::Game game(config);
        engine::Runtime& rt = game.runtime();
        if (opts.exitAfterFrames) {
            int64_t limit = *opts.exitAfterFrames;
            // The limit is copied because this block's local is gone by the time the hook runs;
            // the runtime is referenced and belongs to the game.
            rt.AddHook(engine::FramePhase::EndFrame, [&rt, limit] {
                if (static_cast<int64_t>(rt.frame()) >= limit) rt.RequestQuit();
            });
            // The hook first runs at the end of a frame, too late for a limit of 0, so the quit is
            // requested up front and the plain loop below runs no frame.
            if (limit == 0) rt.RequestQuit();
        }
        if (!opts.script.empty()) {
            app::Driver driver(rt);
            app::ScriptOutcome outcome = app::RunScriptFile(opts.script, driver);
            if (!outcome.ok) {
                std::fprintf(stderr, "%s\n", outcome.message.c_str());
                code = 1;
            }
        } else {
            while (!rt.quitRequested()) rt.Frame();
        }
        engine::LogInfo("Quillmarch stopped after " + std::to_string(rt.frame()) + " frames");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmarch: %s\n", e.what());
        return 2;
    }
    return code;
}
