// libFuzzer target: the command line, and the safety of its messages.

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/message_check.h"
#include "host/command_line.h"
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = FuzzOptions(data, size);
    if (!problem.empty()) FailFuzzCase(problem);
    // The same arguments as FuzzOptions takes them: the NUL-separated pieces.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces = {"nuinui"};
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& p : pieces) argv.push_back(p.c_str());
    CommandLine options;
    std::string error;
    if (!ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error)) {
        CheckSafeToPrint(error);
    }
    return 0;
}
