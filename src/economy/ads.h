#pragma once

// The reward router: every reward button of the game ends here and is paid at once, without
// an advertisement. Stateless between payouts; the one flag below only says whether an
// advertisement is on screen, which this build never shows.
namespace qm::ads {

// True while an advertisement plays; cleared by Pre and set by nothing in this build.
inline bool isPlaying_ad = false;

// Start-up step after sign-in, just before the scene is prepared: writes the debug line
// "ADS PRE" and clears isPlaying_ad. Adds no advertisement component.
void Pre();

}  // namespace qm::ads
