# tavrel links the register rows' objects for `tavrel leiaute`; the calls of a run must still go to
# the shared library, as any host's do.
#   PROGRAMA   the tavrel program
execute_process(COMMAND nm -D --undefined-only "${PROGRAMA}" OUTPUT_VARIABLE importados RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm falhou em ${PROGRAMA}")
endif()
foreach(funcao Inicia_SPEDFCONT Registro0000 RegistroM155 Registro9999 Finaliza_SPEDFCONT Define_Exibidor_Mensagem)
  if(NOT importados MATCHES "U ${funcao}\n")
    message(FATAL_ERROR "${funcao} não é importada da biblioteca compartilhada")
  endif()
endforeach()
