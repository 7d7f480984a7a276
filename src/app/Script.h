#pragma once

#include <string>
#include <vector>

#include "app/Driver.h"

// Scenario scripts: one command a line, `#` starts a comment, blank lines are skipped.
//
//   wait-real S | wait-game S | wait-frames N
//   wait-active PATH [S] | wait-inactive PATH [S] | wait-text PATH TEXT [S]
//   expect-active PATH | expect-inactive PATH | expect-text PATH TEXT | expect-log TEXT
//   press PATH | drag PATH X Y | type PATH TEXT
//   set-clock yyyyMMddHHmmss | screenshot FILE | quit
//   pick EMAIL | pick cancel | pick fault [TEXT]
//
// TEXT is the rest of the line, or a "double-quoted" text (\" and \\ inside). For wait-text,
// an unquoted text of more than one word whose last word is a number takes that number as S.
// pick scripts the account picker's next answer (see Driver::Pick).
// A run stops at the first line that fails, naming the file, the line and what was expected.
namespace app {

struct ScriptLine {
    int number = 0;
    std::string verb;
    std::vector<std::string> args;
};

struct ScriptOutcome {
    bool ok = true;
    bool quit = false;    // the script (or the game) asked to quit
    std::string message;  // "FILE:LINE: what failed"
};

// Parses a whole script; a line with an unknown verb or wrong arguments fails here, before
// anything runs.
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptLine>& out,
                 std::string& error);
ScriptOutcome RunScript(const std::vector<ScriptLine>& lines, const std::string& fileName, Driver& driver);
ScriptOutcome RunScriptFile(const std::string& path, Driver& driver);

}  // namespace app
