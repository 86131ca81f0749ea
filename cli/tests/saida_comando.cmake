# Runs the program once and compares what it printed with a golden file.
#   PROGRAMA     the tavrel program
#   ARGUMENTOS   its arguments, separated by ";"
#   CODIGO       expected exit code
#   ESPERADO     golden file for standard output (optional)
#   ERRO_REGEX   regular expression that standard error must match (optional)
#   SAIDA_VAZIA  when set, standard output must be empty
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${PROGRAMA}" ${ARGUMENTOS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE saida_padrao ERROR_VARIABLE saida_erro)
set(falhas "")
if(NOT "${rc}" STREQUAL "${CODIGO}")
  string(APPEND falhas "código de saída ${rc}, esperado ${CODIGO}\n")
endif()
if(DEFINED ERRO_REGEX AND NOT saida_erro MATCHES "${ERRO_REGEX}")
  string(APPEND falhas "erro padrão não casa com: ${ERRO_REGEX}\n--- erro padrão:\n${saida_erro}---\n")
endif()
if(DEFINED SAIDA_VAZIA AND NOT saida_padrao STREQUAL "")
  string(APPEND falhas "saída padrão não vazia:\n${saida_padrao}---\n")
endif()
if(DEFINED ESPERADO)
  file(READ "${ESPERADO}" esperado)
  if(NOT saida_padrao STREQUAL esperado)
    string(APPEND falhas "saída padrão difere de ${ESPERADO}\n--- obtida:\n${saida_padrao}---\n")
  endif()
endif()
if(NOT falhas STREQUAL "")
  message(FATAL_ERROR "${falhas}")
endif()
