// The web's process: the folder of the program, and no timer to ask for punctual wake-ups.

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/pacer.h"
#include "platform/run_store.h"
#include "platform/system.h"

namespace {

// Under Node.js the folder of the script that runs the game; in a browser the root of the
// virtual file system, where the page's data package is mounted.
EM_JS(char*, ScriptFolder, (), {
    let folder = "/";
    if (typeof process !== "undefined" && process.versions && process.versions.node) {
        folder = require("path").dirname(require("fs").realpathSync(process.argv[1]));
    }
    return allocateUTF8(folder);
});

}  // namespace

std::string ExecutableDir() {
    char* folder = ScriptFolder();
    const std::string dir = folder;
    std::free(folder);
    return dir;
}

// The browser's frames set the pace.
void PacerAskForPunctualWakeUps() {}

// Neither a page nor Node.js starts programs: the page plays a left-over session record again in
// the program itself.
bool CanRunThisProgram() { return false; }

bool RunThisProgram(const std::vector<std::string>& /*arguments*/, std::string* /*output*/, int* /*status*/,
                    std::string* reason) {
    *reason = "the web build starts no programs";
    return false;
}
