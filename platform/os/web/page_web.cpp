// The browser's page: the settings kept in its local storage, the runs in its IndexedDB, the
// window the page fits to itself, and the calls its script (web/nuinui-page.js) makes into the
// game.

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/os/os.h"
#include "platform/run_store.h"
#include "platform/sdl/sdl_window.h"
#include "platform/settings_store.h"
#include "platform/window.h"

namespace {

constexpr char kPageKey[] = "nuinui-settings";
constexpr char kPageBrokenKey[] = "nuinui-settings.bad";
// Where the page's script mounts its IndexedDB before the program starts (web/nuinui-page.js).
constexpr char kPageRunsFolder[] = "/runs";

// The host's opening of a run the page hands over (a shared link, a dropped file).
void (*openHandedRun)(const std::string& path) = nullptr;

bool OnAPage() { return EM_ASM_INT({ return typeof document === "undefined" ? 0 : 1; }) != 0; }

// The page's touch controls read it before they pass on a press of back (web/nuinui-page.js).
EM_JS(void, ShowCtrlQuits, (int quits), { Module.nuinuiCtrlQuits = quits != 0; });
int ctrlQuitsShown = -1;  // not yet told

constexpr char kStorageRefused[] = "the page's local storage refused it";

// The stored text's length in UTF-8 bytes; -1 when nothing is stored, -2 when the storage
// cannot be reached (turned off, or a private window that refuses it).
EM_JS(int, PageTextLength, (const char* key), {
    try {
        const text = localStorage.getItem(UTF8ToString(key));
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (e) {
        return -2;
    }
});

EM_JS(void, CopyPageText, (const char* key, char* out, int size), {
    try {
        stringToUTF8(localStorage.getItem(UTF8ToString(key)) || "", out, size);
    } catch (e) {
        stringToUTF8("", out, size);
    }
});

// 1 when stored; 0 when the storage refused (full, or turned off).
EM_JS(int, StorePageText, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, MovePageText, (const char* from, const char* to), {
    try {
        const text = localStorage.getItem(UTF8ToString(from));
        if (text !== null) localStorage.setItem(UTF8ToString(to), text);
        localStorage.removeItem(UTF8ToString(from));
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

PageRead ReadPageSettings(std::string* text, std::string* reason) {
    const int length = PageTextLength(kPageKey);
    if (length == -1) return PageRead::Missing;
    if (length < 0) {
        *reason = "the page's local storage cannot be reached";
        return PageRead::Failed;
    }
    if (static_cast<size_t>(length) > kLargestSettingsText) {
        *reason = "larger than " + std::to_string(kLargestSettingsText / 1024) + " KiB";
        return PageRead::Failed;
    }
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    CopyPageText(kPageKey, bytes.data(), length + 1);
    text->assign(bytes.data(), static_cast<size_t>(length));
    return PageRead::Read;
}

bool WritePageSettings(const std::string& text, std::string* reason) {
    if (StorePageText(kPageKey, text.c_str())) return true;
    *reason = kStorageRefused;
    return false;
}

bool KeepBrokenPageSettings(std::string* reason) {
    if (MovePageText(kPageKey, kPageBrokenKey)) return true;
    *reason = kStorageRefused;
    return false;
}

// The page's local storage; none under Node.js.
SettingsPlace DefaultSettingsPlace() {
    return OnAPage() ? SettingsPlace{SettingsPlace::Kind::PageStorage, ""} : SettingsPlace{};
}

// The page's runs, in its IndexedDB; none under Node.js, which plays headless.
std::string KeptRunsFolder() { return OnAPage() ? kPageRunsFolder : ""; }

// The page saves no copies of them: it shares a run as a link.
std::string RunCopiesFolder() { return ""; }

// web/nuinui-page.js makes the page's id and reads the locks held before the program starts.
EM_JS(char*, PageRecordId, (), {
    return allocateUTF8((typeof Module.nuinuiPageId === "function" && Module.nuinuiPageId()) || "");
});
EM_JS(int, PageRecordHeld, (const char* name), {
    return typeof Module.nuinuiRecordHeld === "function" && !Module.nuinuiRecordHeld(UTF8ToString(name)) ? 0 : 1;
});

std::string SessionRecordId() {
    char* id = PageRecordId();
    const std::string text = id;
    std::free(id);
    return text;
}

bool SessionRecordHeldByAnotherPage(const std::string& fileName) { return PageRecordHeld(fileName.c_str()) != 0; }

// The page writes the folder to its IndexedDB (after the runs in hand, when it is still writing)
// and shows the newest run's link.
void KeepRunsFolderChanges() {
    EM_ASM({
        if (typeof Module.nuinuiRunsChanged === "function") Module.nuinuiRunsChanged();
    });
}

void OnRunHandedOver(void (*open)(const std::string& path)) { openHandedRun = open; }

bool RunsSharedAsLinks() { return OnAPage(); }

void CopyRunLink(const std::string& path) {
    EM_ASM({
        if (typeof Module.nuinuiCopyRunLink === "function") Module.nuinuiCopyRunLink(UTF8ToString($0));
    }, path.c_str());
}

// Called by the page with a run it has written into its memory's file system: 1 when it was
// handed to the host, 0 before the host is ready for it.
extern "C" EMSCRIPTEN_KEEPALIVE int nuinui_open_run(const char* path) {
    if (openHandedRun == nullptr || path == nullptr) return 0;
    openHandedRun(path);
    return 1;
}

bool NoPageToDrawOn() { return !OnAPage(); }

bool WindowCanBeSized() { return false; }  // the page fits the picture to itself

std::vector<DisplayVariable> WindowDisplayVariables() { return {}; }

// Called by the page whenever what its touch controls hold changes.
extern "C" EMSCRIPTEN_KEEPALIVE void nuinui_hold_touch_keys(int keys) {
    HoldTouchKeys(static_cast<uint8_t>(keys));
}

// Told only when it changes: the page reads it on every touch of back.
void TellTouchControlsCtrlQuits(bool quits) {
    const int told = quits ? 1 : 0;
    if (told == ctrlQuitsShown) return;
    ctrlQuitsShown = told;
    ShowCtrlQuits(told);
}

// The page's pause button: the same P press the keyboard makes, handled with the next events.
extern "C" EMSCRIPTEN_KEEPALIVE void nuinui_press_pause() { PressPauseKey(); }
