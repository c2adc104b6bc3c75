// The face chosen through fontconfig, remembered in the state folder: taken from the record only
// while everything it rests on is as it was, looked up afresh otherwise, and never read or
// written for a run that has no folder for it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/text_canvas.h"

namespace {

namespace fs = std::filesystem;

constexpr char kRecordName[] = "face-choice";

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The face's file the canvas opens.
std::string FoundFace(const std::string& folder) {
    CanvasRememberFaceIn(folder);
    std::string error;
    EXPECT_TRUE(CanvasOpenFont(&error)) << error;
    const std::string path = CanvasFacePath();
    CanvasCloseFont();
    return path;
}

class FaceChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("nuinui-face-choice-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "state");
        state = (folder / "state").string();
        // The face fontconfig chooses, and the record of that choice.
        real = FoundFace(state);
        ASSERT_FALSE(real.empty());
        CanvasKeepFaceChoice();
        recorded = ReadWhole(folder / "state" / kRecordName);
        // A record that names another file in the same state as the face (a link to it), so
        // that a face taken from the record is told from one looked up afresh.
        decoy = (folder / "decoy.ttc").string();
        fs::create_symlink(real, decoy);
        decoyRecord = Replaced(recorded, "\t" + real + "\n", "\t" + decoy + "\n");
        WriteWhole(folder / "state" / kRecordName, decoyRecord);
    }
    void TearDown() override {
        CanvasRememberFaceIn("");
        unsetenv("FONTCONFIG_PATH");
        fs::remove_all(folder);
    }

    fs::path folder;
    std::string state;
    std::string real;
    std::string recorded;
    std::string decoy;
    std::string decoyRecord;
};

TEST_F(FaceChoiceTest, TheRecordIsWrittenAfterALookUpAndNamesTheFace) {
    EXPECT_EQ(recorded.rfind("nuinui face choice 1\n", 0), 0u);
    EXPECT_NE(recorded.find("\t" + real + "\n"), std::string::npos);
    EXPECT_NE(recorded.find("\t/etc/fonts\n"), std::string::npos);  // a configuration folder
}

TEST_F(FaceChoiceTest, TakenFromTheRecordOnlyWhileNothingItRestsOnChanged) {
    const fs::path record = folder / "state" / kRecordName;
    const fs::path other = folder / "other.ttc";
    WriteWhole(other, "not the face");
    const struct {
        const char* change;
        std::function<void()> make;
        bool fromRecord;
    } cases[] = {
        {"nothing", [] {}, true},
        {"the face's file gone", [&] { fs::remove(decoy); }, false},
        {"the face's file another",
         [&] {
             fs::remove(decoy);
             fs::create_symlink(other, decoy);
         },
         false},
        {"a configuration folder changed",
         [&] {
             const size_t line = decoyRecord.find("\t/etc/fonts\n");
             const size_t start = decoyRecord.rfind("\npath ", line) + 6;
             std::string changed = decoyRecord;
             changed.replace(start, line - start, "1 2 3 4 5.6 7.8");
             WriteWhole(record, changed);
         },
         false},
        {"fontconfig's environment changed", [] { setenv("FONTCONFIG_PATH", "/elsewhere", 1); },
         false},
        {"a record of another form",
         [&] { WriteWhole(record, Replaced(decoyRecord, "choice 1\n", "choice 0\n")); }, false},
        {"a record cut short",
         [&] { WriteWhole(record, decoyRecord.substr(0, decoyRecord.size() - 3)); }, false},
        {"a record with no face",
         [&] { WriteWhole(record, decoyRecord.substr(0, decoyRecord.find("\nface ") + 1)); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        WriteWhole(record, decoyRecord);
        fs::remove(decoy);
        fs::create_symlink(real, decoy);
        unsetenv("FONTCONFIG_PATH");
        c.make();
        EXPECT_EQ(FoundFace(state), c.fromRecord ? decoy : real);
        unsetenv("FONTCONFIG_PATH");
    }
}

// A face looked up afresh is written down again: the next start takes it from the record.
TEST_F(FaceChoiceTest, AStaleRecordIsReplaced) {
    fs::remove(decoy);
    EXPECT_EQ(FoundFace(state), real);
    CanvasKeepFaceChoice();
    const std::string rewritten = ReadWhole(folder / "state" / kRecordName);
    EXPECT_NE(rewritten.find("\t" + real + "\n"), std::string::npos);
    EXPECT_EQ(rewritten.find(decoy), std::string::npos);
}

// With no folder (a run nobody may be watching) the record is neither read nor written.
TEST_F(FaceChoiceTest, NoFolderNoRecord) {
    EXPECT_EQ(FoundFace(""), real);
    CanvasKeepFaceChoice();
    EXPECT_EQ(ReadWhole(folder / "state" / kRecordName), decoyRecord);
    fs::remove(folder / "state" / kRecordName);
    EXPECT_EQ(FoundFace(""), real);
    CanvasKeepFaceChoice();
    EXPECT_FALSE(fs::exists(folder / "state" / kRecordName));
}

}  // namespace
