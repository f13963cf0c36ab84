# Compiles tests/binding/c_program.c against include/clib.h with one compiler, links it to
# libCLIB and runs it.
#   -DCOMPILER=<path> -DLANGUAGE=c|c++ -DSOURCE=<c file> -DINCLUDE=<folder> -DLIBRARY=<libCLIB.so>
#   -DOUTPUT=<program> [-DEXTRA_FLAGS=<;-list>]
#   [-DEMULATOR=<runner>]: the program is a Windows one, linked to CLIB.dll and run by the
#   runner (Wine) with the DLL's folder on its search path.
if(LANGUAGE STREQUAL "c++")
  set(language_flags -x c++ -std=c++20)
else()
  set(language_flags -std=c11)
endif()
get_filename_component(library_dir "${LIBRARY}" DIRECTORY)
if(EMULATOR)
  # The C runtime of MinGW's own libraries is linked in; CLIB.dll is found beside the program.
  set(link_flags -static-libgcc -static-libstdc++)
  set(run ${CMAKE_COMMAND} -E env "WINEPATH=${library_dir}" "${EMULATOR}" "${OUTPUT}")
else()
  set(link_flags "-Wl,-rpath,${library_dir}")
  set(run "${OUTPUT}")
endif()
execute_process(
  COMMAND "${COMPILER}" ${language_flags} -Wall -Wextra -Werror -pedantic-errors ${EXTRA_FLAGS}
          -I "${INCLUDE}" "${SOURCE}" -x none "${LIBRARY}" ${link_flags} -o "${OUTPUT}"
  RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "${COMPILER} (${LANGUAGE}) did not compile and link ${SOURCE} against clib.h")
endif()
execute_process(COMMAND ${run} RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} failed (${ran})")
endif()
