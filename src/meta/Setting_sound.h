#pragma once

// The sound switches of the settings window: music and effects, each a flag of the device
// settings that the window flips, draws and saves.
namespace qm::Setting_sound {

// Click, flip the music flag, redraw its switch; turned on it starts the selected music
// kind (Sound::selectedBgmType), turned off it stops the music; saves the device settings.
void Toggle_bgm();
// Click first (so turning effects on is silent and turning them off is heard), flip the
// effects flag, redraw its switch, save the device settings.
void Toggle_sfx();

}  // namespace qm::Setting_sound
