#pragma once

#include <string>
#include <string_view>

// The language a device is set to, as the game distinguishes them. Read from a locale code
// ("ko_KR.UTF-8", "zh-TW", "pt"), where Chinese is told apart by region or script.
namespace engine {

enum class SystemLanguage {
    Unknown,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,  // no region or script said which
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// The language of a locale code: language, then optionally "_" or "-" and a region or
// script, then optionally ".charset" and "@modifier" ("zh_TW.UTF-8", "zh-Hant-HK", "fr").
// "C", "POSIX", "" and unknown languages give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view code);

// The language's English name as one word ("Korean", "ChineseSimplified", "Unknown").
std::string_view SystemLanguageName(SystemLanguage language);

}  // namespace engine
