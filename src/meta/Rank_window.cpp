/*
 * Opens, fills and closes the leaderboard panel. Show stores the chosen board in
 * selected_rank_type, loads the total and personal caches and lets SetUI refresh them if
 * necessary; only then are the own row and the list drawn, purely from those caches. The drawing
 * functions read selected_rank_type when they run, so after a wait they draw the board chosen
 * last, not necessarily the one their Show was called with. The ticker comes last, and Hide
 * removes it again.
 */
#include "meta/Rank_window.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "accounts/Rank.h"
#include "accounts/Rank_personal.h"
#include "accounts/Rank_total.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/Rank_leftTime.h"
#include "playerdata/userData_stats.h"
#include "sheets/json.h"

namespace qm::Rank {
namespace {

constexpr int kRows = 20;
constexpr int kTextTitle = 4614;
constexpr int kTextRowScore = 4509;
constexpr int kTextMyScore = 7018;
constexpr int kTextNoProgress = 7090;
constexpr int kTextLeftTime = 4511;
constexpr std::string_view kInfinite = "map_infinite";

// Both read as empty once a scene rebuild has destroyed their objects, and that is what makes
// SetUp run again. Reach them through tr() and trContent_general(), which call SetUp first.
engine::Ref<engine::GameObject> window;
engine::Ref<engine::GameObject> content;
const engine::StartValues startValues{window, content};

// The running ticker on the service host; one that Hide is destroying counts as none, so a
// window closed and opened again in one frame gets a new one.
Rank_leftTime* Ticker(engine::GameObject& host) {
    for (Rank_leftTime* t : host.GetComponents<Rank_leftTime>())
        if (!t->IsBeingDestroyed()) return t;
    return nullptr;
}

// Runs on the first use, and again once a scene rebuild has replaced the window: the panel
// hidden, both close buttons wired.
void SetUp() {
    if (window) return;
    engine::GameObject* root = v::trUI_new();
    engine::GameObject* w = root ? engine::Get(*root, "window/rank") : nullptr;
    // Without the panel, window stays empty, so the next call simply searches again.
    if (!w) return;
    window = w;
    content = engine::Get(*w, "layout/scrollview/viewport/content_general");
    for (const char* path : {"btn_close", "layout/btns/btn_close"})
        if (engine::GameObject* o = engine::Get(*w, path))
            if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(Hide);
    // Hiding belongs to the setup, which tr() completes before it returns; Show must therefore
    // fetch the panel first and show it afterwards, or its first opening would be undone.
    tool::HideLayout(*w);
}

engine::ui::Text* TextAt(engine::GameObject* from, std::string_view path) {
    engine::GameObject* o = from ? engine::Get(*from, path) : nullptr;
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

// A null label is skipped, so callers can pass the result of TextAt unchecked and a part absent
// from the layout costs only its own text.
void Write(engine::ui::Text* label, std::string text) {
    if (label) tool::SetLabel(*label, std::move(text));
}

engine::ui::Text* t_myRank() {
    return TextAt(tr(), "layout/scrollview/myItem/t_rankNum");
}
engine::ui::Text* t_myScore() {
    return TextAt(tr(), "layout/scrollview/myItem/t_score");
}
engine::ui::Text* t_desc() {
    return TextAt(tr(), "layout/scrollview/myItem/t_desc");
}

// The name text of a board; -1 for a key that is none of the four.
int BoardNameId(std::string_view board) {
    if (board == "map_general") return 9001;
    if (board == "map_tiny") return 9002;
    if (board == kInfinite) return 9000;
    if (board == "map_boss") return 9006;
    return -1;
}

bool IsStageBoard(std::string_view board) {
    return board == "map_general" || board == "map_tiny" || board == "map_boss";
}

// The player's cleared stage id of a stage board's map, -1 when none.
int ClearedStage(std::string_view board) {
    if (board == "map_general") return userData::cleared_stage_id_general();
    if (board == "map_tiny") return userData::cleared_stage_id_tiny();
    // This line answers for every key other than the two above, not just "map_boss", so callers
    // check IsStageBoard first.
    return userData::cleared_stage_id_boss();
}

std::string Ordinal(const std::string& rank) {
    if (rank == "1") return rank + "st";
    if (rank == "2") return rank + "nd";
    if (rank == "3") return rank + "rd";
    return rank + "th";
}

std::string Seconds(const std::string& score) {
    return tool::TimeString(tool::ToInt(score), "SEC");
}

// Rank and score are blanked as well as the note written, because the same three labels serve all
// boards and would otherwise keep the figures of the one shown before.
void ShowNoProgress() {
    Write(t_myRank(), "");
    Write(t_myScore(), "");
    Write(t_desc(), json::strUI(kTextNoProgress));
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return window.Get();
}

engine::GameObject* trContent_general() {
    SetUp();
    return content.Get();
}

engine::Task<void> Show(std::string board) {
    selected_rank_type = board;
    engine::GameObject* w = tr();
    if (w) tool::ShowLayout(*w);
    // BoardNameId gives -1 for an unknown key, and the title then keeps its previous text.
    if (const int nameId = BoardNameId(board); nameId >= 0)
        Write(TextAt(w, "layout/top/t_title"), json::strUI(kTextTitle) + " - " + json::strUI(nameId));
    // The caches must be loaded before SetUI runs, since it decides from their content whether a
    // refresh can wait for the cool-down.
    auto total = Rank_total::Load();
    co_await std::move(total);
    auto personal = Rank_personal::Load();
    co_await std::move(personal);
    auto draw = SetUI();
    co_await std::move(draw);
    // A window closed while it loaded gets no ticker: nothing would remove it.
    if (!isShow()) co_return;
    // Switching to another board while the window is open finds the ticker already running, so a
    // second loop is never started beside it.
    if (engine::GameObject* host = v::trSystem())
        if (!Ticker(*host)) host->AddComponent<Rank_leftTime>().Init();
}

void Hide() {
    // Ticker skips a component already on its way out, so a second Hide in the same frame destroys
    // nothing twice.
    if (engine::GameObject* host = v::trSystem())
        if (Rank_leftTime* ticker = Ticker(*host)) engine::Destroy(*ticker);
    if (engine::GameObject* w = tr()) tool::HideLayout(*w);
}

engine::Task<void> SetUI() {
    // With data in the cache a refresh happens only when the cool-down is over; without it one is
    // made regardless, as there would be nothing to draw. Either refresh is awaited so that the
    // drawing below uses its answer.
    if (isData_total()) {
        auto due = isRefreshDue();
        if (co_await std::move(due)) {
            auto sync = SyncData();
            co_await std::move(sync);
        }
    } else {
        auto sync = SyncData();
        co_await std::move(sync);
    }
    SetUI_myRank();
    SetUI_list();
}

void SetUI_list() {
    engine::GameObject* list = trContent_general();
    auto board = Rank_total::data.find(selected_rank_type);
    if (!list || board == Rank_total::data.end()) return;
    // All twenty rows are switched off first. Otherwise a board with 7 entries, opened after one
    // with 20, would still show rows 8 to 20 of the other board.
    for (int r = 1; r <= kRows; ++r)
        if (engine::GameObject* row = engine::Get(*list, std::to_string(r))) row->SetActive(false);
    if (!board->second.contains(1)) return;
    // Caps the loop at the rows the layout has: 35 cached entries draw 20 rows, 7 entries draw 7.
    // A rank absent from the cache leaves its row hidden.
    const int n = std::min(kRows, static_cast<int>(board->second.size()));
    for (int r = 1; r <= n; ++r)
        if (board->second.contains(r)) Set_item(selected_rank_type, r);
}

void Set_item(const std::string& board, int rank) {
    engine::GameObject* list = trContent_general();
    engine::GameObject* row = list ? engine::Get(*list, std::to_string(rank)) : nullptr;
    auto cached = Rank_total::data.find(board);
    if (!row || cached == Rank_total::data.end() || !cached->second.contains(rank)) return;
    const leaderboard_top& top = cached->second;
    const leaderboard_row& record = top.at(rank);
    // Undoes the switching-off in SetUI_list; it comes after the checks above, so a row without a
    // record stays hidden.
    row->SetActive(true);
    engine::GameObject* barObject = engine::Get(*row, "progress/bar");
    auto* bar = barObject ? barObject->GetComponent<engine::ui::Image>() : nullptr;
    // Colours exist here for ranks 1 to 3 only; the other bars keep the colour they have in the
    // layout.
    if (bar && rank <= 3) bar->SetColor(tool_color::get("rank_" + std::to_string(rank)));
    Write(TextAt(row, "t_rankNum"), tool::StrN(rank));
    const std::string score = record.contains("Score") ? record.at("Score") : "";
    if (board == kInfinite)
        Write(TextAt(row, "t_score"), Seconds(score));
    else
        Write(TextAt(row, "t_score"), json::strUI(kTextRowScore) + " " + score);
    Write(TextAt(row, "t_nickname"), record.contains("RecordId") ? record.at("RecordId") : "");
    if (bar) {
        auto leader = top.find(1);
        // The leader's score is the full length of the bar: with a leader at 200, a row with 50 is
        // filled to 0.25 and the leader's own row to 1. The division below is done in float, since
        // whole numbers would give 0 for everyone behind the leader.
        const int best = leader != top.end() && leader->second.contains("Score")
                             ? tool::ToInt(leader->second.at("Score"))
                             : 0;
        // A leader without a positive score gives no measure: every bar stays empty.
        bar->SetFillAmount(best > 0 ? static_cast<float>(tool::ToInt(score)) / static_cast<float>(best)
                                    : 0.0f);
    }
}

void SetUI_myRank() {
    const std::string& board = selected_rank_type;
    if (IsStageBoard(board)) {
        // A cleared stage id of 0 already counts as progress and only a negative one means none,
        // whereas the record of the infinite board below must be greater than 0. A key that is
        // none of the four leaves the own row untouched.
        if (ClearedStage(board) >= 0)
            SetUI_myRank_label();
        else
            ShowNoProgress();
    } else if (board == kInfinite) {
        if (userData::getRecord(board) > 0)
            SetUI_myRank_label();
        else
            ShowNoProgress();
    }
}

void SetUI_myRank_label() {
    const std::string& board = selected_rank_type;
    // Removes a no-progress note left by another board; this happens before the early return, so
    // the note goes even when no rank is known yet.
    Write(t_desc(), "");
    auto own = Rank_personal::data.find(board);
    if (own == Rank_personal::data.end() || !own->second.contains("Rank")) {
        // Fills the cache for the next opening; this drawing stays as it is.
        SyncData().Detach();
        return;
    }
    const std::string& rank = own->second.at("Rank");
    // Both spellings stand for a player without a rank and are drawn as a dash.
    if (rank == "-1" || rank == "-") {
        Write(t_myRank(), "-");
        Write(t_myScore(), "-");
    } else {
        Write(t_myRank(), Ordinal(rank));
        if (board == kInfinite)
            Write(t_myScore(), Seconds(own->second.contains("Score") ? own->second.at("Score") : ""));
    }
    // Runs after both branches above, so on a stage board it replaces the dash of an unranked
    // player too. The stage comes from the player's own progress, not from the leaderboard record,
    // and is counted from 1: cleared id 4 is written as 5.
    if (IsStageBoard(board))
        Write(t_myScore(), json::strUI(kTextMyScore) + " " + tool::StrN(ClearedStage(board) + 1));
}

void SetUI_leftTime(const std::string& leftTime) {
    // The ticker computes its text across a wait, so it can arrive after the window has been
    // closed; it is then dropped.
    if (!isShow()) return;
    Write(TextAt(tr(), "layout/top/t_leftTime"), json::strUI(kTextLeftTime) + "\n" + leftTime);
}

bool isShow() {
    engine::GameObject* w = tr();
    return w && w->activeSelf();
}

}  // namespace qm::Rank
