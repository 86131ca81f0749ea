# Checks how Demo_Tavrel binds the library: by name, at load time, completely, and only to the
# exports it demonstrates. Every export of the library's list is imported except the three the
# window has no button for and those that came after the window (the file checker, the refusal
# reasons, the version text, the mode of a run); nothing else is taken from the library.
#
# cmake -DPROGRAMA=... -DBIBLIOTECA=... -DLISTA=... [-DNM=...] [-DREADELF=...] -P verifica_importacoes.cmake
cmake_policy(VERSION 3.20)

foreach(variavel PROGRAMA BIBLIOTECA LISTA)
  if(NOT EXISTS "${${variavel}}")
    message(FATAL_ERROR "${variavel} not found: '${${variavel}}'")
  endif()
endforeach()
if(NOT NM)
  find_program(NM nm REQUIRED)
endif()
if(NOT READELF)
  find_program(READELF readelf REQUIRED)
endif()

set(SEM_BOTAO Trata_SPEDFCONT vIND_PER vTIPO_ESCRIT)
set(POSTERIORES Verifica_Arquivo Ultima_Recusa Tavrel_Versao Define_Modo_Continuo)

# The names of the export list (library/exportacoes.def): one "TAVREL_<KIND>(<name>, ..." line each.
file(STRINGS "${LISTA}" linhas REGEX "^TAVREL_[A-Z]+\\(")
set(declarados "")
foreach(linha IN LISTS linhas)
  string(REGEX REPLACE "^TAVREL_[A-Z]+\\(([A-Za-z0-9_]+),.*" "\\1" nome "${linha}")
  list(APPEND declarados ${nome})
endforeach()
list(REMOVE_DUPLICATES declarados)
list(LENGTH declarados quantos_declarados)
if(NOT quantos_declarados EQUAL 63)
  message(FATAL_ERROR "expected 63 exports in the list, Define_Exibidor_Mensagem and Verifica_Arquivo among them, found ${quantos_declarados}")
endif()
set(esperados ${declarados})
list(REMOVE_ITEM esperados ${SEM_BOTAO} ${POSTERIORES})
list(SORT esperados)

function(simbolos resultado arquivo opcao)
  execute_process(COMMAND ${NM} -D ${opcao} "${arquivo}"
    OUTPUT_VARIABLE saida RESULT_VARIABLE codigo ERROR_VARIABLE erro)
  if(NOT codigo EQUAL 0)
    message(FATAL_ERROR "nm failed on ${arquivo}: ${erro}")
  endif()
  string(REPLACE "\n" ";" linhas "${saida}")
  set(nomes "")
  foreach(linha IN LISTS linhas)
    # "<address> <type> <name>" or "<type> <name>"; versions ("@GLIBC_2.2.5") are not part of the name.
    if(linha MATCHES "([A-Za-z_][A-Za-z0-9_.]*)(@.*)?$")
      list(APPEND nomes ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${resultado} ${nomes} PARENT_SCOPE)
endfunction()

simbolos(pedidos "${PROGRAMA}" --undefined-only)
simbolos(oferecidos "${BIBLIOTECA}" --defined-only)

set(importados "")
foreach(nome IN LISTS pedidos)
  if(nome IN_LIST oferecidos)
    list(APPEND importados ${nome})
  endif()
endforeach()
list(REMOVE_DUPLICATES importados)
list(SORT importados)

set(faltam ${esperados})
if(importados)
  list(REMOVE_ITEM faltam ${importados})
endif()
set(sobram ${importados})
list(REMOVE_ITEM sobram ${esperados})
if(faltam OR sobram)
  message(FATAL_ERROR "imports from the library differ from the exports the window demonstrates\n"
                      "  missing: ${faltam}\n  unexpected: ${sobram}")
endif()
list(LENGTH importados quantos)
if(NOT quantos EQUAL 56)
  message(FATAL_ERROR "expected 56 imports from the library, found ${quantos}")
endif()

# Load-time binding: the library is a needed object and every symbol is bound before main runs.
get_filename_component(nome_biblioteca "${BIBLIOTECA}" NAME)
execute_process(COMMAND ${READELF} -d "${PROGRAMA}" OUTPUT_VARIABLE dinamica RESULT_VARIABLE codigo)
if(NOT codigo EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAMA}")
endif()
string(REGEX MATCH "\\(NEEDED\\)[^\n]*\\[libTavrel\\.so[^]]*\\]" necessaria "${dinamica}")
if(NOT necessaria)
  message(FATAL_ERROR "${PROGRAMA} does not list ${nome_biblioteca} as needed")
endif()
if(NOT dinamica MATCHES "\\(BIND_NOW\\)" AND NOT dinamica MATCHES "\\(FLAGS(_1)?\\)[^\n]*NOW")
  message(FATAL_ERROR "${PROGRAMA} is not linked with immediate binding")
endif()
message(STATUS "Demo_Tavrel imports exactly the ${quantos} demonstrated exports, bound at load time")
