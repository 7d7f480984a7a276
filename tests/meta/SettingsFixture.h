#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/prefs.h"
#include "core/states.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "meta/Setting.h"
#include "support/TestGame.h"

// The settings window open over the lobby of a guest who has just signed in on a new device.
namespace qmtest {

inline const std::string kPanel = "canvas/ui_new/window/dialog_setting";
inline const std::string kContent = kPanel + "/layout/scrollview/viewport/content";
inline const std::string kNotice = "canvas/ui_new/dialog_notice";

// From launch through a guest sign-in to the lobby, play on, with the settings window open.
struct OpenSettings {
    TestGame game;
    // `f` is Start() with the test's own files added (a backend seed, say).
    explicit OpenSettings(Fixture f = Start()) : game(std::move(f)) {
        const std::string login = "canvas/ui_new/dialog_login";
        EXPECT_TRUE(game.WaitActive(login, 10));
        game.Press(login + "/layout/agree_privacy/btn_agree");
        game.Press(login + "/layout/btns/btn_guest");
        EXPECT_TRUE(game.Runtime().RunUntil([] { return qm::states::isPlay; }, 10));
        game.WaitReal(3);
        // The newest notice greets the first start.
        if (Active(kNotice)) game.Press(kNotice + "/layout/btns/btn_ok");
        game.Press("canvas/ui_new/title/layout/btns/btn_start");
        game.WaitReal(3.5);  // the black fade blocks presses meanwhile
        qm::Setting::Show();
        game.WaitFrames(2);
    }
    static Fixture Start() {
        engine::ClearLog();
        Fixture f;
        f.startup = true;
        f.device.appVersion = "0.52";
        return f;
    }
    // Scrolls the window's content to its end, where the language, account and help blocks lie.
    void ScrollToEnd() {
        engine::FindPath(kPanel + "/layout/scrollview")
            ->GetComponent<engine::ui::ScrollRect>()
            ->SetVerticalNormalizedPosition(0);
        game.WaitFrames(2);
    }
    static std::string Text(const std::string& path) {
        engine::GameObject* o = engine::Find(*engine::FindPath("canvas"), path.substr(strlen("canvas/")));
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no label " + path + ">";
    }
    static bool Active(const std::string& path) {
        engine::GameObject* o = engine::Find(*engine::FindPath("canvas"), path.substr(strlen("canvas/")));
        return o && o->activeSelf();
    }
    static std::string Sprite(const std::string& path) {
        engine::GameObject* o = engine::Find(*engine::FindPath("canvas"), path.substr(strlen("canvas/")));
        auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
        return image && image->sprite() ? image->sprite()->name : "";
    }
    // The device record as the key-value store holds it.
    static std::string Stored(const std::string& key) {
        auto stored = qm::prefs::Get_data("data_sys");
        if (!stored || !stored->AsDict().contains(key)) return "<none>";
        return stored->AsDict().at(key).AsString();
    }
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& p : engine::Audio::Silent()->plays())
            if (p.oneShot) out.push_back(p.clip);
        return out;
    }
};

}  // namespace qmtest
