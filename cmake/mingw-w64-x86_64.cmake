# Cross-builds for Windows x86-64 on Debian with mingw-w64; what CTest runs
# goes through Wine.
#
#   cmake -S . -B build-win -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DTRAMBERLA_WINDOWS_DEPS="$(scripts/windows-deps)"
#
# TRAMBERLA_WINDOWS_DEPS is the prefix that scripts/windows-deps fills with
# SDL2 and its companions (bin/ DLLs, lib/ import libraries and pkg-config
# files, include/); without the -D it is taken from the environment variable
# of the same name. scripts/windows-deps builds those libraries with this file
# too, so a change here gives them a new cache entry.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_tramberla_triplet x86_64-w64-mingw32)
# The posix thread model: with the win32 one, GCC 12's libstdc++ has no
# std::thread, std::mutex or std::condition_variable.
set(CMAKE_C_COMPILER ${_tramberla_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_tramberla_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_tramberla_triplet}-windres)

set(TRAMBERLA_WINDOWS_DEPS "$ENV{TRAMBERLA_WINDOWS_DEPS}" CACHE PATH
  "Prefix with the cross-built SDL2 libraries (printed by scripts/windows-deps)")
if(TRAMBERLA_WINDOWS_DEPS AND NOT IS_DIRECTORY "${TRAMBERLA_WINDOWS_DEPS}")
  message(FATAL_ERROR "TRAMBERLA_WINDOWS_DEPS=${TRAMBERLA_WINDOWS_DEPS} is not a folder: run scripts/windows-deps")
endif()
# try_compile() projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRAMBERLA_WINDOWS_DEPS)

# Headers and libraries only from the mingw-w64 sysroot and the prefix, never
# the host's; programs (pkg-config, wine, windres) only from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${_tramberla_triplet} ${TRAMBERLA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's pkg-config, reading only the prefix's .pc files: their paths are
# real paths on this machine, so no sysroot goes in front of them.
if(TRAMBERLA_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} "${TRAMBERLA_WINDOWS_DEPS}/lib/pkgconfig")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/${_tramberla_triplet}/lib/pkgconfig")
endif()
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})

# GCC's own runtime (libgcc, libstdc++, winpthread) goes inside every .exe and
# .dll, so that what ships needs only the DLLs that come with Windows and ours.
# The catch of -static: a bare -lNAME finds only static archives, so our DLLs
# are linked through full paths, as CMake targets and
# pkg_check_modules(... IMPORTED_TARGET ...) do.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# CTest, gtest_discover_tests and try_run start the .exe files through Wine.
# The wrapper finds the prefix's DLLs without copying them, keeps Wine quiet
# unless WINEDEBUG says otherwise, and turns the C runtime's CRLF line ends on
# standard output into LF: gtest_discover_tests would otherwise read a
# carriage return into every test's name.
#
# It also keeps one Wine session alive for a minute after the last program
# ends: with one process a test, a session started anew for each costs 3 to
# 5 s, against 0.3 s for a program started in a running one. The session's
# own processes (services.exe and the rest) live as long as the session and
# hold on to the standard streams of the program that started them, and CTest
# waits for those streams to close: so the session is started by a wineboot
# whose streams are /dev/null, under a lock, never by a test.
find_program(TRAMBERLA_WINE NAMES wine wine64)
find_program(TRAMBERLA_WINESERVER NAMES wineserver)
if(TRAMBERLA_WINE AND TRAMBERLA_WINESERVER)
  set(_tramberla_wine_run "${CMAKE_BINARY_DIR}/CMakeFiles/tramberla-wine-run")
  set(_tramberla_wine_dlls "")
  if(TRAMBERLA_WINDOWS_DEPS)
    set(_tramberla_wine_dlls "Z:${TRAMBERLA_WINDOWS_DEPS}/bin")
  endif()
  file(WRITE "${_tramberla_wine_run}" "#!/bin/bash
# Written by cmake/mingw-w64-x86_64.cmake, which says why.
set -o pipefail
wine='${TRAMBERLA_WINE}'
server='${TRAMBERLA_WINESERVER}'
export WINEDEBUG=\${WINEDEBUG--all}
# A new WINEPREFIX would otherwise offer to download Mono and Gecko.
export WINEDLLOVERRIDES=\${WINEDLLOVERRIDES-mscoree,mshtml=}
dlls='${_tramberla_wine_dlls}'
if [ -n \"$dlls\" ]; then
  export WINEPATH=\"$dlls\${WINEPATH:+;$WINEPATH}\"
fi
prefix=\${WINEPREFIX:-$HOME/.wine}
lock=\${TMPDIR:-/tmp}/tramberla-wine-$(id -u)-$(printf %s \"$prefix\" | md5sum | cut -c1-12).lock
{
  flock 9
  # What they start outlives the wrapper: it must not hold the lock.
  if [ ! -d \"$prefix\" ]; then
    \"$wine\" wineboot -i 9>&-
  # Fails when a session is running already.
  elif \"$server\" -p60 9>&-; then
    \"$wine\" wineboot 9>&-
  fi
} 9>\"$lock\" </dev/null >/dev/null 2>&1
\"$wine\" \"$@\" | tr -d '\\r'
")
  file(CHMOD "${_tramberla_wine_run}" PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${_tramberla_wine_run}")
else()
  message(WARNING "wine or wineserver not found: the cross-built tests cannot run here")
endif()
