/*
 * Runs a child program to its end with one output stream sent to a file that is then read back,
 * and fills the folder mark in scenario scripts.
 */
#include "support/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace qmtest {

int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               std::string& output, const std::filesystem::path& logFile, int fd) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& e : extraEnv) env.push_back(e);
    // Pointers are taken only once `env` is complete, since a growing vector would move its
    // strings and leave them dangling.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child under number `fd`; O_TRUNC drops the text of an earlier run.
    posix_spawn_file_actions_addopen(&actions, fd, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // Waiting first means the file is read after the child has ended.
    waitpid(pid, &status, 0);
    std::ifstream in(logFile);
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteScript(const std::filesystem::path& from, const std::filesystem::path& to,
                 const std::string& shots) {
    std::ifstream in(from);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string script = ss.str();
    for (size_t at = script.find("@SHOTS@"); at != std::string::npos; at = script.find("@SHOTS@", at))
        script.replace(at, 7, shots);
    std::ofstream(to) << script;
}

}  // namespace qmtest
