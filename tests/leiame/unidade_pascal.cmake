# Compiles pascal/Tavrel.pas alone, warnings as errors, once per form a host may compile it in.
# -D: FPC, UNIDADE (the folder of Tavrel.pas), TRABALHO.
if(NOT FPC)
  message(FATAL_ERROR "fpc was not found when the build was configured: "
                      "bash scripts/instala_dependencias.sh installs it (fp-compiler)")
endif()
# MSWINDOWS defined by hand: the declarations a 32-bit Windows compiler reads (stdcall, Tavrel.dll).
foreach(forma "objfpc" "delphi;-Mdelphi" "windows;-dMSWINDOWS")
  list(POP_FRONT forma nome)
  set(opcoes ${forma})
  set(pasta "${TRABALHO}/${nome}")
  file(REMOVE_RECURSE "${pasta}")
  file(MAKE_DIRECTORY "${pasta}")
  execute_process(COMMAND "${FPC}" -vew -Sew ${opcoes} "-FU${pasta}" "${UNIDADE}/Tavrel.pas"
                  RESULT_VARIABLE r OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "Tavrel.pas does not compile (${nome}):\n${saida}")
  endif()
endforeach()
message(STATUS "Tavrel.pas compiles: objfpc, delphi, windows")
