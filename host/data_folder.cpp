// The data folder: searched for, checked file by file, and set once for the loaders.

#include "host/data_folder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/data_files.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

constexpr int kExitDataMissing = 1;

// The data files the folder lacks, each with why: "\"天使.bmp\" (file not found)".
std::vector<std::string> MissingDataFiles(const std::string& dir) {
    std::vector<std::string> missing;
    const auto check = [&](const char* name) {
        const std::string reason = UnreadableFileReason(dir + "/" + name);
        if (!reason.empty()) missing.push_back("\"" + std::string(name) + "\" (" + reason + ")");
    };
    for (const char* name : DataPictures()) check(name);
    for (const char* name : kDataSounds) check(name);
    return missing;
}

// Where an installation by `cmake --install` keeps the data; builds that are never installed
// that way (the Windows zip, the web) have none.
#ifdef NUI_INSTALL_DATA_DIR
constexpr const char* kInstalledDataDir = NUI_INSTALL_DATA_DIR;
#else
constexpr const char* kInstalledDataDir = "";
#endif

// The folders that may hold the data, in the order they are searched: --data alone, else the
// assets folder next to the program (a build tree, the Windows zip), the data folder next to it
// (the web build's), the data folder of an installation wherever it was installed (share/nuinui
// beside the program's bin/), the data folder it was built for, and the current folder.
std::vector<std::string> DataFolderCandidates(const Options& o) {
    if (!o.dataDir.empty()) return {AbsolutePath(o.dataDir)};
    std::vector<std::string> candidates;
    const std::string programDir = ExecutableDir();
    for (const std::string& dir : {programDir.empty() ? "" : programDir + "/assets",
                                   programDir.empty() ? "" : programDir + "/data",
                                   programDir.empty() ? "" : programDir + "/../share/nuinui",
                                   std::string(kInstalledDataDir), CurrentDir()}) {
        if (dir.empty()) continue;
        const std::string absolute = AbsolutePath(dir);
        if (std::find(candidates.begin(), candidates.end(), absolute) == candidates.end()) {
            candidates.push_back(absolute);
        }
    }
    return candidates;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Why no folder can be the data folder: the files lacking from the first folder that holds
// any of them, and every folder searched.
std::string DataFolderProblem(const std::vector<std::string>& candidates) {
    const std::string searched = "\nfolders searched: " + Joined(candidates);
    for (const std::string& dir : candidates) {
        const std::vector<std::string> missing = MissingDataFiles(dir);
        if (missing.size() < DataPictures().size() + kDataSounds.size()) {
            return "the game's data is incomplete: the folder " + dir + " lacks " +
                   Joined(missing) + searched;
        }
    }
    return "no folder holds the game's pictures and sounds (\"" + std::string(kPictures[Pic::Title].file) +
           "\" and the others)" + searched;
}

}  // namespace

bool EnterDataDir(const Options& o, std::string* error) {
    if (!o.dataDir.empty() && !IsFolder(o.dataDir)) {
        *error = "--data: \"" + o.dataDir + "\" is not a folder";
        return false;
    }
    const std::vector<std::string> candidates = DataFolderCandidates(o);
    for (const std::string& dir : candidates) {
        if (MissingDataFiles(dir).empty()) {
            SetDataFolder(dir);
            return true;
        }
    }
    FatalError(DataFolderProblem(candidates), kExitDataMissing);
}

