# The game's layers as libraries that can only include downwards.
#
#   nui_layer(NAME FOLDER [ALSO SUBFOLDER...] [SEES FOLDER...] [EXCLUDE FILE...] [LINKS TARGET...])
#
# makes the static library NAME from FOLDER/*.cpp and the .cpp files of each SUBFOLDER of FOLDER
# that ALSO names (less the files EXCLUDE names). Its include
# path is a view of the source tree made of links to FOLDER and to the SEES folders only, so
# `#include "stage/angel.h"` from a layer that does not see stage/ fails to build: the file is
# not there. Programs and tests outside the layers include from the source root as usual.

set(NUI_LAYER_VIEW_DIR ${CMAKE_BINARY_DIR}/layer-views)

function(nui_layer name folder)
    cmake_parse_arguments(LAYER "" "" "ALSO;SEES;EXCLUDE;LINKS" ${ARGN})
    set(patterns ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    foreach(subfolder IN LISTS LAYER_ALSO)
        list(APPEND patterns ${CMAKE_SOURCE_DIR}/${folder}/${subfolder}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    foreach(excluded IN LISTS LAYER_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${excluded})
    endforeach()
    add_library(${name} STATIC ${sources})
    set(view ${NUI_LAYER_VIEW_DIR}/${name})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(seen IN ITEMS ${folder} ${LAYER_SEES})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${seen} ${view}/${seen} SYMBOLIC)
    endforeach()
    target_include_directories(${name} PRIVATE ${view})
    if(LAYER_LINKS)
        target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
    endif()
endfunction()
