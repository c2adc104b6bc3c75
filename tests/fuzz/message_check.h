#pragma once
// For the fuzz targets: a message about outside input must be safe to print on a terminal,
// short and without the control bytes the input may hold. Ends the run when it is not.

#include <cstdio>
#include <cstdlib>
#include <string>

inline void FailFuzzCase(const std::string& problem) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
}

inline void CheckSafeToPrint(const std::string& message) {
    constexpr size_t kLongestMessage = 512;
    bool safe = message.size() <= kLongestMessage;
    for (char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) safe = false;
    }
    if (!safe) FailFuzzCase("a message unsafe to print: " + message);
}
