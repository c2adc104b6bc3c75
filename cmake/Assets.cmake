# The pictures and sounds the game reads, in NUI_ASSET_OUTPUT_DIR, made ready by the target
# nuinui_assets. Three ways:
#
#   -DNUI_DATA_DIR=DIR   an already generated folder (of another build, or of the generator built
#                        alone): nothing is generated and no generator is built; the tests and the
#                        install take the files from there, and build/assets links to it so that
#                        ./build/nuinui finds them.
#   cross-compiling      the generator runs on the build machine, so it is built for it as a
#                        project of its own (assetgen) with the build machine's compiler:
#                        none of the cross toolchain's settings reach it. NUI_HOST_CXX names that
#                        compiler when the default one is not the right one.
#   otherwise            the generator is part of this build (assetgen).

include(${CMAKE_CURRENT_LIST_DIR}/AssetFiles.cmake)

set(NUI_DATA_DIR "" CACHE PATH "A folder of already generated pictures and sounds to use instead of the generator")
set(NUI_HOST_CXX "" CACHE STRING "The build machine's C++ compiler for the generator, when cross-compiling")

set(nui_assets_link ${CMAKE_BINARY_DIR}/assets)
if(NUI_DATA_DIR)
    get_filename_component(NUI_ASSET_OUTPUT_DIR ${NUI_DATA_DIR} ABSOLUTE)
    foreach(file IN LISTS NUI_ASSET_FILES)
        if(file MATCHES "\\.(bmp|wav)$" AND NOT EXISTS ${NUI_ASSET_OUTPUT_DIR}/${file})
            message(FATAL_ERROR "NUI_DATA_DIR=${NUI_DATA_DIR} has no ${file}")
        endif()
    endforeach()
    message(STATUS "Pictures and sounds from ${NUI_ASSET_OUTPUT_DIR}")
    add_custom_target(nuinui_assets)
    if(NOT NUI_ASSET_OUTPUT_DIR STREQUAL nui_assets_link)
        if(IS_SYMLINK ${nui_assets_link} OR NOT EXISTS ${nui_assets_link})
            file(REMOVE ${nui_assets_link})
            file(CREATE_LINK ${NUI_ASSET_OUTPUT_DIR} ${nui_assets_link} SYMBOLIC)
        else()
            message(WARNING "${nui_assets_link} is a folder of generated files: ./build/nuinui "
                "reads those, not NUI_DATA_DIR's (remove it and configure again)")
        endif()
    endif()
    return()
endif()

# Generated here: a link left by an earlier NUI_DATA_DIR must not send the files elsewhere.
set(NUI_ASSET_OUTPUT_DIR ${nui_assets_link})
if(IS_SYMLINK ${nui_assets_link})
    file(REMOVE ${nui_assets_link})
endif()

if(NOT CMAKE_CROSSCOMPILING)
    # The web page's home-screen icons are drawn with the data, beside it (not in it: the page
    # downloads the data folder whole), for a web build that takes this build's data.
    set(NUI_WEB_ICON_DIR ${CMAKE_BINARY_DIR}/web-icons CACHE PATH "Where the web page's icons go")
    add_subdirectory(${CMAKE_SOURCE_DIR}/assetgen)
    return()
endif()

include(ExternalProject)
set(nui_host_dir ${CMAKE_BINARY_DIR}/host-assetgen)
set(nui_host_args
    -DCMAKE_BUILD_TYPE=Release
    -DNUI_ASSET_OUTPUT_DIR=${NUI_ASSET_OUTPUT_DIR}
    -DNUI_WERROR=${NUI_WERROR})
if(CMAKE_MAKE_PROGRAM)
    list(APPEND nui_host_args -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM})
endif()
if(NUI_HOST_CXX)
    list(APPEND nui_host_args -DCMAKE_CXX_COMPILER=${NUI_HOST_CXX})
endif()
list(TRANSFORM NUI_ASSET_FILES PREPEND ${NUI_ASSET_OUTPUT_DIR}/ OUTPUT_VARIABLE nui_host_outputs)
message(STATUS "Cross-compiling: the generator is built for the build machine in ${nui_host_dir}")
# The environment a cross build is often run with (CXX, CXXFLAGS, pkg-config's search paths)
# describes the target machine, not this one: the generator's configuration runs without it.
ExternalProject_Add(nuinui_host_assetgen
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/assetgen
    BINARY_DIR ${nui_host_dir}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env
        --unset=CXX --unset=CXXFLAGS --unset=LDFLAGS --unset=CPPFLAGS
        --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_SYSROOT_DIR
        ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S <SOURCE_DIR> -B <BINARY_DIR> ${nui_host_args}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
    INSTALL_COMMAND ""
    # Its own build decides what is out of date, so it is asked every time.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${nui_host_outputs})
add_custom_target(nuinui_assets ALL)
add_dependencies(nuinui_assets nuinui_host_assetgen)
add_custom_target(nuinui_sheet
    COMMAND ${CMAKE_COMMAND} --build ${nui_host_dir} --target nuinui_sheet
    DEPENDS nuinui_host_assetgen
    COMMENT "Drawing the contact sheet into ${nui_host_dir}/contact_sheet.png"
    VERBATIM)
