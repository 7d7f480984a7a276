/*
 * Finds the scene's fixed objects by path or tag and keeps them in one shared registry, and
 * supplies fonts, language codes, the version text and random values. Apart from trLayerDrag, the
 * object getters run SetUp first; it fills the fixed entries once and empties the whole registry
 * when the canvas it had found is gone. Many first-use entries are searched below the fixed ones
 * and so depend on them. The label functions take their font from the current interface language,
 * and the sweep over the canvas skips labels with a fontFixer.
 */
#include "core/v.h"

#include <cmath>
#include <map>

#include "core/CameraWork.h"
#include "core/configs.h"
#include "core/keys.h"
#include "core/tool.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Statics.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"

namespace qm::v {
namespace {

// Holds Refs rather than raw pointers: a Ref reads as null once its object is destroyed, which is
// what SetUp and trLayerDrag test.
struct Registry {
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> objects;
    std::map<std::string, bool, std::less<>> looked;  // first-use keys already searched
    bool setUp = false;
    // Stays false when the canvas was missing at set-up; the registry is then not rebuilt, and the
    // missing entries stay missing.
    bool canvasBound = false;
    engine::Ref<engine::GameObject> layerDrag;
    bool camWorkLooked = false;
    engine::Ref<CameraWork> camWork;
};

Registry& Reg() {
    static Registry r;
    static const engine::StartValues localStartValues{r};
    return r;
}

void SetUp() {
    Registry& r = Reg();
    // A canvas bound once and gone now means the scene was built anew (a reload, or the next
    // game of a test run): every entry is looked up again in the new scene.
    if (r.setUp && r.canvasBound && !r.objects["trCanvas"].Get()) r = Registry{};
    // Falls through on the first call and right after a reset, which has put setUp back to false.
    if (r.setUp) return;
    r.setUp = true;
    auto put = [&](const char* key, engine::GameObject* o) {
        r.objects[key] = engine::Ref<engine::GameObject>(o);
    };
    put("trCanvas", engine::GetActive("canvas"));
    put("trIngame", engine::GetActive("ingame"));
    put("ui", engine::GetActive("ui_new"));
    put("trLayer_fx", engine::GetActive("canvas/ui_new/instanceUI_bottom"));
    put("trSystem", engine::GetActive("_system"));
    put("trBullet", engine::GetActive("ingame/layout/bullet"));
    put("trHud_ingame", engine::GetActive("canvas/ui_new/window/hud_ingame"));
    // The fx layer is searched below the ingame object just stored, so that entry must be put
    // first.
    engine::GameObject* ingame = r.objects["trIngame"].Get();
    put("trFxs", ingame ? engine::Get(*ingame, "layout/fx") : nullptr);
    put("trRef", engine::GetActive("ref"));
    r.canvasBound = r.objects["trCanvas"].Get() != nullptr;
}

engine::GameObject* Entry(std::string_view key) {
    SetUp();
    // Unlike operator[], find adds no entry for an unknown key; the result is then null.
    auto it = Reg().objects.find(key);
    return it == Reg().objects.end() ? nullptr : it->second.Get();
}

// A first-use entry: looked up once, remembered even when missing.
template <class Lookup>
engine::GameObject* FirstUse(std::string_view key, Lookup lookup) {
    // Must come before looked is read: a rebuilt scene clears that map, so the object is searched
    // for again.
    SetUp();
    Registry& r = Reg();
    if (!r.looked.count(key)) {
        r.looked[std::string(key)] = true;
        r.objects[std::string(key)] = engine::Ref<engine::GameObject>(lookup());
    }
    // An object destroyed while the canvas lives on gives null from then on; it is not searched
    // for again.
    return r.objects[std::string(key)].Get();
}

engine::GameObject* Below(engine::GameObject* base, const char* path) {
    return base ? engine::Find(*base, path) : nullptr;
}

void ForEachLabel(engine::GameObject& root, const std::function<void(engine::ui::Text&)>& f) {
    root.Walk([&](engine::GameObject& o) {
        for (auto* t : o.GetComponents<engine::ui::Text>()) f(*t);
    });
}

}  // namespace

engine::GameObject* trCanvas() {
    return Entry("trCanvas");
}
engine::GameObject* trIngame() {
    return Entry("trIngame");
}
engine::GameObject* trUI_new() {
    return Entry("ui");
}
engine::GameObject* trUI() {
    return Entry("ui");
}
engine::GameObject* trLayout_fx() {
    return Entry("trLayer_fx");
}
engine::GameObject* trSystem() {
    return Entry("trSystem");
}
engine::GameObject* trBullet() {
    return Entry("trBullet");
}
engine::GameObject* trHud_ingame() {
    return Entry("trHud_ingame");
}
engine::GameObject* trFxs() {
    return Entry("trFxs");
}
engine::GameObject* trRef() {
    return Entry("ref");
}

engine::GameObject* trCam() {
    return FirstUse("trCamera", [] { return engine::FindActive("cam_root/pivot/cam"); });
}
// Only the camera object is remembered; the component is fetched from it on each call.
engine::render::Camera* cam() {
    engine::GameObject* c = trCam();
    return c ? c->GetComponent<engine::render::Camera>() : nullptr;
}
CameraWork* camWork() {
    SetUp();
    Registry& r = Reg();
    // The flag, not the pointer, records the search, so a host without the component is not
    // queried again on each call.
    if (!r.camWorkLooked) {
        r.camWorkLooked = true;
        engine::GameObject* host = trSystem();
        r.camWork = host ? host->GetComponent<CameraWork>() : nullptr;
    }
    return r.camWork.Get();
}
engine::GameObject* trWindow() {
    return FirstUse("trWindow", [] { return Below(trUI(), "window"); });
}
engine::GameObject* trPrefab() {
    return FirstUse("trPrefab", [] { return Below(trUI(), "prefabs"); });
}
engine::GameObject* trInstanceUI() {
    return FirstUse("trInstanceUI", [] { return Below(trUI(), "window/hud/instanceUI"); });
}
engine::GameObject* trInstanceUI_full() {
    return FirstUse("trInstanceUI_full", [] { return Below(trUI(), "trInstanceUI_full"); });
}
// Searched directly below the ui object, a different path from trHud_ingame(), which lies under
// "window".
engine::GameObject* trHud() {
    return FirstUse("trHud", [] { return Below(trUI(), "hud_ingame"); });
}
engine::GameObject* trUnits() {
    return FirstUse("trUnits", [] { return Below(trIngame(), "layout/units"); });
}
engine::GameObject* trEnemy() {
    return FirstUse("trEnemy", [] { return Below(trIngame(), "layout/enemy"); });
}
engine::GameObject* trPools() {
    return FirstUse("trPools", [] { return Below(trIngame(), "layout/pools"); });
}
engine::GameObject* trUIs() {
    return FirstUse("trUIs", [] { return Below(trIngame(), "layout/uis"); });
}
engine::GameObject* trResourceIdea() {
    return FirstUse("trResourceIdea", [] { return engine::FindWithTag("hud_idea"); });
}
engine::GameObject* trResourceGem() {
    return FirstUse("trResourceGem", [] { return engine::FindWithTag("hud_gem"); });
}
engine::GameObject* trResourceDiamond() {
    return FirstUse("trResourceDiamond", [] { return engine::FindWithTag("hud_diamond"); });
}
engine::GameObject* trResourceCoin() {
    return FirstUse("trResourceCoin", [] { return engine::FindWithTag("hud_coin"); });
}

engine::GameObject* trLayerDrag() {
    Registry& r = Reg();
    // An empty Ref triggers the search, so it is repeated on each call until the object is found,
    // and again after it is destroyed.
    if (!r.layerDrag) r.layerDrag = engine::Ref<engine::GameObject>(engine::FindActive("layer_drag"));
    return r.layerDrag.Get();
}

engine::Vec3 pos_camera_top() {
    int w = engine::render::Screen::width(), h = std::max(1, engine::render::Screen::height());
    return {0, static_cast<float>(w / h) - 9.3f, -120};
}

engine::Vec2 pos_cam_current() {
    engine::GameObject* c = trCam();
    return c ? c->position().xy() : engine::Vec2{};
}

std::string FontOf(std::string_view code) {
    if (code == "jp") return "_font/MochiyPopOne-Regular";
    // Codes not listed, such as "en", "kr" and "pl", fall through to the last font, the one
    // font_num() also returns.
    for (std::string_view c : {"id", "th", "vn", "es", "ru", "tw", "fr", "de", "pt", "cn"})
        if (code == c) return "_font/NotoSansTC-ExtraBold";
    return "_font/Maplestory";
}

std::string font() {
    return FontOf(keys::CurrentLanguage());
}

void SetFonts() {
    engine::GameObject* canvas = engine::FindActive("canvas");
    if (!canvas) return;
    std::string f = font();
    ForEachLabel(*canvas, [&](engine::ui::Text& t) {
        if (!t.gameObject().GetComponent<fontFixer>()) t.SetFont(f);
    });
}

// Unlike tool::SetLabel this does not look for a fontFixer, so a number label passed here switches
// to the language font.
void SetText(engine::ui::Text& label, std::string text) {
    std::string f = font();
    if (!label.font() || label.font()->name != f) label.SetFont(f);
    label.SetText(std::move(text));
}

std::string strAppVersion() {
    std::string version = engine::Device::AppVersion();
    std::string s = "v" + version;
    // Version "0.5" on a demo build with an empty market gives "v0.5 BETA DEMO. DEV". A version
    // that ToFloat cannot read counts as 0 and gets BETA too.
    if (tool::ToFloat(version) < 0.6f) s += " BETA";
    if (config_system::isDemoVersion()) s += " DEMO";
    if (config_system::market().empty()) s += ". DEV";
    return s;
}

std::string system_language() {
    using L = engine::SystemLanguage;
    switch (engine::Device::Language()) {
        case L::French:
            return "fr";
        case L::German:
            return "de";
        case L::Indonesian:
            return "id";
        case L::Japanese:
            return "jp";
        case L::Korean:
            return "kr";
        case L::Polish:
            return "pl";
        case L::Portuguese:
            return "pt";
        case L::Russian:
            return "ru";
        case L::Spanish:
            return "es";
        case L::Thai:
            return "th";
        case L::Vietnamese:
            return "vn";
        case L::ChineseSimplified:
            return "cn";
        case L::ChineseTraditional:
            return "tw";
        // English has no case of its own and lands here too.
        default:
            return "en";
    }
}

float randomValue(float base, std::string_view type) {
    if (base <= 0) return 0;
    float value;
    if (type == "full")
        value = engine::Random::Game().Range(0.0f, base);
    else if (type == "half")
        value = engine::Random::Game().Range(base * 0.5f, base);
    else
        value = engine::Random::Game().Range(base * 0.8f, base * 1.2f);
    // Flooring cuts 8.4567 to 845 hundredths, so 8.45; with a base of 0.01 the default range
    // 0.008..0.012 gives 0 or 0.01.
    return std::floor(value * 100.0f) / 100.0f;
}

}  // namespace qm::v

namespace qm {
// Sets the number font once at start; SetFonts and tool::SetLabel then leave this label's font
// alone.
void fontFixer::Start() {
    if (auto* t = gameObject().GetComponent<engine::ui::Text>()) t->SetFont(v::font_num());
}
}  // namespace qm
