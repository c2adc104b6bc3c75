#pragma once
// The files a run writes, as the operating system holds them: opened without being cut and
// locked against another run writing them, cut to nothing only once every output of the run is
// open, written with every byte checked. A stop signal ends a write that waits on a reader
// (a pipe nobody empties, a FIFO nobody opens) instead of failing it. Files written whole or not
// at all (the settings, screenshots) go through ReplaceFileWhole below.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

struct OutputFile {
    intptr_t handle = -1;    // a file descriptor, or a Windows HANDLE
    bool standardOutput = false;
    bool regular = false;    // a file on a disk (not a device, a pipe or a terminal)
    bool created = false;    // made by this run: taken away again when the run cannot start
    std::string createdPath;
    bool IsOpen() const { return handle != -1; }
};

// Opens path for writing without cutting it: made when it does not exist, waited on while it is
// a FIFO nobody reads, and locked (an advisory lock; on Windows a share mode) so that a second
// run cannot write it too. Failed: reason says why ("another run is writing it" when the lock
// is held); Stopped: a stop signal came while it waited.
FileResult OpenOutputFile(const std::string& path, OutputFile* file, std::string* reason);
// Standard output as an output of the run (never locked, cut or closed).
OutputFile StandardOutputFile();
// Cuts an opened regular file to nothing; devices and pipes are left as they are.
bool CutOutputFile(const OutputFile& file, std::string* reason);
// Writes all the bytes. Stopped when a stop signal came while the write waited and nothing of
// these bytes had gone yet (or the reader would not take the rest within a moment).
FileResult WriteOutputFile(const OutputFile& file, const char* data, size_t size,
                           std::string* reason);
// Closes the file; false with the reason when the system reports that it could not be written.
bool CloseOutputFile(OutputFile* file, std::string* reason);
// Closes the file and, when this run made it, removes it: for a run that could not start.
void DiscardOutputFile(OutputFile* file);

// "" when a file could be written at path (its folder exists, is a folder and may be written
// in, and the file, when it is there, is no folder and may be written), otherwise why not. A
// relative path whose current folder no longer exists cannot be written.
std::string OutputPlaceProblem(const std::string& path);

// The one writer of the files the game writes whole (the settings and their kept copies, the
// screenshots): the bytes go into a new file made exclusively beside path, under a hidden name
// of its own (".settings.ini.PID.RANDOM.tmp", never through a link, never a name that is there
// already), are written to the last byte and flushed to the disk, and only then is the file
// renamed into place. Until then path holds what it held; on any failure the new file is taken
// away and nothing else is touched. A path that is a device or a FIFO (or a link to one) is
// written directly: there is nothing there to keep whole. A symbolic link to anything else is
// never written through nor replaced (kSymbolicLink).
bool ReplaceFileWhole(const std::string& path, const uint8_t* data, size_t size,
                      std::string* reason);
// The same for a name that must be new: false with taken set when path is there already (a
// file, a folder, a link), which is then left as it is; no file is ever written over.
bool WriteNewFileWhole(const std::string& path, const uint8_t* data, size_t size, bool* taken,
                       std::string* reason);
inline constexpr char kSymbolicLink[] = "it is a symbolic link, which the game never writes through";
// "" when what lies at path lets ReplaceFileWhole write there (nothing, a file, a device), else
// why not: checked before a run whose screenshot would otherwise fail only at its tick.
std::string WholeFilePlaceProblem(const std::string& path);
// Removes a file; quietly nothing when it cannot.
void RemoveFile(const std::string& path);
