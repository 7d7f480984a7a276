/*
 * Turns paths relative to the data folder into full ones and does the file work on them. Resolve
 * refuses a path by its text alone; Reach adds a wait for queued replaces of that path, and the
 * calls that read or change files go through it. QueueReplace only resolves, then hands the bytes
 * to a FileWriter made on first use. Failures of queued writes do not come back through `error`
 * but through TakeWriteFailures, or the log at destruction.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// text.
bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

bool FailErrno(std::string* error, const std::string& what, std::string_view path, int err) {
    return Fail(error, what + " '" + std::string(path) + "': " + std::strerror(err));
}

}  // namespace

// Resolve adds its own slash, so "/data//" is cut to "/data"; the size test keeps a root of "/"
// from becoming empty.
Files::Files(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

Files::~Files() {
    // Null when nothing was ever queued, and also in an object that has been moved from.
    if (!writer_) return;
    // The flush comes first, since a write still running could add a failure after the list was
    // taken.
    writer_->Flush();
    for (const auto& f : writer_->TakeFailures()) LogError("data folder: a queued write failed: " + f.error);
}

bool Files::Resolve(std::string_view path, std::string& full, std::string* error) const {
    std::string why;
    if (path.empty())
        why = "an empty path";
    else if (path.front() == '/')
        why = "an absolute path";
    else if (path.find('\0') != std::string_view::npos)
        why = "a path with a NUL character";
    else {
        size_t start = 0;
        // Checks whole names between slashes: "a/../b" yields "a", then "..", and is refused,
        // while "a..b" is one name and passes. With "a/" the last round starts at 2, the size, and
        // sees an empty name; start then becomes 3 and the loop ends.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            if (path.substr(start, end - start) == "..") {
                why = "a path that leaves the data folder";
                break;
            }
            start = end + 1;
        }
    }
    if (!why.empty()) {
        std::string text = "data folder: refused " + why + ": '" + std::string(path) + "'";
        LogError(text);
        return Fail(error, text);
    }
    full = root_ + "/" + std::string(path);
    return true;
}

bool Files::Reach(std::string_view path, std::string& full, std::string* error) const {
    if (!Resolve(path, full, error)) return false;
    // Waits for the write to end, not for it to succeed: after a failed one the caller meets the
    // file as that failure left it.
    if (writer_) writer_->WaitFor(full);
    return true;
}

bool Files::QueueReplace(std::string_view temp, std::string_view path, std::string text, std::string* error,
                         FileWriter::Encoding encode) {
    std::string a, b;
    // Both paths are checked before anything is queued. There is no wait here, as that would bring
    // back the delay the queue is meant to spare the caller.
    if (!Resolve(temp, a, error) || !Resolve(path, b, error)) return false;
    if (!writer_) writer_ = std::make_unique<FileWriter>();
    writer_->Replace(std::move(a), std::move(b), std::move(text), 0600, std::move(encode));
    return true;
}

void Files::Flush() {
    if (writer_) writer_->Flush();
}

bool Files::WritesPending() const {
    return writer_ && writer_->Busy();
}

std::vector<FileWriter::Failure> Files::TakeWriteFailures() {
    return writer_ ? writer_->TakeFailures() : std::vector<FileWriter::Failure>{};
}

std::string Files::FullPath(std::string_view path) const {
    std::string full;
    return Resolve(path, full, nullptr) ? full : std::string();
}

std::optional<std::string> Files::ReadText(std::string_view path, std::string* error) const {
    std::string full;
    if (!Reach(path, full, error)) return std::nullopt;
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        FailErrno(error, "cannot open", path, errno);
        return std::nullopt;
    }
    // Linux lets a folder be opened for reading and fails only at the read, so it is caught here
    // with a clearer message.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        Fail(error, "'" + std::string(path) + "' is a folder");
        return std::nullopt;
    }
    std::string text;
    char buf[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kept before close, which may change errno.
            int err = errno;
            ::close(fd);
            FailErrno(error, "cannot read", path, err);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // A text shorter than three bytes compares unequal and is left alone.
    if (text.compare(0, 3, "\xef\xbb\xbf") == 0) text.erase(0, 3);
    return text;
}

bool Files::WriteText(std::string_view path, std::string_view text, std::string* error) {
    std::string full;
    if (!Reach(path, full, error)) return false;
    // O_TRUNC empties the old file at once, so a write that fails later leaves it empty or partly
    // written. The umask narrows 0666; with 022 the new file gets 0644.
    int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return FailErrno(error, "cannot create", path, errno);
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return FailErrno(error, "cannot write", path, err);
        }
        // write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
        // remaining 6.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) return FailErrno(error, "cannot write", path, errno);
    return true;
}

bool Files::ReplaceText(std::string_view path, std::string_view text, std::string* error) {
    std::string full;
    // Without the wait in Reach, an older queued replace could land after this one and bring back
    // the old text.
    if (!Reach(path, full, error)) return false;
    return AtomicFile::Write(full, text, 0, error);
}

bool Files::Exists(std::string_view path) const {
    std::string full;
    // A refused path reads as absent, though Resolve still logs it.
    if (!Reach(path, full, nullptr)) return false;
    struct stat st {};
    return ::stat(full.c_str(), &st) == 0;
}

std::optional<uint64_t> Files::Size(std::string_view path, std::string* error) const {
    std::string full;
    if (!Reach(path, full, error)) return std::nullopt;
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0) {
        FailErrno(error, "cannot read the size of", path, errno);
        return std::nullopt;
    }
    // A folder has an st_size too, but it says nothing about contents, so only regular files are
    // answered.
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = "not a file: '" + std::string(path) + "'";
        return std::nullopt;
    }
    return static_cast<uint64_t>(st.st_size);
}

bool Files::Delete(std::string_view path, std::string* error) {
    std::string full;
    // The wait matters here as well: a replace still queued would make the file again after the
    // unlink. A missing file is a failure.
    if (!Reach(path, full, error)) return false;
    if (::unlink(full.c_str()) != 0) return FailErrno(error, "cannot delete", path, errno);
    return true;
}

bool Files::Move(std::string_view from, std::string_view to, std::string* error) {
    std::string a, b;
    // Waiting for `from` makes its newest bytes the ones that move; waiting for `to` lets a file
    // still queued there count as existing.
    if (!Reach(from, a, error) || !Reach(to, b, error)) return false;
    // renameat2 with RENAME_NOREPLACE would make the test and the rename one step, but not
    // every file system has it; the main thread is the only writer of the data folder.
    struct stat st {};
    // lstat rather than stat, because rename would replace even a dangling link at `to`.
    if (::lstat(b.c_str(), &st) == 0)
        return Fail(error, "cannot move onto '" + std::string(to) + "': it exists");
    if (::rename(a.c_str(), b.c_str()) != 0) return FailErrno(error, "cannot move", from, errno);
    return true;
}

bool Files::Replace(std::string_view from, std::string_view to, std::string* error) {
    std::string a, b;
    // A replace queued for `to` has to land before the rename, or it would overwrite the file
    // moved in.
    if (!Reach(from, a, error) || !Reach(to, b, error)) return false;
    return AtomicFile::RenameOver(a, b, error);
}

bool Files::CreateFolder(std::string_view path, std::string* error) {
    std::string full;
    if (!Reach(path, full, error)) return false;
    std::error_code ec;
    // The returned bool is also false for a folder that was already there, so `ec` and the test
    // below decide instead.
    fs::create_directories(full, ec);
    if (ec) return Fail(error, "cannot make the folder '" + std::string(path) + "': " + ec.message());
    if (!fs::is_directory(full, ec)) return Fail(error, "'" + std::string(path) + "' is not a folder");
    return true;
}

}  // namespace engine
