// The player's settings, read and written whole: a file on the desktop, the page's local storage
// in a browser (each system's own calls, and where its settings are kept, are in its folder of
// platform/os/). Files go through the one writer of output_file.h.

#include "platform/settings_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/output_file.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBrokenSuffix[] = ".bad";

std::string SystemReason() { return std::strerror(errno); }

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

SettingsRead ReadFile(const std::string& path, std::string* text, std::string* reason) {
    // A link might point at anything of the player's: what it points at is never read as the
    // settings, nor written.
    std::error_code error;
    if (fs::is_symlink(NativePath(path), error)) return SettingsRead::Link;
    const std::string unreadable = UnreadableFileReason(path);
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
    while (text->size() <= kLargestSettingsText && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        text->append(block, got);
    }
    const bool failed = std::ferror(file) != 0;
    if (failed) *reason = SystemReason();
    std::fclose(file);
    if (failed) return SettingsRead::Failed;
    if (text->size() > kLargestSettingsText) {
        text->clear();
        *reason = "larger than " + std::to_string(kLargestSettingsText / 1024) + " KiB";
        return SettingsRead::Failed;
    }
    return SettingsRead::Read;
}

bool WriteFile(const std::string& path, const std::string& text, std::string* reason) {
    std::error_code error;
    fs::create_directories(NativePath(path).parent_path(), error);
    if (error) {
        *reason = "cannot make its folder: " + error.message();
        return false;
    }
    return ReplaceFileWhole(path, Bytes(text), text.size(), reason);
}

// The first of settings.ini.bad, settings.ini.bad.1, ... that nobody has: an earlier copy is
// never written over.
bool KeepFileCopy(const std::string& path, const std::string& text, std::string* keptAs,
                  std::string* reason) {
    for (int copy = 0; copy < kMostBrokenCopies; ++copy) {
        *keptAs = path + kBrokenSuffix + (copy == 0 ? "" : "." + std::to_string(copy));
        bool taken = false;
        if (WriteNewFileWhole(*keptAs, Bytes(text), text.size(), &taken, reason)) return true;
        if (!taken) return false;
    }
    *keptAs = path + kBrokenSuffix;
    *reason = "its " + std::to_string(kMostBrokenCopies) + " kept copies are there already";
    return false;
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
        case SettingsPlace::Kind::File: return WriteFile(place.path, text, reason);
        case SettingsPlace::Kind::PageStorage: return WritePageSettings(text, reason);
        default: *reason = kNoPlaceForSettings; return false;
    }
}

bool KeepBrokenSettings(const SettingsPlace& place, const std::string& text, std::string* keptAs,
                        std::string* reason) {
    switch (place.kind) {
        case SettingsPlace::Kind::File: return KeepFileCopy(place.path, text, keptAs, reason);
        case SettingsPlace::Kind::PageStorage:
            *keptAs = "";
            return KeepBrokenPageSettings(reason);
        default: *reason = kNoPlaceForSettings; return false;
    }
}

void ForgetBrokenCopy(const SettingsPlace& place, const std::string& keptAs) {
    if (place.kind == SettingsPlace::Kind::File && !keptAs.empty()) RemoveFile(keptAs);
}

std::string SettingsFolder(const SettingsPlace& place) {
    if (place.kind != SettingsPlace::Kind::File) return "";
    return SystemPathText(NativePath(place.path).parent_path());
}
