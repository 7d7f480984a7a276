/*
 * Makes the data folder, opens the stores inside it, then publishes the object through one
 * process-wide pointer that its destructor clears.
 */
#include "engine/storage/Storage.h"

#include <cassert>
#include <filesystem>
#include <stdexcept>

namespace engine {
namespace {
Storage* gCurrent = nullptr;

std::string MadeFolder(std::string folder) {
    std::error_code ec;
    // An existing folder is no error here, so only ec tells failure.
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot make the data folder '" + folder + "': " + ec.message());
    return folder;
}
}  // namespace

Storage::Storage(std::string dataFolder)
    : folder_(MadeFolder(std::move(dataFolder))),
      files_(folder_),
      prefs_(std::make_unique<KeyValueStore>(folder_)),
      credentials_(std::make_unique<Credentials>(folder_)) {
    // Reached only once all stores have opened: a constructor that throws leaves gCurrent as it
    // was.
    assert(!gCurrent && "one Storage at a time");
    gCurrent = this;
}

Storage::~Storage() {
    if (gCurrent == this) gCurrent = nullptr;
}

Storage* Storage::Current() {
    return gCurrent;
}

}  // namespace engine
