#pragma once
// The player's settings of a run: read at start-up from where they are kept, saved whenever they
// change. A file that cannot be read, or has lines that cannot be taken, gives a warning on
// standard error naming the file and the line, defaults for what is bad, and is kept as
// settings.ini.bad before a new one is written; a place that cannot be written gives a warning
// and the game plays on. Never a crash, never a silent loss.

#include <string>

#include "host/options.h"
#include "host/player_settings.h"
#include "platform/settings_store.h"

struct KeptSettings {
    SettingsPlace place;        // none: nothing is read or written
    PlayerSettings kept;        // what the place holds, or will once written
    bool writable = true;       // false where writing would destroy what is there
    bool named = false;         // the place was named on the command line
    bool saveFailed = false;    // a save has failed this run (said once)
};

// Where the options say the settings are: --no-config, none; --config FILE, that file; none for
// runs that a person may not be watching (--headless, --input, --autopilot or CI set);
// otherwise the player's settings folder.
SettingsPlace PlaceOfSettings(const Options& options);

// Reads the settings from the place, with a warning for each problem. A file named on the
// command line (--config) that cannot be read, or in which no line belongs to a section of the
// settings, is no settings file that went wrong but most likely another file named by mistake:
// it is left as it is, and nothing is written over it.
KeptSettings LoadKeptSettings(const SettingsPlace& place, bool namedOnCommandLine);

// Writes the kept settings to their place, when there is one and it may be written. False when
// that failed; the first failure of the run is said on standard error.
bool SaveKeptSettings(KeptSettings* settings);

// The settings a run plays with: the kept ones, with the command line's over them.
PlayerSettings SettingsInEffect(const PlayerSettings& kept, const Options& options);

// How messages name the place: the file's name in quotes, or the page's local storage.
std::string DescribePlace(const SettingsPlace& place);
