/*
 * Gathers the shared helpers for logging, number and time text, grades and colours. tshow and
 * show_error both go through Log, which stores the line in a ring, refreshes the debug panel and
 * writes to the engine log, each of the last two under its own switch. The fixed-decimal
 * formatters share Fixed, and the sheet readers build on ToInt and ToFloat, which turn unreadable
 * text into 0. Grade and colour lookups search constant tables and give a set answer for unknown
 * input.
 */
#include "core/tool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "core/cheat_flags.h"
#include "core/configs.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Statics.h"

namespace qm::tool {
namespace {

// The ring is made on the first call, so a line logged while other static objects are still being
// built finds it ready.
std::deque<std::string>& Ring() {
    static std::deque<std::string> ring;
    static const engine::StartValues localStartValues{ring};
    return ring;
}

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// The ring keeps the raw text with its marker, even when config_system::isLog() is off; colour is
// added only for the engine log. The line must be in the ring before PanelText runs, or the panel
// would lag one line behind.
void Log(std::string_view text, bool error) {
    auto& ring = Ring();
    // A full ring writes the new line over its oldest one and moves that to the end, so the
    // line takes the old one's storage instead of a new allocation.
    if (ring.size() >= kRingSize) {
        ring.front().assign(text);
        ring.push_back(std::move(ring.front()));
        ring.pop_front();
    } else {
        ring.emplace_back(text);
    }
    text = ring.back();  // the same characters, also when the caller's text was the oldest line
    if (cheat_flags::isLog) ShowDebugPanel(PanelText());
    if (!config_system::isLog()) return;
    std::string line = "||||||||||||||||||  " + ColouredLine(text);
    if (error)
        engine::LogError(line);
    else
        engine::LogInfo(line);
}

// Rounds to the given decimals. For -0.04 and one decimal to_chars gives "-0.0", which has no
// digit but zero, so the sign goes and "0.0" remains; -0.06 stays "-0.1".
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // to_chars writes what printf's "%.*f" writes, correctly rounded, without the locale and
    // format parsing: damage numbers are written thousands of times a second.
    char buf[512];
    // The largest double has 309 digits before the point, so 512 characters hold it with sign,
    // point and the few decimals used here.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, ec == std::errc() ? end : buf);
    // A value that rounds to zero is written without a sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string Tag(const char* hex, std::string_view text) {
    return std::string("<color=#") + hex + ">" + std::string(text) + "</color>";
}

// hex repeats r, g and b for text tags (168, 255, 36 is A8FF24), so the two must change together.
struct Grade {
    const char* key;
    int nameId;
    int r, g, b;
    const char* hex;
};
// A row's index is its grade id, so the order is part of the data. Another row also needs the 7 in
// ValidGrade and in grade_id raised.
constexpr Grade kGrades[] = {
    {"common", 9001, 170, 170, 170, "AAAAAA"}, {"rare", 295, 168, 255, 36, "A8FF24"},
    {"unique", 7051, 36, 155, 255, "249BFF"},  {"epic", 7054, 145, 99, 255, "9163FF"},
    {"legend", 7053, 255, 143, 0, "FF8F00"},   {"mythic", 7052, 255, 61, 61, "FF3D3D"},
    {"supreme", 59, 255, 210, 0, "FFD200"},
};

bool ValidGrade(int id) {
    return id >= 0 && id < 7;
}

}  // namespace

// This is the live ring, not a copy: the next logged line changes it and can drop the oldest
// entry.
const std::deque<std::string>& messages() {
    return Ring();
}

// Each line brings its own newline in front, so a filled panel starts with an empty line.
std::string PanelText() {
    std::string out;
    for (const auto& l : Ring()) out += "\n" + l;
    return out;
}

void tshow(std::string_view text) {
    Log(text, false);
}
void show_error(std::string_view text) {
    Log(text, true);
}

// The first character picks the colour, and text without a marker comes back unchanged and
// untagged. The marker is removed everywhere, not just in front: "!a!b" becomes a red "ab".
std::string ColouredLine(std::string_view text) {
    if (text.empty()) return "";
    char marker = text[0];
    std::string (*paint)(std::string_view) = nullptr;
    switch (marker) {
        case '!':
            paint = Set_red;
            break;
        case '#':
            paint = Set_green;
            break;
        case '$':
            paint = Set_white;
            break;
        case '%':
            paint = Set_red_light;
            break;
        case '@':
            paint = Set_yellow;
            break;
        default:
            return std::string(text);
    }
    std::string bare;
    for (char c : text)
        if (c != marker) bare += c;
    return paint(bare);
}

// Gives 0 for text that is not entirely one int, so a caller cannot tell a failure from a real
// zero. The plus sign is cut off first because from_chars does not accept one: " +7 " gives 7.
int ToInt(std::string_view text) {
    std::string_view s = TrimWhite(text);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || (s[0] == '-' && s.size() == 1)) return 0;
    int value = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Both tests are needed: "12a" reads 12 without an error but stops before the end, while
    // "3000000000" is read to its end and reports an overflow.
    if (ec != std::errc{} || p != s.data() + s.size()) return 0;
    return value;
}

// Follows ToInt's rule of 0 for unreadable text. from_chars ignores the locale, so the decimal
// sign is a point on every device: "1.5" gives 1.5 and "1,5" gives 0.
float ToFloat(std::string_view text) {
    std::string_view s = TrimWhite(text);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return 0;
    // Only digits, one ".", an exponent and signs: no "inf", "nan" or hex forms.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return 0;
    float value = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc{} || p != s.data() + s.size()) return 0;
    return value;
}

bool isNull(std::string_view text) {
    return text.empty();
}

// An empty cell gives -1, which sets it apart from a cell holding 0 and from unreadable text, both
// 0.
int getSheetValueToInt(std::string_view cell) {
    return cell.empty() ? -1 : ToInt(cell);
}

// A percent sign anywhere scales the number to a fraction: "25%" becomes 25 * 0.01 = 0.25, while
// "25" stays 25. An empty cell gives -1.
float getSheetValueToFloat(std::string_view cell) {
    if (cell.empty()) return -1;
    if (cell.find('%') != std::string_view::npos) {
        std::string bare;
        for (char c : cell)
            if (c != '%') bare += c;
        return ToFloat(bare) * 0.01f;
    }
    return ToFloat(cell);
}

// Any text counts as true, "0" included; only an empty cell is false.
bool getSheetValueToBool(std::string_view cell) {
    return !cell.empty();
}
std::string getStringValue(std::string_view cell) {
    return std::string(cell);
}

// Only the three number kinds convert; a number held as text gives 0. Large integers lose
// precision in a float, which holds whole numbers exactly only up to 16777216.
float getFloatFromObject(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Int:
            return static_cast<float>(value.AsInt());
        case Value::Kind::Long:
            return static_cast<float>(value.AsLong());
        case Value::Kind::Float:
            return value.AsFloat();
        default:
            return 0;
    }
}

std::string StrN(int64_t value) {
    return std::to_string(value);
}
std::string StrF0(double value) {
    return Fixed(value, 0);
}
std::string StrF2(double value) {
    return Fixed(value, 2);
}
std::string StrF3(double value) {
    return Fixed(value, 3);
}
std::string StrF4(double value) {
    return Fixed(value, 4);
}
std::string StrF5(double value) {
    return Fixed(value, 5);
}

// Rounds to one decimal and drops a zero one: 12.34 gives "12.3", 12.0 gives "12" and 0.04 gives
// "0".
std::string StrF1(double value) {
    std::string s = Fixed(value, 1);
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.erase(s.size() - 2);
    return s;
}

std::string TrimFloatToStr(double value) {
    return StrF1(std::floor(value * 10.0) / 10.0);
}

// Division drops the rest, so 1999 gives "1K" and 999999 gives "999K". Negative values fall under
// the first test and are written in full.
std::string ToStrK(int64_t value) {
    if (value < 1000) return std::to_string(value);
    if (value < 1000000) return std::to_string(value / 1000) + "K";
    return std::to_string(value / 1000000) + "M";
}

std::string Trim_strFloatZero(std::string text) {
    return tool_string::Trim_strFloatZero(std::move(text));
}

std::string RemoveSpace(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

std::string DateTimeToStrTime(DateTime t) {
    return t.ToString14();
}
std::string DateTimeToStr(DateTime t) {
    return t.ToString14();
}

// Unlike the number parsers, this throws on text that does not parse, so callers with unchecked
// text must be ready for it.
DateTime StrTimeToDateTime(std::string_view text) {
    auto t = DateTime::Parse14(text);
    if (!t) throw std::invalid_argument("not a yyyyMMddHHmmss instant: '" + std::string(text) + "'");
    return *t;
}

// "MIN" takes the number as minutes and writes each nonzero unit; any other type takes it as
// seconds and writes at most two units. Fractions are cut off, and zero or less gives an empty
// text. Hours and smaller units carry a leading space, so 90 minutes give " 1h 30m" with the space
// in front.
std::string TimeString(double number, std::string_view type) {
    std::string out;
    if (type == "MIN") {
        int64_t m = static_cast<int64_t>(number);
        if (m <= 0) return "";
        if (m >= 1440) {
            out += std::to_string(m / 1440) + "d";
            m %= 1440;
        }
        if (m >= 60) {
            out += " " + std::to_string(m / 60) + "h";
            m %= 60;
        }
        if (m > 0) out += " " + std::to_string(m) + "m";
        return out;
    }
    int64_t s = static_cast<int64_t>(number);
    if (s <= 0) return "";
    int units = 0;
    if (s >= 86400) {
        out += std::to_string(s / 86400) + "d";
        s %= 86400;
        ++units;
    }
    // At most one unit is written by now, so hours need no check of the limit. 90061 s is a day,
    // an hour, a minute and a second, and gives "1d 1h".
    if (s >= 3600) {
        out += " " + std::to_string(s / 3600) + "h";
        s %= 3600;
        ++units;
    }
    // Units that are zero are not counted, so a smaller one can take the second place: 86460 s
    // gives "1d 1m".
    if (units < 2 && s >= 60) {
        out += " " + std::to_string(s / 60) + "m";
        s %= 60;
        ++units;
    }
    if (units < 2 && s > 0) out += " " + std::to_string(s) + "s";
    return out;
}

std::vector<std::string> ToStringList(const std::vector<int>& values) {
    // An empty input gives one empty string, so the result has at least one element.
    if (values.empty()) return {""};
    std::vector<std::string> out;
    for (int v : values) out.push_back(std::to_string(v));
    return out;
}

// Shuffles a copy and leaves the input as it is. The generator is local and freshly seeded, so a
// shuffle takes nothing from engine::Random::Game().
std::vector<int> Shuffle(const std::vector<int>& values) {
    std::vector<int> out = values;
    std::mt19937 gen(std::random_device{}());
    // Fills the list from its end, drawing each place from the first k elements. The draw includes
    // k - 1 itself, which keeps all orders equally likely. Stopping at 2 also keeps k - 1 from
    // wrapping around for an empty list.
    for (size_t k = out.size(); k >= 2; --k) {
        std::uniform_int_distribution<size_t> pick(0, k - 1);
        std::swap(out[pick(gen)], out[k - 1]);
    }
    return out;
}

std::string getGradeKey(int gradeId) {
    return ValidGrade(gradeId) ? kGrades[gradeId].key : "";
}

// An unknown key gives 0, the id of "common", so the result is a valid index into kGrades.
int grade_id(std::string_view key) {
    for (int i = 0; i < 7; ++i)
        if (key == kGrades[i].key) return i;
    return 0;
}

int GradeNameTextId(int gradeId) {
    return ValidGrade(gradeId) ? kGrades[gradeId].nameId : -1;
}

// An unknown grade gives white with alpha 0, which is invisible, while SetColor_byGrade falls back
// to a visible FFFFFF.
engine::Color GetGradeColor(int gradeId) {
    if (!ValidGrade(gradeId)) return {1, 1, 1, 0};
    const Grade& g = kGrades[gradeId];
    return {g.r / 255.0f, g.g / 255.0f, g.b / 255.0f, 1};
}

std::string SetColor_byGrade(int gradeId, std::string_view text) {
    return Tag(ValidGrade(gradeId) ? kGrades[gradeId].hex : "FFFFFF", text);
}

// Alpha is not written. Channels are cut, not rounded: 0.5 gives 127, "7F". A channel above 1 is
// held at FF: 1.2 gives 306, then 255.
std::string Vector4ToHex(engine::Color c) {
    auto ch = [](float v) { return std::clamp(static_cast<int>(v * 255.0f), 0, 255); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

std::string Set_red(std::string_view text) {
    return Tag("FF1F1F", text);
}
std::string Set_yellow(std::string_view text) {
    return Tag("FFB324", text);
}
std::string Set_green(std::string_view text) {
    return Tag("00B5FF", text);
}
std::string Set_white(std::string_view text) {
    return Tag("FFFFFF", text);
}
std::string Set_red_light(std::string_view text) {
    return Tag("FF5151", text);
}
std::string Set_gray(std::string_view text) {
    return Tag("6E6E6E", text);
}

int UpgradeKeyTextId(std::string_view key) {
    struct {
        const char* key;
        int id;
    } static const kLabels[] = {{"atk", 23},
                                {"cool_atk", 203},
                                {"hp", 21},
                                {"range", 212},
                                {"critical_rate", 204},
                                {"produce_gem", 7075},
                                {"produce_life", 7011},
                                {"enemy_slow_amount", 7086}};
    for (const auto& l : kLabels)
        if (key == l.key) return l.id;
    return -1;
}

// The cast matters because toupper is undefined for negative values, which bytes above 127 become
// where char is signed.
std::string ToUpper(std::string_view text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Both axes share one sign, so the point moves along a diagonal: strength 2 adds (2, 2) or (-2,
// -2) with equal chance. The z value is replaced by 0.
engine::Vec3 JitterPos(engine::Vec3 position, float strength) {
    if (engine::Random::Game().Chance(0.5)) strength = -strength;
    return {position.x + strength, position.y + strength, 0};
}

}  // namespace qm::tool

namespace qm::tool_string {
// Text without a point is left alone, so "100" keeps its zeros. With one, "10.0" loses the last
// zero and then the point, and the loop ends because the zero of "10" no longer follows a point.
std::string Trim_strFloatZero(std::string text) {
    if (text.find('0') == std::string::npos || text.find('.') == std::string::npos) return text;
    while (!text.empty() &&
           ((text.back() == '0' && text.find('.') != std::string::npos) || text.back() == '.'))
        text.pop_back();
    return text;
}
}  // namespace qm::tool_string

namespace qm::strs {
// Finished progress gives an empty text. That test also catches 0 of 0 before the division. One of
// three gives "1 / 3 (33.3 %)".
std::string makeStrsProgress(int progress, int progressMax) {
    if (progress >= progressMax) return "";
    double pct = static_cast<double>(progress) / progressMax * 100.0;
    return std::to_string(progress) + " / " + std::to_string(progressMax) + " (" + tool::StrF1(pct) + " %)";
}

std::string toPercent(float rate) {
    return tool::TrimFloatToStr(tool::ToFloat(tool::StrF1(rate)) * 100.0) + "%";
}
}  // namespace qm::strs

namespace qm::tool_color {
namespace {
struct Named {
    const char* name;
    int r, g, b;
};
constexpr Named kColors[] = {
    {"blue", 157, 205, 243},      {"brown", 217, 194, 144},     {"metalGray", 124, 135, 139},
    {"orange", 249, 181, 94},     {"yellow", 245, 218, 94},     {"red", 255, 0, 0},
    {"purple", 192, 185, 255},    {"violet", 196, 189, 249},    {"green", 150, 207, 94},
    {"lightGray", 189, 195, 199}, {"darkGray", 118, 199, 186},  {"emerald", 57, 212, 189},
    {"rank_1", 128, 45, 26},      {"rank_2", 118, 60, 16},      {"rank_3", 94, 61, 35},
    {"black", 0, 0, 0},           {"font_strong", 175, 255, 0},
};
// name must match a row of kColors exactly; otherwise named finds nothing and the use gets the
// transparent colour.
struct Use {
    const char* use;
    const char* name;
};
constexpr Use kCategories[] = {{"quest", "yellow"}, {"cloth", "brown"}, {"food", "orange"},
                               {"tool", "emerald"}, {"usable", "blue"}, {"function", "lightGray"},
                               {"animal", "red"},   {"stuff", "green"}};
constexpr Use kUses[] = {{"toast_positive", "green"},
                         {"toast_negative", "red"},
                         {"rank_1", "rank_1"},
                         {"rank_2", "rank_2"},
                         {"rank_3", "rank_3"}};
}  // namespace

// A miss has alpha 0, which tells it apart from "black", the same channels with alpha 1.
engine::Color named(std::string_view name) {
    for (const auto& c : kColors)
        if (name == c.name) return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
    return {0, 0, 0, 0};
}

engine::Color CardColors(std::string_view category) {
    for (const auto& u : kCategories)
        if (category == u.use) return named(u.name);
    return {0, 0, 0, 0};
}

// kUses is searched first, so it would win over a category of the same name. "food" is not in it
// and goes on to CardColors, which finds "orange".
engine::Color get(std::string_view use) {
    for (const auto& u : kUses)
        if (use == u.use) return named(u.name);
    return CardColors(use);
}
}  // namespace qm::tool_color
