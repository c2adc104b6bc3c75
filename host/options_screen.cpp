#include "host/options_screen.h"

#include <optional>

#include "host/control_hints.h"
#include "host/data_files.h"
#include "host/kept_runs.h"
#include "host/options_picture.h"
#include "host/options_records.h"
#include "host/run_viewer.h"
#include "platform/frame_size.h"
#include "platform/controls.h"
#include "platform/overlay.h"
#include "platform/run_store.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace {

constexpr char kPadMappingsFile[] = "gamecontrollerdb.txt";
// The volume's sample: the bright chime of a heart's hit.
constexpr const char* kSampleSound = kDataSounds[1];

struct Screen {
    SettingsFile* kept = nullptr;
    PlayerOptions inEffect;
    OptionsMenu menu;
    const uint16_t* gameFrame = nullptr;
    RecordsPage records;  // read as the records page opens
    uint16_t picture[kFrameWidth * kFrameHeight] = {};
};

Screen screen;

void Redraw() {
    DrawOptionsPicture(screen.menu, screen.inEffect, screen.gameFrame, screen.kept->saveFailed, screen.picture,
                       &screen.records);
    OverlayShow(screen.picture);
}

// An option read where it is needed, with nothing to carry out when it changes.
template <typename T>
void NoEffect(T) {}

// What carries out a change of each option, from its row, and whether it runs at start-up too.
struct Effect {
    void (*apply)(const PlayerOptions&);
    OptionEffect when;
};
constexpr Effect kEffects[] = {
#define NUI_OPTION_EFFECT(Name, field, type, initial, section, form, range, place, ja, en, effect, when, \
                          comment)                                                                   \
    {[](const PlayerOptions& s) { effect(s.field); }, OptionEffect::k##when},
    NUI_PLAYER_OPTION_LIST(NUI_OPTION_EFFECT)
#undef NUI_OPTION_EFFECT
};

bool OptionChanged(const PlayerOptionRow& option, const PlayerOptions& before, const PlayerOptions& after) {
    return option.get(after) != option.get(before);
}

// What changed between two settings goes to the platform and the texts...
void ApplyChanges(const PlayerOptions& before, const PlayerOptions& after) {
    for (const PlayerOptionRow& option : kPlayerOptions) {
        if (OptionChanged(option, before, after)) kEffects[static_cast<int>(option.option)].apply(after);
    }
    if (!(after.bindings == before.bindings)) UseBindings(after.bindings);
}

// ...and into the kept settings; what the command line set for this run and the player left
// alone stays as the file has it.
void KeepChanges(const PlayerOptions& before, const PlayerOptions& after, PlayerOptions* kept) {
    for (const PlayerOptionRow& option : kPlayerOptions) {
        if (OptionChanged(option, before, after)) option.set(kept, option.get(after));
    }
    if (!(after.bindings == before.bindings)) kept->bindings = after.bindings;
}

void Finish(const MenuResult& result, const PlayerOptions& before) {
    // The folders are looked up only for a step that reads or copies a run.
    RecordsPlaces places;
    if (result.recordsOpened || result.watchRun || result.copyRun) {
        places = {KeptRunsFolder(), RunCopiesFolder(), KeptRunsNote(), RequestRunViewer,
                  RunsSharedAsLinks() ? CopyRunLink : nullptr};
    }
    CarryOutRecordsStep(result, &screen.menu, &screen.records, places);
    if (result.settingsChanged) {
        ApplyChanges(before, screen.inEffect);
        KeepChanges(before, screen.inEffect, &screen.kept->kept);
        SaveSettingsFile(screen.kept);
        // The title's and the sheet's texts behind the screen follow the language and the keys.
        FollowPlayersControls();
    }
    if (result.playSample) SoundPlay(kSampleSound);
    if (result.closed) {
        OverlayClose();
    } else {
        Redraw();
    }
}

void Step(MenuInput input) {
    const PlayerOptions before = screen.inEffect;
    Finish(StepMenu(&screen.menu, &screen.inEffect, input), before);
}

std::optional<MenuInput> InputOf(PressMeaning meaning) {
    switch (meaning) {
        case PressMeaning::kUp: return MenuInput::kUp;
        case PressMeaning::kDown: return MenuInput::kDown;
        case PressMeaning::kLeft: return MenuInput::kLeft;
        case PressMeaning::kRight: return MenuInput::kRight;
        case PressMeaning::kChoose: return MenuInput::kChoose;
        case PressMeaning::kBack: return MenuInput::kBack;
        case PressMeaning::kClose: return MenuInput::kClose;
        default: return std::nullopt;
    }
}

// Keys and buttons go to the menu, which also knows which of them it waits to see released.
// The window's own keys and buttons (fullscreen, screenshot) stay the window's, except as the
// new key or button of an action.
bool Pressed(const OverlayPress& press) {
    if (press.meaning == PressMeaning::kWindow && !screen.menu.capturing) return false;
    const PlayerOptions before = screen.inEffect;
    const std::optional<MenuInput> input = InputOf(press.meaning);
    switch (press.from) {
        case OverlayPress::From::Key:
            Finish(PressKey(&screen.menu, &screen.inEffect, {press.code, input, press.escape, press.repeat}), before);
            break;
        case OverlayPress::From::Button:
            Finish(PressButton(&screen.menu, &screen.inEffect, press.code, input), before);
            break;
        case OverlayPress::From::Stick:
            if (!screen.menu.capturing && input) Step(*input);
            break;
    }
    return true;
}

void Released(const OverlayPress& release) {
    if (release.from == OverlayPress::From::Key) ReleaseKey(&screen.menu, release.code);
    if (release.from == OverlayPress::From::Button) ReleaseButton(&screen.menu, release.code);
}

void Opened(const uint16_t* frameOnShow) {
    screen.gameFrame = frameOnShow;
    screen.menu = OpenedMenu(WindowCanBeSized(), WindowLargestScale());
    screen.menu.recordsOffered = !KeptRunsFolder().empty();
    Redraw();
}

// F11 and Alt+Enter change fullscreen outside the screen as well; the change is kept.
void FullscreenChanged(bool on) {
    if (screen.inEffect.fullscreen == on) return;  // the screen's own change, kept already
    screen.inEffect.fullscreen = on;
    screen.kept->kept.fullscreen = on;
    SaveSettingsFile(screen.kept);
    if (OverlayIsOpen()) Redraw();
}

}  // namespace

void ApplyPlayerOptions(const PlayerOptions& inEffect, const SettingsPlace& place) {
    for (const Effect& effect : kEffects) {
        if (effect.when == OptionEffect::kFromStart) effect.apply(inEffect);
    }
    UseBindings(inEffect.bindings);
    UseHintsOfBindings(inEffect.bindings);
    const std::string folder = SettingsFolder(place);
    if (!folder.empty()) UseGamePadMappings(folder + "/" + kPadMappingsFile);
}

void InstallOptionsScreen(SettingsFile* kept, const PlayerOptions& inEffect) {
    screen.kept = kept;
    screen.inEffect = inEffect;
    WindowOnFullscreenChange(FullscreenChanged);
    OverlayInstall(OverlayHandlers{Opened, Pressed, Released});
}
