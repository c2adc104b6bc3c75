# The files the generator makes and the game reads: every picture and sound of the game's table
# (core/kinds.h), read from its rows, and the game's icon at every size it is shown at (the
# desktop's, the Windows program's). A test
# (tests/test_assets.cpp) checks the list against the table as the game compiles it.
set(nui_table ${CMAKE_CURRENT_LIST_DIR}/../core/kinds.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nui_table})
file(READ ${nui_table} nui_table_text)
# A picture's row: X(Name, Strip("file.bmp", ...; a sound's: X(Name, "file.wav").
string(REGEX MATCHALL "X\\([A-Za-z]+, [A-Za-z]*\\(?\"[^\"]+\\.(bmp|wav)\"" nui_table_rows
       "${nui_table_text}")
set(NUI_ASSET_FILES)
foreach(row IN LISTS nui_table_rows)
    string(REGEX REPLACE ".*\"([^\"]+)\"$" "\\1" file "${row}")
    list(APPEND NUI_ASSET_FILES ${file})
endforeach()
set(NUI_ICON_SIZES 16 24 32 48 64 128 256 512)
foreach(size IN LISTS NUI_ICON_SIZES)
    list(APPEND NUI_ASSET_FILES icon-${size}.png)
endforeach()
unset(nui_table_text)
unset(nui_table_rows)
