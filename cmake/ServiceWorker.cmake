# Writes the page's service worker: every file of web/page-files.txt but the worker itself, with
# its SHA-256, and the cache's name from a hash of them all, so that each build of the page has a
# cache of its own.
#   cmake -DNUI_PAGE_DIR=FOLDER -DNUI_PAGE_LIST=web/page-files.txt
#         -DNUI_WORKER_TEMPLATE=web/service-worker.js -P cmake/ServiceWorker.cmake
# writes FOLDER/service-worker.js. Fails when a file of the list is missing.
foreach(var NUI_PAGE_DIR NUI_PAGE_LIST NUI_WORKER_TEMPLATE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "ServiceWorker.cmake: ${var} is not set")
    endif()
endforeach()
get_filename_component(nui_worker_name ${NUI_WORKER_TEMPLATE} NAME)

file(STRINGS ${NUI_PAGE_LIST} nui_page_lines)
set(nui_entries "")
set(nui_all "")
foreach(line IN LISTS nui_page_lines)
    string(STRIP "${line}" name)
    if(name STREQUAL "" OR name MATCHES "^#" OR name STREQUAL nui_worker_name)
        continue()
    endif()
    if(NOT EXISTS ${NUI_PAGE_DIR}/${name})
        message(FATAL_ERROR "ServiceWorker.cmake: the page has no ${name} in ${NUI_PAGE_DIR}")
    endif()
    file(SHA256 ${NUI_PAGE_DIR}/${name} hash)
    list(APPEND nui_entries "  [\"${name}\", \"${hash}\"]")
    string(APPEND nui_all "${name} ${hash}\n")
endforeach()
list(JOIN nui_entries ",\n" NUI_PAGE_FILES)
string(SHA256 nui_all_hash "${nui_all}")
string(SUBSTRING ${nui_all_hash} 0 16 NUI_PAGE_HASH)
configure_file(${NUI_WORKER_TEMPLATE} ${NUI_PAGE_DIR}/${nui_worker_name} @ONLY)
