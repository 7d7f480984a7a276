/*
 * Forwards most settings accessors to userData_sys; the two battle display switches instead work
 * on data_sys directly, with key hashes computed in advance. Log lines are added by a coroutine
 * that is started but not awaited, because the trusted time may have to be fetched first. Changes
 * stay in memory until a save call such as Save_system.
 */
#include "playerdata/userData.h"

#include <cstddef>
#include <stdexcept>

#include "core/DateTime.h"
#include "core/cheat_flags.h"
#include "core/states.h"
#include "core/time.h"
#include "core/tool.h"
#include "engine/Task.h"
#include "playerdata/userData_sys.h"

namespace qm::userData {
namespace {

// The text is taken by value so that the coroutine keeps its own copy across the await, when the
// caller may have returned.
engine::Task<void> AppendLogLine(std::string text) {
    if (!states::time) throw std::logic_error("the trusted clock has not been made yet");
    DateTime now = co_await states::time->getNow();
    // "yyyyMMddHHmmss" without the century and the seconds.
    std::string digits = tool::DateTimeToStr(now).substr(2, 10);
    // Lines added within the same minute get the same stamp, so only their place in the log tells
    // their order.
    data_log.push_back(digits + "*" + text);
    tool::tshow("*** strDate : " + digits);
    // The size is above the limit here, so the unsigned subtraction cannot wrap: 151 lines lose
    // the oldest one, and a log of 160 loses ten at once.
    if (data_log.size() > limit_log)
        data_log.erase(data_log.begin(),
                       data_log.begin() + static_cast<std::ptrdiff_t>(data_log.size() - limit_log));
}

// A settings key with its hash in the record worked out once: the battle display switches
// are read by every bar in every frame.
struct SwitchKey {
    // Must stay declared before hash: members are initialised in declaration order, and the hash
    // is computed from this string.
    std::string name;
    size_t hash;
    // The record's own hasher is used because find takes the given hash as it is and could miss
    // the key if it differed.
    explicit SwitchKey(const char* n) : name(n), hash(TextRecord::hasher{}(name)) {}
};
const SwitchKey kProgressBar{"is_progressBar"};
const SwitchKey kDamageNum{"is_damageNum"};

// The battle display switches keep their own rule: anything but "f" is on.
bool DisplaySwitch(const SwitchKey& key) {
    auto it = data_sys.find(key.name, key.hash);
    // A missing key is added as "f", so even a read can change the record. The insertion may
    // invalidate iterators, so don't read a switch while walking data_sys.
    if (it == data_sys.end()) {
        data_sys[key.name] = "f";
        return false;
    }
    return it->second != "f";
}

}  // namespace

// --- save calls ---

void Save_system() {
    // Returning here undoes nothing: settings changed in test mode keep their new values in
    // memory.
    if (cheat_flags::isCheat) return;
    userData_sys::Save();
}

// --- activity log ---

void Add_log(std::string text) {
    // The line may be added after this returns, so a Save_system called straight afterwards can
    // come too early to include it.
    AppendLogLine(std::move(text));
}

// --- accessors of the device settings ---

std::string language() {
    return userData_sys::language();
}
void language(const std::string& code) {
    userData_sys::language(code);
}
bool isSfx() {
    return userData_sys::isSfx();
}
void isSfx(bool on) {
    userData_sys::isSfx(on);
}
bool isBgm() {
    return userData_sys::isBgm();
}
void isBgm(bool on) {
    userData_sys::isBgm(on);
}
bool isVsync() {
    return userData_sys::isVsync();
}
void isVsync(bool on) {
    userData_sys::isVsync(on);
}
bool isFullScreen() {
    return userData_sys::isFullScreen();
}
void isFullScreen(bool on) {
    userData_sys::isFullScreen(on);
}
bool isTip() {
    return userData_sys::isTip();
}
void isTip(bool on) {
    userData_sys::isTip(on);
}
bool isHomeBtn() {
    return userData_sys::isHomeBtn();
}
void isHomeBtn(bool on) {
    userData_sys::isHomeBtn(on);
}
bool isGridBtn() {
    return userData_sys::isGridBtn();
}
void isGridBtn(bool on) {
    userData_sys::isGridBtn(on);
}
bool isMinimap() {
    return userData_sys::isMinimap();
}
void isMinimap(bool on) {
    userData_sys::isMinimap(on);
}
bool isNeverSleep() {
    return userData_sys::isNeverSleep();
}
void isNeverSleep(bool on) {
    userData_sys::isNeverSleep(on);
}
bool is_progressBar() {
    return DisplaySwitch(kProgressBar);
}
void is_progressBar(bool on) {
    // Off must be exactly "f", the one text DisplaySwitch compares with; any other text would read
    // as on.
    data_sys[kProgressBar.name] = on ? "t" : "f";
}
bool is_damageNum() {
    return DisplaySwitch(kDamageNum);
}
void is_damageNum(bool on) {
    data_sys[kDamageNum.name] = on ? "t" : "f";
}
int playtime() {
    return userData_sys::playtime();
}
void playtime(int seconds) {
    userData_sys::playtime(seconds);
}
int inappPurchaseCount() {
    return userData_sys::inappPurchaseCount();
}
void inappPurchaseCount(int count) {
    userData_sys::inappPurchaseCount(count);
}
int totalKillCount() {
    return userData_sys::totalKillCount();
}
void totalKillCount(int count) {
    userData_sys::totalKillCount(count);
}
int totalDeathCount() {
    return userData_sys::totalDeathCount();
}
void totalDeathCount(int count) {
    userData_sys::totalDeathCount(count);
}
int count_nicknameChanged() {
    return userData_sys::count_nicknameChanged();
}
void count_nicknameChanged(int count) {
    userData_sys::count_nicknameChanged(count);
}
std::string account_type() {
    return userData_sys::account_type();
}
void account_type(const std::string& type) {
    userData_sys::account_type(type);
}
std::vector<std::string> openid_history() {
    return userData_sys::openid_history();
}
int countInfiniteFailRewardDaily() {
    return userData_sys::countInfiniteFailRewardDaily();
}
void countInfiniteFailRewardDaily(int count) {
    userData_sys::countInfiniteFailRewardDaily(count);
}
bool isShow_adStamp() {
    return userData_sys::isShow_adStamp();
}
void isShow_adStamp(bool on) {
    userData_sys::isShow_adStamp(on);
}

}  // namespace qm::userData
