/*
 * Vets an address, records it and, if told to, passes it to a child process. Open runs its checks
 * in order and a refusal leaves the record untouched; gDesktop then decides whether an accepted
 * address goes any further than gOpened. Child ids wait in gChildren until a later Open collects
 * them. This state is plain globals without a lock, so calls from several threads must not
 * overlap.
 */
#include "engine/device/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/net/Url.h"

extern char** environ;

namespace engine::UrlOpener {
namespace {

bool gDesktop = false;
std::vector<std::string> gOpened;
std::vector<pid_t> gChildren;
// Openers still running stay listed, so that they are still collected.
const StartValues startValues{gDesktop, gOpened};

// Collects openers that have finished, so none lingers as a zombie.
void Reap() {
    for (auto it = gChildren.begin(); it != gChildren.end();) {
        int status = 0;
        // WNOHANG returns at once, with 0 for a child still running, which stays listed. ECHILD
        // means there is no such child left to wait for, so its id is dropped too.
        pid_t r = ::waitpid(*it, &status, WNOHANG);
        if (r == *it || (r < 0 && errno == ECHILD))
            it = gChildren.erase(it);
        else
            ++it;
    }
}

// The host of "https://host[:port]/..." without any user part, or "".
std::string_view HostOf(std::string_view url) {
    size_t start = url.find("//");
    if (start == std::string_view::npos) return {};
    std::string_view rest = url.substr(start + 2);
    // The path is cut off before the search for '@', so an '@' in a path or query is not taken for
    // the end of a user part. "u@h:81/x" becomes "u@h:81", then "h:81"; the port stays.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    return rest;
}

bool Refuse(const std::string& why) {
    LogInfo("URL opener: refused " + why);
    return false;
}

}  // namespace

bool Open(std::string_view url) {
    Reap();
    if (url.empty()) return Refuse("an empty address");
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return Refuse("an address with white space or control characters");
    }
    std::string scheme = Url::Scheme(url);
    std::string where;
    if (scheme == "https") {
        std::string_view host = HostOf(url);
        // HostOf takes the first "//" anywhere, so "https:x//y" would yield "y"; the slashes must
        // stand at positions 6 and 7.
        if (url.size() < 8 || url.substr(6, 2) != "//" || host.empty())
            return Refuse("an https address without a host");
        where = "https page on " + std::string(host);
    } else if (scheme == "mailto") {
        if (url.size() <= 7) return Refuse("a mailto address without a recipient");
        where = "mail draft";
    } else {
        return Refuse(scheme.empty() ? std::string("an address without a scheme")
                                     : "an address of scheme '" + scheme + "' (only https and mailto open)");
    }
    gOpened.emplace_back(url);
    if (!gDesktop) {
        LogInfo("URL opener: recorded a " + where);
        return true;
    }
    // A string_view need not end in a null and argv takes writable text, so the address is copied.
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why strerror gets rc and not errno.
    int rc = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        LogError(std::string("URL opener: cannot start xdg-open: ") + std::strerror(rc));
        return true;  // accepted, though the desktop could not take it
    }
    gChildren.push_back(pid);
    LogInfo("URL opener: opened a " + where);
    return true;
}

void SetDesktop(bool handToDesktop) {
    gDesktop = handToDesktop;
}

const std::vector<std::string>& Opened() {
    return gOpened;
}

}  // namespace engine::UrlOpener
