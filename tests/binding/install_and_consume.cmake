# Installs the build tree into PREFIX, checks the installed layout, builds and runs the consumer
# project against it with find_package(CLIB), and runs CHECK with the installed Python package
# (which must find the installed library by itself: CLIB_LIBRARY is unset).
#   -DBUILD_DIR -DPREFIX -DCONSUMER -DC_COMPILER -DLIBDIR -DINCLUDEDIR -DPYTHONDIR -DPYTHON -DCHECK
#   [-DEXTRA_FLAGS=<;-list>] [-DPYTHON_ENV=<;-list of NAME=value>]
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}" "${PREFIX}-consumer")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}")

foreach(installed "${LIBDIR}/libCLIB.so" "${INCLUDEDIR}/clib.h" "${PYTHONDIR}/clib/__init__.py"
                  "${PYTHONDIR}/clib/exports.py" "${LIBDIR}/cmake/CLIB/CLIBConfig.cmake"
                  "${LIBDIR}/cmake/CLIB/CLIBConfigVersion.cmake")
  if(NOT EXISTS "${PREFIX}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(GLOB_RECURSE private_headers "${PREFIX}/${INCLUDEDIR}/*/*.h")
if(private_headers)
  message(FATAL_ERROR "the library's own headers were installed: ${private_headers}")
endif()

list(JOIN EXTRA_FLAGS " " flags)
run(${CMAKE_COMMAND} -S "${CONSUMER}" -B "${PREFIX}-consumer" "-DCMAKE_PREFIX_PATH=${PREFIX}"
    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_C_FLAGS=${flags}" "-DEXPECTED_PYTHON_DIR=${PREFIX}/${PYTHONDIR}")
run(${CMAKE_COMMAND} --build "${PREFIX}-consumer")
run("${PREFIX}-consumer/consumer")

list(FILTER PYTHON_ENV EXCLUDE REGEX "^CLIB_LIBRARY=")
run(${CMAKE_COMMAND} -E env --unset=CLIB_LIBRARY ${PYTHON_ENV} "PYTHONPATH=${PREFIX}/${PYTHONDIR}"
    "${PYTHON}" "${CHECK}" "${PREFIX}/${LIBDIR}/libCLIB.so")
