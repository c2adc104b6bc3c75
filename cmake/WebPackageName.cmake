# The page's data package, named the same by every build: emscripten's loader (index.js) names
# the package by the path it was built at (a key of its run dependencies and preload results)
# and by a random UUID (only compared with a copy cached in the browser). The path becomes the
# file's own name and the UUID one made from the package's contents, so that a rebuild anywhere
# gives the same index.js.
#   cmake -DNUI_PAGE_SCRIPT=.../index.js -DNUI_PAGE_DATA=.../index.data -P WebPackageName.cmake
file(READ ${NUI_PAGE_SCRIPT} script)
get_filename_component(name ${NUI_PAGE_DATA} NAME)
string(REPLACE "${NUI_PAGE_DATA}" "${name}" named "${script}")
file(SHA256 ${NUI_PAGE_DATA} hash)
string(SUBSTRING ${hash} 0 8 a)
string(SUBSTRING ${hash} 8 4 b)
string(SUBSTRING ${hash} 12 4 c)
string(SUBSTRING ${hash} 16 4 d)
string(SUBSTRING ${hash} 20 12 e)
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${a}-${b}-${c}-${d}-${e}\""
    named "${named}")
if(NOT named STREQUAL script)
    file(WRITE ${NUI_PAGE_SCRIPT} "${named}")
endif()
