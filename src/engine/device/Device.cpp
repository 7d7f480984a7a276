/*
 * Answers questions about the machine, in each case giving a value in gOverrides precedence over
 * the real one. The Read functions gather facts from system files and calls, and Once keeps their
 * results in the optional slots. Screen, SafeArea, Reachability, the language and the graphics API
 * are worked out anew at each call. UseWindow must be given the window before Screen and
 * GraphicsApi can describe it.
 */
#include "engine/device/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/Statics.h"
#include "engine/format/Sha256.h"

#ifndef QM_APP_VERSION
// Used when the build defines no version; a definition must be a quoted string, as AppVersion
// returns it as text.
#define QM_APP_VERSION "0.0"
#endif
#ifndef QM_APP_ID
#define QM_APP_ID "com.quillmarch.game"
#endif

namespace engine::Device {
namespace {

// Key of the device-id hash: fixed per application, so other programs hashing the same
// machine id get other ids.
constexpr const char* kDeviceIdKey = "quillmarch device id 6c1f0e2a";

DeviceOverrides gOverrides;
SDL_Window* gWindow = nullptr;

// Gives "" for a missing or unreadable file, which callers take as "try the next source". Trailing
// blanks and the zero byte that ends device-tree strings are cut.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() &&
           (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\0'))
        line.pop_back();
    return line;
}

// An empty variable counts as unset: with LC_ALL="" and LANG="fr_FR.UTF-8" the answer is
// "fr_FR.UTF-8", provided LC_MESSAGES is unset or empty too.
std::string EnvLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
}

// The product name decides: a vendor without one is ignored. Boards without these firmware tables
// are asked through the device tree, and the last resort names just the processor type, as in
// "Linux PC (x86_64)".
std::string ReadModel() {
    std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
    std::string board = FirstLine("/proc/device-tree/model");
    if (!board.empty()) return board;
    utsname u{};
    ::uname(&u);
    return std::string("Linux PC (") + u.machine + ")";
}

std::string ReadOperatingSystem() {
    std::string pretty;
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME="; the value may be quoted, and the quotes are taken
        // off below.
        pretty = line.substr(12);
        if (pretty.size() >= 2 && (pretty.front() == '"' || pretty.front() == '\''))
            pretty = pretty.substr(1, pretty.size() - 2);
    }
    utsname u{};
    ::uname(&u);
    std::string kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
    // Without a readable os-release the kernel text stands alone.
    return pretty.empty() ? kernel : pretty + ", " + kernel;
}

std::string ReadDeviceId() {
    std::string machine = FirstLine("/etc/machine-id");
    if (machine.empty()) machine = FirstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) {
        // The array is zeroed and its last byte withheld from gethostname, so the name is always
        // terminated. An id built this way changes when the host is renamed.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        machine = std::string("host:") + host;
    }
    // Keeps the first 32 of the hash's 64 hexadecimal digits. Changing the key, the input or the
    // cut gives every machine a new id.
    return Sha256::Hex(Sha256::Hmac(kDeviceIdKey, machine)).substr(0, 32);
}

int ReadMemoryMb() {
    struct sysinfo si {};
    if (::sysinfo(&si) != 0) return 0;
    // totalram counts units of mem_unit bytes; widening first keeps the product from overflowing
    // where long has 32 bits. 4194304 units of 4096 bytes make 16384 MB.
    return static_cast<int>(static_cast<unsigned long long>(si.totalram) * si.mem_unit / (1024 * 1024));
}

// The first graphics card whose driver reports its video memory (in bytes).
int ReadGraphicsMemoryMb() {
    for (int card = 0; card < 8; ++card) {
        std::string path = "/sys/class/drm/card" + std::to_string(card) + "/device/mem_info_vram_total";
        std::string bytes = FirstLine(path.c_str());
        if (bytes.empty()) continue;
        try {
            return static_cast<int>(std::stoull(bytes) / (1024 * 1024));
        } catch (const std::exception&) {
            // Text that is not a number, or is too large for one, passes the turn to the next
            // card.
            continue;
        }
    }
    return 0;
}

// Calls read only while the slot is empty. A failed reading such as 0 or "" fills it too, so it is
// not tried again.
template <class T, class F>
const T& Once(std::optional<T>& slot, F read) {
    if (!slot) slot = read();
    return *slot;
}

std::optional<std::string> gModel, gOs, gDeviceId;
std::optional<int> gMemory, gGraphicsMemory;
// Declared below the variables it takes, so that they are initialised before it.
const StartValues startValues{gOverrides, gModel, gOs, gDeviceId, gMemory, gGraphicsMemory};

}  // namespace

void SetOverrides(DeviceOverrides overrides) {
    gOverrides = std::move(overrides);
}
const DeviceOverrides& overrides() {
    return gOverrides;
}
void UseWindow(SDL_Window* window) {
    gWindow = window;
}

// An override of online settles the answer without looking at the interfaces. ReachableViaCarrier
// is never returned here.
NetworkReachability Reachability() {
    if (gOverrides.online)
        return *gOverrides.online ? NetworkReachability::ReachableViaLocalArea
                                  : NetworkReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // An interface may have no address, so the pointer is tested before its family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        int family = a->ifa_addr->sa_family;
        // The list also holds link-level entries; only an IPv4 or IPv6 address counts as a
        // network.
        found = family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
}

std::string LanguageCode() {
    return gOverrides.language ? *gOverrides.language : EnvLocale();
}

SystemLanguage Language() {
    return SystemLanguageFromLocale(LanguageCode());
}

ScreenSize Screen() {
    if (gOverrides.screen) return *gOverrides.screen;
    if (gWindow) {
        ScreenSize s;
        // Pixels can outnumber window units on a high-density display, so the plain window size
        // would not do.
        SDL_GetWindowSizeInPixels(gWindow, &s.width, &s.height);
        return s;
    }
    return kDefaultScreen;
}

ScreenRect SafeArea() {
    if (gOverrides.safeArea) return *gOverrides.safeArea;
    // Going through Screen makes an overridden screen size carry over to the safe area.
    ScreenSize s = Screen();
    return {0, 0, s.width, s.height};
}

std::string AppVersion() {
    return gOverrides.appVersion ? *gOverrides.appVersion : QM_APP_VERSION;
}

std::string ApplicationId() {
    return gOverrides.applicationId ? *gOverrides.applicationId : QM_APP_ID;
}

std::string DeviceId() {
    // Once runs only without an override, so an overridden value never enters the slot and
    // removing the override brings back the real one.
    return gOverrides.deviceId ? *gOverrides.deviceId : Once(gDeviceId, ReadDeviceId);
}

std::string Model() {
    return gOverrides.model ? *gOverrides.model : Once(gModel, ReadModel);
}

std::string OperatingSystem() {
    return gOverrides.operatingSystem ? *gOverrides.operatingSystem : Once(gOs, ReadOperatingSystem);
}

int SystemMemoryMb() {
    return gOverrides.systemMemoryMb ? *gOverrides.systemMemoryMb : Once(gMemory, ReadMemoryMb);
}

std::string GraphicsApi() {
    if (gOverrides.graphicsApi) return *gOverrides.graphicsApi;
    SDL_RendererInfo info{};
    // With no window, or a window without a renderer, r is null and "software" is returned.
    if (SDL_Renderer* r = gWindow ? SDL_GetRenderer(gWindow) : nullptr;
        r && SDL_GetRendererInfo(r, &info) == 0)
        return info.name;
    return "software";
}

int GraphicsMemoryMb() {
    return gOverrides.graphicsMemoryMb ? *gOverrides.graphicsMemoryMb
                                       : Once(gGraphicsMemory, ReadGraphicsMemoryMb);
}

}  // namespace engine::Device
