#pragma once

#include <string>
#include <string_view>

// Whole-file writes that a crash cannot tear: the new bytes go to a temporary file next to
// the target, are flushed to disk, and the temporary file is renamed over the target (a
// rename within a folder is atomic), then the folder itself is synced so the rename lasts.
// A reader therefore finds the old file or the new one, never a mix or an empty file. Used
// by Files and Credentials; paths here are full paths, already checked by the caller.
namespace engine::AtomicFile {

// Replaces the file at `path` by `bytes`. `mode` gives the new file's permission bits
// exactly (0600 for secrets); 0 keeps the usual default (0666 less the umask). The
// temporary file is "." + the file name + ".tmp" in the same folder, made new for each write
// (O_EXCL, O_NOFOLLOW): a leftover one from an interrupted write, or a link placed there, is
// removed first and never written through.
bool Write(const std::string& path, std::string_view bytes, unsigned mode, std::string* error);
// Write through a temporary file the caller names (in the same folder as `path`). Touches
// nothing but the two paths, so it may run on any thread.
bool WriteVia(const std::string& temp, const std::string& path, std::string_view bytes, unsigned mode,
              std::string* error);

// Renames `from` over `to` (replacing it if present) and syncs the folder of `to`.
bool RenameOver(const std::string& from, const std::string& to, std::string* error);

// Flushes a folder's entries (new names, renames, removals) to disk.
bool SyncFolder(const std::string& folder, std::string* error);

}  // namespace engine::AtomicFile
