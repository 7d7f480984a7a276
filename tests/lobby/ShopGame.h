#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/zavod_resource.h"
#include "core/v.h"
#include "economy/EconomyGame.h"
#include "economy/Rewards.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "playerdata/userData.h"

// The signed-in game of the economy tests, for the shop and inventory windows: balances are
// set by resource key, objects are found and pressed by path under the interface root, and
// frames run until the asynchronous presses settle.
namespace qmtest {

class ShopGame : public EconomyGame {
  protected:
    // Sets backend balances by resource key (every other balance stays) and loads the cache.
    void Have(const std::vector<std::pair<std::string, int>>& amounts) {
        std::vector<services::ItemModel> items;
        for (const auto& [key, amount] : amounts)
            items.push_back({qm::zavod_resource::code(key), double(amount)});
        Balances(std::move(items));
    }
    int64_t Backend(const std::string& key) { return BackendBalance(qm::zavod_resource::code(key)); }

    engine::GameObject* At(const std::string& path) { return engine::Find(*qm::v::trUI_new(), path); }
    bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeSelf();
    }
    // Clicks the button at the path and lets the started steps run.
    void Click(const std::string& path, int frames = 120) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->GetComponent<engine::ui::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->onClick().Invoke();
        Settle(frames);
    }
    void Settle(int frames = 120) { game.WaitFrames(frames); }

    // The pending or owned items of a category.
    size_t Pending(const std::string& category) { return qm::userData::data_myItems_temp[category].size(); }
    size_t Owned(const std::string& category) { return qm::userData::data_myItems[category].size(); }
    // The grade of every pending or owned item of a category.
    static std::vector<int> Grades(const qm::userData::ItemStore& store, const std::string& category) {
        std::vector<int> grades;
        auto it = store.find(category);
        if (it == store.end()) return grades;
        for (const auto& [uid, stats] : it->second) grades.push_back(stats.at("grade_id").AsInt());
        return grades;
    }
};

}  // namespace qmtest
