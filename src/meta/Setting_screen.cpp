/*
 * Draws the screen section and pushes the window mode and sync to the display, both from stored
 * data: the flags in userData::data_sys and the preset name in Setting_v. Preset turns that name
 * into a size for both the size row and the windowed mode, so the two agree. SetUI touches only
 * the settings window and the Apply functions only the display, so code that changes a flag has to
 * call both.
 */
#include "meta/Setting_screen.h"

#include "core/tool.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/platform/Display.h"
#include "engine/ui/Image.h"
#include "meta/Setting.h"
#include "meta/Setting_parts.h"
#include "meta/Setting_v.h"
#include "playerdata/userData.h"
#include "sheets/json.h"

namespace qm::Setting_screen {
namespace {

constexpr engine::Color kCurrent{1.0f, 0.6666667f, 0.0f, 1.0f};
constexpr engine::Color kOther{0.85490197f, 0.8666667f, 0.8509804f, 1.0f};

void SetColor(engine::GameObject* content, const char* path, engine::Color c) {
    engine::GameObject* o = Setting_parts::At(content, path);
    if (auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr) image->SetColor(c);
}

// The fallback counts only when the key is absent; a stored value other than exactly "t" reads as
// false.
bool StoredFlag(const std::string& key, bool fallback) {
    auto it = userData::data_sys.find(key);
    return it == userData::data_sys.end() ? fallback : it->second == "t";
}

}  // namespace

bool isFullScreen() {
    return StoredFlag("is_full_screen", true);
}

bool isVsync() {
    return StoredFlag("is_vsync", false);
}

const tsl::ordered_map<std::string, Resolution>& res() {
    // "1024" must stay in the table: Preset starts from it with at(), which throws for a missing
    // key.
    static const tsl::ordered_map<std::string, Resolution> presets = {{"3840", {3840, 2560}},
                                                                      {"2560", {2560, 1440}},
                                                                      {"1920", {1920, 1080}},
                                                                      {"1280", {1280, 720}},
                                                                      {"1024", {1024, 576}}};
    return presets;
}

// "1600" is no preset name, so its number is compared: 1280 fits, 1920 does not, and the result is
// 1280 × 720. For "800" nothing fits and the starting value 1024 × 576 remains.
Resolution Preset(const std::string& resType) {
    if (auto it = res().find(resType); it != res().end()) return it->second;
    const int width = tool::ToInt(resType);
    Resolution best = res().at("1024");
    for (const auto& [name, r] : res())
        if (r.width <= width && r.width > best.width) best = r;
    return best;
}

void Pre() {
    SetUI();
}

void SetUI() {
    engine::GameObject* content = Setting::trContent();
    Setting_parts::SetText(content, "screen/vsync/btn_sync/t", json::strUI(195), true);
    SetUI_vSync();
    SetUI_btns();
    // The size is written even in full screen, where the row is hidden just below. Setting_v must
    // have loaded its record by now, since the preset name comes from there.
    const Resolution r = Preset(Setting_v::resType());
    Setting_parts::SetText(content, "screen/resolution/t_value",
                           std::to_string(r.width) + " × " + std::to_string(r.height));
    if (isFullScreen())
        Hide_resolution();
    else
        Setting_parts::SetActive(content, "screen/resolution", true);
}

void SetUI_btns() {
    engine::GameObject* content = Setting::trContent();
    const bool full = isFullScreen();
    SetColor(content, "screen/btns/btn_fullScreen", full ? kCurrent : kOther);
    SetColor(content, "screen/btns/btn_windowed", full ? kOther : kCurrent);
}

// The image sits on btn_switch itself and not on a child "icon", so Setting_ui::SetSwitch does not
// fit this control.
void SetUI_vSync() {
    engine::GameObject* o = Setting_parts::At(Setting::trContent(), "screen/vsync/btn_sync/btn_switch");
    if (auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr)
        image->SetSprite(isVsync() ? "_ui/btn_switch_on" : "_ui/btn_switch_off");
}

void Hide_resolution() {
    Setting_parts::SetActive(Setting::trContent(), "screen/resolution", false);
}

// The preset matters only for a window: "1920" opens one of 1920 × 1080, while full screen returns
// before it is read.
void Apply_windowMode() {
    if (isFullScreen()) {
        engine::Display::SetFullScreen();
        return;
    }
    const Resolution r = Preset(Setting_v::resType());
    engine::Display::SetWindowed(r.width, r.height);
}

void Apply_vSync() {
    engine::Display::SetVSyncCount(isVsync() ? 1 : 0);
}

}  // namespace qm::Setting_screen
