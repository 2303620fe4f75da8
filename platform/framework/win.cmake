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
  src/fxw_olestate.cpp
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
  tests/win_wnd_test.cpp)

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
set_source_files_properties(tests/fxtest.rc PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_CURRENT_SOURCE_DIR}/tests;${CMAKE_CURRENT_SOURCE_DIR}/include"
  OBJECT_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/fxtest_res.h;${CMAKE_CURRENT_SOURCE_DIR}/include/fxres.h")
