#include "host/outputs.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "host/printable.h"
#include "platform/system.h"

namespace {

constexpr char kStandardOutput[] = "-";
// Room for the longest line a trace may have, so that writing one allocates nothing.
constexpr size_t kPendingRoom = 64 * 1024;

// "-" is resolved to whatever standard output really is, so a file it is redirected to can match a
// named path.
std::optional<FileIdentity> Identity(const std::string& path) {
    return path == kStandardOutput ? IdentifyStandardOutput() : IdentifyFile(path);
}

std::string Describe(const NamedFile& f) {
    return f.option + " " + (f.path == kStandardOutput ? "- (standard output)" : QuotedPath(f.path));
}

std::string OutputName(const std::string& option, const std::string& path) {
    return path == kStandardOutput ? "standard output" : option + " " + QuotedPath(path);
}

// Why an output that is standard output cannot be written there.
constexpr char kClosed[] = "it is closed";
constexpr char kNamesClosed[] = "it is standard output, which is closed";

// The flag is set at the first failure, so later ones on the same output stay silent.
void Report(Output* out, const std::string& reason) {
    if (out->failed) return;
    out->failed = true;
    ReportWriteFailure(out->name, reason);
}

}  // namespace

std::string QuotedPath(const std::string& path) {
    const std::string shown = SystemFormOfPath(path);
    return "\"" + Printable(shown, shown.size()) + "\"";
}

std::string FindSharedOutput(const std::vector<NamedFile>& files) {
    std::vector<std::optional<FileIdentity>> ids;
    // Filled in the order of files, so ids[n] belongs to files[n].
    for (const NamedFile& f : files) ids.push_back(Identity(f.path));
    for (size_t later = 0; later < files.size(); ++later) {
        for (size_t earlier = 0; earlier < later; ++earlier) {
            // Two files that are only read may be the same one.
            if (!files[earlier].written && !files[later].written) continue;
            const bool bothStdout =
                files[earlier].path == kStandardOutput && files[later].path == kStandardOutput;
            // Two outputs named "-" clash by name alone, without asking SameFile.
            if (!bothStdout && !SameFile(ids[earlier], ids[later])) continue;
            // The output is named first, whichever came first on the command line.
            const NamedFile& output = files[later].written ? files[later] : files[earlier];
            const NamedFile& other = files[later].written ? files[earlier] : files[later];
            return Describe(output) + ": the same file as " + Describe(other) +
                   "; writing it would destroy what is there";
        }
    }
    return "";
}

bool NamesStandardOutput(const std::string& path) {
    return path == kStandardOutput || SameFile(IdentifyFile(path), IdentifyStandardOutput());
}

std::string FindUnwritableOutput(const std::vector<NamedFile>& files) {
    for (const NamedFile& f : files) {
        if (!f.written || f.optional) continue;
        if (StandardOutputWasClosed() && NamesStandardOutput(f.path)) {
            return OutputName(f.option, f.path) + ": cannot write: " +
                   (f.path == kStandardOutput ? kClosed : kNamesClosed);
        }
        if (f.path == kStandardOutput) continue;
        std::string problem = OutputPlaceProblem(f.path);
        // A screenshot is written whole, beside its name: never through a link. Standard
        // output, by any of its names, is written as it is.
        if (problem.empty() && f.option == "--screenshot" && !NamesStandardOutput(f.path)) {
            problem = WholeFilePlaceProblem(f.path);
        }
        if (!problem.empty()) return OutputName(f.option, f.path) + ": cannot write: " + problem;
    }
    return "";
}

FileResult OpenOutput(const std::string& option, const std::string& path, Output* out,
                      std::string* error) {
    out->name = OutputName(option, path);
    out->pending.reserve(kPendingRoom);
    if (path == kStandardOutput) {
        if (StandardOutputWasClosed()) {
            *error = out->name + ": cannot write: " + kClosed;
            return FileResult::Failed;
        }
        out->file = StandardOutputFile();
        return FileResult::Done;
    }
    std::string reason;
    const FileResult opened = OpenOutputFile(path, &out->file, &reason);
    if (opened == FileResult::Failed) *error = out->name + ": cannot write: " + Printable(reason, reason.size());
    return opened;
}

bool StartOutput(Output* out, std::string* error) {
    std::string reason;
    if (CutOutputFile(out->file, &reason)) return true;
    *error = out->name + ": cannot write: " + reason;
    return false;
}

void DiscardOutput(Output* out) { DiscardOutputFile(&out->file); }

Output StandardOutput() {
    Output out;
    std::string error;
    if (OpenOutput("", kStandardOutput, &out, &error) == FileResult::Failed) {
        out.failed = true;
        PrintMessage(error);
    }
    return out;
}

// After a failure or stop the text is dropped. A stopped output still returns true, so the caller
// carries on as if it were written.
bool WriteOutput(Output* out, const std::string& text) {
    if (!out->failed && !out->stopped) out->pending += text;
    return FlushOutput(out);
}

bool FlushOutput(Output* out) {
    if (out->failed || out->stopped || out->pending.empty()) {
        out->pending.clear();
        return !out->failed;
    }
    std::string reason;
    const FileResult written =
        WriteOutputFile(out->file, out->pending.data(), out->pending.size(), &reason);
    // Cleared whatever the result, so a failed piece is not tried again with the next text.
    out->pending.clear();
    if (written == FileResult::Failed) Report(out, reason);
    if (written == FileResult::Stopped) out->stopped = true;
    return !out->failed;
}

bool CloseOutput(Output* out) {
    if (!out->file.IsOpen()) return true;
    bool ok = FlushOutput(out);
    std::string reason;
    // The close comes first in the condition so that it happens even after a failed flush; its own
    // failure is reported only when the flush went well.
    if (!CloseOutputFile(&out->file, &reason) && ok) {
        Report(out, reason);
        ok = false;
    }
    return ok;
}

// Only the reason is made printable here; a path within the name must be quoted already, as
// OutputName does.
void ReportWriteFailure(const std::string& name, const std::string& reason) {
    PrintMessage(name + ": cannot write: " + Printable(reason, reason.size()));
}
