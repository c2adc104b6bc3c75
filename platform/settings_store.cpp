// The player's settings, read and written whole: a file on the desktop, the page's local storage
// in a browser (each system's own calls, and where its settings are kept, are in its folder of
// platform/os/).

#include "platform/settings_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/os/os.h"

namespace {

namespace fs = std::filesystem;

// Each public function switches on the kind of the place: files are handled by the helpers here,
// page storage goes to the system calls of os.h, and no place at all reads as missing or refuses
// the write. Writing and putting aside first follow symbolic links, then finish through
// ReplaceSettingsFile, so both act on the real file. Nothing is kept between calls; results travel
// through the return value, the text and the reason.
constexpr char kBrokenSuffix[] = ".bad";
constexpr char kNewSuffix[] = ".new";
constexpr int kMostLinksFollowed = 16;

// Where a chain of symbolic links ends, so that a settings file kept in a folder of the
// player's own (a link from the settings folder) is written there and the link stays.
std::string FollowLinks(const std::string& path) {
    fs::path at = NativePath(path);
    std::error_code error;
    for (int n = 0; n < kMostLinksFollowed && fs::is_symlink(at, error); ++n) {
        const fs::path target = fs::read_symlink(at, error);
        if (error) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return SystemPathText(at);
}

std::string SystemReason() { return std::strerror(errno); }

bool WriteNewFile(const std::string& path, const std::string& text, std::string* reason) {
    std::FILE* file = OpenFile(path, "wb");
    if (file == nullptr) {
        *reason = SystemReason();
        return false;
    }
    // The flush runs only once every byte was accepted; an empty text passes, as 0 equals 0.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && FlushToDisk(file);
    // Taken before fclose, which may change errno.
    if (!written) *reason = SystemReason();
    // Closes after a failed write too, and counts as part of writing, since fclose can itself
    // report an error.
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) *reason = SystemReason();
    return written && closed;
}

bool WriteFileWhole(const std::string& path, const std::string& text, std::string* reason) {
    const std::string target = FollowLinks(path);
    std::error_code error;
    fs::create_directories(NativePath(target).parent_path(), error);
    if (error) {
        *reason = "cannot make its folder: " + error.message();
        return false;
    }
    // In the same folder as the target, so the replacement need not cross file systems.
    const std::string fresh = target + kNewSuffix;
    if (WriteNewFile(fresh, text, reason) && ReplaceSettingsFile(fresh, target, reason)) return true;
    // Clears away a partial or unused new file; its own error is ignored, so the reason stays that
    // of the first failure.
    fs::remove(NativePath(fresh), error);
    return false;
}

SettingsRead ReadFile(const std::string& path, std::string* text, std::string* reason) {
    const std::string unreadable = UnreadableFileReason(path);
    // These comparisons depend on the exact wording of UnreadableFileReason; changed there alone,
    // a missing file would count as Failed.
    if (unreadable == "file not found") return SettingsRead::Missing;
    if (unreadable == "not a file") return SettingsRead::NotAFile;
    if (!unreadable.empty()) {
        *reason = unreadable;
        return SettingsRead::Failed;
    }
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) {
        *reason = SystemReason();
        return SettingsRead::Failed;
    }
    char block[4096];
    size_t got = 0;
    // Stops one block past the limit at most: after 16 full blocks the text holds 65536 bytes,
    // still allowed, so a 17th read tells a file of exactly that size from a larger one.
    while (text->size() <= kLargestSettingsText && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        text->append(block, got);
    }
    // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it must
    // be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    if (failed) *reason = SystemReason();
    std::fclose(file);
    if (failed) return SettingsRead::Failed;
    if (text->size() > kLargestSettingsText) {
        *reason = "larger than " + std::to_string(kLargestSettingsText / 1024) + " KiB";
        return SettingsRead::Failed;
    }
    return SettingsRead::Read;
}

SettingsRead ReadPage(std::string* text, std::string* reason) {
    switch (ReadPageSettings(text, reason)) {
        case PageRead::Read: return SettingsRead::Read;
        case PageRead::Failed: return SettingsRead::Failed;
        default: return SettingsRead::Missing;
    }
}

}  // namespace

SettingsRead ReadSettingsText(const SettingsPlace& place, std::string* text, std::string* reason) {
    // ReadFile appends, so old contents would otherwise be kept and count towards the size limit.
    text->clear();
    switch (place.kind) {
        case SettingsPlace::Kind::File: return ReadFile(place.path, text, reason);
        case SettingsPlace::Kind::PageStorage: return ReadPage(text, reason);
        default: return SettingsRead::Missing;
    }
}

bool WriteSettingsText(const SettingsPlace& place, const std::string& text, std::string* reason) {
    switch (place.kind) {
        case SettingsPlace::Kind::File: return WriteFileWhole(place.path, text, reason);
        case SettingsPlace::Kind::PageStorage: return WritePageSettings(text, reason);
        default: *reason = kNoPlaceForSettings; return false;
    }
}

bool KeepBrokenSettings(const SettingsPlace& place, std::string* reason) {
    switch (place.kind) {
        case SettingsPlace::Kind::File: {
            // Moves the file the link points to; the link stays, and the next write creates a new
            // file at its end.
            const std::string target = FollowLinks(place.path);
            return ReplaceSettingsFile(target, target + kBrokenSuffix, reason);
        }
        case SettingsPlace::Kind::PageStorage: return KeepBrokenPageSettings(reason);
        default: *reason = kNoPlaceForSettings; return false;
    }
}

std::string SettingsFolder(const SettingsPlace& place) {
    if (place.kind != SettingsPlace::Kind::File) return "";
    return SystemPathText(NativePath(FollowLinks(place.path)).parent_path());
}
