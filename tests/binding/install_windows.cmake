# cmake --install of the Windows build into a fresh prefix gives what an add-on ships: the DLL,
# the header and the package beside the DLL's folder, where clib.load() finds CLIB.dll.
#   -DBUILD_DIR=<build> -DPREFIX=<fresh folder> -DPYTHONDIR=<package folder, relative>
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed")
endif()
foreach(expected bin/CLIB.dll include/clib.h lib/CLIB.dll.a "${PYTHONDIR}/clib/__init__.py"
                 "${PYTHONDIR}/clib/library.py" lib/cmake/CLIB/CLIBConfig.cmake)
  if(NOT EXISTS "${PREFIX}/${expected}")
    message(FATAL_ERROR "the installed tree lacks ${expected}")
  endif()
endforeach()
# clib.load() looks in the package's folder, the folder holding it and the one above that.
get_filename_component(package_parent "${PREFIX}/${PYTHONDIR}" DIRECTORY)
if(NOT EXISTS "${package_parent}/CLIB.dll")
  message(FATAL_ERROR "CLIB.dll is not where the installed package looks for it (${package_parent})")
endif()
file(GLOB_RECURSE runtime_dlls "${PREFIX}/*libstdc++*.dll" "${PREFIX}/*libgcc*.dll" "${PREFIX}/*winpthread*.dll")
if(runtime_dlls)
  message(FATAL_ERROR "MinGW runtime DLLs were installed: ${runtime_dlls}")
endif()
