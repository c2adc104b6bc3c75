#include "host/outputs.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "host/printable.h"
#include "platform/files.h"

namespace {

constexpr char kStandardOutput[] = "-";

std::optional<FileIdentity> Identity(const std::string& path) {
    return path == kStandardOutput ? IdentifyStandardOutput() : IdentifyFile(path);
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
            if (!bothStdout && !SameFile(ids[earlier], ids[later])) continue;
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
    out->file.reset(OpenFile(path, "wb"));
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
