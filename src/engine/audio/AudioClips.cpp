/*
 * Turns clip names into shared, decoded clips. Load strips the optional prefix, looks in the
 * cache, then checks the name, finds the file and has the audio device decode it. Successes and
 * failures are both remembered until Clear, so a file added after a failed Load is not picked up
 * before then.
 */
#include "engine/audio/AudioClips.h"

#include "engine/Statics.h"
#include "engine/assets/Assets.h"

#include <map>
#include <optional>
#include <set>

#include "engine/Log.h"
#include "engine/audio/Audio.h"

namespace engine::AudioClips {
namespace {

struct Cache {
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> failed;  // names already logged
};

Cache& State() {
    static Cache cache;
    static const StartValues startValues{cache};
    return cache;
}

std::string_view StripPrefix(std::string_view name) {
    if (name.starts_with(kResourcePrefix)) name.remove_prefix(kResourcePrefix.size());
    return name;
}

// Logs a failure for `name` once; answers false.
bool FailOnce(std::string_view name, const std::string& message) {
    auto& failed = State().failed;
    if (failed.find(name) == failed.end()) {
        failed.emplace(name);
        LogError(message);
    }
    return false;
}

// The file of a safe name, or nullopt (logged once) for a refused one.
std::optional<std::filesystem::path> Resolve(std::string_view name) {
    std::string_view bare = StripPrefix(name);
    // The name is checked before it becomes part of a path, so a refused one never reaches the
    // file system.
    if (!assets::IsValidName(bare)) {
        FailOnce(name, "Audio clip name refused: '" + std::string(name) +
                           "' (only letters, digits, _ and - in /-separated segments)");
        return std::nullopt;
    }
    return Folder() / (std::string(bare) + std::string(kExtension));
}

}  // namespace

std::filesystem::path Folder() {
    return std::filesystem::path(QM_ASSETS_DIR) / "sounds";
}

bool IsSafeName(std::string_view name) {
    return assets::IsValidName(StripPrefix(name));
}

std::shared_ptr<const AudioClip> Load(std::string_view name) {
    Cache& cache = State();
    std::string_view bare = StripPrefix(name);
    if (auto it = cache.clips.find(bare); it != cache.clips.end()) return it->second;
    // Refused names are remembered as they were asked for, missing or unreadable ones without the
    // prefix, so both forms are looked up.
    if (cache.failed.contains(name) || cache.failed.contains(bare)) return nullptr;

    auto file = Resolve(name);
    if (!file) return nullptr;
    std::error_code ec;
    // The error_code overload reports a file system error as "not a regular file" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(*file, ec)) {
        FailOnce(bare, "Audio clip not found: '" + std::string(bare) + "' (no file " + file->string() + ")");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const AudioClip> clip = Audio::Device().Load(std::string(bare), *file, error);
    if (!clip) {
        FailOnce(bare, "Audio clip '" + std::string(bare) + "' cannot be read from " + file->string() + ": " +
                           error);
        return nullptr;
    }
    // Stored without the prefix, so "sound/ui/click" and "ui/click" share one clip.
    cache.clips.emplace(std::string(bare), clip);
    return clip;
}

// A cached clip answers true without touching the disk. A missing file is neither logged nor
// remembered here, so a later Load still looks for it.
bool Exists(std::string_view name) {
    std::string_view bare = StripPrefix(name);
    if (State().clips.contains(bare)) return true;
    auto file = Resolve(name);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

// Clips still held elsewhere stay alive through their shared pointers; only the cache's own
// references go.
void Clear() {
    State().clips.clear();
    State().failed.clear();
}

}  // namespace engine::AudioClips
