#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qmtest {

// Runs a program with its arguments and extra environment entries, its output stream `fd`
// (2, the error output, by default) going to `logFile`; answers its exit status (-1 when it
// could not start or did not exit) and leaves what it wrote in `output`.
int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               std::string& output, const std::filesystem::path& logFile, int fd = 2);

// A scenario script file with every "@SHOTS@" replaced by `shots`, written to `to`.
void WriteScript(const std::filesystem::path& from, const std::filesystem::path& to,
                 const std::string& shots);

}  // namespace qmtest
