# Compiles tests/binding/c_program.c against include/clib.h with one compiler, links it to
# libCLIB and runs it.
#   -DCOMPILER=<path> -DLANGUAGE=c|c++ -DSOURCE=<c file> -DINCLUDE=<folder> -DLIBRARY=<libCLIB.so>
#   -DOUTPUT=<program> [-DEXTRA_FLAGS=<;-list>]
if(LANGUAGE STREQUAL "c++")
  set(language_flags -x c++ -std=c++20)
else()
  set(language_flags -std=c11)
endif()
get_filename_component(library_dir "${LIBRARY}" DIRECTORY)
execute_process(
  COMMAND "${COMPILER}" ${language_flags} -Wall -Wextra -Werror -pedantic-errors ${EXTRA_FLAGS}
          -I "${INCLUDE}" "${SOURCE}" -x none "${LIBRARY}" "-Wl,-rpath,${library_dir}" -o "${OUTPUT}"
  RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "${COMPILER} (${LANGUAGE}) did not compile and link ${SOURCE} against clib.h")
endif()
execute_process(COMMAND "${OUTPUT}" RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} failed (${ran})")
endif()
