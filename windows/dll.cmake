# Included by library/CMakeLists.txt on Windows, after the Tavrel target exists.
#
# Hosts bind Tavrel.dll by name (and some by ordinal), so the export table comes from Tavrel.def
# and nothing else. The DLL must run beside any host with nothing but itself: the C++ runtime,
# libgcc and (with the posix thread model) winpthread are linked in statically, leaving imports of
# system DLLs only.
set(tavrel_def ${PROJECT_SOURCE_DIR}/windows/Tavrel.def)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # 32-bit __stdcall functions are named "Nome@bytes" inside the objects and inside the import
  # library that C hosts link with, while the table must show the plain names. So the 32-bit build
  # uses a copy of Tavrel.def with each name decorated by its argument bytes, read from the
  # header, and --kill-at strips the decorations from the table only. A decoration that disagrees
  # with the compiled function is an undefined symbol: --disable-stdcall-fixup makes it fail the
  # link instead of being matched loosely.
  file(READ ${PROJECT_SOURCE_DIR}/include/Tavrel.h tavrel_cabecalho)
  file(STRINGS ${tavrel_def} tavrel_linhas_def)
  set(tavrel_def_32 "")
  foreach(linha IN LISTS tavrel_linhas_def)
    if(linha MATCHES "^    ([A-Za-z0-9_@]+)( = ([A-Za-z0-9_]+))? @([0-9]+)$")
      set(exportado "${CMAKE_MATCH_1}")
      set(funcao "${CMAKE_MATCH_3}")
      set(ordinal "${CMAKE_MATCH_4}")
      if(funcao STREQUAL "")
        set(funcao "${exportado}")
      endif()
      if(NOT tavrel_cabecalho MATCHES "TAVREL_CALL ${funcao}\\(([^)]*)\\)")
        message(FATAL_ERROR "Tavrel.def: ${funcao} is not declared in Tavrel.h")
      endif()
      set(parametros "${CMAKE_MATCH_1}")
      if(parametros MATCHES "^[ \t\r\n]*void[ \t\r\n]*$")
        set(bytes 0)
      else()
        string(REGEX MATCHALL "," virgulas "${parametros}")
        list(LENGTH virgulas bytes)
        math(EXPR bytes "(${bytes} + 1) * 4")  # every argument is one pointer
      endif()
      if(funcao STREQUAL exportado)
        string(APPEND tavrel_def_32 "    ${funcao}@${bytes} @${ordinal}\n")
      else()
        string(APPEND tavrel_def_32 "    ${exportado} = ${funcao}@${bytes} @${ordinal}\n")
      endif()
    else()
      string(APPEND tavrel_def_32 "${linha}\n")
    endif()
  endforeach()
  set(tavrel_def ${CMAKE_CURRENT_BINARY_DIR}/Tavrel-32.def)
  file(CONFIGURE OUTPUT ${tavrel_def} CONTENT "${tavrel_def_32}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/windows/Tavrel.def ${PROJECT_SOURCE_DIR}/include/Tavrel.h)
  target_link_options(Tavrel PRIVATE LINKER:--disable-stdcall-fixup)
  # The linker's import library would lose the decorations together with the table; dlltool's
  # --kill-at keeps them on the symbols (_imp__Nome@bytes) and imports the plain names.
  add_custom_command(TARGET Tavrel POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --kill-at --def ${tavrel_def} --dllname Tavrel.dll
            --output-lib $<TARGET_LINKER_FILE:Tavrel>
    COMMENT "Import library with the __stdcall decorations")
endif()

target_sources(Tavrel PRIVATE ${tavrel_def})
# The DLL goes to the top of the build folder, where windows/compila.sh promises it.
set_target_properties(Tavrel PROPERTIES PREFIX "" IMPORT_PREFIX "" OUTPUT_NAME Tavrel
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# --kill-at also turns the "RegistroI256@20" entry of Tavrel.def into a second "RegistroI256".
target_link_options(Tavrel PRIVATE -static -static-libgcc -static-libstdc++ LINKER:--kill-at)
target_link_libraries(Tavrel PRIVATE user32)
