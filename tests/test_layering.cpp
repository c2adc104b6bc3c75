// The source tree's includes: no module (a header and its .cpp) needs itself through any chain
// of quoted includes, and each layer includes only its own folder and the layers below it, so a
// relative include cannot reach past what a layer's library is built to see.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

const fs::path kRoot = NUI_SOURCE_DIR;
constexpr const char* kSourceFolders[] = {"platform", "render",   "core",          "presentation",
                                          "effects",  "stage",    "menus",         "game",
                                          "host",     "bench",    "assetgen",      "replay_search",
                                          "tests"};
// Where quoted includes are looked for besides the including file's folder.
constexpr const char* kIncludeRoots[] = {"", "tests"};

// The layers from the bottom up; layers of the same rank do not see each other.
struct Layer {
    const char* folder;
    int rank;
};
constexpr Layer kLayers[] = {{"platform", 0}, {"render", 1}, {"core", 2},
                             {"presentation", 3}, {"effects", 4}, {"stage", 5},
                             {"menus", 5},    {"game", 6},   {"host", 7}};

struct Include {
    std::string file;    // the including file, from the root
    std::string target;  // the included file, from the root
};

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// A header and its .cpp are one module, named by their path without the extension.
std::string ModuleOf(const std::string& file) {
    return fs::path(file).replace_extension().generic_string();
}

std::optional<std::string> Resolve(const fs::path& file, const std::string& name) {
    std::vector<fs::path> candidates{file.parent_path() / name};
    for (const char* root : kIncludeRoots) candidates.push_back(kRoot / root / name);
    for (const fs::path& candidate : candidates) {
        if (!fs::is_regular_file(candidate)) continue;
        const fs::path relative = candidate.lexically_normal().lexically_relative(kRoot);
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return std::nullopt;
}

// The file named by a line `#include "file"` (spaces allowed around the '#'), or "".
std::string QuotedInclude(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return "";
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return "";
    const size_t end = line.find('"', at + 1);
    return end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
}

std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string line;
    const std::string from = file.lexically_relative(kRoot).generic_string();
    while (std::getline(in, line)) {
        const std::string named = QuotedInclude(line);
        if (named.empty()) continue;
        if (const auto target = Resolve(file, named)) includes.push_back({from, *target});
    }
    return includes;
}

std::vector<Include> AllIncludes() {
    std::vector<Include> all;
    for (const char* folder : kSourceFolders) {
        const fs::path dir = kRoot / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            for (const Include& include : IncludesOf(entry.path())) all.push_back(include);
        }
    }
    return all;
}

Graph ModuleGraph(const std::vector<Include>& includes) {
    Graph graph;
    for (const Include& include : includes) {
        const std::string from = ModuleOf(include.file);
        const std::string to = ModuleOf(include.target);
        graph[to];
        if (from != to) graph[from].insert(to);
    }
    return graph;
}

enum class Mark { Unseen, OnPath, Done };

// Depth first; on reaching a module already on the path, the path from it is the circle.
bool Walk(const Graph& graph, const std::string& module, std::map<std::string, Mark>& marks,
          std::vector<std::string>& path) {
    marks[module] = Mark::OnPath;
    path.push_back(module);
    for (const std::string& next : graph.at(module)) {
        if (marks[next] == Mark::OnPath) {
            path.erase(path.begin(), std::find(path.begin(), path.end(), next));
            path.push_back(next);
            return true;
        }
        if (marks[next] == Mark::Unseen && Walk(graph, next, marks, path)) return true;
    }
    marks[module] = Mark::Done;
    path.pop_back();
    return false;
}

// A circle of modules as "a -> b -> a", or "" when there is none.
std::string FindCircle(const Graph& graph) {
    std::map<std::string, Mark> marks;
    for (const auto& [module, needs] : graph) {
        std::vector<std::string> path;
        if (marks[module] == Mark::Unseen && Walk(graph, module, marks, path)) {
            std::string circle;
            for (const std::string& step : path) circle += (circle.empty() ? "" : " -> ") + step;
            return circle;
        }
    }
    return "";
}

std::optional<int> RankOf(const std::string& file) {
    const std::string folder = fs::path(file).begin()->string();
    for (const Layer& layer : kLayers) {
        if (folder == layer.folder) return layer.rank;
    }
    return std::nullopt;
}

bool SameFolder(const std::string& a, const std::string& b) {
    return *fs::path(a).begin() == *fs::path(b).begin();
}

// The platform's own folders: its SDL implementation, the null devices and each operating
// system's files, which the rest of the game reaches only through the public headers.
bool InsideThePlatform(const std::string& file) {
    for (const char* inner : {"platform/sdl/", "platform/null/", "platform/os/"}) {
        if (file.rfind(inner, 0) == 0) return true;
    }
    return false;
}

TEST(Layering, TheCircleFinderNamesACircleAndPassesATree) {
    const Graph circle{{"a", {"b"}}, {"b", {"c", "d"}}, {"c", {"a"}}, {"d", {}}};
    EXPECT_EQ(FindCircle(circle), "a -> b -> c -> a");
    const Graph tree{{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}};
    EXPECT_EQ(FindCircle(tree), "");
}

TEST(Layering, NoModuleNeedsItselfThroughItsIncludes) {
    const Graph graph = ModuleGraph(AllIncludes());
    ASSERT_TRUE(graph.count("host/run") && graph.at("host/run").count("platform/window"))
        << "the walk did not find the sources under " << kRoot;
    EXPECT_EQ(FindCircle(graph), "") << "a circle of includes";
}

TEST(Layering, LayersIncludeOnlyTheirOwnFolderAndTheLayersBelow) {
    std::vector<std::string> wrong;
    for (const Include& include : AllIncludes()) {
        const std::optional<int> from = RankOf(include.file);
        if (!from || SameFolder(include.file, include.target)) continue;
        const std::optional<int> to = RankOf(include.target);
        if (!to || *to >= *from) wrong.push_back(include.file + " includes " + include.target);
    }
    for (const std::string& w : wrong) ADD_FAILURE() << w;
}

// Only the platform includes its own folders; the tests of the SDL implementation itself
// (tests/window/) may look inside it too.
TEST(Layering, OnlyThePlatformIncludesItsOwnFolders) {
    for (const Include& include : AllIncludes()) {
        if (!InsideThePlatform(include.target)) continue;
        const bool platform = include.file.rfind("platform/", 0) == 0;
        const bool windowTest = include.file.rfind("tests/window/", 0) == 0;
        if (platform || windowTest) continue;
        ADD_FAILURE() << include.file << " includes " << include.target;
    }
}

}  // namespace
