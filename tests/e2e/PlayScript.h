#pragma once

#include <filesystem>
#include <string>

#include "support/RunProgram.h"

// Plays a scenario script of tests/e2e/scripts with the game's executable, headless, on the
// data folder "data" of a test's temporary folder; screenshots go to the temporary folder.
namespace qmtest {

inline const std::filesystem::path kScripts =
    std::filesystem::path(QM_TEST_FIXTURES) / ".." / "e2e" / "scripts";

// Answers the run's log; `code` gets its exit status.
inline std::string PlayScript(const std::string& dir, const char* script, int& code) {
    namespace fs = std::filesystem;
    const fs::path run = fs::path(dir) / script;
    WriteScript(kScripts / script, run, dir);
    std::string log;
    code = RunProgram({QM_QUILLMARCH_EXE, "--headless", "--seed", "7", "--language", "en", "--data-dir",
                       dir + "/data", "--script", run.string()},
                      {}, log, fs::path(dir) / (std::string(script) + ".log"));
    return log;
}

}  // namespace qmtest
