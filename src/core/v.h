#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine::render {
class Camera;
struct Sprite;
}  // namespace engine::render
namespace engine::ui {
class Text;
}
namespace qm {
class CameraWork;
}

// The registry of the scene's fixed objects, the look constants, the language fonts, the
// version label and the device language. The first nine objects are looked up when the
// registry is first used (they must exist and be active then); the others on their first
// use, and a missing one is remembered as missing for the rest of the run.
namespace qm::v {

// Static set-up objects.
engine::GameObject* trCanvas();
engine::GameObject* trIngame();
engine::GameObject* trUI_new();
engine::GameObject* trUI();
engine::GameObject* trLayout_fx();
engine::GameObject* trSystem();
engine::GameObject* trBullet();
engine::GameObject* trHud_ingame();
engine::GameObject* trFxs();
engine::GameObject* trRef();
// First-use objects.
engine::GameObject* trCam();
engine::render::Camera* cam();
engine::GameObject* trWindow();
engine::GameObject* trPrefab();
engine::GameObject* trInstanceUI();
engine::GameObject* trInstanceUI_full();
engine::GameObject* trHud();
engine::GameObject* trUnits();
engine::GameObject* trEnemy();
engine::GameObject* trPools();
engine::GameObject* trUIs();
engine::GameObject* trResourceIdea();
engine::GameObject* trResourceGem();
engine::GameObject* trResourceDiamond();
engine::GameObject* trResourceCoin();
// "layer_drag", looked up again whenever the held object has been destroyed.
engine::GameObject* trLayerDrag();
// The interface camera's zoom component on the service host; first use, like the objects.
CameraWork* camWork();

// Look constants.
inline constexpr engine::Vec3 zero{0, 0, 0};
inline constexpr engine::Vec3 one{1, 1, 1};
inline constexpr engine::Vec3 pos_hide{10000, 10000, 10000};
inline constexpr engine::Vec3 default_size{10, 10, 10};
inline constexpr engine::Vec3 pos_camera_center{0, -1, -120};
engine::Vec3 pos_camera_top();
engine::Vec2 pos_cam_current();

constexpr engine::Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
inline constexpr engine::Color color_lightGray = Rgb(150, 150, 150);
inline constexpr engine::Color color_darkGray = Rgb(120, 120, 120);
inline constexpr engine::Color color_deepDarkGray = Rgb(30, 30, 30);
inline constexpr engine::Color color_gray = Rgb(73, 78, 96);
inline constexpr engine::Color color_lightGreen = Rgb(0, 255, 0);
inline constexpr engine::Color color_red = Rgb(255, 0, 0);
inline constexpr engine::Color color_white = Rgb(255, 255, 255);
inline constexpr engine::Color color_orange = Rgb(255, 127, 0);
inline constexpr engine::Color color_whiteTrans = Rgb(255, 255, 255, 0.25f);
inline constexpr engine::Color color_trans = Rgb(255, 255, 255, 0);
inline constexpr engine::Color color_obstacle_yes = Rgb(255, 0, 0, 0.3f);
inline constexpr engine::Color color_obstacle_no = Rgb(0, 255, 0, 0.3f);
inline constexpr engine::Color color_title_count = Rgb(152, 120, 94);
inline constexpr engine::Color color_reward = Rgb(0, 202, 255);
inline constexpr engine::Color color_grade_common = Rgb(170, 170, 170);
inline constexpr engine::Color color_grade_rare = Rgb(168, 255, 36);
inline constexpr engine::Color color_grade_unique = Rgb(36, 155, 255);
inline constexpr engine::Color color_grade_epic = Rgb(145, 99, 255);
inline constexpr engine::Color color_grade_legend = Rgb(255, 143, 0);
inline constexpr engine::Color color_grade_mythic = Rgb(255, 61, 61);
inline constexpr engine::Color color_grade_supreme = Rgb(255, 210, 0);

inline constexpr std::string_view str_color16_red = "<color=#FF1F1F>";
inline constexpr std::string_view str_color16_green = "<color=#00B5FF>";
inline constexpr std::string_view str_color16_yellow = "<color=#FFB324>";
inline constexpr std::string_view str_color16_gray = "<color=#6E6E6E>";
inline constexpr std::string_view str_color16_red_light = "<color=#FF5151>";
inline constexpr std::string_view str_color16_white = "<color=#FFFFFF>";

// Fixed key texts that no part of the game reads.
inline constexpr std::string_view KEY_SELECTED_MAP_ID = "key_selected_map_id";
inline constexpr std::string_view KEY_UNITS = "key_units";
inline constexpr std::string_view KEY_STAGE_IS_INGAME_PLAY = "key_stage_state";
inline constexpr std::string_view KEY_STAGE_COUNT_FOOD = "key_stage_count_food";
inline constexpr std::string_view KEY_STAGE_coin = "key_stage_coin";
inline constexpr std::string_view KEY_STAGE_COUNT_GEM = "key_stage_count_gem";
inline constexpr std::string_view KEY_MY_LEADER_IDS = "key_myLeaderIds";
inline constexpr std::string_view KEY_SELECTED_LEADER_ID = "key_selectedLeaderId";

// The font of the interface language, and the font of numbers.
std::string font();
inline std::string font_num() {
    return "_font/Maplestory";
}
// The font of a given interface language code.
std::string FontOf(std::string_view languageCode);
// Gives the language font to every label under "canvas" (inactive ones too) but those that
// carry a fontFixer.
void SetFonts();
// Switches the label to the language font when it differs, then sets the text.
void SetText(engine::ui::Text& label, std::string text);

// "v" + the application version, then " BETA" below 0.6, " DEMO" on a demo build and
// ". DEV" when the build's market is empty.
std::string strAppVersion();
// The device language as the game's language code ("en" for anything it does not know).
std::string system_language();

// A uniform value: "full" 0..base, "half" base/2..base, otherwise 0.8..1.2 × base, floored to
// hundredths; 0 when the base is not above 0.
float randomValue(float base, std::string_view type);

}  // namespace qm::v

namespace qm {

// Keeps a label on the number font: the language font switches leave it alone.
class fontFixer : public engine::Component {
  public:
    void Start() override;
};

}  // namespace qm
