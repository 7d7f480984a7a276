/*
 * Tests the script language at two levels. ParseScript and ParseStamp are called directly on
 * tables of accepted and refused text, while the other tests start the real executable on a
 * temporary script and judge it by exit code and error output. Errors carry the script's file name
 * and line number, so the expected texts depend on where a command stands in its script.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "app/Script.h"
#include "support/TestGame.h"

extern char** environ;

namespace {

struct ParseCase {
    const char* line;
    bool ok;
    std::vector<std::string> args;  // or the error text it must contain
};

TEST(Script, ParsesEachVerbsArguments) {
    // In wait-text, unquoted words after the path join into one argument, and a last word that is
    // a usable number splits off as the time limit: "a/t Hello world 5" gives three arguments.
    // Quotes bound the text, and a backslash escapes a quote inside it. Numbers can be too small
    // as well as too large: 1e-310 is below the normal range of a double and 1e-40 below that of a
    // float, yet plain 0 passes.
    const ParseCase cases[] = {
        {"wait-real 1.5", true, {"1.5"}},
        {"wait-frames 10", true, {"10"}},
        {"wait-active canvas/ui_new/hud", true, {"canvas/ui_new/hud"}},
        {"wait-active canvas/x 3", true, {"canvas/x", "3"}},
        {"wait-text a/t Hello world 5", true, {"a/t", "Hello world", "5"}},
        {"wait-text a/t 2026", true, {"a/t", "2026"}},  // one word: the number is the text
        {"wait-text a/t \"Stage 5\" 2", true, {"a/t", "Stage 5", "2"}},
        {"expect-log Quillmarch started", true, {"Quillmarch started"}},
        {"type a/field \"say \\\"hi\\\"\"", true, {"a/field", "say \"hi\""}},
        {"drag a/b 10 20.5", true, {"a/b", "10", "20.5"}},
        {"quit", true, {}},
        {"pick player.one@example.test", true, {"player.one@example.test"}},
        {"pick cancel", true, {"cancel"}},
        {"pick fault the page broke", true, {"fault", "the page broke"}},
        {"pick fault", true, {"fault"}},
        {"pick", false, {"pick expects"}},
        {"pick cancel now", false, {"unexpected words"}},
        {"wait-real soon", false, {"number of seconds"}},
        {"wait-frames -1", false, {"whole number of frames"}},
        {"drag a/b 10", false, {"PATH X Y"}},
        {"expect-text a/b \"open", false, {"closing quote"}},
        {"jump a/b", false, {"unknown command 'jump'"}},
        {"quit now", false, {"unexpected words"}},
        // Numbers the run could not convert, or would wait on forever.
        {"wait-real 1e-310", false, {"number of seconds"}},
        {"wait-game 1e400", false, {"number of seconds"}},
        {"wait-real inf", false, {"number of seconds"}},
        {"wait-active a/b nan", false, {"number of seconds"}},
        {"wait-frames 99999999999999999999", false, {"whole number of frames"}},
        {"drag a/b 1e39 0", false, {"finite numbers, not '1e39'"}},
        {"drag a/b 0 1e-40", false, {"finite numbers, not '1e-40'"}},
        {"drag a/b 0 -inf", false, {"finite numbers, not '-inf'"}},
        {"wait-text a/t Ready in 5e-324", true, {"a/t", "Ready in 5e-324"}},  // not a time: text
        {"wait-real 0", true, {"0"}},
        {"drag a/b -12.5 3e38", true, {"a/b", "-12.5", "3e38"}},
    };
    for (const auto& c : cases) {
        std::vector<app::ScriptLine> lines;
        std::string error;
        bool ok = app::ParseScript(std::string("# comment\n\n") + c.line + "\n", "t.txt", lines, error);
        EXPECT_EQ(ok, c.ok) << c.line << " -> " << error;
        if (ok) {
            // Stops the test here if the count is wrong, since the next checks index the first
            // element.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].number, 3);
            EXPECT_EQ(lines[0].args, c.args) << c.line;
        } else {
            EXPECT_NE(error.find("t.txt:3: "), std::string::npos) << error;
            EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
        }
    }
}

// Runs the real executable headless on a script; answers its exit code and its error output.
int RunQuillmarch(const std::string& script, std::string& errors) {
    // Must outlive the child and the reading of its error file, as the script, the data folder and
    // that file are all inside it.
    qmtest::TempDir dir;
    std::string scriptPath = dir.path() + "/s.txt", errPath = dir.path() + "/err.txt";
    std::ofstream(scriptPath) << script;
    std::string exe = QM_QUILLMARCH_EXE, dataDir = dir.path() + "/data";
    std::vector<std::string> args = {exe,          "--headless", "--seed",   "5",
                                     "--data-dir", dataDir,      "--script", scriptPath};
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn.
    // The null pointer at the end tells posix_spawn where the list stops.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Sends the child's standard error to a file. Unlike a pipe, it needs no reader while the
    // child runs, so waiting first cannot block on a full buffer.
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // A failed spawn and a child that did not exit normally both answer -1, which no test can
    // mistake for exit code 0 or 1.
    if (rc != 0) return -1;
    int status = 0;
    // The error file is complete only once the child has ended, so the wait comes before the read.
    waitpid(pid, &status, 0);
    std::stringstream ss;
    ss << std::ifstream(errPath).rdbuf();
    errors = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Script, HeadlessRunExitsZeroWhenEveryLineHolds) {
    std::string errors;
    // An object that does not exist counts as inactive, so both checks on canvas/missing hold.
    // There is no quit: reaching the end of the script also ends the run with 0.
    int code = RunQuillmarch(
        "# waits and expectations\n"
        "wait-frames 5\n"
        "wait-real 0.5\n"
        "set-clock 20260301093000\n"
        "wait-game 0.25\n"
        "expect-inactive canvas/missing\n"
        "wait-inactive canvas/missing 1\n"
        "expect-log Quillmarch started\n",
        errors);
    EXPECT_EQ(code, 0) << errors;
}

TEST(Script, HeadlessRunFailsWithTheLineThatDidNotHold) {
    std::string errors;
    int code = RunQuillmarch("wait-frames 2\n\nwait-active canvas/never 0.5\nquit\n", errors);
    EXPECT_EQ(code, 1);
    EXPECT_NE(errors.find("s.txt:3: wait-active: 'canvas/never' did not become active within 0.5 s"),
              std::string::npos)
        << errors;
}

TEST(Script, APickOfNoTestAccountFailsItsLine) {
    std::string errors;
    EXPECT_EQ(RunQuillmarch("pick cancel\npick nobody@example.test\n", errors), 1);
    EXPECT_NE(errors.find("s.txt:2: pick: no local test account has the e-mail 'nobody@example.test'"),
              std::string::npos)
        << errors;
}

// A number the runner cannot use stops the executable before anything runs, naming the
// file's line, rather than ending it with a conversion error and no line.
TEST(Script, HeadlessRunRefusesAnUnusableNumberWithItsLine) {
    for (const char* line :
         {"wait-real 1e-310", "drag canvas/ui_new 1e39 0", "wait-game inf", "wait-real nan"}) {
        std::string errors;
        EXPECT_EQ(RunQuillmarch(std::string("wait-frames 1\n") + line + "\nquit\n", errors), 1) << line;
        EXPECT_NE(errors.find("s.txt:2: "), std::string::npos) << line << ": " << errors;
        EXPECT_EQ(errors.find("quillmarch: "), std::string::npos) << "no conversion error: " << errors;
    }
}

TEST(Script, BadClockTextFails) {
    std::string errors;
    EXPECT_EQ(RunQuillmarch("set-clock 2026-03-01\n", errors), 1);
    EXPECT_NE(errors.find("s.txt:1: set-clock: expected a time as yyyyMMddHHmmss"), std::string::npos)
        << errors;
}

TEST(Script, StampParsesAsUtc) {
    // The stamp is exactly 14 digits and must be a real date: 29 February passes in 2024 but not
    // in 2023, month 13 fails, and so does a 13-digit stamp. 20240229235959 is one second before 1
    // March, 1709251200000 in milliseconds.
    struct Case {
        const char* stamp;
        bool ok;
        int64_t ms;
    } cases[] = {
        {"19700101000000", true, 0},
        {"20260101000000", true, 1767225600000},
        {"20240229235959", true, 1709251199000},
        {"20230229000000", false, 0},
        {"20261301000000", false, 0},
        {"2026010100000", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 because the epoch's correct answer is 0; an output left untouched would
        // otherwise pass.
        int64_t ms = -1;
        EXPECT_EQ(app::ParseStamp(c.stamp, ms), c.ok) << c.stamp;
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.stamp;
        }
    }
}

}  // namespace
