# 64-bit Tavrel.dll: cmake -DCMAKE_TOOLCHAIN_FILE=windows/toolchain-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TAVREL_MINGW_ALVO x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
