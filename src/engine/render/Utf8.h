#pragma once

#include <string>
#include <string_view>

// UTF-8 to code points and back. Malformed bytes read as U+FFFD, so text from a sheet can
// never stop drawing or editing.
namespace engine::render::utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t cp);
// Number of UTF-16 code units the text takes (the unit of input field limits).
size_t Utf16Length(std::u32string_view text);

}  // namespace engine::render::utf8
