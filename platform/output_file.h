#pragma once
// The files a run writes, as the operating system holds them: opened without being cut and
// locked against another run writing them, cut to nothing only once every output of the run is
// open, written with every byte checked. A stop signal ends a write that waits on a reader
// (a pipe nobody empties, a FIFO nobody opens) instead of failing it. Files written whole or not
// at all (screenshots) go beside their place and are renamed into it.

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

// Writes the bytes into a new file beside path, then renames it to path, so that path holds
// either what it held or the whole new file. A path that is a device or a FIFO is written
// directly; a symbolic link is followed, its target replaced.
bool ReplaceFileWhole(const std::string& path, const uint8_t* data, size_t size,
                      std::string* reason);
// Makes path as a new empty file; false, with exists set when the name is taken.
bool CreateFileExclusively(const std::string& path, bool* exists, std::string* reason);
// Removes a file; quietly nothing when it cannot.
void RemoveFile(const std::string& path);
