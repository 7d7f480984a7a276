#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "services/Answer.h"
#include "support/TestGame.h"

// A headless runtime on a fresh data folder, with helpers that wait frames for one answer.
namespace svctest {

inline constexpr int64_t kStartMs = 1767225600000;  // 2026-01-01 00:00:00 UTC

class ServiceTest : public ::testing::Test {
  protected:
    ServiceTest() {
        engine::SetLogEcho(false);
        engine::DeviceClock::Set(kStartMs);
    }
    ~ServiceTest() override { engine::SetLogEcho(true); }

    const std::string& dataDir() const { return dir_.path(); }
    std::string DataFile(const std::string& name) const {
        return (std::filesystem::path(dir_.path()) / name).string();
    }
    void WriteDataFile(const std::string& name, const std::string& text) const {
        std::ofstream(DataFile(name), std::ios::binary) << text;
    }

    // Calls `call` with a callback and runs frames until the callback ran; fails the test
    // when it ran inside the call, never within `maxFrames`, or more than once.
    template <class Result>
    Result Await(const std::function<void(std::function<void(const Result&)>)>& call, int maxFrames = 600) {
        std::optional<Result> got;
        int calls = 0;
        bool inside = true;
        call([&](const Result& r) {
            ++calls;
            if (inside) ADD_FAILURE() << "the answer came inside the call";
            got = r;
        });
        inside = false;
        for (int i = 0; i < maxFrames && !got; ++i) runtime_.Frame();
        runtime_.RunFrames(3);  // a second answer would show up here
        EXPECT_EQ(calls, 1) << "the callback must run exactly once";
        if (!got) {
            ADD_FAILURE() << "no answer within " << maxFrames << " frames";
            return Result{};
        }
        return *got;
    }

    services::Answer AwaitAnswer(const std::function<void(services::AnswerCallback)>& call) {
        return Await<services::Answer>(
            [&](std::function<void(const services::Answer&)> cb) { call(std::move(cb)); });
    }

    qmtest::TempDir dir_;
    engine::Runtime runtime_;
};

}  // namespace svctest
