#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/FileWriter.h"

// Files in the application's private data folder (the game's --data-dir). Every path is
// relative to that folder, with "/" between names ("downloaded/data.json"); a path that is
// absolute, empty or steps out with ".." is refused with an error line, so no text from a
// sheet or a server can reach a file outside the folder. Texts are UTF-8 bytes, written as
// given; a byte-order mark at the start of a file is dropped when it is read.
//
// Ordinary failures (a missing file, a full disk) are not logged here: each call answers
// false and puts the reason, with the path, in `error`, and the caller decides what the
// player sees. Main thread only; every call completes before it returns, except QueueReplace,
// whose write a FileWriter thread does later. Every other call on a path first waits for the
// queued replaces of that path, so it sees the files as if they had been written at once.
namespace engine {

class Files {
  public:
    // `root` is the data folder (made by the caller).
    explicit Files(std::string root);
    // Writes what is still queued; a failure then can only be logged.
    ~Files();
    Files(Files&&) = default;

    const std::string& root() const { return root_; }
    // The full path of a relative one, or "" for a refused path.
    std::string FullPath(std::string_view path) const;

    // The whole text of a file; nothing when it is missing or cannot be read.
    std::optional<std::string> ReadText(std::string_view path, std::string* error = nullptr) const;
    // Writes the file in place (made or truncated). Not crash-safe: use ReplaceText for
    // anything that must survive an interrupted write.
    bool WriteText(std::string_view path, std::string_view text, std::string* error = nullptr);
    // Replaces the file's whole content atomically: a crash leaves the old text or the new.
    bool ReplaceText(std::string_view path, std::string_view text, std::string* error = nullptr);

    // ReplaceText through the temporary file `temp` (same folder), done later on the writer
    // thread, which first puts the text through `encode` when one is given; false only for a
    // refused path. The file's permission bits are 0600.
    bool QueueReplace(std::string_view temp, std::string_view path, std::string text,
                      std::string* error = nullptr, FileWriter::Encoding encode = {});
    // Blocks until every queued replace is written.
    void Flush();
    // Whether a queued replace is still being written.
    bool WritesPending() const;
    // The queued replaces that failed since the last call (their paths full, with the reason).
    std::vector<FileWriter::Failure> TakeWriteFailures();

    // Whether a file or folder exists at the path.
    bool Exists(std::string_view path) const;
    // The size of a file in bytes as it lies on the disk; nothing when it is missing or is
    // not a file.
    std::optional<uint64_t> Size(std::string_view path, std::string* error = nullptr) const;
    // Removes a file; false when there was none or it could not be removed.
    bool Delete(std::string_view path, std::string* error = nullptr);
    // Renames a file; false when `to` exists already (use Replace to rename over it).
    bool Move(std::string_view from, std::string_view to, std::string* error = nullptr);
    // Renames a file over `to` atomically, whether or not `to` exists.
    bool Replace(std::string_view from, std::string_view to, std::string* error = nullptr);
    // Makes a folder and any missing parents; true when it exists afterwards.
    bool CreateFolder(std::string_view path, std::string* error = nullptr);

  private:
    bool Resolve(std::string_view path, std::string& full, std::string* error) const;
    // Resolve, then waits for the queued replaces of the path.
    bool Reach(std::string_view path, std::string& full, std::string* error) const;

    std::string root_;
    // Made by the first QueueReplace.
    std::unique_ptr<FileWriter> writer_;
};

}  // namespace engine
