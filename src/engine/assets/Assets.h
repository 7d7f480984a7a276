#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where packaged assets live and how a name becomes a file. Asset names are slash paths of
// segments made of letters, digits, '_' and '-' ("new/icon/unit/3_big"). Some names are
// built from downloaded sheet text, so anything else (an empty segment, "..", an absolute
// path, a dot, a backslash) is refused with a log line and never reaches the file system.
namespace engine::assets {

// The assets folder (the source tree's assets/ by default).
const std::filesystem::path& Root();
void SetRoot(std::filesystem::path root);

// Whether a name has the allowed shape (see above); silent.
bool IsValidName(std::string_view name);

// The file of an asset: Root()/folder/name + extension, e.g. ("sprites", "ui/btn_ok", ".png").
// Answers nothing, with an error line naming `what`, when the name is refused; whether the
// file exists is not checked.
std::optional<std::filesystem::path> Resolve(std::string_view folder, std::string_view name,
                                             std::string_view extension, std::string_view what);

// The name with control characters and non-ASCII bytes escaped, for log lines.
std::string Printable(std::string_view text);

}  // namespace engine::assets
