# Included by library/CMakeLists.txt on Windows, after the Tavrel target exists.
#
# Hosts bind Tavrel.dll by name (and some by ordinal), so the export table comes from Tavrel.def
# and nothing else. --kill-at drops the "@N" of the 32-bit __stdcall names, so the table shows the
# plain names the hosts ask for; --enable-stdcall-fixup lets the plain names of the .def find their
# decorated definitions without a warning for each.
#
# The DLL must run beside any host with nothing but itself: the C++ runtime, libgcc and (with the
# posix thread model) winpthread are linked in statically, leaving imports of system DLLs only.
target_sources(Tavrel PRIVATE ${PROJECT_SOURCE_DIR}/windows/Tavrel.def)
# The DLL goes to the top of the build folder, where windows/compila.sh promises it.
set_target_properties(Tavrel PROPERTIES PREFIX "" IMPORT_PREFIX "" OUTPUT_NAME Tavrel
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(Tavrel PRIVATE -static -static-libgcc -static-libstdc++
  LINKER:--kill-at LINKER:--enable-stdcall-fixup)
target_link_libraries(Tavrel PRIVATE user32)
