// Writes the placeholder sound set into assets/sounds/ (or the folder given as the first
// argument): short synthesised WAV files, mono 16-bit at 22050 Hz, one per sound file the
// game's clip table names. Shots are noise bursts, hits low thumps, interface sounds small
// chimes, and the two music files seamless four-second loops. The output is the same on every
// run (fixed noise seeds), so regenerating changes no committed file.
//
//   build/default/tools/make_sounds [folder]

#include "playerdata/Sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Turns each distinct file name of the clip table into one WAV file. For each name, main asks
// Synthesize for a recipe, which builds the samples from Burst, Sweep and Notes, layered with Mix
// where needed, and passes the result to WriteWav. Samples travel as doubles and may go past 1 on
// the way, because WriteWav scales the finished sound by its own peak. The file name also seeds
// the noise, so renaming a file changes how its burst sounds.
constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;  // -1..1

// Each sound key of the game and the file it plays; keys that share a file name the same one.
using KeyFile = qm::Sound::ClipFile;
using qm::Sound::ClipTable;

// --- synthesis ---

struct Noise {
    // Must not be zero: the shifts and XORs would keep it at zero and Next would return -1 for
    // ever. Seed guarantees this.
    uint32_t state;
    double Next() {  // xorshift32, -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

uint32_t Seed(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Zero is the one value the noise generator cannot leave, so it is swapped for 1.
    return h ? h : 1;
}

// Rounds down, so a part of a frame is dropped: 0.25 s is 5512.5 frames and gives 5512.
size_t Frames(double seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// Attack then exponential decay to silence at the end.
double Envelope(double t, double length, double attack, double decay) {
    // A straight ramp from 0, so the sound starts without a click. It meets the decay at 1, since
    // exp(0) is 1.
    if (t < attack) return t / attack;
    double tail = std::max(0.0, 1.0 - t / length);  // forces zero at the end
    // The factor 20 confines the closing fade to the last twentieth of the length: at 95% the tail
    // is 0.05 and the product is still 1, then it falls to 0. Before that only the exponential
    // decay shapes the sound.
    return std::exp(-(t - attack) * decay) * std::min(1.0, tail * 20);
}

// A noise burst through a one-pole low-pass, with a falling tone under it: shots and impacts.
Samples Burst(const std::string& name, double length, double cutoff, double tone0, double tone1,
              double toneMix, double decay) {
    Noise noise{Seed(name)};
    Samples s(Frames(length));
    double lp = 0, phase = 0;
    // The share of the gap to the new noise value that the filter closes at each sample. A cutoff
    // of 900 Hz gives about 0.23, a dull rumble; 6000 Hz gives about 0.82, close to raw noise.
    double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        lp += a * (noise.Next() - lp);
        double f = tone0 + (tone1 - tone0) * (t / length);
        // The phase is summed step by step because the frequency changes; sin(2πft) with a moving
        // f would sweep further than asked.
        phase += kTwoPi * f / kRate;
        // The low-pass takes level out of the noise, and 2.5 brings some back. With toneMix 0 the
        // tone drops out altogether.
        s[i] = ((1 - toneMix) * lp * 2.5 + toneMix * std::sin(phase)) * Envelope(t, length, 0.002, decay);
    }
    return s;
}

// A sine sweep with a soft envelope: whooshes, portals, chirps.
Samples Sweep(double length, double f0, double f1, double vibratoHz = 0, double vibratoDepth = 0) {
    Samples s(Frames(length));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Moves by equal ratios, so the pitch glides evenly to the ear: 200 to 1200 Hz passes
        // about 490 at half time. Both frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, t / length);
        f *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
        phase += kTwoPi * f / kRate;
        double env = std::sin(std::numbers::pi * t / length);
        s[i] = std::sin(phase) * env;
    }
    return s;
}

// Notes one after another (frequency 0 rests), each a sine with two overtones and a plucked
// envelope: chimes, jingles and melodies.
Samples Notes(const std::vector<double>& freqs, double noteLength, double decay = 6) {
    Samples s(Frames(noteLength * static_cast<double>(freqs.size())));
    // Rounded down apart from the total, so a few silent frames can remain at the end: sixteen
    // notes of 0.25 s fill 88192 of 88200 frames.
    size_t per = Frames(noteLength);
    for (size_t n = 0; n < freqs.size(); ++n) {
        if (freqs[n] <= 0) continue;
        for (size_t i = 0; i < per && n * per + i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double w = kTwoPi * freqs[n] * t;
            double v = std::sin(w) + 0.3 * std::sin(2 * w) + 0.12 * std::sin(3 * w);
            // 1.42 is the sum of the three amplitudes (1 + 0.3 + 0.12), which keeps a note within
            // -1..1.
            s[n * per + i] += v / 1.42 * Envelope(t, noteLength, 0.004, decay);
        }
    }
    return s;
}

// The result is as long as the longer input, with the shorter one followed by silence. The sum is
// not clamped.
Samples Mix(const Samples& a, const Samples& b, double gainB = 1) {
    Samples out(std::max(a.size(), b.size()));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] * gainB : 0);
    return out;
}

// A four-bar loop of melody over a bass line, 120 beats a minute, that ends where it starts.
Samples MusicLoop(const std::vector<double>& melody, const std::vector<double>& bass) {
    const double beat = 0.5;
    Samples lead = Notes(melody, beat / 2, 5);
    Samples low(Frames(beat * static_cast<double>(bass.size())));
    size_t per = Frames(beat);
    for (size_t n = 0; n < bass.size(); ++n)
        for (size_t i = 0; i < per; ++i) {
            double t = static_cast<double>(i) / kRate;
            // asin(sin(x)) folds the phase into a triangle between -π/2 and π/2, and 2/π scales
            // that to -1..1.
            double tri = 2 / std::numbers::pi * std::asin(std::sin(kTwoPi * bass[n] * t));
            low[n * per + i] = tri * Envelope(t, beat, 0.01, 3);
        }
    Samples out = Mix(lead, low, 0.6);
    for (double& v : out) v *= 0.6;
    return out;
}

double Semitone(double base, int steps) {
    return base * std::pow(2.0, steps / 12.0);
}

// The sound of one file, chosen by its name; families vary with their number.
Samples Synthesize(const std::string& file) {
    // The number after the last underscore, or 0 if no digit follows it: "shoot_cannon_3" gives 3
    // and so a pitch factor of 1.24. A name ending in an underscore is fine, as the character read
    // there is the string's terminator.
    auto number = [&]() -> int {
        size_t u = file.find_last_of('_');
        return u != std::string::npos && std::isdigit(static_cast<unsigned char>(file[u + 1]))
                   ? std::stoi(file.substr(u + 1))
                   : 0;
    };
    auto starts = [&](const char* p) { return file.rfind(p, 0) == 0; };
    double k = 1 + 0.08 * number();  // variant pitch factor

    if (file == "bgm")
        return MusicLoop({440, 0, 523, 440, 659, 0, 587, 523, 440, 0, 523, 587, 659, 587, 523, 494},
                         {110, 110, 131, 147, 110, 110, 165, 147});
    if (file == "bgm_lobby")
        return MusicLoop({523, 659, 784, 0, 659, 523, 587, 0, 494, 587, 698, 0, 587, 494, 523, 0},
                         {131, 131, 196, 196, 123, 123, 175, 196});

    // The first test that fits decides, and a prefix test takes every name that begins with it.
    // Here the factor lowers the cutoff but raises the tone: variant 3 has noise up to about 726
    // Hz over a tone falling from about 149 Hz.
    if (starts("shoot_cannon") || file == "explosion_s" || file == "tower_die")
        return Burst(file, 0.35, 900 / k, 120 * k, 40, 0.35, 9);
    if (starts("shoot_bigStone")) return Burst(file, 0.22, 700 * k, 140 * k, 60, 0.5, 16);
    if (starts("shoot_dull")) return Burst(file, 0.14, 1200 * k, 180 * k, 90, 0.45, 24);
    if (starts("shoot_sword") || file == "shoot_swing" || file == "hit_whip")
        return Burst(file, 0.16, 5000 * k, 1800 * k, 600, 0.15, 18);
    if (starts("shoot_shuriken") || file == "shoot_dagger" || file == "shoot_bumerang")
        return Mix(Sweep(0.12, 2400 * k, 1500 * k), Burst(file, 0.12, 6000, 0, 0, 0, 25), 0.5);
    if (starts("shoot_swamp")) return Sweep(0.25, 160 * k, 90 * k, 18, 0.2);
    if (starts("chicken")) return Sweep(0.15, 1100 * k, 1500 * k, 30, 0.08);
    // This family steps by semitones, not by the 8% factor, so both notes keep their interval.
    if (starts("hit_ice_small")) return Notes({Semitone(1760, number()), Semitone(2349, number())}, 0.06, 30);
    if (starts("hit_bow") || file == "shoot_bow" || file == "shoot_crossbow")
        return Burst(file, 0.1, 3000 * k, 900 * k, 400, 0.3, 30);
    if (file == "shoot_musket" || file == "shoot_pistol") return Burst(file, 0.2, 4000, 300, 80, 0.2, 20);
    if (file == "shoot_light") return Sweep(0.18, 1800, 3600);
    if (file == "shoot_fireball")
        return Mix(Burst(file, 0.3, 800, 200, 120, 0.2, 8), Sweep(0.3, 300, 150), 0.4);
    if (file == "shoot_groundspike" || file == "tower_place") return Burst(file, 0.18, 500, 90, 50, 0.6, 14);
    if (file == "shoot_punch") return Burst(file, 0.1, 900, 150, 70, 0.6, 30);
    if (file == "shoot_portal") return Sweep(0.35, 200, 1200, 9, 0.1);
    if (file == "shoot_get_exp") return Notes({988, 1319}, 0.07, 20);
    if (file == "stage_clear") return Notes({523, 659, 784, 1047, 0, 1047}, 0.12, 5);
    if (file == "stage_fail") return Notes({392, 370, 349, 262}, 0.16, 4);
    if (file == "boss_spawn_1" || file == "boss_death") return Burst(file, 0.6, 300, 80, 40, 0.6, 4);
    if (file == "alert_special_enemy") return Notes({880, 0, 880, 0, 880}, 0.08, 10);
    if (file == "dodge") return Sweep(0.12, 900, 400);
    // Only the first note differs for the unlock sounds: two semitones up, 659 becomes about 740
    // Hz.
    if (file == "guide_reward" || file == "levelup" || file == "unlock_leader" || file == "unlock_item")
        return Notes({Semitone(659, starts("unlock") ? 2 : 0), 784, 988, 1319}, 0.09, 8);
    if (file == "speed2x") return Sweep(0.15, 600, 1200);
    if (file == "upgrade" || file == "open_box") return Notes({587, 880, 1175}, 0.08, 10);
    if (file == "click") return Notes({1568}, 0.04, 60);
    if (file == "sellect_unit") return Notes({784, 1175}, 0.05, 30);
    if (file == "unsellect_unit") return Notes({1175, 784}, 0.05, 30);
    if (file == "move_unit") return Burst(file, 0.08, 2000, 400, 300, 0.4, 40);
    if (file == "gem") return Notes({2093, 2637}, 0.05, 25);
    if (file == "toast") return Notes({1047}, 0.09, 25);
    if (file == "dialog") return Notes({659, 880}, 0.06, 25);
    if (file == "newWave") return Notes({440, 0, 587}, 0.1, 8);
    // An unknown name still gets a file and the run goes on; the message is the only sign.
    std::fprintf(stderr, "make_sounds: no recipe for '%s', using a plain tone\n", file.c_str());
    return Notes({880}, 0.1, 20);
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // Silent or empty input gets gain 0, which avoids dividing by zero. Otherwise the loudest
    // sample becomes about 26214, well inside 16 bits.
    double gain = peak > 0 ? 0.8 / peak : 0;  // every file peaks at -2 dB
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(s[i] * gain * 32767));

    // WAV numbers are stored low byte first. Writing them byte by byte gives that order on any
    // machine: 22050 (0x5622) becomes 22 56 00 00.
    auto u32 = [](std::ofstream& o, uint32_t v) {
        for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](std::ofstream& o, uint16_t v) {
        o.put(static_cast<char>(v & 0xFF));
        o.put(static_cast<char>(v >> 8));
    };
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    if (!o) return false;
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: the 36 are "WAVE" (4), the format chunk (8 + 16)
    // and the data chunk's header (8).
    u32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, 1);  // mono
    u32(o, kRate);
    // Bytes per second, then bytes per frame and bits per sample. All three follow from mono
    // 16-bit and must change together with it.
    u32(o, kRate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, dataBytes);
    for (int16_t v : pcm) u16(o, static_cast<uint16_t>(v));
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(QM_ASSETS_DIR) / "sounds";
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "make_sounds: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    std::map<std::string, bool> written;
    uintmax_t total = 0;
    size_t keys = 0;
    for (const KeyFile& kf : ClipTable()) {
        ++keys;
        // Keys that share a file are counted, but the file is made once.
        if (written.count(kf.file)) continue;
        std::filesystem::path path = folder / (kf.file + ".wav");
        // The first failure ends the run; files written before it stay in the folder.
        if (!WriteWav(path, Synthesize(kf.file))) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        written[kf.file] = true;
        // WriteWav has closed its stream by now, so the size includes everything that was
        // buffered.
        total += std::filesystem::file_size(path);
    }
    std::printf("make_sounds: %zu keys, %zu files, %ju bytes in %s\n", keys, written.size(), total,
                folder.c_str());
    return 0;
}
