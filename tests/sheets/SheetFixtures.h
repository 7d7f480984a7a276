#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/configs.h"
#include "sheets/json.h"

// Fixture sheets for the table tests and a small case table that compares accessor results
// of any kind (floats within a few ulps, lists element by element).
namespace sheetstest {

inline std::string FixturePath(const std::string& relative) {
    return std::string(QM_TEST_FIXTURES) + "/sheets/" + relative;
}

inline std::string ReadFixture(const std::string& relative) {
    std::ifstream in(FixturePath(relative), std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << relative;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The three sheets of a fixture folder, in the download's order.
inline qm::json::Sheets FixtureSheets(const std::string& folder) {
    return {{"language", ReadFixture(folder + "/5630_language.json")},
            {"data", ReadFixture(folder + "/5630_data.json")},
            {"notice", ReadFixture(folder + "/notice.json")}};
}

// Sends the debug ring's lines to the platform log too (the isLog build flag), so that tests
// can find them with engine::LogContains.
inline void PrintDebugLines() {
    qm::config_system::data()["isLog"] = true;
}

// Loads the table fixture through the loading entry, debug lines printed.
inline void LoadTables() {
    PrintDebugLines();
    ASSERT_TRUE(qm::json::ParsingSheets(FixtureSheets("tables")));
}

using Result = std::variant<bool, int, float, std::string, std::vector<int>, std::vector<std::string>>;

struct Case {
    const char* what;
    Result got;
    Result want;
};

inline std::string ToText(const Result& r) {
    std::ostringstream s;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::vector<int>> ||
                          std::is_same_v<T, std::vector<std::string>>) {
                s << "[";
                for (size_t i = 0; i < v.size(); ++i) s << (i ? ", " : "") << '"' << v[i] << '"';
                s << "]";
            } else if constexpr (std::is_same_v<T, std::string>) {
                s << '"' << v << '"';
            } else {
                s << std::boolalpha << v;
            }
        },
        r);
    return s.str();
}

inline void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.got.index(), c.want.index()) << "kinds differ: " << ToText(c.got);
        if (const float* f = std::get_if<float>(&c.got))
            EXPECT_FLOAT_EQ(*f, std::get<float>(c.want));
        else
            EXPECT_EQ(ToText(c.got), ToText(c.want));
    }
}

// Shorthands so that a case's want has exactly the kind of the accessor's result.
inline Result S(const char* s) {
    return std::string(s);
}
inline Result Ints(std::vector<int> v) {
    return v;
}
inline Result Texts(std::vector<std::string> v) {
    return v;
}

}  // namespace sheetstest
