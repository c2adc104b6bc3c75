# The Windows program's resources (desktop/windows/nuinui.rc.in): the icon, the generator's icon
# pictures from 16 to 256 pixels in one file (tools/ports/make_icon.py); the version resource, from
# the project's version; and the manifest (desktop/windows/nuinui.exe.manifest.in): per-monitor DPI
# awareness, the UTF-8 code page and the Windows versions it supports. What Explorer, the
# taskbar and Windows' display scaling read from the file itself.
#   nui_windows_resources(TARGET)
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(NUI_ICON_FILE ${CMAKE_BINARY_DIR}/nuinui.ico)
set(NUI_MANIFEST_FILE ${CMAKE_BINARY_DIR}/nuinui.exe.manifest)
set(NUI_VERSION_FOUR ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," NUI_VERSION_COMMAS ${NUI_VERSION_FOUR})
configure_file(${CMAKE_SOURCE_DIR}/desktop/windows/nuinui.exe.manifest.in ${NUI_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/windows/nuinui.rc.in ${CMAKE_BINARY_DIR}/nuinui.rc @ONLY)

# Every size of the icon up to 256 pixels (cmake/AssetFiles.cmake): Windows takes none larger.
set(nui_icon_pictures)
foreach(size IN LISTS NUI_ICON_SIZES)
    if(size LESS_EQUAL 256)
        list(APPEND nui_icon_pictures ${NUI_ASSET_OUTPUT_DIR}/icon-${size}.png)
    endif()
endforeach()
add_custom_command(OUTPUT ${NUI_ICON_FILE}
    COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/ports/make_icon.py
        ${NUI_ICON_FILE} ${nui_icon_pictures}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/ports/make_icon.py ${CMAKE_SOURCE_DIR}/tools/ports/png_pixels.py
        ${nui_icon_pictures}
    COMMENT "Making the program's icon from the icon pictures"
    VERBATIM)
add_custom_target(nuinui_icon DEPENDS ${NUI_ICON_FILE})
add_dependencies(nuinui_icon nuinui_assets)

function(nui_windows_resources target)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/nuinui.rc)
    set_source_files_properties(${CMAKE_BINARY_DIR}/nuinui.rc PROPERTIES
        OBJECT_DEPENDS "${NUI_ICON_FILE};${NUI_MANIFEST_FILE}")
    add_dependencies(${target} nuinui_icon)
endfunction()
