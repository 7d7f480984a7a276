/*
 * Flips the music and effects flags. The order matters: the new flag is stored before the switch
 * is redrawn, because Setting_ui reads it back from userData, and the save comes last so that it
 * covers the change.
 */
#include "meta/Setting_sound.h"

#include "meta/Setting.h"
#include "meta/Setting_ui.h"
#include "playerdata/Sound.h"
#include "playerdata/userData.h"

namespace qm::Setting_sound {

void Toggle_bgm() {
    Sound::Playsfx("click");
    userData::isBgm(!userData::isBgm());
    if (Setting_ui* u = Setting::ui()) u->SetUI_bgm();
    if (userData::isBgm())
        Sound::PlayBgm(Sound::selectedBgmType);
    else
        Sound::Stop();
    userData::Save_system();
}

void Toggle_sfx() {
    Sound::Playsfx("click");
    userData::isSfx(!userData::isSfx());
    if (Setting_ui* u = Setting::ui()) u->SetUI_sfx();
    userData::Save_system();
}

}  // namespace qm::Setting_sound
