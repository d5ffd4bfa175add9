# Cross-building the Windows programs on Debian with MinGW-w64 (the POSIX-threads
# variant, so that std::thread and std::mutex work). WINDOWS_DEPS names the prefix
# that scripts/windows-deps.sh built: GMP, MPFR, zlib, libpng, wxWidgets (MSW) and
# GoogleTest, all static. The programs link statically, one .exe each without DLLs;
# tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_host x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_host}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_host}-windres)

if(NOT WINDOWS_DEPS AND DEFINED ENV{WINDOWS_DEPS})
  set(WINDOWS_DEPS $ENV{WINDOWS_DEPS})
endif()
if(NOT WINDOWS_DEPS)
  message(FATAL_ERROR "WINDOWS_DEPS must name the prefix of scripts/windows-deps.sh")
endif()
# try_compile projects see the toolchain file again: pass the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_host} ${WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers from the prefix alone, never from the Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
set(wxWidgets_CONFIG_EXECUTABLE ${WINDOWS_DEPS}/bin/wx-config)
set(wxWidgets_CONFIG_OPTIONS --static=yes)

# The runtime libraries go into each .exe, so nothing beside it is needed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Test programs (GoogleTest's discovery, ctest) run under Wine.
find_program(WINE_PROGRAM NAMES wine wine64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
