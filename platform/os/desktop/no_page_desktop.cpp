// A desktop has no page: the settings are a file in the player's settings folder, the runs are
// kept in its state folder and their copies saved in its documents, the window can be sized,
// there is always somewhere to draw, and no touch controls to tell.

#include <string>

#include "platform/controls.h"
#include "platform/os/os.h"
#include "platform/run_store.h"
#include "platform/screenshot.h"
#include "platform/settings_store.h"
#include "platform/window.h"

SettingsPlace DefaultSettingsPlace() {
    const std::string path = SettingsFileOfTheUser();
    return path.empty() ? SettingsPlace{} : SettingsPlace{SettingsPlace::Kind::File, path};
}

std::string KeptRunsFolder() {
    const std::string state = StateFolderOfTheUser();
    return state.empty() ? "" : state + "/runs";
}

std::string RunCopiesFolder() {
    const std::string documents = DocumentsFolderOfTheUser();
    if (!documents.empty()) return documents;
    std::string why;
    return ScreenshotFolder(&why);
}

PageRead ReadPageSettings(std::string* /*text*/, std::string* /*reason*/) { return PageRead::Missing; }

bool WritePageSettings(const std::string& /*text*/, std::string* reason) {
    *reason = kNoPlaceForSettings;
    return false;
}

bool KeepBrokenPageSettings(std::string* reason) {
    *reason = kNoPlaceForSettings;
    return false;
}

bool CanRunThisProgram() { return true; }

std::string SessionRecordId() { return ProcessNumberText(); }

bool SessionRecordHeldByAnotherPage(const std::string& /*fileName*/) { return false; }

void KeepRunsFolderChanges() {}

void OnRunHandedOver(void (* /*open*/)(const std::string& path)) {}

bool RunsSharedAsLinks() { return false; }

void CopyRunLink(const std::string& /*path*/) {}

bool NoPageToDrawOn() { return false; }

bool WindowCanBeSized() { return true; }

void TellTouchControlsCtrlQuits(bool /*quits*/) {}
