# The framework's core: objects and run-time classes, diagnostics, module
# state, strings, containers, time, files, archives and exceptions.
list(APPEND FX_SOURCES
  src/fxdebug.cpp
  src/fxobject.cpp
  src/fxmodule.cpp
  src/fxstring.cpp
  src/fxexcept.cpp
  src/fxlist.cpp
  src/fxarray.cpp
  src/fxtime.cpp
  src/fxfile.cpp
  src/fxmemfile.cpp
  src/fxfilefind.cpp
  src/fxarchive.cpp)

list(APPEND FX_TEST_SOURCES
  tests/core_object_test.cpp
  tests/core_string_test.cpp
  tests/core_coll_test.cpp
  tests/core_time_test.cpp
  tests/core_file_test.cpp
  tests/core_archive_test.cpp
  tests/core_except_test.cpp)

# The core tests' string table, compiled with wrc and linked into the test
# program (winegcc links .res files as the module's resources).
set(FX_CORE_TEST_RES ${CMAKE_CURRENT_BINARY_DIR}/core_strings.res)
add_custom_command(OUTPUT ${FX_CORE_TEST_RES}
  COMMAND ${CMAKE_RC_COMPILER} --nostdinc -I/usr/include/wine/wine/windows
          -o ${FX_CORE_TEST_RES} ${CMAKE_CURRENT_SOURCE_DIR}/tests/core_strings.rc
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/core_strings.rc
  VERBATIM)
set_source_files_properties(${FX_CORE_TEST_RES} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
list(APPEND FX_TEST_SOURCES ${FX_CORE_TEST_RES})
