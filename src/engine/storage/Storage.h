#pragma once

#include <memory>
#include <string>

#include "engine/storage/Credentials.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"

// The player's data folder and what lives in it: the files, the key-value store and the
// protected credentials. The game makes one at boot, with its --data-dir, and everything
// reaches it through Storage::Current(); tests make their own on a temporary folder.
namespace engine {

class Storage {
  public:
    // Makes the folder when missing and opens the stores in it; throws std::runtime_error
    // when the folder cannot be made or no key-value store can be opened there.
    explicit Storage(std::string dataFolder);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // The storage of the running game (null before it boots and after it ends).
    static Storage* Current();

    const std::string& folder() const { return folder_; }
    Files& files() { return files_; }
    KeyValueStore& prefs() { return *prefs_; }
    Credentials& credentials() { return *credentials_; }

  private:
    std::string folder_;
    Files files_;
    std::unique_ptr<KeyValueStore> prefs_;
    std::unique_ptr<Credentials> credentials_;
};

}  // namespace engine
