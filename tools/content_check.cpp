// Checks the game's sheets: loads them through the game's own loaders and follows every id
// and asset name they refer to. Prints one line per fault and exits 1 when there is any.
//
//   content_check [--sheets DIR] [--assets DIR]
//
// DIR for the sheets holds the three sheet files as the sheet server names them
// (<version>_language.json, <version>_data.json, notice.json); both default to the game's
// packaged assets.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/configs.h"
#include "engine/Log.h"
#include "sheets/Content_check.h"

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: content_check [--sheets DIR] [--assets DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = QM_ASSETS_DIR;
    std::filesystem::path sheets = assets / "sheets";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--sheets" || arg == "--assets") && i + 1 < argc)
            (arg == "--sheets" ? sheets : assets) = argv[++i];
        else
            return Usage();
    }
    engine::SetLogEcho(false);

    const std::string version = std::to_string(qm::config_system::version_sheet);
    const std::pair<const char*, std::string> files[] = {{"language", version + "_language.json"},
                                                         {"data", version + "_data.json"},
                                                         {"notice", "notice.json"}};
    qm::json::Sheets texts;
    for (const auto& [key, name] : files) {
        std::string text;
        if (!ReadFile(sheets / name, text)) {
            std::printf("%s: missing sheet file\n", (sheets / name).string().c_str());
            return 1;
        }
        texts.emplace_back(key, std::move(text));
    }

    auto findings = qm::content_check::Check(texts, qm::content_check::AssetsFolder(assets));
    for (const auto& f : findings) std::printf("%s\n", qm::content_check::ToString(f).c_str());
    if (!findings.empty()) {
        std::printf("content check: %zu fault(s) in %s\n", findings.size(), sheets.string().c_str());
        return 1;
    }
    std::printf("content check: no dangling reference in %s\n", sheets.string().c_str());
    return 0;
}
