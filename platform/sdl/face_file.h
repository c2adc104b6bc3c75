#pragma once
// The game's face, for the text canvas: found through fontconfig where the system has it
// (face_fontconfig.cpp: "ＲＦシリウス-Ｍ" when installed, else the best bold Japanese face), or the
// subset shipped in the data folder where it has none, a browser or Windows (face_shipped.cpp).
// CMake builds one of the two.

#include <cstdint>
#include <string>
#include <vector>

struct FaceFile {
    std::string path;
    int index = 0;
    bool synthesiseBold = false;  // the face found is lighter than bold
    // The face shipped in the data folder is read whole at start-up, so that the sizes opened
    // later never look for the folder again; a face of the system's is opened by its path.
    std::vector<uint8_t> bytes;
    // A face of the system's mapped into memory where it can be (face_fontconfig.cpp), so that
    // the font library's many small reads of a large collection file make no system calls;
    // null where it is opened by its path.
    const uint8_t* mapped = nullptr;
    size_t mappedSize = 0;
};

// Finds the face; false, with the reason in error (naming no file), when there is none.
bool FindFace(FaceFile& out, std::string* error);

// Gives back what FindFace holds for the face (its mapping), once no font of it is open.
void ReleaseFace(FaceFile& face);

// The folder where the face chosen is remembered from one start to the next ("" where it is
// not: the face shipped in the data folder needs no looking for).
std::string FaceChoiceFolder();
// From now on FindFace takes the face from the record in folder while nothing it rests on has
// changed, and keeps the record of a face it looks up afresh for KeepFaceChoice; "" for
// neither.
void RememberFaceChoiceIn(const std::string& folder);
// Writes the record of the face FindFace last looked up afresh, if any, through the one writer.
void KeepFaceChoice();
