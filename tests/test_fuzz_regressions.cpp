// Every input the fuzzers start from (tests/fuzz/corpus, and for the bitmap reader the test
// pictures of tests/data/bitmaps) and every input that once made one of them fail
// (tests/fuzz/regressions) goes through the same entry points in the ordinary test run, with the
// ordinary compiler, and must be handled cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fuzz_entries.h"

namespace {

namespace fs = std::filesystem;

using Entry = std::string (*)(const uint8_t*, size_t);

struct Target {
    const char* name;
    Entry entry;
    const char* seeds;  // the folder of its seed inputs, under tests/
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

const Target kTargets[] = {
    {"input_script", FuzzInputScript, "fuzz/corpus/input_script"},
    {"options", FuzzOptions, "fuzz/corpus/options"},
    {"bitmap", FuzzBitmap, "data/bitmaps"},
    {"settings", FuzzSettings, "fuzz/corpus/settings"},
};

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class FuzzInputsTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputsTest, CorpusAndRegressionsAreHandledCleanly) {
    const fs::path tests = NUI_TEST_DATA_DIR;
    const std::vector<fs::path> seeds = FilesIn(tests / GetParam().seeds);
    EXPECT_FALSE(seeds.empty()) << "no seed inputs for " << GetParam().name;
    std::vector<fs::path> inputs = seeds;
    for (const fs::path& p : FilesIn(tests / "fuzz" / "regressions" / GetParam().name)) {
        inputs.push_back(p);
    }
    for (const fs::path& path : inputs) {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), "") << path;
    }
}

INSTANTIATE_TEST_SUITE_P(EachTarget, FuzzInputsTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& tested) {
                             return std::string(tested.param.name);
                         });

}  // namespace
