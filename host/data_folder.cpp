// The data folder: searched for, checked file by file, and set once for the loaders.

#include "host/data_folder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/data_files.h"
#include "host/outputs.h"
#include "host/printable.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/sound.h"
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

// Where an installation by `cmake --install` keeps the data ("" for builds that are never
// installed that way: the Windows zip, the web).
constexpr const char* kInstalledDataDir = NUI_INSTALL_DATA_DIR;

// The folders that may hold the data, in the order they are searched: --data alone, else the
// assets folder next to the program (a build tree, the Windows zip), the data folder next to it
// (the web build's), the data folder of an installation wherever it was installed (share/nuinui
// beside the program's bin/), the data folder it was built for, and the current folder.
std::vector<std::string> DataFolderCandidates(const CommandLine& o) {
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

std::string Joined(const std::vector<std::string>& parts, const char* separator = ", ") {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

std::vector<std::string> Quoted(const std::vector<std::string>& paths) {
    std::vector<std::string> quoted;
    for (const std::string& path : paths) quoted.push_back(QuotedPath(path));
    return quoted;
}

// Why no folder can be the data folder: the first folder that cannot be looked into or that
// holds some of the files but not all (and which it lacks), and every folder searched.
std::string DataFolderProblem(const std::vector<std::string>& candidates) {
    const std::string searched = "\nfolders searched: " + Joined(Quoted(candidates));
    for (const std::string& dir : candidates) {
        const std::string unsearchable = FolderProblem(dir);
        if (unsearchable == "permission denied") {
            return "cannot look into the folder " + QuotedPath(dir) + ": permission denied" + searched;
        }
        const std::vector<std::string> missing = MissingDataFiles(dir);
        if (missing.size() < DataPictures().size() + kDataSounds.size()) {
            return "the game's data is incomplete: the folder " + QuotedPath(dir) + " lacks " +
                   Joined(missing) + searched;
        }
    }
    return "no folder holds the game's pictures and sounds (\"" + std::string(kPictures[Pic::Title].file) +
           "\" and the others)" + searched;
}

std::string Shown(const std::string& text) { return Printable(text, text.size()); }

}  // namespace

bool ChooseDataFolder(const CommandLine& o, std::string* error) {
    if (!o.dataDir.empty() && !IsFolder(o.dataDir)) {
        *error = "--data: " + QuotedPath(o.dataDir) + " is not a folder";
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


void LoadDataFiles() {
    std::vector<std::string> broken;
    for (const char* name : DataPictures()) {
        if (LoadBitmapFile(name) == 0) {
            broken.push_back("\"" + std::string(name) + "\": " + Shown(BitmapLoadReason()));
        }
    }
    for (const char* name : kDataSounds) {
        std::string reason;
        if (!SoundLoadEffect(name, &reason)) {
            broken.push_back("\"" + std::string(name) + "\": " + Shown(reason));
        }
    }
    if (broken.empty()) return;
    FatalError("the game's data in the folder " + QuotedPath(DataFolder()) + " cannot be used:\n" +
                   Joined(broken, "\n"),
               kExitDataMissing);
}

std::vector<std::string> DataFilePaths() {
    std::vector<std::string> paths;
    for (const char* name : DataPictures()) paths.push_back(DataPath(name));
    for (const char* name : kDataSounds) paths.push_back(DataPath(name));
    if (FileExists(DataPath(kPictures[Pic::Icon].file))) paths.push_back(DataPath(kPictures[Pic::Icon].file));
    return paths;
}
