// The viewer of kept runs, headless: a seek to any tick, forward or back across its snapshots
// or one tick on, shows the world and the picture of the run played straight to that tick;
// its keys move it as they say; a game under it is given back exactly as it was; and the command
// line's run to watch is read before anything opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/world.h"
#include "game/frame.h"
#include "host/headless.h"
#include "host/input_script.h"
#include "host/run_viewer.h"
#include "host/run_viewer_bar.h"
#include "host/trace.h"
#include "presentation/frame_list.h"
#include "render/display.h"
#include "support/game_fixture.h"

namespace {

constexpr int kFramePixels = kScreenWidth * kScreenHeight;
constexpr int32_t kFps = 30;
constexpr int kBadInput = 2;

// The longest recorded game: its title, the whole stage with its messages, the captain and the
// end's text.
const std::string kLongReplay = std::string(NUI_TEST_DATA_DIR) + "/replays/won_hard.txt";
const std::string kOtherReplay = std::string(NUI_TEST_DATA_DIR) + "/replays/won_normal.txt";

// A moment of a run: the world after its tick, the frame the tick drew and its trace line.
struct Moment {
    int64_t tick = 0;
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<uint16_t> frame = std::vector<uint16_t>(kFramePixels);
    std::string trace;
};

uint16_t* framePlayed = nullptr;
void KeepFrame(const uint16_t* pixels) {
    if (framePlayed) std::memcpy(framePlayed, pixels, kFramePixels * sizeof(uint16_t));
}

// The trace line of the tick being played, as the program writes it after the flip.
std::string traceLine;
int64_t tickPlayed = 0;
uint8_t keysPlayed = 0;
void TraceTick(const World& world, const FrameList& frame) {
    traceLine.clear();
    WriteTraceLine(&traceLine, tickPlayed, keysPlayed, world, frame);
}

InputScript ReadScript(const std::string& path) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(ParseInputScript(ReadAll(path), path, &script, &error)) << error;
    return script;
}

class RunViewerTest : public GameTest {
protected:
    void TearDown() override {
        CloseRunViewer();
        GameTest::TearDown();
    }

    // Plays the script straight on from the tick after `*tick` to `to`, as --verify does (no
    // key after its last key line), keeping the last tick's frame in *frame.
    void PlayStraight(const InputScript& script, ScriptCursor* cursor, int64_t* tick, int64_t to, uint16_t* frame) {
        const int64_t lastKeyTick = script.changes.empty() ? 0 : script.changes.back().tick;
        while (*tick < to) {
            ++*tick;
            const uint8_t keys = cursor->KeysAt(*tick);
            framePlayed = *tick == to ? frame : nullptr;
            tickPlayed = *tick;
            keysPlayed = *tick > lastKeyTick ? 0 : keys;
            RunTick(world, keysPlayed, list, FrameHandoff{KeepFrame, TraceTick});
        }
        framePlayed = nullptr;
    }

    // The moments at these ticks (increasing) of the run played straight from its seed.
    std::vector<Moment> Straight(const std::string& path, const std::vector<int64_t>& ticks) {
        const InputScript script = ReadScript(path);
        StartGameAfresh(world, list, *script.seed);
        ScriptCursor cursor(script);
        int64_t tick = 0;
        std::vector<Moment> moments;
        for (int64_t at : ticks) {
            Moment m;
            m.tick = at;
            PlayStraight(script, &cursor, &tick, at, m.frame.data());
            *m.world = world;
            m.trace = traceLine;
            moments.push_back(std::move(m));
        }
        ResetGameMemory(world, list);
        return moments;
    }

    void Open(const std::string& path) {
        std::string error;
        ASSERT_TRUE(ReadRunForViewer(path, &error)) << error;
        OpenRunViewer(kFps);
    }

    void ExpectShows(const Moment& m, const std::string& step) {
        ASSERT_EQ(ViewerTick(), m.tick) << step;
        EXPECT_EQ(std::memcmp(&ViewerWorld(), m.world.get(), sizeof(World)), 0) << step << ": the world";
        EXPECT_EQ(std::memcmp(ViewerFrame(), m.frame.data(), kFramePixels * sizeof(uint16_t)), 0)
            << step << ": the picture";
        std::string problem;
        EXPECT_TRUE(CheckSlotSurfaces(ViewerWorld(), &problem)) << step << ": " << problem;
    }
};

// The central promise of the snapshots: the frame player's surfaces and texts are put back
// right, so a seek shows what a straight replay shows, pixel for pixel.
TEST_F(RunViewerTest, EverySeekShowsTheRunPlayedStraightToItsTick) {
    // Snapshots every 150 ticks: each seek's way there is noted.
    const std::vector<int64_t> seeks = {
        400,   // forward, from the snapshot at 300
        401,   // one tick on, from the tick on show
        402,
        100,   // back, across snapshots, to before the first one after the start
        150,   // to a snapshot's own tick: played from the one before
        151,   // one after a snapshot
        1199,  // forward over many
        1198,  // back by one: from the snapshot at 1050
        700,   // the stage's middle, back
        1,     // the start
        1484,  // the end (the game's last tick, as --verify ends the run)
        1050,  // a snapshot's tick, back from the end
    };
    std::vector<int64_t> ordered = seeks;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    const std::vector<Moment> moments = Straight(kLongReplay, ordered);

    Open(kLongReplay);
    ASSERT_EQ(ViewerLastTick(), 1484);
    EXPECT_EQ(ViewerSnapshotSpacing(), 5 * kFps);
    ExpectShows(moments[0], "on opening");
    for (int64_t tick : seeks) {
        ViewerSeek(tick);
        const auto m = std::find_if(moments.begin(), moments.end(), [&](const Moment& x) { return x.tick == tick; });
        ExpectShows(*m, "seek to " + std::to_string(tick));
    }
}

// The viewer's keys, one RunViewerTick after each (headless: nothing is shown).
TEST_F(RunViewerTest, KeysMoveTheViewerAsTheySay) {
    Open(kLongReplay);
    const int64_t last = ViewerLastTick();
    const struct {
        std::vector<ViewerKey> keys;
        int64_t tick;  // after them and the tick of the loop
        bool playing;
        int32_t speed;
    } steps[] = {
        {{}, 2, true, 1},                                   // plays at 1x from tick 1
        {{ViewerKey::kSpeed4}, 6, true, 4},
        {{ViewerKey::kFaster}, 14, true, 8},
        {{ViewerKey::kFaster}, 22, true, 8},                // 8x is the fastest
        {{ViewerKey::kSlower, ViewerKey::kSlower}, 24, true, 2},
        {{ViewerKey::kPlayPause}, 24, false, 2},            // paused: no tick passes
        {{}, 24, false, 2},
        {{ViewerKey::kStep}, 25, false, 2},                 // one tick at a time
        {{ViewerKey::kRight}, 26, false, 2},                // Right, paused, is a step too
        {{ViewerKey::kRight, ViewerKey::kRight}, 28, false, 2},
        {{ViewerKey::kPlayPause, ViewerKey::kRight}, 28 + 150 + 2, true, 2},  // playing: 5 s on
        {{ViewerKey::kLeft}, 28 + 2 + 2, true, 2},          // 5 s back, then two ticks played
        {{ViewerKey::kLeft}, 1 + 2, true, 2},               // not before the start
        {{ViewerKey::kSpeed1, ViewerKey::kEnd}, last, false, 1},  // the end pauses it
        {{}, last, false, 1},
        {{ViewerKey::kStep}, last, false, 1},               // nothing after the end
        {{ViewerKey::kPlayPause}, 2, true, 1},              // playing at the end starts again
        {{ViewerKey::kPlayPause, ViewerKey::kHome}, 1, false, 1},
    };
    for (size_t n = 0; n < std::size(steps); ++n) {
        for (ViewerKey key : steps[n].keys) ViewerTakeKey(key);
        ASSERT_TRUE(RunViewerTick()) << "step " << n;
        EXPECT_EQ(ViewerTick(), steps[n].tick) << "step " << n;
        EXPECT_EQ(ViewerIsPlaying(), steps[n].playing) << "step " << n;
        EXPECT_EQ(ViewerSpeed(), steps[n].speed) << "step " << n;
    }
    ViewerTakeKey(ViewerKey::kLeave);
    EXPECT_FALSE(RunViewerTick());
}

// A long run keeps a bounded number of snapshots, further apart, and still seeks exactly.
TEST_F(RunViewerTest, ALongRunKeepsFewerSnapshotsFartherApart) {
    // Forty minutes of a game left alone on the title: far more than 64 snapshots at 5 s.
    const std::string path = TempPath("viewer-long.run");
    WriteFile(path, "seed 5\n72000 -\n");
    const std::vector<Moment> moments = Straight(path, {50000, 50001});
    Open(path);
    EXPECT_EQ(ViewerLastTick(), 72000);
    EXPECT_LE(ViewerSnapshotCount(), 64);
    EXPECT_GT(ViewerSnapshotSpacing(), 5 * kFps);
    // One at every multiple of the spacing before the last tick, from tick 0.
    EXPECT_EQ((72000 - 1) / ViewerSnapshotSpacing() + 1, ViewerSnapshotCount());
    ViewerSeek(50001);
    ExpectShows(moments[1], "seek to 50001");
    ViewerSeek(50000);
    ExpectShows(moments[0], "back by one");
}

// The viewer opened over a game in progress and left: the game goes on exactly as if it had
// never been opened, its world, its trace, its pictures and its texts (the messages printed
// later on the canvas included).
TEST_F(RunViewerTest, AGameUnderTheViewerGoesOnAsIfItHadNeverOpened) {
    constexpr int64_t kOpenedAt = 500;  // in the stage, its score and a message on show
    constexpr int64_t kPlayedAfter = 400;
    std::vector<int64_t> ticks;
    for (int64_t t = kOpenedAt + 1; t <= kOpenedAt + kPlayedAfter; ++t) ticks.push_back(t);
    const std::vector<Moment> expected = Straight(kOtherReplay, ticks);

    const InputScript script = ReadScript(kOtherReplay);
    StartGameAfresh(world, list, *script.seed);
    ScriptCursor cursor(script);
    int64_t tick = 0;
    std::vector<uint16_t> frame(kFramePixels);
    PlayStraight(script, &cursor, &tick, kOpenedAt, frame.data());
    const std::unique_ptr<World> before = std::make_unique<World>(world);

    Open(kLongReplay);
    for (int64_t seek : {900, 200, 1484, 33}) ViewerSeek(seek);
    CloseRunViewer();
    EXPECT_EQ(std::memcmp(before.get(), &world, sizeof(World)), 0) << "the world is untouched";
    std::string problem;
    EXPECT_TRUE(CheckSlotSurfaces(world, &problem)) << problem;

    for (const Moment& m : expected) {
        PlayStraight(script, &cursor, &tick, m.tick, frame.data());
        ASSERT_EQ(std::memcmp(&world, m.world.get(), sizeof(World)), 0) << "tick " << m.tick;
        ASSERT_EQ(traceLine, m.trace);
        ASSERT_EQ(std::memcmp(frame.data(), m.frame.data(), kFramePixels * sizeof(uint16_t)), 0)
            << "the picture of tick " << m.tick;
    }
}

// A run made by another version is watched all the same, and said so.
TEST_F(RunViewerTest, ARunOfAnotherVersionPlaysWithAWarning) {
    const std::string path = TempPath("viewer-other.run");
    WriteFile(path, "# nuinui 0.0.1\n" + ReadAll(kLongReplay));
    Open(path);
    EXPECT_EQ(ViewerOtherVersion(), "0.0.1");
    EXPECT_EQ(ViewerLastTick(), 1484);
    CloseRunViewer();
    const std::string same = TempPath("viewer-same.run");
    WriteFile(same, RecorderLine(NUI_VERSION) + ReadAll(kLongReplay));
    Open(same);
    EXPECT_EQ(ViewerOtherVersion(), "");
}

// The bar: its time, the ticks its track stands for, and its words in the player's language.
TEST_F(RunViewerTest, TheBarsTimeTrackAndWords) {
    const struct {
        int64_t ticks;
        int32_t fps;
        const char* time;
    } times[] = {{0, 30, "0:00"}, {29, 30, "0:00"}, {30, 30, "0:01"}, {1950, 30, "1:05"},
                 {110430, 30, "61:21"}, {240, 240, "0:01"}};
    for (const auto& t : times) EXPECT_EQ(ViewerTime(t.ticks, t.fps), t.time) << t.ticks;

    ViewerBarState state;
    state.tick = 700;
    state.last = 1484;
    const WindowStrip strip = DrawViewerBar(state);
    ASSERT_NE(strip.pixels, nullptr);
    EXPECT_EQ(strip.left + strip.width + strip.left, kScreenWidth) << "centred";
    EXPECT_LT(strip.top + strip.height, kScreenHeight) << "at the bottom, inside the frame";
    const int32_t middle = strip.top + strip.height / 2;
    const int32_t trackEnd = strip.left + strip.width - 11;  // inside the edge and the padding
    EXPECT_EQ(ViewerBarTickAt(trackEnd, middle, state.last), state.last) << "the track's right end";
    const int64_t nearTheEnd = ViewerBarTickAt(trackEnd - 20, middle, state.last);
    EXPECT_GT(nearTheEnd, 1);
    EXPECT_LT(nearTheEnd, state.last);
    const struct {
        int32_t x, y;
    } offTheTrack[] = {
        {strip.left + 4, middle},                  // on the words
        {trackEnd, strip.top - 1},                 // above the bar
        {trackEnd, strip.top + strip.height},      // below it
    };
    for (const auto& p : offTheTrack) EXPECT_EQ(ViewerBarTickAt(p.x, p.y, state.last), -1) << p.x << "," << p.y;

    const std::vector<uint16_t> japanese(strip.pixels, strip.pixels + strip.width * strip.height);
    SetLanguage(Language::kEnglish);
    const WindowStrip english = DrawViewerBar(state);
    SetLanguage(Language::kJapanese);
    EXPECT_NE(std::vector<uint16_t>(english.pixels, english.pixels + english.width * english.height), japanese);
    state.otherVersion = "0.0.1";
    EXPECT_GT(DrawViewerBar(state).height, strip.height) << "a line for the warning";
}

// The run named on the command line: what cannot be watched is a bad command line (status
// 2), said before any window opens; another version is warned of.
TEST(WatchCommandLine, ARunThatCannotBeWatchedIsABadCommandLine) {
    const std::string folder = FreshFolder("viewer-command-line");
    WriteFile(folder + "/bad.run", "seed 1\nforty -\n");
    WriteFile(folder + "/seedless.run", "10 right\n");
    WriteFile(folder + "/other.run", "# nuinui 0.0.1\nseed 1\n10 right\n");
    WriteFile(folder + "/good.run", "seed 1\n10 right\n");
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;  // on standard error
    } cases[] = {
        {{"missing.run"}, kBadInput, "missing.run: unexpected argument"},
        {{"bad.run"}, kBadInput, "bad.run:2: "},
        {{"seedless.run"}, kBadInput, "has no seed line"},
        {{"."}, kBadInput, "cannot read"},
        {{"good.run", "good.run"}, kBadInput, "good.run: unexpected argument"},
        {{"--headless", "good.run"}, kBadInput, "--headless: a run is watched in a window"},
        {{"good.run", "--frames", "9", "--headless"}, kBadInput, "--frames: cannot be used with a run to watch"},
        {{"--input", "good.run", "good.run"}, kBadInput, "--input: cannot be used with a run to watch"},
        {{"--verify", "good.run", "good.run"}, kBadInput, "--verify: cannot be used with a run to watch"},
        // Read and warned of, then no window can open.
        {{"other.run"}, 1, "was made by nuinui 0.0.1 and this is nuinui " NUI_VERSION "; it may play differently"},
        {{"good.run"}, 1, "no display"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--no-config"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r = RunNuinuiThere(folder, args, noDisplay);
        EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << ": " << r.err;
    }
}

}  // namespace
