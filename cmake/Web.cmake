# The WebAssembly programs, built with emscripten (emcmake cmake), into NUI_WEB_OUTPUT_DIR:
#   index.html (+ .js, .wasm, .data)  the game in a page: the data folder is packed into
#                                     index.data and mounted at /data, the kept runs are the
#                                     browser's IndexedDB mounted at /runs; with the page's script,
#                                     icons, manifest and service worker (web/page-files.txt
#                                     lists them all)
#   nuinui-node.js (+ .wasm)          the same game for Node.js with the desktop program's
#                                     options, on the real file system; its data folder is the
#                                     data folder beside the script
# The data folder (pictures, sounds and the face) is NUI_DATA_DIR; tools/ports/web.sh makes it.

set(NUI_WEB_OUTPUT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where the page and the Node.js program go")
if(NOT NUI_DATA_DIR)
    message(FATAL_ERROR "The web build takes its data folder ready-made: -DNUI_DATA_DIR=DIR "
        "(sh tools/ports/web.sh build makes one)")
endif()

# The static libraries are found by their folder: emscripten's toolchain keeps find_library to
# its own sysroot, so pkg-config's -l names reach the linker bare.
target_link_directories(nuinui_platform PUBLIC ${SDL2_LIBRARY_DIRS})
# SDL's web audio calls two of emscripten's library functions that only its own port would
# bring in. Named in a file: a $ on the command line would not reach emcc whole.
set(nui_web_funcs ${CMAKE_BINARY_DIR}/web-library-functions.json)
file(WRITE ${nui_web_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(nui_web_common_links -sALLOW_MEMORY_GROWTH=1 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${nui_web_funcs}")

add_executable(nuinui_page host/main.cpp)
target_include_directories(nuinui_page PRIVATE ${NUI_LAYER_VIEW_DIR}/nuinui_host)
target_link_libraries(nuinui_page PRIVATE nuinui_host)
set_target_properties(nuinui_page PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${NUI_WEB_OUTPUT_DIR})
# The page's frame, with the program's version in its corner.
set(nui_shell ${CMAKE_BINARY_DIR}/shell.html)
configure_file(${CMAKE_SOURCE_DIR}/web/shell.html ${nui_shell} @ONLY)
# The data folder's files are packed one by one in sorted order (a folder would be packed in the
# order the file system lists it, which differs between machines): every build packs the same
# index.data.
file(GLOB nui_web_data CONFIGURE_DEPENDS ${NUI_ASSET_OUTPUT_DIR}/*)
# The icon's sizes are the desktop's and the page's, not the game's: not packed.
list(FILTER nui_web_data EXCLUDE REGEX "/icon-[0-9]+\\.png$")
list(SORT nui_web_data)
set(nui_web_preload "")
foreach(file IN LISTS nui_web_data)
    get_filename_component(name ${file} NAME)
    list(APPEND nui_web_preload "--preload-file=${file}@/data/${name}")
endforeach()
target_link_options(nuinui_page PRIVATE ${nui_web_common_links}
    -sENVIRONMENT=web
    # (the HTML minifier emscripten would call is not packaged by Debian)
    -sMINIFY_HTML=0
    # The page's script mounts the browser's IndexedDB at /runs for the kept runs (IDBFS), and
    # writes the runs it is handed (a link, a dropped file) into the file system before it calls
    # nuinui_open_run.
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[callMain,FS,ccall]
    "--shell-file=${nui_shell}"
    ${nui_web_preload})
set_property(TARGET nuinui_page APPEND PROPERTY LINK_DEPENDS ${nui_shell})
set_property(TARGET nuinui_page APPEND PROPERTY LINK_DEPENDS ${nui_web_data})
# The data package named by its file's name and its contents, not by this build's folder and a
# random number: every build of the same sources gives the same page (cmake/WebPackageName.cmake).
add_custom_command(TARGET nuinui_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DNUI_PAGE_SCRIPT=${NUI_WEB_OUTPUT_DIR}/index.js
        -DNUI_PAGE_DATA=${NUI_WEB_OUTPUT_DIR}/index.data -P ${CMAKE_SOURCE_DIR}/cmake/WebPackageName.cmake
    VERBATIM)

add_executable(nuinui_node host/main.cpp)
target_include_directories(nuinui_node PRIVATE ${NUI_LAYER_VIEW_DIR}/nuinui_host)
target_link_libraries(nuinui_node PRIVATE nuinui_host)
set_target_properties(nuinui_node PROPERTIES OUTPUT_NAME nuinui-node SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${NUI_WEB_OUTPUT_DIR})
target_link_options(nuinui_node PRIVATE ${nui_web_common_links}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The maths check, to be run under Node.js beside the native one.
add_executable(nuinui_maths_check_node tests/maths/maths_check.cpp)
target_link_libraries(nuinui_maths_check_node PRIVATE nuinui_all)
set_target_properties(nuinui_maths_check_node PROPERTIES OUTPUT_NAME nuinui_maths_check SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${NUI_WEB_OUTPUT_DIR})
target_link_options(nuinui_maths_check_node PRIVATE ${nui_web_common_links}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The page's own script, its manifest for a home screen, and the game's icon as the page's (the
# home-screen icons come with the data folder's: tools/ports/web.sh).
configure_file(${CMAKE_SOURCE_DIR}/web/nuinui-page.js ${NUI_WEB_OUTPUT_DIR}/nuinui-page.js COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
    ${NUI_WEB_OUTPUT_DIR}/manifest.webmanifest COPYONLY)
if(EXISTS ${NUI_ASSET_OUTPUT_DIR}/icon-32.png)
    configure_file(${NUI_ASSET_OUTPUT_DIR}/icon-32.png ${NUI_WEB_OUTPUT_DIR}/favicon.png COPYONLY)
endif()

# The service worker, from the finished files of the page (cmake/ServiceWorker.cmake).
set(nui_page_list ${CMAKE_SOURCE_DIR}/web/page-files.txt)
set(nui_worker_template ${CMAKE_SOURCE_DIR}/web/service-worker.js)
file(STRINGS ${nui_page_list} nui_page_files REGEX "^[^#]")
list(REMOVE_ITEM nui_page_files service-worker.js)
list(TRANSFORM nui_page_files PREPEND ${NUI_WEB_OUTPUT_DIR}/)
add_custom_command(OUTPUT ${NUI_WEB_OUTPUT_DIR}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DNUI_PAGE_DIR=${NUI_WEB_OUTPUT_DIR} -DNUI_PAGE_LIST=${nui_page_list}
        -DNUI_WORKER_TEMPLATE=${nui_worker_template}
        -P ${CMAKE_SOURCE_DIR}/cmake/ServiceWorker.cmake
    DEPENDS nuinui_page ${nui_page_files} ${nui_page_list} ${nui_worker_template}
        ${CMAKE_SOURCE_DIR}/cmake/ServiceWorker.cmake
    COMMENT "Writing the page's service worker"
    VERBATIM)
add_custom_target(nuinui_page_worker ALL DEPENDS ${NUI_WEB_OUTPUT_DIR}/service-worker.js)

# One tick's cost on recorded moments, to set beside the native figure (bench/tick_timer.cpp).
add_executable(nuinui_tick_timer_node ${CMAKE_SOURCE_DIR}/bench/tick_timer.cpp
    ${CMAKE_SOURCE_DIR}/bench/scenes.cpp)
target_link_libraries(nuinui_tick_timer_node PRIVATE nuinui_all)
target_compile_definitions(nuinui_tick_timer_node PRIVATE NUI_ASSET_DIR="${NUI_ASSET_OUTPUT_DIR}")
set_target_properties(nuinui_tick_timer_node PROPERTIES OUTPUT_NAME nuinui_tick_timer SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${NUI_WEB_OUTPUT_DIR})
target_link_options(nuinui_tick_timer_node PRIVATE ${nui_web_common_links}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
