# Cross build of CLIB.dll for 64-bit Windows with Debian's MinGW-w64 GCC. The -posix compilers
# are the ones whose C++ library has std::mutex and std::thread (GoogleTest needs them); the
# win32 thread model of the same GCC has neither.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CLIB_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CLIB_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CLIB_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${CLIB_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${CLIB_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${CLIB_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${CLIB_MINGW_TRIPLET}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${CLIB_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows programs of the build (the test suite, the examples) run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
