#include "host/fatal_screen.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/controls.h"
#include "platform/error_screen.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

// The buffer is drawn at the error screen's size and presented as a frame, so the two sizes must
// agree.
static_assert(kErrorFrameWidth == kFrameWidth && kErrorFrameHeight == kFrameHeight);

uint16_t errorFrame[kErrorFrameWidth * kErrorFrameHeight];  // shown again on exposure
// The language of the line that says how to end, as --lang asks.
ErrorLanguage language = ErrorLanguage::Japanese;

void ShowInWindow(const std::string& message) {
    if (!WindowIsOpen()) {
        std::string error;
        if (!WindowOpen(WindowSettings{}, &error)) return;  // no display: standard error it is
        OpenGamePads();  // a pad's button closes it too
    }
    DrawErrorFrame(message, errorFrame, language);
    WindowPresentFrame(errorFrame);
    WatchForKeyPresses();
    while (WindowPumpIdle() && !StopRequested() && !KeyPressedSinceWatching()) {
    }
}

void ShowAndClose(const std::string& message) {
    ShowInWindow(message);
    WindowClose();
}

void CloseOnly(const std::string&) { WindowClose(); }

}  // namespace

bool PersonMayAnswer(const CommandLine& o) {
    const char* ci = std::getenv("CI");
    return !o.headless && o.inputPath.empty() && !o.autopilot && (ci == nullptr || *ci == '\0');
}

void InstallFatalScreen(const CommandLine& o) {
    language = o.language == Language::kEnglish ? ErrorLanguage::English : ErrorLanguage::Japanese;
    SetFatalMessageHook(PersonMayAnswer(o) ? ShowAndClose : CloseOnly);
}
