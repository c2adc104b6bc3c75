#include "host/outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "host/printable.h"

namespace {

constexpr char kStandardOutput[] = "-";

// What a name stands for: an existing regular file by device and inode, a file not made yet by
// its canonical folder and name, or nothing (a device, a pipe: writing them twice is harmless
// or the user's choice).
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string canonical;
};

std::optional<FileIdentity> IdentityOfStat(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    return FileIdentity{true, info.st_dev, info.st_ino, {}};
}

std::optional<FileIdentity> Identity(const std::string& path) {
    struct stat info {};
    if (path == kStandardOutput) {
        if (fstat(STDOUT_FILENO, &info) != 0) return std::nullopt;
        return IdentityOfStat(info);
    }
    if (stat(path.c_str(), &info) == 0) return IdentityOfStat(info);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    if (error) return std::nullopt;
    return FileIdentity{false, 0, 0, full.string()};
}

bool Same(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    if (!a || !b || a->exists != b->exists) return false;
    if (a->exists) return a->device == b->device && a->inode == b->inode;
    return a->canonical == b->canonical;
}

std::string Describe(const NamedFile& f) {
    return f.option + " " + (f.path == kStandardOutput ? "- (standard output)" : QuotedPath(f.path));
}

void Report(Output* out, int error) {
    if (out->failed) return;
    out->failed = true;
    ReportWriteFailure(out->name, std::strerror(error ? error : EIO));
}

}  // namespace

void OutputCloser::operator()(std::FILE* f) const {
    if (f && f != stdout) std::fclose(f);
}

std::string QuotedPath(const std::string& path) {
    return "\"" + Printable(path, path.size()) + "\"";
}

std::string FindSharedOutput(const std::vector<NamedFile>& files) {
    std::vector<std::optional<FileIdentity>> ids;
    for (const NamedFile& f : files) ids.push_back(Identity(f.path));
    for (size_t later = 0; later < files.size(); ++later) {
        for (size_t earlier = 0; earlier < later; ++earlier) {
            if (!files[earlier].written && !files[later].written) continue;
            const bool bothStdout =
                files[earlier].path == kStandardOutput && files[later].path == kStandardOutput;
            if (!bothStdout && !Same(ids[earlier], ids[later])) continue;
            return Describe(files[later]) + ": the same file as " + Describe(files[earlier]) +
                   "; writing it would destroy what is there";
        }
    }
    return "";
}

bool OpenOutput(const std::string& option, const std::string& path, Output* out,
                std::string* error) {
    if (path == kStandardOutput) {
        out->file.reset(stdout);
        out->name = "standard output";
        return true;
    }
    out->name = option + " " + QuotedPath(path);
    out->file.reset(std::fopen(path.c_str(), "w"));
    if (out->file) return true;
    *error = out->name + ": cannot write: " + std::strerror(errno);
    return false;
}

bool WriteOutput(Output* out, const std::string& text) {
    if (!out->failed && std::fputs(text.c_str(), out->file.get()) == EOF) Report(out, errno);
    return FlushOutput(out);
}

bool FlushOutput(Output* out) {
    if (out->failed) return false;
    // A failed fputs or fprintf marks the stream, so one look covers every write since.
    if (std::ferror(out->file.get())) Report(out, errno);
    else if (std::fflush(out->file.get()) != 0) Report(out, errno);
    return !out->failed;
}

bool CloseOutput(Output* out) {
    if (!out->file) return true;
    bool ok = FlushOutput(out);
    std::FILE* f = out->file.release();
    if (f != stdout && std::fclose(f) != 0 && ok) {
        Report(out, errno);
        ok = false;
    }
    return ok;
}

void ReportWriteFailure(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "nuinui: %s: cannot write: %s\n", name.c_str(), reason.c_str());
}
