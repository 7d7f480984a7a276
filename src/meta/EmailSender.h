#pragma once

#include <string>
#include <string_view>

#include "engine/Statics.h"

// The support mail of the settings window: a mail draft to the support address whose body
// carries the player's service id and the application version, handed to the URL opener.
namespace qm::EmailSender {

// The subject and the body of the last draft; rebuilt on every Send.
inline std::string fixedTitle;
inline std::string fixedContent;
inline const engine::StartValues startValues{fixedTitle, fixedContent};

// Builds the draft and opens "mailto:" + the support address with the escaped subject and
// body. At once.
void Send();
// The text escaped for a URL (UTF-8 bytes percent-encoded, all but letters, digits and
// "-_.~"), with spaces as "%20" and a "+" of the text as "%2B".
std::string EscapeURL(std::string_view text);

}  // namespace qm::EmailSender
