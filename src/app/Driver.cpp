/*
 * Drives the running game from outside as a tester would: it advances frames until a condition
 * holds, checks what is shown, and feeds pointer and keyboard input. Waits run the runtime's
 * frames, while the Expect methods judge the present state without running one. Press and Drag
 * find the object, work out a screen point, ask what lies on top there, and then push events with
 * a frame after each. Problems come back as a Result with a message that names the object or the
 * cause.
 */
#include "app/Driver.h"

#include "core/DateTime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <filesystem>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AccountPicker.h"
#include "services/LocalIdentity.h"
#include "services/Services.h"

namespace app {

namespace {
// %g drops needless zeros for the messages: 5.0 gives "5 s" and 0.25 gives "0.25 s".
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

// Whether an enabled component of the object takes clicks (a button, a toggle).
bool HandlesClicks(const engine::GameObject& obj) {
    for (size_t i = 0; i < obj.componentCount(); ++i) {
        engine::Component& c = obj.component(i);
        // A disabled control does not count, so it is not blamed for taking a click.
        if (c.isActiveAndEnabled() && dynamic_cast<engine::ui::IPointerClickHandler*>(&c)) return true;
    }
    return false;
}
}  // namespace

// Leaves utcMs untouched when the text cannot be parsed.
bool ParseStamp(const std::string& s, int64_t& utcMs) {
    auto t = qm::DateTime::Parse14(s);
    if (!t) return false;
    utcMs = t->ms;
    return true;
}

// A condition that holds counts as success even if the game has also asked to quit; only after a
// failed wait is the quit told apart from the timeout.
Result Driver::StepUntil(const std::function<bool()>& condition, double realSeconds) {
    if (rt_.RunUntil(condition, realSeconds)) return Result::Ok();
    if (rt_.quitRequested()) return Result::Fail("the game quit while waiting");
    return Result::Fail("timed out");
}

Result Driver::WaitReal(double seconds) {
    double end = engine::Time::realtimeSinceStartup() + seconds;
    // The extra second of limit lets the condition end the wait, not the timeout. The 1e-9 accepts
    // a clock that stops a rounding error short of the end.
    return StepUntil([&] { return engine::Time::realtimeSinceStartup() + 1e-9 >= end; }, seconds + 1.0);
}

Result Driver::WaitGame(double seconds) {
    double end = engine::Time::time() + seconds;
    // Game time can stand still, so the limit is counted in real time; without it a paused game
    // would hold the wait for good.
    auto r = StepUntil([&] { return engine::Time::time() + 1e-9 >= end; }, kGameWaitRealLimit);
    if (!r) return Result::Fail("game time did not advance " + Seconds(seconds) + " (" + r.message + ")");
    return r;
}

// The quit is tested before each frame, so a quit requested during the last one still gives Ok. A
// count of 0 or less runs nothing and succeeds.
Result Driver::WaitFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        if (rt_.quitRequested()) return Result::Fail("the game quit while waiting");
        rt_.Frame();
    }
    return Result::Ok();
}

// A missing object counts as inactive. WaitInactive and ExpectInactive therefore also succeed for
// a destroyed object or a misspelt path.
bool Driver::IsActive(const std::string& path) const {
    engine::GameObject* o = engine::FindPath(path);
    return o && o->activeInHierarchy();
}

Result Driver::WaitActive(const std::string& path, double seconds) {
    // Success and a quit are passed on as they are; what remains is a timeout, which gets a
    // message naming the object.
    if (auto r = StepUntil([&] { return IsActive(path); }, seconds); r || rt_.quitRequested()) return r;
    return Result::Fail("'" + path + "' did not become active within " + Seconds(seconds));
}

Result Driver::WaitInactive(const std::string& path, double seconds) {
    if (auto r = StepUntil([&] { return !IsActive(path); }, seconds); r || rt_.quitRequested()) return r;
    return Result::Fail("'" + path + "' did not become inactive within " + Seconds(seconds));
}

Result Driver::ExpectActive(const std::string& path) {
    return IsActive(path) ? Result::Ok() : Result::Fail("expected '" + path + "' to be active");
}

Result Driver::ExpectInactive(const std::string& path) {
    return !IsActive(path) ? Result::Ok() : Result::Fail("expected '" + path + "' to be inactive");
}

Result Driver::ExpectLog(const std::string& text) {
    return engine::LogContains(text) ? Result::Ok()
                                     : Result::Fail("expected a log line containing '" + text + "'");
}

Result Driver::SetClock(const std::string& stamp) {
    int64_t ms = 0;
    // The clock is changed only once the whole stamp has been read, so a bad stamp leaves it as it
    // was.
    if (!ParseStamp(stamp, ms)) return Result::Fail("expected a time as yyyyMMddHHmmss, not '" + stamp + "'");
    engine::DeviceClock::Set(ms);
    return Result::Ok();
}

// Queues an answer for the scripted account picker, so it must be called before the sign-in that
// will ask for one. "cancel" and "fault" are reserved words, and other text is taken as an e-mail.
// The error text matters for "fault" alone.
Result Driver::Pick(const std::string& answer, const std::string& error) {
    services::Services* s = services::Services::Current();
    if (!s) return Result::Fail("this run has no outside services");
    services::LocalIdentity& identity = s->identity();
    // Compares addresses: an answer pushed to the scripted picker would go unused if the run asks
    // a different one.
    if (&identity.picker() != &identity.scriptedPicker())
        return Result::Fail("this run's account picker is not the scripted one");
    if (answer == "cancel") {
        identity.scriptedPicker().Push(services::PickOutcome::Cancel());
    } else if (answer == "fault") {
        identity.scriptedPicker().Push(
            services::PickOutcome::Fault(error.empty() ? "the scripted account picker failed" : error));
    } else {
        const auto& accounts = identity.testAccounts();
        // The e-mail must match exactly. A typing error fails here, at the step that made it,
        // instead of later during the sign-in.
        if (std::none_of(accounts.begin(), accounts.end(),
                         [&](const services::TestAccount& a) { return a.email == answer; }))
            return Result::Fail("no local test account has the e-mail '" + answer + "' (see " +
                                services::LocalIdentity::kAccountsFileName + ")");
        identity.scriptedPicker().Push(services::PickOutcome::Complete(answer));
    }
    return Result::Ok();
}

Result Driver::Quit() {
    rt_.RequestQuit();
    return Result::Ok();
}

Result Driver::ReadText(const std::string& path, std::string& out) const {
    // Cleared first, so that a failed read does not leave the text of an earlier one.
    out.clear();
    engine::GameObject* o = engine::FindPath(path);
    if (!o) return Result::Fail("no object '" + path + "'");
    if (!o->activeInHierarchy()) return Result::Fail("'" + path + "' is not active");
    // Tested before the label, so an object that has both reports what was typed into the field.
    if (auto* field = o->GetComponent<engine::ui::InputField>()) {
        out = field->text();
        return Result::Ok();
    }
    if (auto* label = o->GetComponent<engine::ui::Text>()) {
        out = label->visibleText();
        return Result::Ok();
    }
    return Result::Fail("'" + path + "' has no label");
}

// Looks for the text anywhere in what is shown, so "12" also matches "120", and an empty text
// matches once the object can be read.
Result Driver::WaitText(const std::string& path, const std::string& text, double seconds) {
    std::string shown;
    Result last = Result::Ok();
    // Calls RunUntil directly because the last read is needed afterwards: a missing or inactive
    // object is reported as such, not as a timeout.
    bool held = rt_.RunUntil(
        [&] {
            last = ReadText(path, shown);
            return last && shown.find(text) != std::string::npos;
        },
        seconds);
    if (held) return Result::Ok();
    if (!last) return last;
    if (rt_.quitRequested()) return Result::Fail("the game quit while waiting");
    return Result::Fail("'" + path + "' did not show '" + text + "' within " + Seconds(seconds) +
                        " (it shows '" + shown + "')");
}

Result Driver::ExpectText(const std::string& path, const std::string& text) {
    std::string shown;
    if (Result r = ReadText(path, shown); !r) return r;
    if (shown.find(text) != std::string::npos) return Result::Ok();
    return Result::Fail("expected '" + path + "' to show '" + text + "', it shows '" + shown + "'");
}

// The point and onInterface are meaningful only when the result is Ok. The test for an input
// system here is what lets Press and Drag use it without asking again.
Result Driver::Target(const std::string& path, engine::GameObject*& obj, engine::Vec2& point,
                      bool& onInterface) const {
    obj = engine::FindPath(path);
    if (!obj) return Result::Fail("no object '" + path + "'");
    if (!obj->activeInHierarchy()) return Result::Fail("'" + path + "' is not active");
    if (!engine::input::InputSystem::Current()) return Result::Fail("this run has no input system");
    return PressPoint(*obj, point, onInterface);
}

Result Driver::PressPoint(engine::GameObject& obj, engine::Vec2& point, bool& onInterface) const {
    // Brings the layout up to date first, since a rectangle changed since the last frame would
    // otherwise give an old point.
    engine::ui::CanvasSystem::UpdateLayout();
    onInterface = engine::ui::Canvas::RootOf(obj) != nullptr;
    if (onInterface) {
        // Interface world coordinates are screen pixels.
        engine::render::Rect r = engine::ui::RectTransform::LocalRectOf(obj);
        // The middle of the rectangle, which need not be the object's own position. An object in
        // the world is aimed at by its position instead.
        point = obj.TransformPoint({r.center(), 0}).xy();
    } else {
        engine::render::Camera* cam = engine::render::Camera::main();
        if (!cam) return Result::Fail("'" + obj.Path() + "' is in the world and no camera shows it");
        point = cam->WorldToScreenPoint(obj.position()).xy();
    }
    float w = static_cast<float>(engine::render::Screen::width()),
          h = static_cast<float>(engine::render::Screen::height());
    // The right and top limits are outside: on a screen 1280 wide, x = 1279 is accepted and x =
    // 1280 is refused.
    if (point.x < 0 || point.y < 0 || point.x >= w || point.y >= h) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " is off screen at (%.0f, %.0f)", point.x, point.y);
        return Result::Fail("'" + obj.Path() + "'" + buf);
    }
    return Result::Ok();
}

// Decides whether a press would reach the object. Objects in the world pass untested, since the
// raycast concerns the interface. If the object itself takes clicks, the path from the hit up to
// it must hold no other control: a row with a delete button in its middle fails and names the
// button. A plain panel is not held to this.
Result Driver::CheckLanding(const std::string& path, engine::GameObject* obj, engine::GameObject* top,
                            bool onInterface) const {
    if (!onInterface) return Result::Ok();
    if (!top) return Result::Fail("nothing on '" + path + "' catches the pointer (no raycast target there)");
    if (!top->IsChildOf(*obj))
        return Result::Fail("the press on '" + path + "' landed on '" + top->Path() + "' in front of it");
    // A control inside the object would take the click for itself.
    if (HandlesClicks(*obj))
        for (engine::GameObject* o = top; o && o != obj; o = o->parent())
            if (HandlesClicks(*o))
                return Result::Fail("the press on '" + path + "' is taken by '" + o->Path() + "' inside it");
    return Result::Ok();
}

// Makes the checks of a press without pushing input or running a frame. Without an event system
// nothing is hit, so an interface object fails.
Result Driver::Reaches(engine::GameObject& obj) const {
    engine::Vec2 p;
    bool ui = false;
    if (Result r = PressPoint(obj, p, ui); !r) return r;
    auto* es = engine::ui::EventSystem::Current();
    return CheckLanding(obj.Path(), &obj, es ? es->RaycastTop(p) : nullptr, ui);
}

Result Driver::Press(const std::string& path) {
    engine::GameObject* obj = nullptr;
    engine::Vec2 p;
    bool ui = false;
    if (Result r = Target(path, obj, p, ui); !r) return r;
    auto* es = engine::ui::EventSystem::Current();
    engine::GameObject* top = es ? es->RaycastTop(p) : nullptr;
    // Judged before the frames: the press may destroy what it landed on.
    Result landing = CheckLanding(path, obj, top, ui);
    auto* in = engine::input::InputSystem::Current();
    // Down and up go into separate frames, so the game sees the button held for one frame. They
    // are sent even when the landing was judged wrong, so a failed result does not mean that
    // nothing was pressed.
    in->Push(engine::input::InputEvent::Down(p));
    rt_.Frame();
    in->Push(engine::input::InputEvent::Up(p));
    rt_.Frame();
    return landing;
}

// Checks the starting point as Press does, but not the destination, which may lie off screen.
Result Driver::Drag(const std::string& path, float screenX, float screenY) {
    engine::GameObject* obj = nullptr;
    engine::Vec2 p;
    bool ui = false;
    if (Result r = Target(path, obj, p, ui); !r) return r;
    auto* es = engine::ui::EventSystem::Current();
    engine::GameObject* top = es ? es->RaycastTop(p) : nullptr;
    Result landing = CheckLanding(path, obj, top, ui);
    auto* in = engine::input::InputSystem::Current();
    constexpr int kSteps = 8;
    engine::Vec2 to{screenX, screenY};
    in->Push(engine::input::InputEvent::Down(p));
    rt_.Frame();
    for (int i = 1; i <= kSteps; ++i) {
        // The cast keeps the division from being done in integers, which would give 0 until the
        // last step. From x = 100 to x = 180 the moves go to 110, 120 and so on up to 180, one a
        // frame.
        in->Push(engine::input::InputEvent::Move(engine::Vec2::Lerp(p, to, static_cast<float>(i) / kSteps)));
        rt_.Frame();
    }
    in->Push(engine::input::InputEvent::Up(to));
    rt_.Frame();
    return landing;
}

Result Driver::Type(const std::string& path, const std::string& text) {
    engine::GameObject* o = engine::FindPath(path);
    engine::ui::InputField* field = o ? o->GetComponent<engine::ui::InputField>() : nullptr;
    // A missing object is left to Press, which reports it and returns before the null field is
    // used.
    if (o && !field) return Result::Fail("'" + path + "' has no input field");
    if (Result r = Press(path); !r) return r;
    // The press can land properly and still not start editing; typing then would send the text
    // nowhere.
    if (!field->isFocused())
        return Result::Fail("'" + path + "' did not start editing (is it interactable?)");
    auto* in = engine::input::InputSystem::Current();
    // The three events share one frame, so their order matters: Return must follow the text it
    // confirms.
    in->Push(engine::input::InputEvent::Typed(text));
    in->Push(engine::input::InputEvent::KeyPress(engine::input::Key::Return));
    in->Push(engine::input::InputEvent::KeyRelease(engine::input::Key::Return));
    rt_.Frame();
    return Result::Ok();
}

Result Driver::Screenshot(const std::string& file) {
    auto* r = engine::render::Renderer::Current();
    if (!r) return Result::Fail("this run has no renderer");
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has no parent and needs no directory. An error in creating one is not
    // reported here; the save that follows fails with its own message.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!r->SaveScreenshot(file, error)) return Result::Fail(error);
    engine::LogInfo("Screenshot written to " + file);
    return Result::Ok();
}

}  // namespace app
