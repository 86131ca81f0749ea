# Compiles the README's Free Pascal example with fpc against the built library, runs it and
# compares the FCONT file it writes, byte for byte, with the expected one (Windows-1252 text).
# -D: LEIAME, FPC, BIBLIOTECA (the libTavrel.so file), DADOS, TRABALHO, ESPERADO, PRECARGA (the
#     sanitizer runtime a library built with AddressSanitizer needs loaded first; usually empty),
#     UNIDADE (the folder of Tavrel.pas).
include(${CMAKE_CURRENT_LIST_DIR}/extrai_exemplo.cmake)

if(NOT FPC)
  message(FATAL_ERROR "fpc was not found when the build was configured: "
                      "bash scripts/instala_dependencias.sh installs it (fp-compiler)")
endif()

file(REMOVE_RECURSE "${TRABALHO}")
file(MAKE_DIRECTORY "${TRABALHO}/saida")
extrai_exemplo("${LEIAME}" pascal "${TRABALHO}/exemplo.pas")
prepara_locale_americano("${TRABALHO}/locales")

get_filename_component(pasta_biblioteca "${BIBLIOTECA}" DIRECTORY)
execute_process(
  COMMAND "${FPC}" -vew -Sew "-Fu${UNIDADE}" "-Fl${pasta_biblioteca}" "-k-rpath=${pasta_biblioteca}" "-FU${TRABALHO}"
          "-FE${TRABALHO}" exemplo.pas
  WORKING_DIRECTORY "${TRABALHO}" RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the README's Pascal example does not compile (${r})")
endif()

# American dates and a plain ASCII locale: the two traps the example guards against.
set(ambiente --unset=LC_ALL "LOCPATH=${TRABALHO}/locales" LC_TIME=en_US.UTF-8 LANG=C)
if(PRECARGA)
  list(APPEND ambiente "LD_PRELOAD=${PRECARGA}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${ambiente} "${TRABALHO}/exemplo" "${TRABALHO}/saida" "${DADOS}"
  WORKING_DIRECTORY "${TRABALHO}" RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the README's Pascal example ended with ${r}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${ESPERADO}" "${TRABALHO}/saida/SPEDFCONT.txt"
                RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "${TRABALHO}/saida/SPEDFCONT.txt differs from ${ESPERADO}")
endif()
