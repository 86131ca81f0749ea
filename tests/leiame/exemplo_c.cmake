# Compiles the README's C example against the public header and the built library, runs it with
# the shipped municipality list, and checks that it wrote a whole file without refusals.
# -D: LEIAME, CABECALHOS, BIBLIOTECA (the libTavrel.so file), DADOS, TRABALHO, COMPILADOR, OPCOES,
#     OPCOES_LIGACAO (the build's own flags, so a sanitizer build checks the example too).
include(${CMAKE_CURRENT_LIST_DIR}/extrai_exemplo.cmake)

file(REMOVE_RECURSE "${TRABALHO}")
file(MAKE_DIRECTORY "${TRABALHO}/saida")
extrai_exemplo("${LEIAME}" c "${TRABALHO}/exemplo.c")
prepara_locale_americano("${TRABALHO}/locales")

get_filename_component(pasta_biblioteca "${BIBLIOTECA}" DIRECTORY)
separate_arguments(opcoes UNIX_COMMAND "${OPCOES}")
separate_arguments(opcoes_ligacao UNIX_COMMAND "${OPCOES_LIGACAO}")
execute_process(
  COMMAND "${COMPILADOR}" ${opcoes} -std=c99 -Wall -Wextra -Wpedantic -Werror -I "${CABECALHOS}"
          exemplo.c -o exemplo -L "${pasta_biblioteca}" -lTavrel "-Wl,-rpath,${pasta_biblioteca}" ${opcoes_ligacao}
  WORKING_DIRECTORY "${TRABALHO}" RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the README's C example does not compile (${r})")
endif()

# The user's dates are American (month/day/year) and the locale is plain ASCII; the example pins
# its own regional settings.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL "LOCPATH=${TRABALHO}/locales" LC_TIME=en_US.UTF-8 LANG=C
          "${TRABALHO}/exemplo" "${TRABALHO}/saida" "${DADOS}"
  WORKING_DIRECTORY "${TRABALHO}" RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the README's C example ended with ${r}")
endif()

file(STRINGS "${TRABALHO}/saida/SPEDFCONT.txt" linhas)
list(GET linhas 0 primeira)
list(GET linhas -1 ultima)
list(LENGTH linhas n)
if(NOT primeira MATCHES "^\\|0000\\|" OR NOT ultima MATCHES "^\\|9999\\|${n}\\|\r?$")
  message(FATAL_ERROR "SPEDFCONT.txt does not run from |0000| to |9999|${n}|: ${primeira} ... ${ultima}")
endif()
