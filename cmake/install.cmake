# Installation: the library, the C header, the Python package and a package configuration, so
# that a CMake project finds CLIB with find_package(CLIB) and links CLIB::CLIB.
include(CMakePackageConfigHelpers)

set(CLIB_PACKAGE_VERSION 1.0.0)
set(CLIB_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/CLIB" CACHE STRING
    "Where the package configuration is installed (relative to the prefix)")
# The package goes beside the library's folder, where clib.load() looks for libCLIB.so.
set(CLIB_INSTALL_PYTHONDIR "${CMAKE_INSTALL_LIBDIR}/python" CACHE STRING
    "Where the Python package clib is installed (relative to the prefix)")

set_target_properties(CLIB PROPERTIES EXPORT_NAME CLIB)
install(TARGETS CLIB EXPORT CLIBTargets
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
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
