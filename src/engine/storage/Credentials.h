#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The protected store of small secrets (sign-in ID tokens, provider user ids), kept apart
// from the key-value store in "credentials.json" in the data folder, a file only its user
// may read or write (mode 0600; a wider mode found at start is narrowed). Every change
// rewrites the file atomically. Values never reach a log or an error text: lines about this
// store name keys at most. An unreadable file is moved aside ("credentials.json.broken",
// still 0600) and the store starts empty. The protection is the file's mode: the values are
// plain JSON inside it, since a desktop without a key ring has nowhere safer to keep a key.
// Main thread only.
namespace engine {

class Credentials {
  public:
    static constexpr const char* kFileName = "credentials.json";

    // Reads the store from `folder` (which must exist).
    explicit Credentials(std::string folder);

    // The secret under the key, or nothing.
    std::optional<std::string> Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Stores the secret under the key, on disk before it returns; false when it could not
    // be written (the store in memory is then unchanged).
    bool Set(std::string_view key, std::string_view value);
    // Removes the key; true also when it was not there.
    bool Delete(std::string_view key);
    // Removes every secret (the file goes too).
    bool DeleteAll();

    const std::string& path() const { return path_; }

  private:
    void Load();
    bool Save(const std::map<std::string, std::string, std::less<>>& values);

    std::string path_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
