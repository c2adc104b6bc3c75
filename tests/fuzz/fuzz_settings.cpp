// libFuzzer target: the player's settings text, and the safety of its messages.

#include <string>
#include <vector>

#include "fuzz/message_check.h"
#include "host/settings_text.h"
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = FuzzSettings(data, size);
    if (!problem.empty()) FailFuzzCase(problem);
    std::vector<SettingsProblem> problems;
    ParseSettingsText(std::string(reinterpret_cast<const char*>(data), size), &problems);
    for (const SettingsProblem& p : problems) CheckSafeToPrint(p.what);
    return 0;
}
