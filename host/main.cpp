// ヌイヌイルミポ: the program's entry point.
#include <string>
#include <vector>

#include "host/run.h"
#include "platform/signals.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    // First of all: a stop signal that comes while the run starts (reading a script from a FIFO,
    // waiting for an output's reader, loading the data) must end it as a stop, not kill it.
    InstallStopSignals();
    ReachStartingConsole();
    std::vector<std::string> arguments = Utf8CommandLine(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return RunProgram(static_cast<int>(arguments.size()), pointers.data());
}
