/*
 * Drives the detail window of one artifact: it draws the artifact's state and runs its level-up,
 * grade-up and dismantle. Show stores the id in the shared artifact_id, from which the drawing
 * helpers and the prices read it. SetUI fills the texts and detaches the parts that wait for a
 * balance. The three actions are coroutines that copy the id before their first wait, settle the
 * payment or refund, and only then change userData and save, so a failed payment or refund leaves
 * the artifact as it was.
 */
#include "basecamp/Dialog_artifactDetail.h"

#include <optional>
#include <string>
#include <utility>

#include "basecamp/Dialog_deck_artifact.h"
#include "basecamp/Dialog_window.h"
#include "basecamp/Gear_payment.h"
#include "basecamp/GradeBuffList.h"
#include "basecamp/Lobby_basecamp_artifact.h"
#include "core/Payout.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "core/configs.h"
#include "core/tool.h"
#include "core/ui_path.h"
#include "core/v.h"
#include "economy/RandomSystem.h"
#include "economy/Resource.h"
#include "economy/Rewards.h"
#include "engine/Statics.h"
#include "meta/Quest.h"
#include "playerdata/userData.h"
#include "playerdata/userData_decks.h"
#include "playerdata/userData_items.h"
#include "sheets/json.h"
#include "sheets/json_artifact.h"
#include "sheets/json_unit.h"

namespace qm::Dialog_artifactDetail {
namespace {

using namespace ui_path;

struct Panels {
    engine::Ref<engine::GameObject> tr, skill, btns, resource, info, equipBadge;
};

// Finds the panels of the window and wires its buttons.
void Find_panels(Panels& p, engine::GameObject* window) {
    p.skill = At(window, "layout/stats_grade");
    p.btns = At(window, "layout/btns");
    p.resource = At(window, "layout/resource");
    p.info = At(window, "layout/info");
    p.equipBadge = At(p.info.Get(), "icon/equip");
    Wire(window, "btn_close", Press_close);
    Wire(p.btns.Get(), "btn_close", Press_close);
    Wire(p.btns.Get(), "btn_levelup", [] { Press_levelup().Detach(); });
    Wire(window, "layout/upgrade/btn_gradeup", [] { Press_gradeup().Detach(); });
    Wire(p.btns.Get(), "btn_dismantle", [] { Press_dismantle().Detach(); });
}

Panels& Get() {
    static Panels record;
    static const engine::StartValues localStartValues{record};
    return Dialog_window::Bind_once(record, "window/dialog_artifactDetail", Find_panels);
}

int Grade() {
    return userData::Get_gradeId("artifact", artifact_id);
}

int Level() {
    return userData::HasArtifact(artifact_id) ? userData::Get_levelId("artifact", artifact_id) : 0;
}

// Hides the button once the level has reached the cap of the current grade: with a cap of 9, level
// 8 still shows it and level 9 does not. A grade-up redraws through SetUI, so a higher cap brings
// the button back.
engine::Task<void> SetUI_btnLevelup() {
    engine::GameObject* button = At(Get().btns.Get(), "btn_levelup");
    if (!button) co_return;
    if (Level() >= config_limit::Get_levelId_max_artifact(Grade())) {
        button->SetActive(false);
        co_return;
    }
    button->SetActive(true);
    const int price = price_levelup();
    Gear_payment::Label_price(*button, 7010, "t_price", price);
    co_await Gear_payment::Mark_short(*button, "stone_spirit", price);
}

engine::Task<void> SetUI_btnGradeup() {
    engine::GameObject* button = At(Get().tr.Get(), "layout/upgrade/btn_gradeup");
    if (!button) co_return;
    // Grades below 3 have no grade-up here. Press_gradeup repeats the same limit, so the two must
    // be changed together.
    if (Grade() < 3) {
        button->SetActive(false);
        co_return;
    }
    button->SetActive(true);
    const int price = price_gradeup();
    Gear_payment::Label_price(*button, 7012, "t_amount", price);
    co_await Gear_payment::Mark_short(*button, "stone_unique", price);
}

engine::Task<void> SetUI_resource() {
    for (const std::string& key : resource_names) {
        // Get() is called again after each wait instead of keeping a panel pointer across it. A
        // missing balance leaves the old text standing rather than showing 0.
        const std::optional<int> balance = co_await Resource::getValue(key);
        if (!balance) continue;  // the read logged why
        SetText(Get().resource.Get(), key + "/t_value", tool::StrN(*balance));
    }
}

void SetUI_stat() {
    engine::GameObject* window = Get().tr.Get();
    SetText(window, "layout/stat/t_name",
            Dialog_deck_artifact::StatLabel(json_artifact::stat_type(artifact_id)));
    SetText(window, "layout/stat/t_amount",
            Dialog_deck_artifact::AmountText(
                artifact_id, userData::Get_item_stat("artifact", artifact_id, "stat_amount")));
}

void SetUI_level() {
    engine::GameObject* window = Get().tr.Get();
    const int cap = config_limit::Get_levelId_max_artifact(Grade());
    // Levels are stored from 0 and shown from 1, on both sides of the slash: level 4 under a cap
    // of 9 reads 5 / 10.
    SetText(
        window, "layout/level/t_name",
        json::strUI(201) + ". " + tool::Set_yellow(tool::StrN(Level() + 1)) + " / " + tool::StrN(cap + 1));
    const std::string label = tool::ToUpper(
        "[" + Dialog_deck_artifact::StatLabel(json_artifact::level_reward_type(artifact_id)) + "]");
    SetText(window, "layout/level/t_desc",
            Replace(Replace(json::strUI(7063), "$$", label), "##",
                    tool::StrF1(json_artifact::level_reward_amount(artifact_id) * 100) + "%"));
}

void SetUI_targets() {
    engine::GameObject* window = Get().tr.Get();
    SetText(window, "layout/target/t_name", json::strUI(7005));
    const std::string cell = json_artifact::targets(artifact_id);
    if (cell == "all") {
        SetText(window, "layout/target/t_targets", json::strUI(7006));
        return;
    }
    std::string names;
    size_t from = 0;
    // Splits the comma-separated unit ids and joins their names. For "3,12" the first pass finds
    // the comma at 1 and takes "3"; from becomes 2, no further comma is found, and "12" is the
    // last part. from may equal the size, where substr is still valid and gives an empty part.
    while (from <= cell.size()) {
        const size_t comma = cell.find(',', from);
        const std::string part =
            cell.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!names.empty()) names += ", ";
        names += json_unit::name(tool::ToInt(part));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    SetText(window, "layout/target/t_targets", names);
}

}  // namespace

engine::GameObject* tr() {
    return Get().tr.Get();
}

void Show(int unit_id) {
    // The argument is an artifact id despite its name. The lambda captures it by reference, so it
    // may only run during this call, and it has to run before SetUI, which reads artifact_id.
    Dialog_window::Open(
        tr(), [&] { artifact_id = unit_id; }, SetUI);
}

void Hide() {
    Dialog_window::Close(tr());
}

void Press_close() {
    Hide();
}

bool isShow() {
    return Dialog_window::Shown(tr());
}

int price_levelup() {
    return config_price::Get_level_upgrade(Level());
}

int price_gradeup() {
    return config_price::Get_grade_upgrade(Grade());
}

void SetUI() {
    Panels& p = Get();
    // After a dismantle artifact_id still names the artifact that is gone, so a redraw stops here
    // instead of reading an entry that no longer exists.
    if (!p.tr || !userData::HasArtifact(artifact_id)) return;
    engine::GameObject* window = p.tr.Get();
    SetText(window, "layout/top/t_title", json::strUI(4020));
    SetText(p.info.Get(), "t_name", json_artifact::name(artifact_id));
    SetText(p.info.Get(), "t_desc", json::strUI(7076));
    SetText(p.btns.Get(), "btn_dismantle/t", json::strUI(7031));
    SetSprite(p.info.Get(), "icon/sprite", "new/icon/artifact/" + std::to_string(artifact_id));
    SetUI_stat();
    SetShown(window, "layout/set", false);
    const int grade = Grade();
    SetImageColor(p.info.Get(), "icon/grade", tool::GetGradeColor(grade));
    SetText(p.info.Get(), "t_grade", tool::SetColor_byGrade(grade, tool::GetGradeName(grade)));
    SetUI_level();
    SetUI_btnLevelup().Detach();
    SetUI_btnGradeup().Detach();
    GradeBuffList::Counts counts;
    for (int g = 1; g <= grade; ++g)
        GradeBuffList::Add(counts, json_artifact::upgrade_id_grade(artifact_id, g), 1);
    GradeBuffList::Draw(p.skill.Get(), grade, counts, false);
    SetUI_targets();
    SetUI_resource().Detach();
    if (p.equipBadge) p.equipBadge->SetActive(userData::Is_equipped_artifact(artifact_id));
}

engine::Task<void> Press_levelup() {
    Waiting::Show_trans();
    // The id is copied because artifact_id is shared and Show can change it while the payment is
    // awaited; the level must go to the artifact that was paid for.
    const int id = artifact_id;
    const int price = price_levelup();
    if (!co_await Gear_payment::Pay("stone_spirit", price, 307)) co_return;
    // Ownership is tested again because the inventory can change during the wait. The level is
    // then read afresh rather than taken from before the payment.
    if (!userData::HasArtifact(id)) {
        Waiting::Hide();
        co_return;
    }
    userData::Set_levelId("artifact", id, userData::Get_levelId("artifact", id) + 1);
    SetUI();
    if (Lobby_basecamp_artifact::isShow()) Lobby_basecamp_artifact::SetUI();
    auto save = userData::Save_myItems();
    co_await std::move(save);
    Quest::Check_towerUpgrade_level();
    Waiting::Hide();
}

engine::Task<void> Press_gradeup() {
    Waiting::Show_trans();
    const int id = artifact_id;
    const int grade = Grade();
    const int price = price_gradeup();
    if (grade < 3) {
        Gear_payment::Refuse(308);
        co_return;
    }
    if (!co_await Gear_payment::Pay("stone_unique", price, 308)) co_return;
    if (!userData::HasArtifact(id)) {
        Waiting::Hide();
        co_return;
    }
    userData::Set_gradeId("artifact", id, grade + 1);
    SetUI();
    if (Lobby_basecamp_artifact::isShow()) Lobby_basecamp_artifact::SetUI();
    auto save = userData::Save_myItems();
    co_await std::move(save);
    Waiting::Hide();
}

engine::Task<void> Press_dismantle() {
    // One refund at a time: a press while one is paid is ignored.
    Payout::Running running = Payout::Start("dismantle");
    if (!running) co_return;
    Waiting::Show_trans();
    const int id = artifact_id;
    // An equipped artifact is refused before anything is granted, since erasing it would leave its
    // id in a deck slot.
    if (userData::Is_equipped_artifact(id)) {
        Toast::Show("This item is currently in use.", "negative");
        Waiting::Hide();
        co_return;
    }
    if (!userData::HasArtifact(id)) {
        Waiting::Hide();
        co_return;
    }
    const int grade = userData::Get_gradeId("artifact", id);
    const int level = userData::Get_levelId("artifact", id);
    // The refund is one record for the grade plus, above level 0, the rewards filed under the
    // level's own key: level 4 looks up "level_id_4", level 0 adds nothing.
    std::vector<Dict> refund = {RandomSystem::Get_stone_byGrade(grade)};
    if (level > 0)
        for (Dict& record : Rewards::Make_rewards({"level_id_" + std::to_string(level)}))
            refund.push_back(std::move(record));
    // The artifact goes only once its refund is granted.
    auto grant = Rewards::Get(std::move(refund));
    if ((co_await std::move(grant)).none()) {
        Waiting::Hide();
        co_return;
    }
    // When nothing was granted the function has already returned with the artifact still owned.
    // The erase comes before the save, so the saved items no longer contain it.
    userData::data_myItems["artifact"].erase(id);
    auto save = userData::Save_myItems();
    co_await std::move(save);
    if (Lobby_basecamp_artifact::isShow()) Lobby_basecamp_artifact::SetUI();
    Waiting::Hide();
    Hide();
}

}  // namespace qm::Dialog_artifactDetail
