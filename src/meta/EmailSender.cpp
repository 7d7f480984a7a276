/*
 * Turns the support mail into a single mailto link. Send refills the shared subject and body, then
 * escapes each one separately, so the "?" and "&" that join the link's parts stay unescaped.
 * EscapeURL works in two passes, form escaping first and the plus signs afterwards.
 */
#include "meta/EmailSender.h"

#include "backend/zavod.h"
#include "core/configs.h"
#include "core/v.h"
#include "engine/device/UrlOpener.h"

namespace qm::EmailSender {
namespace {

// The web form of escaping: a space becomes "+".
std::string EscapeForm(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // The cast keeps bytes above 127 positive where char is signed; kHex[c >> 4] would
        // otherwise get a negative index. The letter é, bytes C3 A9 in UTF-8, comes out as
        // "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string EscapeURL(std::string_view text) {
    // Mail programs read "+" literally, so the spaces go as "%20"; the text's own "+" is
    // already "%2B" by then.
    std::string escaped = EscapeForm(text);
    std::string out;
    for (const char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void Send() {
    fixedTitle = "FAQ. QUILLMARCH";
    fixedContent = "REQUIRE INFORMATION . SERVICE ID : " + zavod::openId() +
                   "\nVERSION : " + v::strAppVersion() + "\n\n\n";
    engine::UrlOpener::Open("mailto:" + configs::URL_EMAIL + "?subject=" + EscapeURL(fixedTitle) +
                            "&body=" + EscapeURL(fixedContent));
}

}  // namespace qm::EmailSender
