# The control container: hosting of windowed ActiveX controls in windows,
# dialogs and property pages (include/fxocc.h).
list(APPEND FX_SOURCES src/fxc_occ.cpp)
list(APPEND FX_TEST_SOURCES tests/occ_host_test.cpp tests/occ_testcontrol.cpp)
list(APPEND FX_TEST_SOURCES tests/fxocc_test.rc)
set_source_files_properties(tests/fxocc_test.rc PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_CURRENT_SOURCE_DIR}/tests"
  OBJECT_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/fxocc_test_res.h")
