/*
 * Turns JSON component nodes into configured Animator and ParticleEmitter components.
 * RegisterAnimTypes puts the two builders into the ComponentTypes table under their type names,
 * and the layout loader looks them up there by a component's "type" text. A builder adds its
 * component to the object first, then reads settings through a PropReader, which gathers failures
 * until Finish turns them into the result and the error text. In the animator builder the order
 * counts: transitions, followers and the default state are checked against the states already
 * read.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/assets/PropReader.h"
#include "engine/render/SpriteCatalogue.h"

namespace engine::anim {
namespace {

using assets::PropReader;

// A plain text is the short form: "idle" gives a state with that name and the struct's defaults,
// so its length is 0 and it shows nothing. An object is read key by key. On false the caller drops
// the whole state, so a half-read one does not reach the controller.
bool ReadState(const nlohmann::json& j, AnimState& s, std::string& error) {
    if (j.is_string()) {
        s.name = j.get<std::string>();
        return true;
    }
    PropReader p(j);
    if (!p.String("name", s.name) || s.name.empty()) p.Fail("name", "a state needs a name");
    p.Float("length", s.length);
    p.Bool("loop", s.loop);
    p.String("next", s.next);
    if (const nlohmann::json* frames = p.Raw("frames")) {
        if (!frames->is_array())
            p.Fail("frames", "expected a list of sprite names");
        else
            for (const auto& f : *frames) {
                if (!f.is_string()) {
                    p.Fail("frames", "expected a list of sprite names");
                    break;
                }
                // Sprites are looked up while loading, so playing the state later needs no lookup
                // by name.
                s.frames.push_back(render::Sprites::Get(f.get<std::string>()));
            }
    }
    if (const nlohmann::json* a = p.Raw("alpha")) {
        if (a->is_array() && a->size() == 2 && (*a)[0].is_number() && (*a)[1].is_number())
            s.alpha = std::make_pair((*a)[0].get<float>(), (*a)[1].get<float>());
        else
            p.Fail("alpha", "expected [from, to]");
    }
    if (const nlohmann::json* sc = p.Raw("scale")) {
        auto vec = [](const nlohmann::json& v, Vec3& out) {
            // Two or three numbers are accepted; a missing z becomes 1, so [2, 3] reads as (2, 3,
            // 1) and leaves depth unscaled.
            if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
            for (const auto& e : v)
                if (!e.is_number()) return false;
            out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 1.0f};
            return true;
        };
        // Both ends go to locals first, so s.scale stays unset unless the whole pair is good.
        Vec3 from, to;
        if (sc->is_array() && sc->size() == 2 && vec((*sc)[0], from) && vec((*sc)[1], to))
            s.scale = std::make_pair(from, to);
        else
            p.Fail("scale", "expected [[x, y(, z)], [x, y(, z)]] (from, to)");
    }
    p.Float("shake", s.shake);
    p.Float("rotate", s.rotate);
    return p.Finish(error);
}

bool BuildAnimator(GameObject& obj, const nlohmann::json& j, std::string& error) {
    // The component is added before any key is read, so it stays on the object even when this
    // builder answers false.
    auto& a = obj.AddComponent<Animator>();
    PropReader p(j);
    auto ctrl = std::make_shared<AnimController>();
    if (const nlohmann::json* states = p.Raw("states")) {
        if (!states->is_array()) {
            p.Fail("states", "expected a list of states");
        } else {
            // Reading stops at the first bad state, and the index in the message tells which one
            // it was.
            for (size_t i = 0; i < states->size() && !p.failed(); ++i) {
                AnimState s;
                std::string err;
                if (!ReadState((*states)[i], s, err))
                    p.Fail("states/" + std::to_string(i) + err, "bad state");
                else
                    ctrl->states.push_back(std::move(s));
            }
        }
    }
    if (const nlohmann::json* ts = p.Raw("transitions")) {
        if (!ts->is_array()) {
            p.Fail("transitions", "expected a list of transitions");
        } else {
            for (size_t i = 0; i < ts->size() && !p.failed(); ++i) {
                PropReader tp((*ts)[i]);
                AnimTransition t;
                tp.String("from", t.from);
                if (!tp.String("to", t.to)) tp.Fail("to", "a transition needs a target state");
                if (!tp.String("parameter", t.parameter))
                    tp.Fail("parameter", "a transition needs a parameter");
                // Without this key the value stays 0, which is also what GetInteger answers for a
                // parameter that was not set. Such a transition can therefore fire when some other
                // parameter is set first.
                tp.Int("equals", t.equals);
                std::string err;
                // The order matters: the target is looked up only once the transition itself has
                // read well, so a missing "to" is reported as missing and not as an unknown state.
                if (!tp.Finish(err))
                    p.Fail("transitions/" + std::to_string(i) + err, "bad transition");
                else if (!ctrl->Find(t.to))
                    p.Fail("transitions/" + std::to_string(i) + "/to", "unknown state '" + t.to + "'");
                else
                    ctrl->transitions.push_back(std::move(t));
            }
        }
    }
    // Followers are checked after all states are read, so a state may name one that stands later
    // in the list, or itself.
    for (const AnimState& s : ctrl->states)
        if (!s.next.empty() && !ctrl->Find(s.next))
            p.Fail("states", "state '" + s.name + "' is followed by the unknown state '" + s.next + "'");
    if (p.String("defaultState", ctrl->defaultState) && !ctrl->Find(ctrl->defaultState))
        p.Fail("defaultState", "unknown state '" + ctrl->defaultState + "'");
    // The controller is handed over once it is filled, because the animator holds it as const from
    // here on. The default state is not entered yet; Start does that.
    a.SetController(ctrl);
    float speed = 1;
    if (p.Float("speed", speed)) a.SetSpeed(speed);
    // Starts from the animator's present mode, so a missing key changes nothing.
    Animator::UpdateMode m = a.updateMode();
    if (p.Enum(
            "updateMode", m,
            {{"Normal", Animator::UpdateMode::Normal}, {"UnscaledTime", Animator::UpdateMode::UnscaledTime}}))
        a.SetUpdateMode(m);
    bool on = true;
    if (p.Bool("enabled", on)) a.SetEnabled(on);
    return p.Finish(error);
}

bool BuildParticles(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& e = obj.AddComponent<ParticleEmitter>();
    PropReader p(j);
    p.Bool("playOnAwake", e.playOnAwake);
    p.Bool("loop", e.loop);
    p.Float("duration", e.duration);
    p.Float("rate", e.rate);
    p.Int("burst", e.burst);
    p.Int("maxParticles", e.maxParticles);
    // A pair is [min, max]: a lifetime of [0.5, 1.5] sets lifetimeMin to 0.5 and lifetimeMax to
    // 1.5. The same local serves both pairs, so each is copied out right after its own read.
    Vec2 range;
    if (p.Vec2("lifetime", range)) e.lifetimeMin = range.x, e.lifetimeMax = range.y;
    if (p.Vec2("speed", range)) e.speedMin = range.x, e.speedMax = range.y;
    p.Float("angle", e.angle);
    p.Float("spread", e.spread);
    p.Float("startSize", e.startSize);
    p.Float("endSize", e.endSize);
    p.Color("startColor", e.startColor);
    p.Color("endColor", e.endColor);
    p.Float("gravity", e.gravity);
    p.Bool("worldSpace", e.worldSpace);
    int seed = 1;
    // The file's value is read as an int and then widened; a negative one wraps, so -1 becomes the
    // largest 64-bit value.
    if (p.Int("seed", seed)) e.seed = static_cast<uint64_t>(seed);
    int order = 0;
    if (p.Int("sortingOrder", order)) e.SetSortingOrder(order);
    std::string sprite;
    // An empty name leaves the sprite null, and DrawWorld then draws its quads with a null bitmap.
    if (p.String("sprite", sprite) && !sprite.empty()) e.sprite = render::Sprites::Get(sprite);
    bool on = true;
    if (p.Bool("enabled", on)) e.SetEnabled(on);
    return p.Finish(error);
}

}  // namespace

// Has to run before a layout that uses these types is built, or the loader reports them as unknown
// component types.
void RegisterAnimTypes() {
    ComponentTypes::Register("Animator", BuildAnimator);
    ComponentTypes::Register("ParticleEmitter", BuildParticles);
}

}  // namespace engine::anim
