# Build helpers shared by every deliverable, stand-in and test.
#
# All programs and libraries land in one directory (QEL_BIN_DIR) so that a
# program finds its Winelib DLLs both through the ELF loader ($ORIGIN) and
# through the Wine loader (the program's own directory).

set(QEL_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(WINE64 ${WINE_TOOLS_DIR}/wine64)
set(WINEBUILD ${WINE_TOOLS_DIR}/winebuild)

# qel_add_winelib_dll(<target> SPEC <file.spec> SOURCES <src...>)
#
# A library that several modules of one process share is a Winelib DLL:
# <target>.dll.so built with the .spec, an import library lib<target>.a, and
# <target>.dll beside the programs.  <target>.dll is a symbolic link to the
# .dll.so: the ELF loader (which resolves C++ symbols, vtables and typeinfo
# across modules) and the Wine loader (which fixes the DLL's Win32 imports)
# then map the very same object; two copies would leave one with unfixed
# imports.  A consumer links it with qel_link_winelib_dll.
function(qel_add_winelib_dll target)
  cmake_parse_arguments(A "" "SPEC" "SOURCES;IMPORTS" ${ARGN})
  add_library(${target} SHARED ${A_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".dll.so"
    LIBRARY_OUTPUT_DIRECTORY ${QEL_BIN_DIR}
    POSITION_INDEPENDENT_CODE ON)
  get_filename_component(spec ${A_SPEC} ABSOLUTE)
  target_link_options(${target} PRIVATE ${spec})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${spec})
  # Win32 imports go after the objects: winegcc keeps an import only for
  # symbols still undefined when it reaches the library.
  foreach(imp IN LISTS A_IMPORTS)
    target_link_libraries(${target} PRIVATE -l${imp})
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${WINEBUILD} --implib -E ${spec} -F ${target}.dll -o ${QEL_BIN_DIR}/lib${target}.a
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${target}.dll.so ${QEL_BIN_DIR}/${target}.dll
    VERBATIM)
endfunction()

# qel_link_winelib_dll(<consumer> <dll target...>)
# Links both the import library (Wine loads the DLL as a module and fixes its
# imports) and the .dll.so itself (C++ names resolve across modules).
function(qel_link_winelib_dll consumer)
  foreach(dll IN LISTS ARGN)
    # Order matters: the import library must come after the objects and
    # before the .dll.so, or winebuild finds nothing left to import and the
    # Wine loader never loads the DLL as a module.
    target_link_libraries(${consumer} PRIVATE -L${QEL_BIN_DIR} -l${dll} ${dll})
  endforeach()
endfunction()

# qel_add_program(<target> SOURCES <src...> [GUI])
function(qel_add_program target)
  cmake_parse_arguments(A "GUI" "" "SOURCES" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QEL_BIN_DIR})
  if(A_GUI)
    target_link_options(${target} PRIVATE -mwindows)
  endif()
endfunction()

# qel_run_in_test_prefix(<test...>)
# Runs the tests in the tests' own Wine prefix (scripts/env.sh: QEL_TESTING
# chooses it, QEL_TEST_WINEPREFIX overrides its place), never in the demo's,
# so nothing a test writes to the registry reaches the demo.
function(qel_run_in_test_prefix)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "QEL_TESTING=1" "QEL_BUILD=${CMAKE_BINARY_DIR}")
endfunction()

# qel_add_gtest(<target> SOURCES <src...> [LIBS <lib...>] [DLLS <dll...>]
#               [TIMEOUT <seconds>])
# A GoogleTest program run by CTest under Wine, in the test prefix that the
# wine-prefix fixture makes.  A program that hangs fails after TIMEOUT
# seconds (120 unless it names its own).
function(qel_add_gtest target)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;DLLS;LABELS" ${ARGN})
  # qelcrashguard.cpp: a fault in the program's own code ends it at once
  # instead of hanging until the timeout.
  qel_add_program(${target} SOURCES ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/qelcrashguard.cpp)
  target_link_libraries(${target} PRIVATE qel_test_support ${A_LIBS})
  if(A_DLLS)
    qel_link_winelib_dll(${target} ${A_DLLS})
  endif()
  add_test(NAME ${target}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:${target}>.so --gtest_color=no)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT ${A_TIMEOUT}
    LABELS "${A_LABELS}")
  qel_run_in_test_prefix(${target})
endfunction()

# qel_add_resource_dll(<target> RC <file.rc> [SPEC <file.spec>])
# A resource-only Winelib DLL (such as the trace manager's language library),
# named <target>.dll beside the programs so LoadLibrary finds it.
function(qel_add_resource_dll target)
  cmake_parse_arguments(A "" "RC;SPEC" "DEPENDS" ${ARGN})
  get_filename_component(rc ${A_RC} ABSOLUTE)
  get_filename_component(rcdir ${rc} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
  add_custom_command(OUTPUT ${res}
    COMMAND ${CMAKE_RC_COMPILER} -I${rcdir} -I${CMAKE_SOURCE_DIR}/resources --nostdinc -I/usr/include/wine/wine/windows -o ${res} ${rc}
    DEPENDS ${rc} ${A_DEPENDS}
    WORKING_DIRECTORY ${rcdir}
    VERBATIM)
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_stub.c)
  file(WRITE ${stub} "/* resource library: no code */\nint ${target}_resource_library_marker;\n")
  add_library(${target} SHARED ${stub} ${res})
  set_source_files_properties(${res} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".dll.so"
    LIBRARY_OUTPUT_DIRECTORY ${QEL_BIN_DIR} LINKER_LANGUAGE C)
  if(A_SPEC)
    get_filename_component(spec ${A_SPEC} ABSOLUTE)
  else()
    set(spec ${CMAKE_CURRENT_BINARY_DIR}/${target}.spec)
    file(WRITE ${spec} "# resource library: no exports\n")
  endif()
  target_link_options(${target} PRIVATE ${spec})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${target}.dll.so ${QEL_BIN_DIR}/${target}.dll
    VERBATIM)
endfunction()
