#include "host/headless.h"

#include "game/frame.h"
#include "host/outputs.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/text_canvas.h"

void UseHeadlessDevices() { UseDevices(NullDevices()); }

bool OpenHeadlessGame(const std::string& dataFolder, std::string* error) {
    // Checked first, so a bad path leaves the data folder and the devices as they were.
    if (!IsFolder(dataFolder)) {
        *error = QuotedPath(dataFolder) + " is not a folder";
        return false;
    }
    SetDataFolder(dataFolder);
    UseHeadlessDevices();
    return CanvasOpenFont(error);
}

void StartGameAfresh(World& world, FrameList& frame, uint64_t seed) {
    ResetGameMemory(world, frame);
    Startup(world, frame, seed);
}
