# Runs inputs whose runs aim outside the scratch root and checks where their files went.
#   CONFINA    tests/fuzz/confina.sh
#   PROGRAMA   the replayer
#   DIRETORIO  scratch directory, emptied first: fora/ stands for the machine, raiz/ is the root
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${DIRETORIO}")
set(fora "${DIRETORIO}/fora")
set(raiz "${DIRETORIO}/raiz")
file(MAKE_DIRECTORY "${fora}")
# A directory of this machine, the root, the system's read-only tree and a climb above the root.
file(WRITE "${DIRETORIO}/entrada.txt"
  "|INICIA|${fora}|/trabalho/fuzz_entrada|\n|I001|0|\n|FINALIZA|\n"
  "|INICIA||/trabalho/fuzz_entrada|\n|I001|0|\n|FINALIZA|\n"
  "|INICIA|/usr|/trabalho/fuzz_entrada|\n|I001|0|\n|FINALIZA|\n"
  "|INICIA|../../../..|/trabalho/fuzz_entrada|\n|I001|0|\n|FINALIZA|\n")
execute_process(COMMAND bash "${CONFINA}" -r "${DIRETORIO}/entrada.txt:/entrada.txt" "${raiz}" "${PROGRAMA}" /entrada.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE erro)
message("${saida}${erro}")
if(rc EQUAL 77)
  message("teste pulado: sem namespaces para confinar")
  return()
endif()
set(falhas "")
if(NOT rc EQUAL 0)
  string(APPEND falhas "a repetição terminou com ${rc}\n")
endif()
file(GLOB escapados "${fora}/*")
if(escapados)
  string(APPEND falhas "arquivos criados fora da raiz: ${escapados}\n")
endif()
foreach(nome SPEDFCONT.txt log.txt)
  if(NOT EXISTS "${raiz}/${nome}")
    string(APPEND falhas "a execução com diretório vazio não gravou ${nome} na raiz\n")
  endif()
endforeach()
file(GLOB na_usr "${raiz}/usr/*.txt")
if(na_usr)
  string(APPEND falhas "arquivos gravados em /usr: ${na_usr}\n")
endif()
if(NOT falhas STREQUAL "")
  message(FATAL_ERROR "${falhas}")
endif()
