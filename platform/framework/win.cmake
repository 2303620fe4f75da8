# The framework's window half: command targets and message maps, windows,
# threads and the application, dialogs and data exchange, controls, menus,
# drawing, message boxes and the UI test hook.
list(APPEND FX_SOURCES
  src/fxw_state.cpp
  src/fxw_cmdtarget.cpp
  src/fxw_wnd.cpp
  src/fxw_wndmsg.cpp
  src/fxw_wndwrap.cpp
  src/fxw_thread.cpp
  src/fxw_app.cpp
  src/fxw_msgbox.cpp
  src/fxw_dialog.cpp
  src/fxw_ddx.cpp
  src/fxw_filedlg.cpp
  src/fxw_gdi.cpp
  src/fxw_menu.cpp
  src/fxw_ctrl.cpp
  src/fxw_listctrl.cpp
  src/fxw_bitmapbtn.cpp)

list(APPEND FX_TEST_SOURCES
  tests/win_wnd_test.cpp
  tests/win_route_test.cpp
  tests/win_dialog_test.cpp
  tests/win_thread_test.cpp
  tests/win_cmdui_test.cpp
  tests/win_msgbox_test.cpp
  tests/win_cmdline_test.cpp
  tests/win_ctrl_test.cpp
  tests/win_util_test.cpp)

# WinMain of every framework program.  A program links this object library
# and the framework DLL:
#   target_link_libraries(prog PRIVATE framework_main)
#   qel_link_winelib_dll(prog framework)
# It is an object library (not a static one) because the C runtime's
# startup refers to WinMain only after the program's own objects have been
# linked, so a static library's member would never be picked.
add_library(framework_main OBJECT src/fxw_winmain.cpp)

# The test program's resources (tests/fxtest.rc, added by CMakeLists.txt) are
# compiled by CMake's RC language with Wine's wrc.  CMake's generic rule
# writes "/fo<file>", which wrc reads as an input file name: it is given
# wrc's own form instead.  The resource script finds its bitmaps and its
# header through the include path.
set(CMAKE_RC_COMPILE_OBJECT "<CMAKE_RC_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -o <OBJECT> <SOURCE>")
enable_language(RC)
set(FX_TEST_RC_DEPENDS tests/fxtest_res.h include/fxres.h tests/fxtest_picu.bmp tests/fxtest_picd.bmp
  tests/fxtest_picf.bmp tests/fxtest_picx.bmp tests/fxtest_strip.bmp)
list(TRANSFORM FX_TEST_RC_DEPENDS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
set_source_files_properties(tests/fxtest.rc PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_CURRENT_SOURCE_DIR}/tests;${CMAKE_CURRENT_SOURCE_DIR}/include"
  OBJECT_DEPENDS "${FX_TEST_RC_DEPENDS}")

# The framework's headers call Win32 inline (GDI, common controls, common
# dialogs), so every module that includes them imports those DLLs too.  The
# framework target exists only once CMakeLists.txt has been read to its end.
cmake_language(DEFER CALL target_link_libraries framework INTERFACE gdi32 comctl32 comdlg32)

# A whole framework program started through framework_main: its exit code
# tells whether the application's run went as the framework promises.
qel_add_program(framework_appmain_test SOURCES tests/win_appmain_test.cpp)
target_link_libraries(framework_appmain_test PRIVATE framework_main)
qel_link_winelib_dll(framework_appmain_test framework)
add_test(NAME framework_appmain_test
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:framework_appmain_test>.so -x "two words")
set_tests_properties(framework_appmain_test PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 120)
# The same program with other arguments must end with its failing exit code:
# the exit code reaches the caller whatever the global objects' destructors do.
add_test(NAME framework_appmain_exitcode_test
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:framework_appmain_test>.so other)
set_tests_properties(framework_appmain_exitcode_test PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 120
  WILL_FAIL TRUE)
qel_run_in_test_prefix(framework_appmain_test framework_appmain_exitcode_test)
