#pragma once
// The player's settings of a run: read at start-up from where they are kept, saved whenever they
// change. The game writes only a settings file it wrote itself (its first line names the game)
// or one that is not there yet; any other file is read, with warnings, and never written over.
// A file of the game's own that cannot be taken as it is gives a warning on standard error
// naming the file and the line, the defaults for what is bad, and is mended once the run can
// start: a copy is kept first (settings.ini.bad, .bad.1 ... never one written over), and the
// file stays as it was until the mended one is whole. A place that cannot be written gives a
// warning and the game plays on. Never a crash, never a silent loss.

#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/settings_text.h"
#include "platform/settings_store.h"

struct SettingsFile {
    SettingsPlace place;        // none: nothing is read or written
    PlayerOptions kept;        // what the place holds, or will once written
    bool writable = true;       // false where writing would destroy what is there
    bool named = false;         // the place was named on the command line
    bool saveFailed = false;    // a save has failed or was refused this run (said once)
    // Said and done once the run can start (SettleSettingsFile), never by a run refused before:
    std::vector<std::string> warnings;  // the messages of the reading, in order
    bool mend = false;                  // the text is the game's own and broken: kept aside, written anew
    std::string brokenText;             // ...the text to keep aside
    std::string refusal;                // why a save is refused (not yet said), when it is
    int scaleLine = 0;                  // the line that gave the window's scale, 0 for none
};

// Where the options say the settings are: --no-config, none; --config FILE, that file; none for
// runs that a person may not be watching (--headless, --input, --autopilot or CI set);
// otherwise the player's settings folder.
SettingsPlace PlaceOfSettings(const CommandLine& options);

// Reads the settings from the place; writes nothing and says nothing yet: the warnings and the
// mend wait for SettleSettingsFile. A symbolic link, a file too large or unreadable, and a file
// the game did not write are left as they are and never written.
SettingsFile ReadSettingsFile(const SettingsPlace& place, bool namedOnCommandLine);
// Once the run can start: says the warnings and mends a broken file of the game's own.
void SettleSettingsFile(SettingsFile* settings);
// Both at once (for what needs no start-up order).
SettingsFile LoadSettingsFile(const SettingsPlace& place, bool namedOnCommandLine);

// Writes the kept settings to their place, when there is one and it may be written. False when
// that failed or is refused; the first such of the run is said on standard error.
bool SaveSettingsFile(SettingsFile* settings);

// The settings a run plays with: the kept ones, with the command line's over them.
PlayerOptions SettingsInEffect(const PlayerOptions& kept, const CommandLine& options);

// How messages name the place: the file's name in quotes, or the page's local storage.
std::string DescribePlace(const SettingsPlace& place);
// What set the window's scale of the run, as a message begins: "--scale 8", or the settings
// file's line ("/home/p/.config/nuinui/settings.ini:4: [window] scale = 8").
std::string DescribeScaleSource(const SettingsFile& settings, const CommandLine& options);
