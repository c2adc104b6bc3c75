/*
 * Synthesises the game's sounds as double samples from the recipe's numbers and writes samples out
 * as 16-bit mono WAV. MakeSounds runs a generator for each sound and passes the result through
 * Finish, which sets the loudness and fades the ends. Generators can therefore exceed 1.0 freely;
 * only the balance within a sound matters there. WriteWave is a separate step that expects samples
 * between -1 and 1 and the rate they were made at.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>

#include "core/kinds.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kFullScale = 32767.0;
constexpr uint32_t kNoiseSeed = 20240917u;

struct Voice {
    double rate;
    double seconds;
    // Rounds down, so a partial last sample is dropped.
    size_t Count() const { return static_cast<size_t>(rate * seconds); }
    double Time(size_t i) const { return static_cast<double>(i) / rate; }
};

// A sine whose pitch glides exponentially from `from` to `to` over the sound.
std::vector<double> Glide(const Voice& v, double from, double to, double decay) {
    std::vector<double> out(v.Count());
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = v.Time(i);
        // Equal times give equal pitch ratios: from 400 to 100 Hz the midpoint is 200, not 250.
        // Both ends must be above zero.
        const double hz = from * std::pow(to / from, t / v.seconds);
        // Phase is summed step by step because the pitch changes; computing sin(2 * pi * hz * t)
        // from the current pitch would bend the glide away from the wanted frequencies.
        phase += kTwoPi * hz / v.rate;
        out[i] = std::sin(phase) * std::exp(-decay * t);
    }
    return out;
}

// White noise through a one-pole low-pass, decaying.
std::vector<double> Rumble(const Voice& v, double cutoffHz, double decay) {
    // A fixed seed makes repeated runs produce the same noise.
    std::mt19937 random(kNoiseSeed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    // The share of the gap to the input closed at each sample. A 1000 Hz cutoff at 44100 samples a
    // second gives about 0.13; a lower cutoff gives less and a duller sound.
    const double k = 1.0 - std::exp(-kTwoPi * cutoffHz / v.rate);
    std::vector<double> out(v.Count());
    double low = 0.0;
    double lower = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        low += k * (white(random) - low);
        // A second pass of the same filter cuts the highs more steeply than one alone.
        lower += k * (low - lower);
        out[i] = lower * std::exp(-decay * v.Time(i));
    }
    return out;
}

// A bell-like note: a sine with a softer octave partial, quick attack, exponential ring.
void AddChime(std::vector<double>& out, const Voice& v, double start, double hz, double decay,
              double attack) {
    // Time is counted from the note's own start, so its sines begin at zero without a jump. A
    // start beyond the buffer adds nothing, and the ring is cut off where the buffer ends.
    const size_t first = static_cast<size_t>(start * v.rate);
    for (size_t i = first; i < out.size(); ++i) {
        const double t = v.Time(i - first);
        const double envelope = std::min(1.0, t / attack) * std::exp(-decay * t);
        out[i] += envelope * (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2.0 * hz * t));
    }
}

void MixInto(std::vector<double>& out, const std::vector<double>& in, double gain) {
    // Stops at the shorter of the two, so the length of `out` never changes.
    for (size_t i = 0; i < out.size() && i < in.size(); ++i) out[i] += gain * in[i];
}

// Scales to the wanted peak and fades both ends so nothing clicks.
void Finish(std::vector<double>& s, double peak, double fadeSeconds, double rate) {
    double loudest = 0.0;
    for (double x : s) loudest = std::max(loudest, std::abs(x));
    // Silence is left alone, which avoids dividing by zero. Otherwise a loudest value of 1.6 with
    // a wanted peak of 0.8 halves each sample.
    if (loudest > 0.0) {
        for (double& x : s) x *= peak / loudest;
    }
    // Capped at half the length so the two ramps cannot overlap in a short sound. With a fade of
    // zero the loop does not run, so the division is never reached.
    const size_t fade = std::min(s.size() / 2, static_cast<size_t>(fadeSeconds * rate));
    for (size_t i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

std::vector<double> Cannon(const DataFile& r, double rate) {
    const Voice v{rate, r.Number("cannon_seconds")};
    std::vector<double> out =
        Glide(v, r.Number("cannon_start_hz"), r.Number("cannon_end_hz"), r.Number("cannon_decay"));
    // The gain is relative to the glide, which starts at full amplitude; the overall level is set
    // later by Finish.
    MixInto(out, Rumble(v, r.Number("cannon_noise_cutoff_hz"), r.Number("cannon_noise_decay")),
            r.Number("cannon_noise_gain"));
    return out;
}

std::vector<double> Hit(const DataFile& r, double rate) {
    const Voice v{rate, r.Number("hit_seconds")};
    // Starts silent because AddChime adds to what is there, letting the second note sound over the
    // ring of the first.
    std::vector<double> out(v.Count(), 0.0);
    const double decay = r.Number("hit_decay");
    const double attack = r.Number("hit_attack_seconds");
    AddChime(out, v, 0.0, r.Number("hit_first_hz"), decay, attack);
    AddChime(out, v, r.Number("hit_second_at"), r.Number("hit_second_hz"), decay, attack);
    return out;
}

// A soft falling sigh with a slow vibrato: a sine plus a quiet third partial, swelling in
// and dying away.
std::vector<double> Angel(const DataFile& r, double rate) {
    const Voice v{rate, r.Number("angel_seconds")};
    const double from = r.Number("angel_start_hz");
    const double to = r.Number("angel_end_hz");
    const double vibratoHz = r.Number("angel_vibrato_hz");
    const double depth = r.Number("angel_vibrato_depth");
    const double swell = r.Number("angel_swell_seconds");
    std::vector<double> out(v.Count());
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = v.Time(i);
        const double along = t / v.seconds;
        // Squaring `along` makes the fall start slowly: from 800 to 200 Hz the midpoint is still
        // about 566. The vibrato then swings the pitch by the fraction `depth` either way.
        const double hz = from * std::pow(to / from, along * along) *
                          (1.0 + depth * std::sin(kTwoPi * vibratoHz * t));
        phase += kTwoPi * hz / v.rate;
        // Rises over the swell, then falls towards zero at the end; half way, once the swell is
        // over, it is 0.5 * 0.75 = 0.375.
        const double envelope = std::min(1.0, t / swell) * (1.0 - along) * (1.0 - along * 0.5);
        // Using three times the running phase keeps the partial in tune through both glide and
        // vibrato.
        out[i] = envelope * (std::sin(phase) + 0.18 * std::sin(3.0 * phase));
    }
    return out;
}

}  // namespace

std::vector<Sound> MakeSounds(const DataFile& recipe) {
    const double rate = recipe.Number("rate");
    // Pairs each sound with the recipe key of its peak, so that one loop can finish them all.
    struct Made {
        Sound sound;
        const char* peak;
    };
    std::vector<Made> made = {
        {{kSoundFiles[Snd::Cannon], Cannon(recipe, rate)}, "cannon_peak"},
        {{kSoundFiles[Snd::Hit], Hit(recipe, rate)}, "hit_peak"},
        {{kSoundFiles[Snd::Struck], Angel(recipe, rate)}, "angel_peak"},
    };
    std::vector<Sound> sounds;
    for (Made& m : made) {
        Finish(m.sound.samples, recipe.Number(m.peak), recipe.Number("fade_seconds"), rate);
        // Moved only after Finish has changed the samples in place; `made` is not read again.
        sounds.push_back(std::move(m.sound));
    }
    return sounds;
}

void WriteWave(const std::string& path, const std::vector<double>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    // Writes the low `bytes` bytes of a value, lowest first, as RIFF requires.
    const auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes and a size
    // of 236.
    put(36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // 16-bit mono and must change together.
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(dataBytes, 4);
    for (double s : samples) {
        // Clamping bounds the result to -32767..32767, so the 16-bit cast cannot overflow. Going
        // through int16_t keeps the two's complement bits: -1.0 is written as 0x8001.
        const double clamped = std::clamp(s, -1.0, 1.0);
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * kFullScale))), 2);
    }
    // A failed open also ends up here, since the stream stays in its failed state through the
    // writes.
    if (!out) throw std::runtime_error("cannot write " + path);
}
