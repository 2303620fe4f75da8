# The framework's second window half: documents and views, frames and
# control bars, splitters, property sheets and wizards, help, and extension
# libraries.
list(APPEND FX_SOURCES
  src/fxx_doc.cpp
  src/fxx_mdi.cpp
  src/fxx_view.cpp
  src/fxx_frame.cpp
  src/fxx_help.cpp
  src/fxx_bars.cpp
  src/fxx_split.cpp
  src/fxx_sheet.cpp
  src/fxx_extdll.cpp)

list(APPEND FX_TEST_SOURCES
  tests/ext_testutil.cpp
  tests/ext_docview_test.cpp
  tests/ext_mdi_test.cpp
  tests/ext_bars_test.cpp
  tests/ext_sheet_test.cpp
  tests/ext_help_test.cpp
  tests/ext_extdll_test.cpp
  tests/fxext_test.rc)

# The tests' frame, toolbar, wizard and sheet resources, compiled like
# fxtest.rc (win.cmake) and linked into the test program.
set(FX_EXT_TEST_RC_DEPENDS tests/fxext_test_res.h include/fxres.h tests/fxext_toolbar.bmp)
list(TRANSFORM FX_EXT_TEST_RC_DEPENDS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
set_source_files_properties(tests/fxext_test.rc PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_CURRENT_SOURCE_DIR}/tests;${CMAKE_CURRENT_SOURCE_DIR}/include"
  OBJECT_DEPENDS "${FX_EXT_TEST_RC_DEPENDS}")

# A small extension library that the tests load at run time: its string
# and dialog are found through the framework's resource chain.
set(FX_EXT_TESTDLL_RES ${CMAKE_CURRENT_BINARY_DIR}/fxext_testdll.res)
add_custom_command(OUTPUT ${FX_EXT_TESTDLL_RES}
  COMMAND ${CMAKE_RC_COMPILER} --nostdinc -I/usr/include/wine/wine/windows
          -I${CMAKE_CURRENT_SOURCE_DIR}/tests
          -o ${FX_EXT_TESTDLL_RES} ${CMAKE_CURRENT_SOURCE_DIR}/tests/fxext_testdll.rc
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fxext_testdll.rc ${CMAKE_CURRENT_SOURCE_DIR}/tests/fxext_test_res.h
  VERBATIM)
set_source_files_properties(${FX_EXT_TESTDLL_RES} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
qel_add_winelib_dll(fxext_testdll
  SPEC tests/fxext_testdll.spec
  SOURCES tests/fxext_testdll.cpp ${FX_EXT_TESTDLL_RES}
  IMPORTS user32 gdi32 comctl32)
qel_link_winelib_dll(fxext_testdll framework)
# The test program loads the library by name from its own directory.
cmake_language(DEFER CALL add_dependencies framework_tests fxext_testdll)
