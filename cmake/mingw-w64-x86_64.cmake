# CMake toolchain file for building Windows x86-64 programs on Debian with
# mingw-w64 (packages gcc-mingw-w64-x86-64-posix, g++-mingw-w64-x86-64-posix,
# binutils-mingw-w64-x86-64).
#
# The -posix compilers are used on purpose: their C++ runtime has std::thread,
# std::mutex and friends (through winpthread), which the -win32 ones lack.
#
# Usage, with the libraries that tools/setup/crosslibs.sh built:
#   prefix=$(sh tools/setup/crosslibs.sh windows | tail -n 1)
#   cmake -S . -B build-windows \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="$prefix"
#
# Every folder of CMAKE_PREFIX_PATH (or of NUI_CROSS_PREFIX, in the cache or in
# the environment) is added to the find root, so find_package(), find_library()
# and the like look there and in the mingw-w64 sysroot only, never in the build
# machine's /usr. pkg-config is pointed at the prefix's lib/pkgconfig the same
# way (PKG_CONFIG_LIBDIR), so pkg_check_modules() finds the Windows .pc files;
# use their static flags (pkg-config --static, or <NAME>_STATIC_LDFLAGS with
# pkg_check_modules) since the libraries are static.
#
# Programs are linked fully static (-static: libgcc, libstdc++ and winpthread
# included), so an .exe needs no DLL beside it; set NUI_MINGW_STATIC=OFF to
# link those runtimes as DLLs instead.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NUI_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NUI_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NUI_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NUI_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${NUI_MINGW_TRIPLE}-ar CACHE FILEPATH "mingw-w64 archiver")
set(CMAKE_RANLIB ${NUI_MINGW_TRIPLE}-ranlib CACHE FILEPATH "mingw-w64 ranlib")

# The sysroot of Debian's mingw-w64 packages, then the prefixes of our own
# cross-built libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${NUI_MINGW_TRIPLE})
if(NOT DEFINED NUI_CROSS_PREFIX AND DEFINED ENV{NUI_CROSS_PREFIX})
    set(NUI_CROSS_PREFIX "$ENV{NUI_CROSS_PREFIX}")
endif()
foreach(nui_prefix IN LISTS NUI_CROSS_PREFIX CMAKE_PREFIX_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH "${nui_prefix}")
endforeach()
if(NUI_CROSS_PREFIX)
    list(APPEND CMAKE_PREFIX_PATH ${NUI_CROSS_PREFIX})
endif()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)

# Build tools run on the build machine; headers, libraries and packages come
# from the roots above only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config: only the .pc files of the cross prefixes, never the build
# machine's.
set(nui_pc_dirs "")
foreach(nui_prefix IN LISTS NUI_CROSS_PREFIX CMAKE_PREFIX_PATH)
    if(EXISTS "${nui_prefix}/lib/pkgconfig")
        list(APPEND nui_pc_dirs "${nui_prefix}/lib/pkgconfig")
    endif()
endforeach()
if(nui_pc_dirs)
    list(REMOVE_DUPLICATES nui_pc_dirs)
    string(REPLACE ";" ":" nui_pc_dirs "${nui_pc_dirs}")
    set(ENV{PKG_CONFIG_LIBDIR} "${nui_pc_dirs}")
    unset(ENV{PKG_CONFIG_PATH})
    unset(ENV{PKG_CONFIG_SYSROOT_DIR})
endif()

# No time of the link in a program's header (its TimeDateStamp is 0): the same sources make the
# same file.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")

option(NUI_MINGW_STATIC "Link libgcc, libstdc++ and winpthread statically" ON)
if(NUI_MINGW_STATIC)
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -static")
    string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -static-libgcc -static-libstdc++")
    string(APPEND CMAKE_MODULE_LINKER_FLAGS_INIT " -static-libgcc -static-libstdc++")
endif()
