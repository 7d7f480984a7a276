#pragma once

#include <string>
#include <string_view>

// Standard Base64 (the alphabet with "+" and "/", "=" padding, no line breaks), the text
// form of the game's packed values.
namespace engine::Base64 {

// The Base64 text of `bytes`.
std::string Encode(std::string_view bytes);

// The bytes of a Base64 text. White space (space, tab, CR, LF) is skipped; anything else
// outside the alphabet, a length that is not a whole number of 4-character groups, or
// padding anywhere but at the end answers false with the reason in `error` (`out` empty).
bool Decode(std::string_view text, std::string& out, std::string* error = nullptr);

}  // namespace engine::Base64
