/*
 * Walks a soldier to a point on the navigation mesh. Init gives the object an agent and a line and
 * must run first, since the other methods reach both through the references it sets. MoveTo stores
 * the goal, and Update re-sends it, tests for arrival and redraws the line until Finish ends the
 * walk.
 */
#include "battle/Unit_mover.h"

#include "battle/Unit.h"
#include "battle/Unit_stat.h"
#include "battle/units/Unit_soldier_bumerang.h"
#include "core/v.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteCatalogue.h"

namespace qm {

void Unit_mover::Init(Unit& owner) {
    unit = &owner;
    engine::GameObject& obj = gameObject();
    engine::Vec3 p = obj.position();
    obj.SetPosition({p.x, p.y, 0});
    auto& a = obj.AddComponent<engine::NavMeshAgent>();
    a.SetUpdateRotation(false);
    a.SetAutoBraking(false);
    a.SetRadius(0.26f);
    a.SetAngularSpeed(360);
    a.SetAcceleration(100);
    // The stat is scaled by a tenth, so a move speed of 20 gives the agent a speed of 2; without
    // stats the soldier stands still.
    a.SetSpeed(owner.stat ? owner.stat->move_speed() * 0.1f : 0);
    a.ResetPath();
    agent = &a;
    if (auto* soldier = obj.GetComponent<Unit_soldier_bumerang>()) soldier->SetAnimation_run();

    engine::GameObject* range = engine::Find(obj, "range");
    engine::GameObject* line = engine::Find(obj, "range/lineTarget");
    // Finish destroys the renderer but leaves this object in place, so a later walk finds it here
    // and gives it a new renderer below.
    if (!line) {
        line = &engine::CreateObject("lineTarget", range ? range : &obj);
    }
    line->SetParent(range ? *range : obj, false);
    line->SetLocalScale(v::default_size);
    auto* lr = line->GetComponent<engine::render::LineRenderer>();
    if (!lr) lr = &line->AddComponent<engine::render::LineRenderer>();
    lr->SetStartWidth(0.5f);
    lr->SetEndWidth(0.5f);
    lr->SetMaterial(engine::render::Sprites::Get("new/ui/lineTarget"));
    lr->SetSortingOrder(0);
    lr->SetUseWorldSpace(true);
    goLineTarget = line;
    lineRenderer = lr;
}

void Unit_mover::MoveTo(float x, float y) {
    pos_targetMove = {x, y, 0};
    if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination({x, y});
    if (engine::GameObject* fxs = v::trFxs()) {
        if (engine::GameObject* fx = engine::Instantiate("new/ui/fx_targetPoint", fxs, pos_targetMove)) {
            fx->SetLocalScale(v::default_size);
            engine::Destroy(*fx, 1);
        }
    }
    if (auto* soldier = gameObject().GetComponent<Unit_soldier_bumerang>()) soldier->SetSprite_dir(x, y);
}

void Unit_mover::Update() {
    if (!unit) return;
    engine::NavMeshAgent* a = agent.Get();
    if (!a) return;
    // The timer is not wound back: with frames of 0.03 s it reaches 0.12 on the fourth, the fifth
    // sets the flag, and from then on the arrival test runs each frame. A lost path ends the walk
    // even before that.
    if (cool_move_timer < cool_move)
        cool_move_timer += static_cast<float>(engine::Time::deltaTime());
    else
        isReadyMove = true;
    if (a->pathStatus() != engine::NavMeshPathStatus::PathComplete) {
        Finish();
        return;
    }
    isPath = true;
    engine::Vec3 p = gameObject().position();
    if (isReadyMove) {
        // With 0.5 units left the goal is sent again; with 0.25 left the walk ends.
        if (engine::Vec2::Distance(p.xy(), pos_targetMove.xy()) > kArrive) {
            a->SetDestination(pos_targetMove.xy());
        } else {
            Finish();
            return;
        }
    }
    if (auto* lr = lineRenderer.Get())
        lr->SetPositions({{p.x, p.y, 0}, {pos_targetMove.x, pos_targetMove.y, 0}});
}

void Unit_mover::Finish() {
    if (auto* soldier = gameObject().GetComponent<Unit_soldier_bumerang>()) soldier->SetAnimation_idle();
    if (auto* lr = lineRenderer.Get()) engine::Destroy(*lr);
    if (engine::NavMeshAgent* a = agent.Get()) a->ResetPath();
    isPath = false;
    // Removing the mover also removes the agent, through OnDestroy.
    engine::Destroy(*this);
}

void Unit_mover::OnDestroy() {
    if (engine::NavMeshAgent* a = agent.Get()) engine::Destroy(*a);
}

}  // namespace qm
