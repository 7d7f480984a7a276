/*
 * Runs a topic as a chain of steps. Show tests whether the topic may start, SetUI_label decides
 * whether the camera moves first, Set_dialog places and fills the box, and Press_next follows the
 * sheet to the next step or stores the topic and hides the panel. The functions share process_id
 * and isProgress, and pos_target carries the point of one step over to the next.
 */
#include "battle/Tutorial.h"

#include <string>

#include "basecamp/Dialog_unitDetail.h"
#include "battle/Battle.h"
#include "battle/Dialog_unitDetail_ingame.h"
#include "battle/Map.h"
#include "battle/ScreenScroll.h"
#include "core/Timespeed.h"
#include "core/states.h"
#include "core/tool.h"
#include "core/v.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/Setting.h"
#include "playerdata/userData.h"
#include "sheets/json_tutorial.h"

namespace qm::Tutorial {
namespace {

engine::Ref<engine::GameObject> panel;
engine::Ref<engine::GameObject> box;
// Whether pos_target is a point of the battle map (the base steps) rather than one of the
// interface. The origin it starts at is the map's.
bool targetOnMap = true;
const engine::StartValues startValues{panel, box, targetOnMap};

// Both boxes lead to Press_next, so a press on either layout confirms the step. A missing child or
// button is left unbound.
void Bind(engine::GameObject& from, const char* path) {
    if (engine::GameObject* o = engine::Get(from, path))
        if (auto* button = o->GetComponent<engine::ui::Button>()) button->onClick().AddListener(Press_next);
}

// Runs on the first use, and again once a scene rebuild has replaced the panel.
void SetUp() {
    if (panel) return;
    engine::GameObject* ui = v::trUI();
    engine::GameObject* p = ui ? engine::Get(*ui, "window/dialog_tutorial") : nullptr;
    if (!p) return;
    panel = p;
    box = engine::Get(*p, "box_bottom");
    Bind(*p, "box_top/layout");
    Bind(*p, "box_bottom/layout");
    // The box animates at normal speed while the step slows the game.
    for (auto* animator : p->GetComponentsInChildren<engine::anim::Animator>(true))
        animator->SetUpdateMode(engine::anim::Animator::UpdateMode::UnscaledTime);
    if (box) box->SetActive(false);
    // A newly bound panel shows no box. Left set from the old panel, the flag would make Show
    // refuse further topics.
    isProgress = false;
}

bool ConditionHolds(int topic_id) {
    if (topic_id == 10) return userData::isTutorial_complete(100);
    if (topic_id == 20) {
        // Topic 20 comes after 100 and 10, and its first step glides to the first ally, hence the
        // test for a child below.
        if (!userData::isTutorial_complete(10) || !userData::isTutorial_complete(100)) return false;
        if (Battle::exp_point <= 1) return false;
        engine::GameObject* world = v::trIngame();
        engine::GameObject* ally = world ? engine::Find(*world, "layout/ally") : nullptr;
        return ally && ally->childCount() > 0;
    }
    return true;
}

// A missing root or child gives the origin, not the default point of the panel.
engine::Vec3 WorldOf(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root ? engine::Get(*root, path) : nullptr;
    return o ? o->position() : engine::Vec3{0, 0, 0};
}

engine::Vec3 DefaultPoint() {
    const engine::Vec3 p = WorldOf(tr(), "pos_default");
    return {p.x, p.y, 0};
}

// Glides the camera to a battle-map point, then shows the step's box; the box waits for a
// step that is still current when the glide arrives (a battle end may have hidden it).
void GlideThenShow(engine::Vec3 world) {
    engine::GameObject* host = v::trSystem();
    auto* scroll = host ? host->GetComponent<ScreenScroll>() : nullptr;
    if (!scroll) {
        Set_dialog();
        return;
    }
    const int step = process_id;
    scroll->FocusToBack(world.x, world.y, [step] {
        if (isProgress && process_id == step) Set_dialog();
    });
}

std::string Coloured(std::string text) {
    const std::string yellow(v::str_color16_yellow);
    // The search resumes behind the inserted text, so a replacement is not scanned again; the 8 in
    // the second loop is the length of "</color>". "#<Tap#> here" becomes the yellow tag followed
    // by "Tap</color> here".
    for (size_t at = text.find("#<"); at != std::string::npos; at = text.find("#<", at + yellow.size()))
        text.replace(at, 2, yellow);
    for (size_t at = text.find("#>"); at != std::string::npos; at = text.find("#>", at + 8))
        text.replace(at, 2, "</color>");
    return text;
}

}  // namespace

engine::GameObject* tr() {
    SetUp();
    return panel.Get();
}

engine::GameObject* trBox_bottom() {
    SetUp();
    return box.Get();
}

void Show(int topic_id) {
    SetUp();
    if (Battle::isFloating) return;
    if (states::isIngamePlay && (Dialog_unitDetail_ingame::isShow() || Setting::isShow())) return;
    if (isProgress) return;
    if (userData::isTutorial_complete(topic_id)) return;
    isProgress = true;
    if (ConditionHolds(topic_id)) {
        selected_topic_id = process_id = topic_id;
        tool::tshow("----------------------------------- topic id : " + std::to_string(topic_id));
        SetUI_label();
    } else {
        // A topic whose condition fails never reaches selected_topic_id, which still names the
        // previous one. Hide clears isProgress, and if that previous topic was a completed 100 it
        // goes on to ask for topic 10.
        Hide();
    }
}

void SetUI_label() {
    switch (process_id) {
        case 20: {
            engine::GameObject* world = v::trIngame();
            engine::GameObject* ally = world ? engine::Find(*world, "layout/ally") : nullptr;
            // Without an ally the box still appears at once. isProgress is already set, so a step
            // that showed nothing would leave the player no button to end the topic.
            if (ally && ally->childCount() > 0)
                GlideThenShow(ally->child(0).position());
            else
                Set_dialog();
            return;
        }
        // These steps depend on the step before them: pos_target and targetOnMap still hold its
        // values, since Set_dialog overwrites them only after they have been read here.
        case 30:
        case 31:
        case 40:
        case 41:
            // The previous step's target; an interface point stands for the map point under it.
            GlideThenShow(targetOnMap ? pos_target : tool::Pos_screenToWorld(pos_target));
            return;
        case 110: {
            engine::GameObject* tombs = Map::objMap ? engine::Find(*Map::objMap, "tombs") : nullptr;
            if (tombs && tombs->childCount() > 0)
                GlideThenShow(tombs->child(0).position());
            else
                Set_dialog();
            return;
        }
        case 111: {
            const engine::Vec2 base = Map::pos_base();
            GlideThenShow({base.x, base.y, 0});
            return;
        }
        default:
            Set_dialog();
    }
}

void Set_dialog() {
    engine::GameObject* p = tr();
    if (!p) return;
    // Press_next has put the time scale back to 1, so the slow speed is asked for again at each
    // step.
    if (states::isIngamePlay) Timespeed::Set_slow();
    tool::ShowLayout(*p);
    // The point in interface coordinates where the step aims, and where the box goes.
    engine::Vec3 onScreen = DefaultPoint();
    switch (process_id) {
        case 10:
        case 11:
        case 21:
            onScreen = WorldOf(v::trUI_new(), "window/hud_ingame/bottom/deck/2/icon");
            pos_target = onScreen;
            break;
        case 30:
        case 31: {
            const engine::Vec2 base = Map::pos_base();
            // For the base steps pos_target stays in map coordinates while onScreen gets the
            // matching pixels; the other cases store the same point in both.
            pos_target = {base.x, base.y, 0};
            const engine::Vec2 screen = tool::Pos_worldToScreen(pos_target);
            onScreen = {screen.x, screen.y, 0};
            break;
        }
        case 50:
        case 51:
            // Without the detail panel or its "bg" child, onScreen keeps the default point.
            if (engine::GameObject* detail = Dialog_unitDetail::tr())
                if (engine::GameObject* bg = engine::Find(*detail, "layout/part/0/bg"))
                    onScreen = bg->position();
            pos_target = onScreen;
            break;
        default:
            pos_target = onScreen;
    }
    // Must change together with pos_target, because it tells the next step which coordinates that
    // point is in.
    targetOnMap = process_id == 30 || process_id == 31;
    if (engine::GameObject* b = trBox_bottom()) {
        b->SetActive(true);
        const engine::Vec3 at = b->position();
        // The box takes only the target's height and keeps its own x; the tale then slides
        // sideways to the target. For an unscaled, unrotated box at x 500 and a target at x 620,
        // the tale's local x is 120.
        b->SetPosition({at.x, onScreen.y, 0});
        if (engine::GameObject* tale = engine::Get(*b, "tale")) {
            tale->SetLocalPosition({b->InverseTransformPoint(onScreen).x, 0, 0});
            tale->SetActive(json_tutorial::isTale(process_id));
        }
        tool::tshow("--------------------------------- > process id : " + std::to_string(process_id));
        if (engine::GameObject* label = engine::Get(*b, "layout/t"))
            if (auto* text = label->GetComponent<engine::ui::Text>())
                tool::SetLabel(*text,
                               process_id < 0 ? std::string() : Coloured(json_tutorial::desc(process_id)));
    }
}

void Press_next() {
    if (!isProgress) return;
    engine::Time::SetTimeScale(1);
    process_id = json_tutorial::next_id(process_id);
    // An id of 0 or below marks the end of the chain.
    if (process_id > 0) {
        SetUI_label();
        return;
    }
    // Completion is stored under the topic's id, not the last step's, and before Hide, which
    // checks topic 100 for completion to continue with topic 10.
    userData::Set_complete_tutorial(selected_topic_id);
    userData::Save_tutorial().Detach();
    Hide();
}

void Hide() {
    engine::GameObject* b = trBox_bottom();
    // The box's visibility is read before it is switched off below. A topic that was dropped, or
    // whose first glide has not arrived, has not slowed the game and has nothing to restore.
    if (states::isIngamePlay && b && b->activeSelf()) Timespeed::Set_restore();
    if (engine::GameObject* p = tr()) tool::HideLayout(*p);
    if (b) b->SetActive(false);
    isProgress = false;
    // Comes after isProgress is cleared, since Show returns at once while a topic runs.
    if (selected_topic_id == 100 && userData::isTutorial_complete(100)) Show(10);
}

}  // namespace qm::Tutorial
