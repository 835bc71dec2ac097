// porteca-scenario: runs the game on the headless kit from a script and prints
// its state as JSON lines.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "shell/winmain.h"
#include "tools/scenario/script.h"
#include "tools/scenario/script_file.h"
#include "tools/scenario/state_dump.h"

namespace {

// Status 2 covers bad arguments and a script that cannot be read or parsed, all before the game
// starts. Status 1 covers a folder that cannot be read or entered and a failed shot. The game's
// own exit code goes into the last JSON line instead.
constexpr int ExitBadScenario = 2;
constexpr int ExitRunFailed = 1;

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: porteca-scenario [--data DIR] SCENARIO_FILE\n"
                 "  DIR: the folder with the game's files (default %s)\n",
                 PORTECA_RUN_DIR);
}

// Flushed after every line, so that a reader on a pipe sees each state at once and lines already
// printed survive if the game crashes.
void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A relative shot path is taken from the folder the runner was started in,
// not from the game's folder.
std::string Absolute(const std::string& path, const std::string& startDir) {
    // Started in /home/u, "out/a.png" becomes "/home/u/out/a.png", while "/tmp/a.png" stays as it
    // is.
    if (!path.empty() && path[0] == '/') return path;
    return startDir + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = PORTECA_RUN_DIR;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data") {
            if (i + 1 >= argc) {
                PrintUsage();
                return ExitBadScenario;
            }
            dataDir = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            PrintUsage();
            // A lone "-" counts as a script path, meaning standard input, while other words with a
            // leading dash are refused. A second path finds scriptPath filled and also ends in the
            // usage text.
            return 0;
        } else if (scriptPath.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
            scriptPath = arg;
        } else {
            PrintUsage();
            return ExitBadScenario;
        }
    }
    if (scriptPath.empty()) {
        PrintUsage();
        return ExitBadScenario;
    }

    const std::string scriptName = scriptPath == "-" ? "<stdin>" : scriptPath;
    std::string text;
    std::string why;
    // Read before the chdir below, so a relative script path is taken from the folder the runner
    // was started in.
    if (!scenario::ReadScript(scriptPath, &text, &why)) {
        std::fprintf(stderr, "porteca-scenario: cannot read %s: %s\n", scriptName.c_str(), why.c_str());
        return ExitBadScenario;
    }

    scenario::Script script;
    scenario::ParseError error;
    if (!scenario::ParseScript(text, &script, &error)) {
        std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), error.line, error.message.c_str());
        return ExitBadScenario;
    }
    std::string().swap(text);  // only the parsed script is kept while the game runs

    char startDir[4096];
    // Must come before the chdir, as the callback needs this folder for relative shot paths. A
    // path that does not fit the buffer makes getcwd fail and ends the run.
    if (getcwd(startDir, sizeof startDir) == nullptr) {
        std::fprintf(stderr, "porteca-scenario: cannot read the working folder: %s\n", std::strerror(errno));
        return ExitRunFailed;
    }
    if (chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "porteca-scenario: cannot enter %s: %s\n", dataDir.c_str(), std::strerror(errno));
        return ExitRunFailed;
    }

    headless::Install();
    headless::SetRecording(false);  // nothing reads it, and a long game would fill memory
    // The optionals tell "not given" from zero: "seed 0" is passed on, while a script without a
    // seed line skips the setter.
    if (script.seed) headless::SetSeed(*script.seed);
    if (script.clock) headless::SetClockStart(*script.clock);
    headless::SetKitInitFails(script.kitFails);

    // The earliest of the end and all close events wins: an end at 500 with closes at 400 and 300
    // gives 300.
    int closeCall = script.endCall;
    for (const scenario::Event& e : script.events) {
        switch (e.kind) {
            case scenario::Event::Mouse: headless::MouseAt(e.call, e.x, e.y, e.buttons); break;
            case scenario::Event::Key: headless::KeyAt(e.call, e.scanCode, e.down); break;
            case scenario::Event::Close: closeCall = std::min(closeCall, e.call); break;
            case scenario::Event::KeyFail: headless::KeyFailAt(e.call); break;
            case scenario::Event::Dump:
            case scenario::Event::Shot: break;
        }
    }
    headless::CloseAt(closeCall);

    // Dumps and shots, in the order of the script, at the start of their call;
    // taken in call order with a cursor so that a call costs the same however
    // long the script.
    std::vector<const scenario::Event*> outputs;
    // These pointers lead into script.events, so that vector must not change until WinMain has
    // returned.
    for (const scenario::Event& e : script.events)
        if (e.kind == scenario::Event::Dump || e.kind == scenario::Event::Shot) outputs.push_back(&e);
    // Stable, so outputs of the same call keep their script order: shot 20, dump 10, shot 10
    // becomes dump 10, shot 10, shot 20.
    std::stable_sort(outputs.begin(), outputs.end(),
                     [](const scenario::Event* a, const scenario::Event* b) { return a->call < b->call; });
    size_t next = 0;

    bool shotFailed = false;
    const std::string start = startDir;
    // Captures main's locals by reference, so it may run only while main is active. The cursor
    // moves only forward and therefore relies on call numbers that do not go down; an output whose
    // call was passed over is dropped, not made late.
    headless::OnCall([&](int call) {
        while (next < outputs.size() && outputs[next]->call < call) ++next;
        for (; next < outputs.size() && outputs[next]->call == call; ++next) {
            const scenario::Event& e = *outputs[next];
            if (e.kind == scenario::Event::Dump) {
                PrintLine(scenario::DumpGameState(call));
            } else if (e.kind == scenario::Event::Shot) {
                const std::string path = Absolute(e.file, start);
                // A failed shot does not stop the run: the later outputs still appear, and the
                // flag turns the final status into 1.
                if (!headless::SavePresentedPng(path.c_str())) {
                    std::fprintf(stderr, "porteca-scenario: call %d: cannot write %s\n", call, path.c_str());
                    shotFailed = true;
                }
            }
        }
    });

    const int exitCode = WinMain();

    char last[128];
    // Three ints of up to 11 characters and the fixed text make at most 69 characters, so the line
    // fits the buffer uncut.
    std::snprintf(last, sizeof last, "{\"exit\": %d, \"presented\": %d, \"calls\": %d}", exitCode,
                  headless::Presented(), headless::Calls());
    PrintLine(last);
    return shotFailed ? ExitRunFailed : 0;
}
