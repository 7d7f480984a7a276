#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

// The clip cache: sound files by name, decoded once by the process's audio device and then
// shared. A name is the path of a WAV file below the sounds folder (assets/sounds/) without
// its extension, made of letters, digits, `_` and `-` in `/`-separated segments
// ("tower_die", "ui/click"); the resource form "sound/<name>" names the same clip. Anything
// else (`..`, absolute paths, dots, empty segments) is refused, because some names are
// built from downloaded text. A refused, missing or unreadable clip answers null and is
// logged as an error once per name, however often it is asked for. Main thread only.
namespace engine {

namespace AudioClips {
inline constexpr std::string_view kResourcePrefix = "sound/";
inline constexpr std::string_view kExtension = ".wav";

// The folder clips are read from: <assets>/sounds.
std::filesystem::path Folder();
// Whether `name` (after an optional "sound/" prefix) is a name the cache accepts.
bool IsSafeName(std::string_view name);
// The clip of that name, decoded on first use; null when refused, missing or unreadable.
std::shared_ptr<const AudioClip> Load(std::string_view name);
// Whether a clip file of that name exists, without decoding it; a refused name answers false
// and is logged once.
bool Exists(std::string_view name);
// Drops every cached clip and remembered failure (Audio::Shutdown calls it).
void Clear();
}  // namespace AudioClips

}  // namespace engine
