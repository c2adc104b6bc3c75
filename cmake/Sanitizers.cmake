# Checked builds.
#
#   NUI_SANITIZE=ON  every target is built with AddressSanitizer and UndefinedBehaviorSanitizer.
#                    Any report ends the program with an error, so a test that meets undefined
#                    behaviour (a signed overflow in int arithmetic, an out-of-range index, a
#                    double too large for the integer it is converted to) fails.
#   NUI_FUZZ=ON      builds the libFuzzer targets of tests/fuzz. Needs clang
#                    (-DCMAKE_CXX_COMPILER=clang++); the game's own code gets the fuzzer's
#                    coverage instrumentation and the same sanitizers.
#
# Use a build folder of its own for each (tools/checks/sanitize.sh, tools/checks/fuzz.sh).

option(NUI_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NUI_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)

# float-cast-overflow is not part of GCC's "undefined" group; the game converts doubles to
# integers in every rounding, so it is asked for by name.
set(NUI_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow
    -fno-omit-frame-pointer
    -fno-sanitize-recover=all)

if(NUI_SANITIZE OR NUI_FUZZ)
    add_compile_options(${NUI_SANITIZER_FLAGS})
    add_link_options(${NUI_SANITIZER_FLAGS})
    # The runtimes' default options, in every program built from here on.
    add_library(nuinui_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
    if(NUI_FUZZ)
        target_compile_definitions(nuinui_sanitizer_defaults PRIVATE NUI_FUZZ_BUILD)
    endif()
    link_libraries(nuinui_sanitizer_defaults)
endif()

if(NUI_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "NUI_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Coverage for the fuzzer everywhere; only the fuzz targets link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
