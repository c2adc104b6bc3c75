# The game's layers as libraries that can only include downwards.
#
#   nui_layer(NAME FOLDER [SEES FOLDER...] [EXCLUDE FILE...] [LINKS TARGET...])
#
# makes the static library NAME from FOLDER/*.cpp (less the files EXCLUDE names). Its include
# path is a view of the source tree made of links to FOLDER and to the SEES folders only, so
# `#include "stage/angel.h"` from a layer that does not see stage/ fails to build: the file is
# not there. Programs and tests outside the layers include from the source root as usual.

set(NUI_LAYER_VIEW_DIR ${CMAKE_BINARY_DIR}/layer-views)

function(nui_layer name folder)
    cmake_parse_arguments(LAYER "" "" "SEES;EXCLUDE;LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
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
