#!/bin/sh
# Lists the game's source files, relative to the top of the tree, sorted, each ended by a NUL:
# where the tree is a git work tree, the files git tracks (as they stand in the tree); otherwise
# (a source archive, a machine without git) every file of the tree but the build folders and
# what .gitignore leaves out.
#   sh tools/setup/source_files.sh | tar --null -T - ...
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd -P)
# A git work tree whose top is this tree (not a folder inside another one's build folder).
in_git() {
    command -v git >/dev/null 2>&1 && [ -e .git ] || return 1
    top=$(git rev-parse --show-toplevel 2>/dev/null) || return 1
    [ "$(cd "$top" && pwd -P)" = "$root" ]
}
if ! in_git; then
    # (the same folders and files as .gitignore names, and the downloads' folder)
    find . \( -name .git -o -path ./build -o -path './build-*' -o -path ./dist \
        -o -name node_modules -o -name __pycache__ \) -prune -o \
        -type f ! -name '*.o' ! -name '*.png.tmp' -printf '%P\0'
else
    git ls-files -z
fi | LC_ALL=C sort -z
