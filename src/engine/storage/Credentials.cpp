/*
 * Keeps secrets in a map in memory and mirrors it to one JSON file. The constructor loads the file
 * once, and reads are then answered from the map alone. Set and Delete change a copy of the map,
 * save the whole copy, and move it into memory only once the save has succeeded, so a failed save
 * leaves the map as it was.
 */
#include "engine/storage/Credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/format/JsonWriter.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

constexpr unsigned kMode = 0600;

bool FileExists(const std::string& p) {
    // lstat also sees a dangling symbolic link, so such a name counts as taken.
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

Credentials::Credentials(std::string folder) : path_(std::move(folder) + "/" + kFileName) {
    Load();
}

void Credentials::Load() {
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A missing file is the ordinary empty store, so it is not logged.
        if (errno != ENOENT) LogError("credentials: cannot open " + path_ + ": " + std::strerror(errno));
        return;
    }
    struct stat st {};
    // The mask drops the file type bits: 0100644 gives 0644, which differs from 0600 and is
    // narrowed. fchmod works on the open file, whatever the path names by then.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != kMode) {
        if (::fchmod(fd, kMode) == 0)
            LogInfo("credentials: " + path_ + " could be read by others; narrowed it to owner only");
        else
            LogError("credentials: cannot narrow the permissions of " + path_ + ": " + std::strerror(errno));
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(fd);

    // The parser's messages quote the text around a fault, so they are not passed on.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // With exceptions off, a failed parse gives a discarded value, which is no object; an empty
    // file ends up here too. A single value that is not a string rejects the whole file.
    bool ok = doc.is_object();
    if (ok)
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (!it.value().is_string()) ok = false;
    if (!ok) {
        std::string target = path_ + ".broken";
        for (int i = 2; FileExists(target); ++i) target = path_ + ".broken-" + std::to_string(i);
        std::rename(path_.c_str(), target.c_str());
        LogError("credentials: " + path_ + " is not a credentials file; moved it to " + target +
                 " and started with no stored credentials");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) values_[it.key()] = it.value().get<std::string>();
}

bool Credentials::Save(const std::map<std::string, std::string, std::less<>>& values) {
    std::string error;
    bool ok;
    if (values.empty()) {
        // An empty map is stored as no file at all, so a file already gone counts as success.
        ok = ::unlink(path_.c_str()) == 0 || errno == ENOENT;
        if (!ok) error = std::strerror(errno);
    } else {
        ok = AtomicFile::Write(path_, JsonWriter::Write(values), kMode, &error);
    }
    // The error names the file and the system's reason, nothing of the contents.
    if (!ok) LogError("credentials: cannot save: " + error);
    return ok;
}

std::optional<std::string> Credentials::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool Credentials::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Credentials::Set(std::string_view key, std::string_view value) {
    auto next = values_;
    next[std::string(key)] = std::string(value);
    if (!Save(next)) return false;
    values_ = std::move(next);
    return true;
}

bool Credentials::Delete(std::string_view key) {
    if (!Has(key)) return true;
    auto next = values_;
    // Has found the key above, so find cannot return end() here, which erase would not accept.
    next.erase(next.find(key));
    if (!Save(next)) return false;
    values_ = std::move(next);
    return true;
}

bool Credentials::DeleteAll() {
    if (!Save({})) return false;
    values_.clear();
    return true;
}

}  // namespace engine
