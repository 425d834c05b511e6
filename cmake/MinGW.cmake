# Toolchain file: 64-bit Windows with MinGW-w64, linked statically, run under Wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The "posix" flavour is the one that has std::thread and std::mutex.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Scripts/windows.sh builds the libraries that have no MinGW package into the second folder.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH orvomix_top_dir)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${orvomix_top_dir}/build/windows-libraries/installed)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A plug-in is one file that users copy: it may import nothing but Windows' own libraries.
set(ZLIB_USE_STATIC_LIBS ON)

foreach(kind EXE MODULE SHARED)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT -static)
endforeach()
