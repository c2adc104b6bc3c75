// The data folder and the checks made on a file before it is opened.

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string dataFolder;

}  // namespace

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::string normal = error ? path : absolute.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

void SetDataFolder(const std::string& folder) { dataFolder = AbsolutePath(folder.empty() ? "." : folder); }

const std::string& DataFolder() {
    if (dataFolder.empty()) SetDataFolder(".");
    return dataFolder;
}

std::string DataPath(const std::string& name) {
    const std::string& folder = DataFolder();
    return folder == "/" ? folder + name : folder + "/" + name;
}

std::string UnreadableFileReason(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? "file not found" : std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) return "not a file";
    if (access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return "";
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}
