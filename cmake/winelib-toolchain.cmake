# Toolchain for building real Win32 code on Linux with Wine's Winelib.
# wineg++/winegcc compile against Wine's Win32 headers and link Winelib
# modules (x.exe + x.exe.so, x.dll.so) that the Wine loader runs.
set(CMAKE_SYSTEM_NAME Linux)
set(WINE_TOOLS_DIR /usr/lib/wine CACHE PATH "Directory holding wineg++, winebuild, wrc and wine64")
set(CMAKE_C_COMPILER ${WINE_TOOLS_DIR}/winegcc)
set(CMAKE_CXX_COMPILER ${WINE_TOOLS_DIR}/wineg++)
set(CMAKE_RC_COMPILER ${WINE_TOOLS_DIR}/wrc)
set(CMAKE_EXECUTABLE_SUFFIX ".exe")
set(CMAKE_EXECUTABLE_SUFFIX_CXX ".exe")
set(CMAKE_EXECUTABLE_SUFFIX_C ".exe")
set(CMAKE_LIBRARY_ARCHITECTURE x86_64-linux-gnu)
# Without this find_package adds -isystem /usr/include, which reorders the
# include path and breaks libstdc++'s #include_next of the C headers.
set(CMAKE_C_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
set(CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
