// Checks the game's sheets: loads them through the game's own loaders and follows every id
// and asset name they refer to, and every sprite the layouts and templates name. Prints one
// line per fault and exits 1 when there is any.
//
//   content_check [--sheets DIR] [--assets DIR]
//
// DIR for the sheets holds the three sheet files as the sheet server names them
// (<version>_language.json, <version>_data.json, notice.json); both default to the game's
// packaged assets.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "sheets/Content_check.h"

namespace {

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

    qm::json::Sheets texts;
    std::string missing;
    if (!qm::content_check::ReadSheetFolder(sheets, texts, missing)) {
        std::printf("%s: missing sheet file\n", missing.c_str());
        return 1;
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
