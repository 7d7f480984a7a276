/*
 * Plays a scenario script against a Driver in two passes. ParseScript first turns each line that
 * is neither blank nor a comment into a verb and its argument words, checked against the shape
 * listed for that verb; RunScript then calls the matching Driver method line by line and stops at
 * the first failure. The words stay strings between the passes, so the run relies on the argument
 * positions and number checks of the parse. RunScriptFile joins both, and a script with a bad line
 * runs nothing at all.
 */
#include "app/Script.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <type_traits>

namespace app {
namespace {

// A number word as the runner uses it: the whole word converts to T, and a fraction is
// finite and either zero or a normal number of T ("inf", "nan", "1e39" for a float and
// "1e-310" for a double are refused). The script is checked with these before anything runs,
// so the run converts each word again with the same rule and cannot fail.
template <class T>
bool ToNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc{} || p != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        const int kind = std::fpclassify(out);
        return kind == FP_NORMAL || kind == FP_ZERO;
    }
    return true;
}

bool ToDouble(const std::string& s, double& out) {
    return ToNumber(s, out) && out >= 0;
}

bool ToInt(const std::string& s, int64_t& out) {
    return ToNumber(s, out) && out >= 0;
}

// A word the parse has accepted as a T.
template <class T>
T Number(const std::string& s) {
    // With assertions compiled out nothing reports a bad word here, so a word must have passed the
    // matching check in ParseLine for the same T.
    T out{};
    [[maybe_unused]] bool ok = ToNumber(s, out);
    assert(ok && "the parse checked every number word");
    return out;
}

std::string TrimLeft(const std::string& s) {
    size_t i = s.find_first_not_of(" \t");
    return i == std::string::npos ? "" : s.substr(i);
}

// Also drops a carriage return, which getline leaves at the end of a line in a file with CRLF line
// ends.
std::string TrimRight(const std::string& s) {
    size_t i = s.find_last_not_of(" \t\r");
    return i == std::string::npos ? "" : s.substr(0, i + 1);
}

// Splits off the first word.
std::string Word(std::string& rest) {
    // Only blanks separate words and quotes mean nothing here, so a PATH or FILE cannot contain a
    // blank: press "A B" yields the path "A with its quote, and the leftover B" is refused. An
    // empty result means the line has no more words.
    rest = TrimLeft(rest);
    size_t i = rest.find_first_of(" \t");
    std::string w = rest.substr(0, i);
    rest = i == std::string::npos ? "" : rest.substr(i);
    return w;
}

// A quoted text, or the rest of the line; sets `quoted`.
bool Text(std::string& rest, std::string& text, bool& quoted, std::string& error) {
    rest = TrimLeft(rest);
    quoted = !rest.empty() && rest[0] == '"';
    if (!quoted) {
        text = TrimRight(rest);
        rest.clear();
        return true;
    }
    text.clear();
    for (size_t i = 1; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '\\' && i + 1 < rest.size()) {
            text += rest[++i];
        } else if (c == '"') {
            rest = rest.substr(i + 1);
            return true;
        } else {
            text += c;
        }
    }
    error = "the quoted text has no closing quote";
    return false;
}

// The argument form of a verb; it decides what ParseLine demands and in which position of args
// each word lands.
enum class Shape {
    Seconds,
    Frames,
    Path,
    PathSeconds,
    PathTextSeconds,
    PathText,
    Text,
    PathXY,
    Stamp,
    File,
    Pick,
    None
};

// A verb added here needs a branch in RunScript too: without one its line would count as passed,
// since the Result there starts out ok.
const std::map<std::string, Shape>& Verbs() {
    static const std::map<std::string, Shape> verbs = {
        {"wait-real", Shape::Seconds},
        {"wait-game", Shape::Seconds},
        {"wait-frames", Shape::Frames},
        {"wait-active", Shape::PathSeconds},
        {"wait-inactive", Shape::PathSeconds},
        {"wait-text", Shape::PathTextSeconds},
        {"expect-active", Shape::Path},
        {"expect-inactive", Shape::Path},
        {"expect-text", Shape::PathText},
        {"expect-log", Shape::Text},
        {"press", Shape::Path},
        {"drag", Shape::PathXY},
        {"type", Shape::PathText},
        {"set-clock", Shape::Stamp},
        {"screenshot", Shape::File},
        {"pick", Shape::Pick},
        {"quit", Shape::None},
    };
    return verbs;
}

// Fills args in the fixed order that RunScript indexes: the path first, then the text or
// coordinates, then the optional seconds. An optional word that is not given is not stored, so the
// size of args tells whether it was there.
bool ParseLine(const std::string& raw, ScriptLine& line, std::string& error) {
    std::string rest = raw;
    line.verb = Word(rest);
    auto it = Verbs().find(line.verb);
    if (it == Verbs().end()) {
        error = "unknown command '" + line.verb + "'";
        return false;
    }
    auto need = [&](const char* what) {
        std::string w = Word(rest);
        if (w.empty()) {
            error = line.verb + " expects " + what;
            return false;
        }
        line.args.push_back(w);
        return true;
    };
    // Only checks the word; it is stored as text and converted again when the line runs.
    auto seconds = [&](const std::string& s) {
        double d;
        if (!ToDouble(s, d)) {
            error = line.verb + " expects a number of seconds (0 or more, finite), not '" + s + "'";
            return false;
        }
        return true;
    };
    bool quoted = false;
    std::string text;
    switch (it->second) {
        case Shape::Seconds:
            // The order matters: need stores the word that args[0] then reads.
            if (!need("a number of seconds") || !seconds(line.args[0])) return false;
            break;
        case Shape::Frames: {
            int64_t n;
            if (!need("a number of frames")) return false;
            if (!ToInt(line.args[0], n)) {
                error = line.verb + " expects a whole number of frames, not '" + line.args[0] + "'";
                return false;
            }
            break;
        }
        case Shape::Path:
            if (!need("a PATH")) return false;
            break;
        case Shape::PathSeconds: {
            if (!need("a PATH")) return false;
            std::string s = Word(rest);
            if (!s.empty()) {
                if (!seconds(s)) return false;
                line.args.push_back(s);
            }
            break;
        }
        case Shape::PathText:
        case Shape::PathTextSeconds: {
            if (!need("a PATH")) return false;
            if (!Text(rest, text, quoted, error)) return false;
            std::string secs;
            if (it->second == Shape::PathTextSeconds) {
                if (quoted) {
                    secs = Word(rest);
                } else {
                    // Without quotes the last word counts as the seconds if it is a valid number
                    // and other text stands before it. "Level up 5" waits 5 seconds for "Level
                    // up", while a lone "5" is the text itself. To wait for text that ends in a
                    // number, quote it: "Level 5".
                    size_t sp = text.find_last_of(" \t");
                    double d;
                    if (sp != std::string::npos && ToDouble(text.substr(sp + 1), d)) {
                        secs = text.substr(sp + 1);
                        text = TrimRight(text.substr(0, sp));
                    }
                }
                if (!secs.empty() && !seconds(secs)) return false;
            }
            // A quoted empty text is allowed, so a script can expect an empty label; only a
            // missing text is an error.
            if (text.empty() && !quoted) {
                error = line.verb + " expects a TEXT";
                return false;
            }
            line.args.push_back(text);
            if (!secs.empty()) line.args.push_back(secs);
            break;
        }
        case Shape::Text:
            if (!Text(rest, text, quoted, error)) return false;
            if (text.empty() && !quoted) {
                error = line.verb + " expects a TEXT";
                return false;
            }
            line.args.push_back(text);
            break;
        case Shape::PathXY: {
            // Each call takes one word, and all three share a message so that any missing one
            // names the full form.
            if (!need("PATH X Y") || !need("PATH X Y") || !need("PATH X Y")) return false;
            for (size_t i : {1, 2}) {
                float f;
                // Checked as float, the type RunScript converts to, and without the lower limit of
                // zero, so negative coordinates pass.
                if (!ToNumber(line.args[i], f)) {
                    error =
                        "drag expects screen coordinates X Y as finite numbers, not '" + line.args[i] + "'";
                    return false;
                }
            }
            break;
        }
        case Shape::Stamp:
            // Only the presence of the word is checked; the driver receives it as written.
            if (!need("a time yyyyMMddHHmmss")) return false;
            break;
        case Shape::File:
            if (!need("a FILE")) return false;
            break;
        case Shape::Pick:
            if (!need("a test account's e-mail, cancel or fault")) return false;
            if (line.args[0] == "fault") {
                // The fault's message is the rest of the line, when there is one.
                if (!Text(rest, text, quoted, error)) return false;
                // An empty message is not stored, so "fault" alone and fault "" both reach Pick
                // with an empty error.
                if (!text.empty()) line.args.push_back(text);
            }
            break;
        case Shape::None:
            break;
    }
    // Catches words beyond the verb's shape, such as those after a closing quote or after "pick
    // cancel". Unquoted text has already used up the line.
    if (!TrimRight(TrimLeft(rest)).empty()) {
        error = line.verb + " has unexpected words: '" + TrimRight(TrimLeft(rest)) + "'";
        return false;
    }
    return true;
}

double Secs(const ScriptLine& l, size_t i) {
    return i < l.args.size() ? Number<double>(l.args[i]) : Driver::kDefaultWaitSeconds;
}

}  // namespace

// Appends to out without clearing it and stops at the first bad line, so after a failure out still
// holds the lines before it.
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptLine>& out,
                 std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the file.
        ++number;
        std::string t = TrimRight(TrimLeft(raw));
        // A # starts a comment only as the first character of a line; later on it is an ordinary
        // word or part of a text.
        if (t.empty() || t[0] == '#') continue;
        ScriptLine line;
        line.number = number;
        std::string why;
        if (!ParseLine(t, line, why)) {
            error = fileName + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        out.push_back(std::move(line));
    }
    return true;
}

// Indexes args without checking sizes, so the lines must come from ParseScript.
ScriptOutcome RunScript(const std::vector<ScriptLine>& lines, const std::string& fileName, Driver& d) {
    for (const ScriptLine& l : lines) {
        const auto& a = l.args;
        Result r;
        if (l.verb == "wait-real")
            r = d.WaitReal(Number<double>(a[0]));
        else if (l.verb == "wait-game")
            r = d.WaitGame(Number<double>(a[0]));
        else if (l.verb == "wait-frames")
            r = d.WaitFrames(Number<int64_t>(a[0]));
        else if (l.verb == "wait-active")
            r = d.WaitActive(a[0], Secs(l, 1));
        else if (l.verb == "wait-inactive")
            r = d.WaitInactive(a[0], Secs(l, 1));
        else if (l.verb == "wait-text")
            r = d.WaitText(a[0], a[1], Secs(l, 2));
        else if (l.verb == "expect-active")
            r = d.ExpectActive(a[0]);
        else if (l.verb == "expect-inactive")
            r = d.ExpectInactive(a[0]);
        else if (l.verb == "expect-text")
            r = d.ExpectText(a[0], a[1]);
        else if (l.verb == "expect-log")
            r = d.ExpectLog(a[0]);
        else if (l.verb == "press")
            r = d.Press(a[0]);
        else if (l.verb == "drag")
            r = d.Drag(a[0], Number<float>(a[1]), Number<float>(a[2]));
        else if (l.verb == "type")
            r = d.Type(a[0], a[1]);
        else if (l.verb == "set-clock")
            r = d.SetClock(a[0]);
        else if (l.verb == "screenshot")
            r = d.Screenshot(a[0]);
        else if (l.verb == "pick")
            r = d.Pick(a[0], a.size() > 1 ? a[1] : "");
        else if (l.verb == "quit") {
            // Ends the script at once as a success, with the second value marking the quit; later
            // lines do not run, though they had to parse.
            d.Quit();
            return {true, true, ""};
        }
        if (!r) {
            return {false, false,
                    fileName + ":" + std::to_string(l.number) + ": " + l.verb + ": " + r.message};
        }
    }
    return {};
}

ScriptOutcome RunScriptFile(const std::string& path, Driver& driver) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, false, path + ": cannot read the script"};
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ParseScript(ss.str(), path, lines, error)) return {false, false, error};
    return RunScript(lines, path, driver);
}

}  // namespace app
