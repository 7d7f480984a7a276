/*
 * Turns locale codes into SystemLanguage values and those values into names, both from one table.
 * A code is cut down to its language part and looked up; only Chinese goes on to examine the
 * script and region. The two specific Chinese values have no row in the table, so each direction
 * handles them apart from it.
 */
#include "engine/device/SystemLanguage.h"

#include <string>

namespace engine {
namespace {

struct Entry {
    // Must be lower case, because the lookup compares it with text that went through Lower.
    const char* code;  // ISO 639-1 (and the 639-2 codes some systems use)
    SystemLanguage language;
    const char* name;
};

// Several codes may lead to one language, as "he" and the older "iw" do; such rows must carry the
// same name, since the name lookup stops at the first.
constexpr Entry kLanguages[] = {
    {"af", SystemLanguage::Afrikaans, "Afrikaans"},
    {"ar", SystemLanguage::Arabic, "Arabic"},
    {"eu", SystemLanguage::Basque, "Basque"},
    {"be", SystemLanguage::Belarusian, "Belarusian"},
    {"bg", SystemLanguage::Bulgarian, "Bulgarian"},
    {"ca", SystemLanguage::Catalan, "Catalan"},
    {"zh", SystemLanguage::Chinese, "Chinese"},
    {"cs", SystemLanguage::Czech, "Czech"},
    {"da", SystemLanguage::Danish, "Danish"},
    {"nl", SystemLanguage::Dutch, "Dutch"},
    {"en", SystemLanguage::English, "English"},
    {"et", SystemLanguage::Estonian, "Estonian"},
    {"fo", SystemLanguage::Faroese, "Faroese"},
    {"fi", SystemLanguage::Finnish, "Finnish"},
    {"fr", SystemLanguage::French, "French"},
    {"de", SystemLanguage::German, "German"},
    {"el", SystemLanguage::Greek, "Greek"},
    {"he", SystemLanguage::Hebrew, "Hebrew"},
    {"iw", SystemLanguage::Hebrew, "Hebrew"},
    {"hi", SystemLanguage::Hindi, "Hindi"},
    {"hu", SystemLanguage::Hungarian, "Hungarian"},
    {"is", SystemLanguage::Icelandic, "Icelandic"},
    {"id", SystemLanguage::Indonesian, "Indonesian"},
    {"in", SystemLanguage::Indonesian, "Indonesian"},
    {"it", SystemLanguage::Italian, "Italian"},
    {"ja", SystemLanguage::Japanese, "Japanese"},
    {"ko", SystemLanguage::Korean, "Korean"},
    {"lv", SystemLanguage::Latvian, "Latvian"},
    {"lt", SystemLanguage::Lithuanian, "Lithuanian"},
    {"no", SystemLanguage::Norwegian, "Norwegian"},
    {"nb", SystemLanguage::Norwegian, "Norwegian"},
    {"nn", SystemLanguage::Norwegian, "Norwegian"},
    {"pl", SystemLanguage::Polish, "Polish"},
    {"pt", SystemLanguage::Portuguese, "Portuguese"},
    {"ro", SystemLanguage::Romanian, "Romanian"},
    {"ru", SystemLanguage::Russian, "Russian"},
    {"sh", SystemLanguage::SerboCroatian, "SerboCroatian"},
    {"sr", SystemLanguage::SerboCroatian, "SerboCroatian"},
    {"hr", SystemLanguage::SerboCroatian, "SerboCroatian"},
    {"bs", SystemLanguage::SerboCroatian, "SerboCroatian"},
    {"sk", SystemLanguage::Slovak, "Slovak"},
    {"sl", SystemLanguage::Slovenian, "Slovenian"},
    {"es", SystemLanguage::Spanish, "Spanish"},
    {"sv", SystemLanguage::Swedish, "Swedish"},
    {"th", SystemLanguage::Thai, "Thai"},
    {"tr", SystemLanguage::Turkish, "Turkish"},
    {"uk", SystemLanguage::Ukrainian, "Ukrainian"},
    {"vi", SystemLanguage::Vietnamese, "Vietnamese"},
};

// Changes ASCII letters only and ignores the C locale, so "ID" becomes "id" even under Turkish
// rules.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// "ko_KR.UTF-8" is cut to "ko_KR", then to "ko", and gives Korean. An empty code, "C" or "POSIX"
// matches no row and gives Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view code) {
    // Drop ".charset" and "@modifier", then split the rest at "_" or "-".
    code = code.substr(0, code.find_first_of(".@"));
    std::string lang = Lower(code.substr(0, code.find_first_of("_-")));
    // Everything after the language, in lower case: "hant-cn" for "zh-Hant-CN", or empty for plain
    // "zh".
    std::string rest;
    if (size_t sep = code.find_first_of("_-"); sep != std::string_view::npos)
        rest = Lower(code.substr(sep + 1));

    SystemLanguage found = SystemLanguage::Unknown;
    for (const Entry& e : kLanguages)
        if (lang == e.code) found = e.language;
    // For other languages the region makes no difference: "pt_BR" and "pt_PT" are both Portuguese.
    if (found != SystemLanguage::Chinese) return found;

    // Chinese: the script wins over the region ("zh-Hant-CN" is traditional).
    auto has = [&](std::string_view part) {
        size_t start = 0;
        // Start may equal the size, where compare sees an empty part, so an empty rest simply
        // finds nothing.
        while (start <= rest.size()) {
            size_t end = rest.find_first_of("_-", start);
            if (end == std::string::npos) end = rest.size();
            if (rest.compare(start, end - start, part) == 0) return true;
            start = end + 1;
        }
        return false;
    };
    // Both scripts are tested before any region; swapping these steps would make "zh-Hant-CN"
    // simplified.
    if (has("hant")) return SystemLanguage::ChineseTraditional;
    if (has("hans")) return SystemLanguage::ChineseSimplified;
    if (has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
    if (has("cn") || has("sg") || has("my")) return SystemLanguage::ChineseSimplified;
    // Neither script nor region was recognised, as for plain "zh", so no variant is assumed.
    return SystemLanguage::Chinese;
}

// The names are string literals, so the returned view stays valid for the whole run.
std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown:
            return "Unknown";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        default:
            break;
    }
    // Takes the first row of the language; a value without a row falls through to "Unknown".
    for (const Entry& e : kLanguages)
        if (e.language == language) return e.name;
    return "Unknown";
}

}  // namespace engine
