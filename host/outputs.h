#pragma once
// The files a run writes (--trace, --record, --screenshot, standard output): checked before
// anything is opened (none may be the input, a data file or another output, and each must have
// a folder it can be made in), opened only once the run can start, locked against another run,
// and every write checked. A failed write is reported once, naming the file; what was written
// before it stays. A stop signal during a write that waits on its reader ends that output
// quietly at its last whole piece.

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/output_file.h"

struct Output {
    OutputFile file;
    std::string name;     // as messages name it: --trace "t.jsonl", or standard output
    std::string pending;  // what is still to be written; its room is kept from tick to tick
    bool failed = false;
    bool stopped = false;  // a stop signal ended a waiting write: nothing more is written
    explicit operator bool() const { return file.IsOpen(); }
};

// A file the run reads or writes, by the option that names it.
struct NamedFile {
    std::string option;  // "--input", "--trace", the data folder's "picture", ...
    std::string path;    // "-" = standard output
    bool written;
    bool optional = false;  // written when it can be; the run goes on without it (the settings)
};

// A message naming the first output that is the same file as a file the run reads or as
// another output (compared as files: the same device and inode, or for a file not made yet the
// same canonical name), or "" when there is none. The null device may be shared.
std::string FindSharedOutput(const std::vector<NamedFile>& files);
// Whether the path is standard output: "-", or a name of it (/dev/stdout, /dev/fd/1).
bool NamesStandardOutput(const std::string& path);
// "" when each output may be made where it is named (standard output: when it was not handed
// over closed); otherwise a message naming the first
// that cannot: "--trace \"x/t.jsonl\": cannot write: No such file or directory".
std::string FindUnwritableOutput(const std::vector<NamedFile>& files);

// Opens path ("-" = standard output) for writing, without cutting what is there yet. Failed:
// error names the output and why; Stopped: a stop signal came while it waited for a reader.
FileResult OpenOutput(const std::string& option, const std::string& path, Output* out,
                      std::string* error);
// Cuts an opened output to nothing, as the run starts writing it.
bool StartOutput(Output* out, std::string* error);
// Closes the output of a run that never started, taking away the file when the run made it.
void DiscardOutput(Output* out);
// Standard output, for a text printed before any run (--help, --version); failed (and said so)
// when it was handed over closed.
Output StandardOutput();

// Adds the text to what is to be written and writes it; false (reported) when it or anything
// before it failed.
bool WriteOutput(Output* out, const std::string& text);
// Writes what is to be written; false (reported) when anything failed.
bool FlushOutput(Output* out);
// Writes what is left and closes; false (reported) when anything failed.
bool CloseOutput(Output* out);
// Prints "nuinui: NAME: cannot write: REASON" on standard error.
void ReportWriteFailure(const std::string& name, const std::string& reason);
// Quotes a file name from outside for a message.
std::string QuotedPath(const std::string& path);
