# Installation: the library, the C header, the Python package and a package configuration, so
# that a CMake project finds CLIB with find_package(CLIB) and links CLIB::CLIB.
include(CMakePackageConfigHelpers)

set(CLIB_PACKAGE_VERSION 1.0.0)
set(CLIB_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/CLIB" CACHE STRING
    "Where the package configuration is installed (relative to the prefix)")
# The package goes beside the library's folder, where clib.load() looks for the library:
# lib/python/clib beside lib/libCLIB.so, bin/python/clib beside bin/CLIB.dll.
if(WIN32)
  set(CLIB_DEFAULT_PYTHONDIR "${CMAKE_INSTALL_BINDIR}/python")
else()
  set(CLIB_DEFAULT_PYTHONDIR "${CMAKE_INSTALL_LIBDIR}/python")
endif()
set(CLIB_INSTALL_PYTHONDIR "${CLIB_DEFAULT_PYTHONDIR}" CACHE STRING
    "Where the Python package clib is installed (relative to the prefix)")

set_target_properties(CLIB PROPERTIES EXPORT_NAME CLIB)
install(TARGETS CLIB EXPORT CLIBTargets
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/include/clib.h" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/python/clib" DESTINATION "${CLIB_INSTALL_PYTHONDIR}"
        FILES_MATCHING PATTERN "*.py" PATTERN "__pycache__" EXCLUDE)
install(EXPORT CLIBTargets NAMESPACE CLIB:: DESTINATION "${CLIB_INSTALL_CMAKEDIR}")

configure_package_config_file("${CMAKE_SOURCE_DIR}/cmake/CLIBConfig.cmake.in"
  "${CMAKE_BINARY_DIR}/CLIBConfig.cmake" INSTALL_DESTINATION "${CLIB_INSTALL_CMAKEDIR}"
  PATH_VARS CLIB_INSTALL_PYTHONDIR)
write_basic_package_version_file("${CMAKE_BINARY_DIR}/CLIBConfigVersion.cmake"
  VERSION ${CLIB_PACKAGE_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_BINARY_DIR}/CLIBConfig.cmake" "${CMAKE_BINARY_DIR}/CLIBConfigVersion.cmake"
        DESTINATION "${CLIB_INSTALL_CMAKEDIR}")

# The release archive of the Windows build (cross-built on Linux): CLIB.dll's install tree
# under windows/ and the Linux library's under linux/, each with the header and the package.
# The workflow preset "release" (or cpack in a Windows build folder) builds the Linux library
# itself, in a folder of this build, and packs both.
if(WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
  set(CLIB_RELEASE_LINUX_BUILD_DIR "${CMAKE_BINARY_DIR}/linux-release" CACHE PATH
      "Where the release archive's Linux library is built")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/release_linux.cmake.in"
                 "${CMAKE_BINARY_DIR}/release_linux.cmake" @ONLY)
  set(CPACK_PACKAGE_NAME CLIB)
  set(CPACK_PACKAGE_VENDOR CLIB)
  set(CPACK_PACKAGE_VERSION "${CLIB_PACKAGE_VERSION}")
  set(CPACK_PACKAGE_FILE_NAME "CLIB-${CLIB_PACKAGE_VERSION}-windows-linux-x86_64")
  set(CPACK_GENERATOR ZIP TGZ)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};CLIB;ALL;/windows")
  set(CPACK_INSTALL_SCRIPTS "${CMAKE_BINARY_DIR}/release_linux.cmake")
  include(CPack)
endif()
