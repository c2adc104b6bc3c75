// libFuzzer target: the input-script parser, and the safety of its messages.

#include <string>

#include "fuzz/message_check.h"
#include "host/input_script.h"
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = FuzzInputScript(data, size);
    if (!problem.empty()) FailFuzzCase(problem);
    InputScript script;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool parsed = ParseInputScript(text, "fuzz.txt", &script, &error);
    // FuzzInputScript has already checked how the parser behaves, so this second parse only
    // fetches the text to check: script.cutLine after a successful parse, error after a refusal.
    CheckSafeToPrint(parsed ? script.cutLine : error);
    return 0;
}
