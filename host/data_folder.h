#pragma once
// The data folder: --data, else the first of the assets folder next to the program (a build
// tree), the data folder of an installation wherever it was installed (share/nuinui beside the
// program's bin/), the data folder it was built for and the current folder that holds every
// picture and sound of host/data_files.h.

#include <string>

#include "host/command_line.h"

#include <vector>

// Chooses the data folder, the first of those above that holds every picture and sound, and
// sets it for the loaders (platform/files.h). A --data that is no folder is a bad command line
// (false, with the reason in error). When no folder holds every file, the program ends with
// status 1 before anything opens, naming each file that is missing and every folder searched.
bool ChooseDataFolder(const CommandLine& o, std::string* error);
// Reads and decodes every picture and sound of the data folder and keeps them for the run, so
// that nothing of the folder is read again while the game runs. When any is broken, the
// program ends with status 1 before anything opens, naming each broken file and why.
void LoadDataFiles();
// The files of the data folder the game reads (the pictures, the sounds and the window's icon).
std::vector<std::string> DataFilePaths();
