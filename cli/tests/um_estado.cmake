# tavrel holds one copy of the engine: it links the library once, as the static core. Were it also
# to load libTavrel, the process would hold two sets of the run's globals, and which one a call
# reached would depend on how it was linked.
#   PROGRAMA   the tavrel program
find_program(READELF readelf REQUIRED)
execute_process(COMMAND "${READELF}" -d "${PROGRAMA}" OUTPUT_VARIABLE dinamica RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf falhou em ${PROGRAMA}")
endif()
if(dinamica MATCHES "\\(NEEDED\\)[^\n]*libTavrel")
  message(FATAL_ERROR "tavrel carrega libTavrel além do núcleo estático:\n${dinamica}")
endif()
execute_process(COMMAND nm "${PROGRAMA}" OUTPUT_VARIABLE simbolos RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm falhou em ${PROGRAMA}")
endif()
foreach(funcao Inicia_SPEDFCONT Registro0000 RegistroM155 Registro9999 Finaliza_SPEDFCONT Define_Exibidor_Mensagem)
  if(NOT simbolos MATCHES "[0-9a-f]+ T ${funcao}\n")
    message(FATAL_ERROR "${funcao} não está definida no próprio programa")
  endif()
endforeach()
message(STATUS "tavrel: um só núcleo, nenhuma importação de libTavrel")
