#include "support/fuzz_entries.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/input_script.h"
#include "host/command_line.h"
#include "host/settings_text.h"
#include "platform/bitmap.h"
#include "render/display.h"

namespace {

// The longest side a decoded picture may have; FuzzBitmap reports anything larger.
constexpr int32_t kLargestSide = 32767;
constexpr int32_t kFuzzBitmapSlot = 3;  // slot 0 belongs to the text canvas
// The six low bits, 0x3F; CheckScript reports a key change with any other bit set.
constexpr uint8_t kAllKeys = (1u << 6) - 1;

std::string Text(const uint8_t* data, size_t size) {
    // An empty input may come with a null pointer, so data is not touched when size is 0.
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// --- Input scripts ---

std::string Describe(const InputScript& s) {
    // Writes the seed line first and then one line per change, in the form ParseInputScript reads,
    // so that FuzzInputScript can parse the result again.
    std::string text;
    if (s.seed) text += "seed " + std::to_string(*s.seed) + "\n";
    for (const KeyChange& c : s.changes) {
        text += std::to_string(c.tick) + " " + KeysToScriptText(c.keys) + "\n";
    }
    return text;
}

std::string CheckScript(const InputScript& s) {
    // Starting from 0 makes the first tick at least 1. Each later tick must be strictly greater
    // than the one before: ticks 5 and 5 fail at the second.
    int64_t previous = 0;
    for (const KeyChange& c : s.changes) {
        if (c.tick <= previous) return "ticks do not increase: " + std::to_string(c.tick);
        if (c.tick > INT32_MAX) return "tick out of range: " + std::to_string(c.tick);
        if (c.keys & ~kAllKeys) return "unknown key bits " + std::to_string(c.keys);
        previous = c.tick;
    }
    return "";
}

// --- The player's settings ---

std::string CheckNoneDoubled(const std::array<int32_t, kActionCount>& bound, int32_t none, const char* what) {
    for (int a = 0; a < kActionCount; ++a) {
        for (int b = a + 1; b < kActionCount; ++b) {
            // Any number of actions may be left at none, but two actions must not share a real
            // binding: with none = 0, the values 0, 0, 7, 7 are reported for 7 only.
            if (bound[a] != none && bound[a] == bound[b]) return std::string(what) + " doubled: " + std::to_string(bound[a]);
        }
    }
    return "";
}

std::string CheckSettings(const PlayerOptions& s) {
    for (const PlayerOptionRow& option : kPlayerOptions) {
        const int32_t value = option.get(s);
        const bool isAuto = option.form == OptionForm::kScale && value == kAutoScale;
        if (!isAuto && (value < option.range.least || value > option.range.most)) {
            return std::string(option.name) + " out of range: " + std::to_string(value);
        }
    }
    for (int a = 0; a < kActionCount; ++a) {
        if (a != static_cast<int>(Action::kOptions) && IsEscapeKey(s.bindings.keys[a])) return "Esc bound to another action";
    }
    const std::string keys = CheckNoneDoubled(s.bindings.keys, kNoKey, "key");
    return keys.empty() ? CheckNoneDoubled(s.bindings.buttons, kNoButton, "button") : keys;
}

// --- The command line ---

// Whether text is a decimal number within max by the C library's reading, and its value.
bool ReferenceDecimal(const std::string& text, uint64_t max, uint64_t* value) {
    if (text.empty()) return false;
    for (char c : text) {
        // strtoull would also take leading spaces and a sign, and turns "-1" into the largest
        // value, so only plain digits are let through to it.
        if (c < '0' || c > '9') return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // make a good number look refused.
    errno = 0;
    const unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || n > max) return false;
    *value = n;
    return true;
}

std::string CheckDecimal(const std::string& text) {
    // Each text is tried against a small, a middle and the largest limit. "300" must be refused
    // under 240 and accepted under the other two. Under UINT64_MAX only overflow can refuse a
    // string of digits, as with 18446744073709551616.
    for (uint64_t max : {uint64_t{240}, uint64_t{INT32_MAX}, UINT64_MAX}) {
        uint64_t ours = 0, reference = 0;
        const bool oursOk = ParseDecimal(text, max, &ours);
        const bool referenceOk = ReferenceDecimal(text, max, &reference);
        // The values are compared only when both accept; after a refusal ours has no agreed
        // meaning.
        if (oursOk != referenceOk || (oursOk && ours != reference)) {
            return "ParseDecimal(\"" + text + "\", " + std::to_string(max) + ") disagrees with strtoull";
        }
    }
    return "";
}

std::string CheckOptions(const CommandLine& o) {
    if (o.fps < 1 || o.fps > 240) return "fps out of range: " + std::to_string(o.fps);
    if (o.scale < 0 || o.scale > 8) return "scale out of range: " + std::to_string(o.scale);
    if (o.frames < 0 || o.frames > INT32_MAX) return "frames out of range";
    if (o.autopilotDifficulty < -1 || o.autopilotDifficulty > 2) return "autopilot level out of range";
    if (!o.help && !o.version) {
        // --verify ends with the games of its file; any other headless run needs --frames.
        if (o.headless && o.frames == 0 && !o.verify) return "headless accepted without frames";
        if (o.verify && (o.frames != 0 || o.autopilot || o.seed || !o.noConfig)) {
            return "--verify accepted with what it decides itself";
        }
        if (o.autopilot && !o.inputPath.empty()) return "autopilot accepted with an input script";
    }
    for (const ScreenshotRequest& s : o.screenshots) {
        if (s.tick < 1 || s.tick > INT32_MAX) return "screenshot tick out of range";
        if (s.path.empty()) return "screenshot without a file";
    }
    return "";
}

// --- Pictures ---

// A small generator of blit rectangles, seeded from the input so that a case replays.
struct Dice {
    uint64_t state;
    // Needs lo <= hi, since hi = lo - 1 would make the span 0 and the remainder a division by
    // zero. The span is worked out in 64 bits so that it cannot overflow. In(-2, 5) has a span of
    // 8, so the remainder is 0 to 7 and the result -2 to 5.
    int32_t In(int32_t lo, int32_t hi) {  // lo to hi, both included
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo + 1);
        return static_cast<int32_t>(lo + static_cast<int64_t>((state >> 33) % span));
    }
};

// FNV-1a over the whole input; the result seeds Dice, so the same bytes bring the same blits.
uint64_t Fnv1a(const uint8_t* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// The w x h rectangle at (sx, sy) of the picture, to (dx, dy) of the back buffer.
struct BlitCase {
    int32_t dx, dy, w, h, sx, sy;
    BlitKeying keying;
};

using Screen = std::array<uint16_t, kScreenWidth * kScreenHeight>;
// Must not be 0: a keyed blit that wrongly painted a black pixel would otherwise leave no
// difference to find.
constexpr uint16_t kBackground = 0x5A5A;
constexpr int32_t kBackgroundSlot = 2;  // the fuzzer's own, beside kFuzzBitmapSlot
// Beyond this many pixels a picture only repeats the loops of a smaller one, at a cost that
// grows with its size; the fuzzer spends its time on more inputs instead. The game's own limit
// is checked by the bitmap tests.
constexpr int64_t kFuzzMaxPixels = int64_t{1} << 16;

struct Rect {
    int64_t x0, y0, x1, y1;  // x1 and y1 excluded; empty when x0 >= x1 or y0 >= y1
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The blit as a plain per-pixel copy: source pixel (sx + c, sy + r) goes to (dx + c, dy + r)
// when both lie inside their images; a keyed blit skips black. Returns the destination
// rectangle it may have painted.
Rect ReferenceBlit(const BlitCase& b, const std::vector<uint16_t>& image, int32_t width,
                   int32_t height, Screen& screen) {
    const int64_t c0 = std::max<int64_t>({0, -int64_t{b.sx}, -int64_t{b.dx}});
    const int64_t c1 = std::min<int64_t>({b.w, int64_t{width} - b.sx, kScreenWidth - b.dx});
    const int64_t r0 = std::max<int64_t>({0, -int64_t{b.sy}, -int64_t{b.dy}});
    const int64_t r1 = std::min<int64_t>({b.h, int64_t{height} - b.sy, kScreenHeight - b.dy});
    for (int64_t r = r0; r < r1; ++r) {
        for (int64_t c = c0; c < c1; ++c) {
            const uint16_t p = image[static_cast<size_t>((b.sy + r) * width + b.sx + c)];
            if (b.keying == BlitKeying::ColourKey && p == kBlackPixel) continue;
            screen[static_cast<size_t>((b.dy + r) * kScreenWidth + b.dx + c)] = p;
        }
    }
    return Rect{b.dx + c0, b.dy + r0, b.dx + c1, b.dy + r1};
}

std::string Describe(const BlitCase& b, int32_t width, int32_t height) {
    return std::string(b.keying == BlitKeying::ColourKey ? "keyed" : "opaque") + " blit of " +
           std::to_string(b.w) + "x" + std::to_string(b.h) + " from (" + std::to_string(b.sx) +
           "," + std::to_string(b.sy) + ") to (" + std::to_string(b.dx) + "," +
           std::to_string(b.dy) + ") of a " + std::to_string(width) + "x" +
           std::to_string(height) + " picture";
}

// The first pixel from `from` on where the back buffer differs from the screen, or "".
std::string FirstDifference(const Screen& expected, size_t from, size_t to) {
    const uint16_t* got = BackBuffer();
    if (std::memcmp(got + from, expected.data() + from, (to - from) * sizeof(uint16_t)) == 0) {
        return "";
    }
    for (size_t i = from; i < to; ++i) {
        if (got[i] == expected[i]) continue;
        return "pixel (" + std::to_string(i % kScreenWidth) + "," +
               std::to_string(i / kScreenWidth) + ") is " + std::to_string(got[i]) + ", not " +
               std::to_string(expected[i]);
    }
    return "";
}

// The back buffer and the expected screen, both all background between blits. A blit is
// checked on the rows it may paint, then those pixels are put back in both; the whole screen is
// compared once at the end of an input, which catches a pixel written on any other row.
struct Screens {
    Screen expected;
    Surface background = Surface::None;  // of background pixels, to put the back buffer back

    bool Open() {
        expected.fill(kBackground);
        static Screen ground;
        ground.fill(kBackground);
        const int32_t bitmap = StoreBitmap(kBackgroundSlot, ground.data(), kScreenWidth, kScreenHeight);
        background = MakeSurface(bitmap);
        ClearBackBuffer(kBackground);
        return background != Surface::None;
    }

    void PutBack(const Rect& r) {
        if (r.Empty()) return;
        const int32_t x = static_cast<int32_t>(r.x0), y = static_cast<int32_t>(r.y0);
        const int32_t w = static_cast<int32_t>(r.x1 - r.x0), h = static_cast<int32_t>(r.y1 - r.y0);
        Blit(background, {x, y, w, h}, {x, y}, BlitKeying::Opaque);
        for (int64_t row = r.y0; row < r.y1; ++row) {
            const size_t at = static_cast<size_t>(row * kScreenWidth + r.x0);
            std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(at), w, kBackground);
        }
    }
};

std::string CheckBlit(Screens& screens, const BlitCase& b, Surface surface,
                      const std::vector<uint16_t>& image, int32_t width, int32_t height) {
    const Rect painted = ReferenceBlit(b, image, width, height, screens.expected);
    Blit(surface, {b.sx, b.sy, b.w, b.h}, {b.dx, b.dy}, b.keying);
    const std::string problem =
        painted.Empty() ? ""
                        : FirstDifference(screens.expected,
                                          static_cast<size_t>(painted.y0 * kScreenWidth),
                                          static_cast<size_t>(painted.y1 * kScreenWidth));
    screens.PutBack(painted);
    return problem.empty() ? "" : Describe(b, width, height) + ": " + problem;
}

std::string BlitAround(Surface surface, const std::vector<uint16_t>& image, int32_t width,
                       int32_t height, uint64_t seed) {
    static Screens screens;
    const bool ready = SurfaceWidth(screens.background) == kScreenWidth;
    if (!ready && !screens.Open()) {
        return "no surface for the background";
    }
    Dice dice{seed};
    std::array<BlitCase, 8> blits = {{
        {0, 0, width, height, 0, 0, BlitKeying::ColourKey},
        {0, 0, width, height, 0, 0, BlitKeying::Opaque},
    }};
    for (int n = 0; n < 6; ++n) {
        BlitCase& b = blits[static_cast<size_t>(n) + 2];
        b.dx = dice.In(-width - 8, kScreenWidth + 8);
        b.dy = dice.In(-height - 8, kScreenHeight + 8);
        b.w = dice.In(-2, width + 4);
        b.h = dice.In(-2, height + 4);
        b.sx = dice.In(-4, width + 4);
        b.sy = dice.In(-4, height + 4);
        b.keying = n % 2 == 0 ? BlitKeying::Opaque : BlitKeying::ColourKey;
    }
    for (const BlitCase& b : blits) {
        const std::string problem = CheckBlit(screens, b, surface, image, width, height);
        if (!problem.empty()) return problem;
    }
    const std::string stray = FirstDifference(screens.expected, 0, screens.expected.size());
    if (!stray.empty()) {
        ClearBackBuffer(kBackground);  // the next input starts clean
        return "a blit of a " + std::to_string(width) + "x" + std::to_string(height) +
               " picture painted outside its rows: " + stray;
    }
    return "";
}

}  // namespace

std::string FuzzInputScript(const uint8_t* data, size_t size) {
    const std::string text = Text(data, size);
    InputScript script;
    std::string error;
    if (!ParseInputScript(text, "fuzz.txt", &script, &error)) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (error.rfind("fuzz.txt:", 0) != 0) return "refusal does not name the file: " + error;
        // Skips the 9 characters of "fuzz.txt:". strtol gives 0 when no number follows, which the
        // range check below reports.
        const long line = std::strtol(error.c_str() + 9, nullptr, 10);
        // One more than the newlines, so an empty text has one line and "a\nb" has two.
        const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (line < 1 || line > lines) return "refusal names line " + std::to_string(line) + " of " +
                                                 std::to_string(lines) + ": " + error;
        return "";
    }
    const std::string problem = CheckScript(script);
    if (!problem.empty()) return problem;

    InputScript again;
    const std::string described = Describe(script);
    if (!ParseInputScript(described, "again.txt", &again, &error)) {
        return "the script written back is refused: " + error + "\n" + described;
    }
    // Equal sizes are settled here because the loop below indexes both lists with one counter.
    if (again.seed != script.seed || again.changes.size() != script.changes.size()) {
        return "the script written back reads differently:\n" + described;
    }
    for (size_t i = 0; i < script.changes.size(); ++i) {
        if (again.changes[i].tick != script.changes[i].tick ||
            again.changes[i].keys != script.changes[i].keys) {
            return "the script written back reads differently at change " + std::to_string(i);
        }
    }
    // The cursor replays the changes: the keys of each change's tick, and none before the first.
    ScriptCursor cursor(script);
    // Asked only when the first change comes after tick 1. The cursor is then asked about rising
    // ticks throughout, an order CheckScript has already established.
    if (!script.changes.empty() && script.changes[0].tick > 1 && cursor.KeysAt(1) != 0) {
        return "keys held before the first key line";
    }
    for (const KeyChange& c : script.changes) {
        if (cursor.KeysAt(c.tick) != c.keys) return "the cursor misses the change at " + std::to_string(c.tick);
    }
    return "";
}

std::string FuzzSettings(const uint8_t* data, size_t size) {
    const std::string text = Text(data, size);
    std::vector<SettingsProblem> problems;
    const PlayerOptions settings = ParseSettingsText(text, &problems);
    const std::string wrong = CheckSettings(settings);
    if (!wrong.empty()) return wrong;
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const SettingsProblem& p : problems) {
        if (p.line < 1 || p.line > lines) return "a problem on line " + std::to_string(p.line) + " of " + std::to_string(lines);
        const auto unsafe = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
        if (std::any_of(p.what.begin(), p.what.end(), unsafe)) return "a control byte in a message, on line " + std::to_string(p.line);
    }
    std::vector<SettingsProblem> again;
    if (!(ParseSettingsText(SettingsText(settings), &again) == settings) || !again.empty()) {
        return "the settings written back do not read back the same";
    }
    return "";
}

std::string FuzzOptions(const uint8_t* data, size_t size) {
    // Arguments are the NUL-separated pieces; the program's name comes first.
    std::vector<std::string> pieces;
    const std::string text = Text(data, size);
    size_t start = 0;
    while (start <= text.size() && pieces.size() < 64) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& p : pieces) {
        const std::string problem = CheckDecimal(p);
        if (!problem.empty()) return problem;
    }
    std::vector<const char*> argv = {"nuinui"};
    for (const std::string& p : pieces) argv.push_back(p.c_str());
    CommandLine options;
    std::string error;
    if (!ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error)) {
        return error.empty() ? "refused without a message" : "";
    }
    return CheckOptions(options);
}

std::string FuzzBitmap(const uint8_t* data, size_t size) {
    std::string pixels, error;
    int32_t width = 0, height = 0;
    if (!DecodeBitmap(data, size, &pixels, &width, &height, &error, kFuzzMaxPixels)) {
        return error.empty() ? "refused without a reason" : "";
    }
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        return "decoded a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    }
    if (pixels.size() != static_cast<size_t>(width) * height * sizeof(uint16_t)) {
        return "the pixels do not fill the picture";
    }
    std::vector<uint16_t> image(static_cast<size_t>(width) * height);
    std::memcpy(image.data(), pixels.data(), pixels.size());

    const int32_t bitmap = StoreBitmap(kFuzzBitmapSlot, image.data(), width, height);
    if (bitmap == 0) return "a decoded picture cannot be stored";
    const Surface surface = MakeSurface(bitmap);
    if (surface == Surface::None) return "no surface for a decoded picture";
    std::string problem;
    if (SurfaceWidth(surface) != width || SurfaceHeight(surface) != height) {
        problem = "the surface's size differs from the picture's";
    } else {
        problem = BlitAround(surface, image, width, height, Fnv1a(data, size));
    }
    FreeSurface(surface);
    return problem;
}
