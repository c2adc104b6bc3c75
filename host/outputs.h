#pragma once
// The files a run writes (--trace, --record, --screenshot, standard output): opened only when
// none of them is the input or another output, and every write checked. A failed write is
// reported once, naming the file; what was written before it stays.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct OutputCloser {
    void operator()(std::FILE* f) const;  // never closes standard output
};

struct Output {
    std::unique_ptr<std::FILE, OutputCloser> file;
    std::string name;  // as messages name it: --trace "t.jsonl", or standard output
    bool failed = false;
    explicit operator bool() const { return file != nullptr; }
};

// A file the run reads or writes, by the option that names it.
struct NamedFile {
    std::string option;  // "--input", "--trace", ...
    std::string path;    // "-" = standard output
    bool written;
};

// A message naming the first output that is the same file as the input or as another output
// (compared as files: the same device and inode, or for a file not made yet the same folder
// and name), or "" when there is none. Devices such as /dev/null may be shared.
std::string FindSharedOutput(const std::vector<NamedFile>& files);

// Opens path ("-" = standard output) for writing; false with a message when it cannot be.
bool OpenOutput(const std::string& option, const std::string& path, Output* out,
                std::string* error);
// Writes the text and flushes it; false (reported) when it or anything before it failed.
bool WriteOutput(Output* out, const std::string& text);
// Flushes what was written since the last flush; false (reported) when anything failed.
bool FlushOutput(Output* out);
// Flushes and closes; false (reported) when anything failed.
bool CloseOutput(Output* out);
// Prints "nuinui: NAME: cannot write: REASON" on standard error.
void ReportWriteFailure(const std::string& name, const std::string& reason);
// Quotes a file name from outside for a message.
std::string QuotedPath(const std::string& path);
