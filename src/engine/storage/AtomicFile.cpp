#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine::AtomicFile {
namespace {

bool Fail(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " '" + path + "': " + std::strerror(err);
    return false;
}

std::string FolderOf(const std::string& path) {
    std::filesystem::path p(path);
    std::string folder = p.parent_path().string();
    return folder.empty() ? "." : folder;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the temporary file anew: never opened through a link someone placed at its name,
// never shared with a file another writer holds. A leftover one from a write that was killed
// is removed (a link is removed itself, not what it points to) and the file made once more.
int CreateTemp(const std::string& temp, unsigned mode) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, mode);
    return fd;
}

}  // namespace

bool SyncFolder(const std::string& folder, std::string* error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open the folder", folder, errno);
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is still atomic there.
    if (rc != 0 && err != EINVAL && err != EROFS) return Fail(error, "cannot sync the folder", folder, err);
    return true;
}

bool Write(const std::string& path, std::string_view bytes, unsigned mode, std::string* error) {
    std::filesystem::path target(path);
    return WriteVia((target.parent_path() / ("." + target.filename().string() + ".tmp")).string(), path,
                    bytes, mode, error);
}

bool WriteVia(const std::string& temp, const std::string& path, std::string_view bytes, unsigned mode,
              std::string* error) {
    int fd = CreateTemp(temp, mode ? mode : 0666);
    if (fd < 0) return Fail(error, "cannot create", temp, errno);
    // The umask may have taken bits off a secret's exact mode; set them exactly.
    if (mode && ::fchmod(fd, mode) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, "cannot set the permissions of", temp, err);
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, "cannot write", temp, err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot write", temp, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace", path, err);
    }
    return SyncFolder(FolderOf(path), error);
}

bool RenameOver(const std::string& from, const std::string& to, std::string* error) {
    // The source's bytes must be on disk before the new name points at them.
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot open", from, errno);
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    if (rc != 0) return Fail(error, "cannot flush", from, err);
    if (::rename(from.c_str(), to.c_str()) != 0) return Fail(error, "cannot replace", to, errno);
    std::string a = FolderOf(from), b = FolderOf(to);
    if (!SyncFolder(b, error)) return false;
    return a == b || SyncFolder(a, error);
}

}  // namespace engine::AtomicFile
