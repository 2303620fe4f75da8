# The framework's automation half: dispatch and interface maps, the
# dispatch driver, OLE exceptions, the application's OLE state, class
# factories and the template server, server documents and their items.
list(APPEND FX_SOURCES
  src/fxo_util.cpp
  src/fxo_cmdtarget.cpp
  src/fxo_except.cpp
  src/fxo_driver.cpp
  src/fxo_app.cpp
  src/fxo_factory.cpp
  src/fxo_doc.cpp
  src/fxo_ipframe.cpp)

list(APPEND FX_TEST_SOURCES
  tests/fxwide_test.cpp
  tests/ole_dispatch_test.cpp
  tests/ole_server_test.cpp
  tests/ole_ipframe_test.cpp)

# The automation server that the cross-process tests start through COM
# (registered with its own /Register run; COM starts it with -Embedding).
qel_add_program(ole_testserver SOURCES tests/ole_testserver.cpp)
target_link_libraries(ole_testserver PRIVATE framework_main)
qel_link_winelib_dll(ole_testserver framework)
cmake_language(DEFER CALL add_dependencies framework_tests ole_testserver)
# The cross-process tests run programs and wait for them with the shared
# test support.
cmake_language(DEFER CALL target_link_libraries framework_tests PRIVATE qeltestsupport)

# fxole.h calls OLE inline (VARIANT helpers) and names OLE's interface ids,
# so every module that includes it imports those libraries too.
cmake_language(DEFER CALL target_link_libraries framework INTERFACE ole32 oleaut32 uuid)
