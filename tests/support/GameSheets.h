#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "sheets/json.h"

// The game's own packaged sheets (assets/sheets/), in the download's order.
namespace qmtest {

inline std::string ReadGameSheet(const std::string& name) {
    std::ifstream in(std::string(QM_ASSETS_DIR) + "/sheets/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline qm::json::Sheets GameSheets() {
    return {{"language", ReadGameSheet("5630_language.json")},
            {"data", ReadGameSheet("5630_data.json")},
            {"notice", ReadGameSheet("notice.json")}};
}

}  // namespace qmtest
