#pragma once
// The folder where the games played in a window are kept as runs, and what keeping them needs of
// the system: the folder made, its files listed and removed, the local time for their names, and
// the program itself started again (--verify) to find what a left-over record holds.

#include <string>
#include <vector>

// $XDG_STATE_HOME/nuinui/runs (an absolute XDG_STATE_HOME, else ~/.local/state) on Linux,
// %LOCALAPPDATA%\nuinui\runs on Windows, /runs in a page (its browser's IndexedDB, mounted there
// by web/nuinui-page.js); "" where runs are not kept (the program for Node.js).
std::string KeptRunsFolder();
// The folder where the records page saves a copy of a kept run for the player to keep or send:
// the documents folder (XDG_DOCUMENTS_DIR, else user-dirs.dirs, else ~/Documents on Linux; the
// Documents folder on Windows), else the folder F12 saves in; "" where copies are not saved
// (the web build, whose page shares runs its own way).
std::string RunCopiesFolder();

// Makes the folder and those above it; false with the reason.
bool MakeFolders(const std::string& folder, std::string* reason);
// The names of the regular files in the folder (no links, no folders), in no order.
std::vector<std::string> FileNamesIn(const std::string& folder);
// This program's number, for the name of its session record.
std::string ProcessNumberText();
// The name a session record of this program takes after "session-": its number on a desktop; a
// page's own random one on a page, made afresh at each load (every tab's page is a program of
// its own with the same number); "" on a page that cannot tell another tab's record from a
// left-over one (a browser without locks), which then keeps no session record.
std::string SessionRecordId();
// Whether another page still open (another tab) holds the session record of this name: the
// page holds a lock of the browser's (Web Locks) named after its record for as long as it is
// open, and the locks held were read before the program started. A browser without them tells
// nothing, so every record is held. Always false on a desktop, where the record's own file lock
// tells.
bool SessionRecordHeldByAnotherPage(const std::string& fileName);
// Whether an output could not be opened because another running program holds it.
bool HeldByAnotherProgram(const std::string& openFailure);
// The local date and time as a file name can hold it: "2027-01-04T11-20-05".
std::string LocalTimeForNames();

// Starts this program again with the arguments (no window: they are --verify's) and waits for
// it: its standard output and exit status. False with the reason when it could not be started.
bool RunThisProgram(const std::vector<std::string>& arguments, std::string* output, int* status,
                    std::string* reason);
// Whether RunThisProgram can start the program at all: a page cannot, so it plays a left-over
// session record again in the program itself.
bool CanRunThisProgram();

// The runs folder has changed (a run written, older ones taken away): made lasting where the
// system keeps it apart from its files (the page's IndexedDB, written in the background), and
// the page told; nothing on a desktop, whose files are the folder.
void KeepRunsFolderChanges();

// A run the system hands to the program while it runs (a page's shared link, a file dropped onto
// the page, written into its memory's file system): the host's function that opens it. A
// desktop's window hands its dropped files over with its own events.
void OnRunHandedOver(void (*open)(const std::string& path));

// Whether a run is shared as a link (the page: the run packed into the address's fragment)
// rather than saved as a copy; and the link of the run at path put on the clipboard, or shown
// for the player to copy (the page says which).
bool RunsSharedAsLinks();
void CopyRunLink(const std::string& path);
