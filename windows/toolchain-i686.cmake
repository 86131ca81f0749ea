# 32-bit Tavrel.dll: cmake -DCMAKE_TOOLCHAIN_FILE=windows/toolchain-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TAVREL_MINGW_ALVO i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
