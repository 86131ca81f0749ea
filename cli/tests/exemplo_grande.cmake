# Included by the command's CMake scripts that may take their calls from `tavrel exemplo-grande`:
# writes the calls of ITENS journal items into DIRETORIO/chamadas.txt and points CHAMADAS at them.
macro(tavrel_exemplo_grande)
  set(CHAMADAS "${DIRETORIO}/chamadas.txt")
  execute_process(COMMAND "${PROGRAMA}" exemplo-grande ${ITENS} OUTPUT_FILE "${CHAMADAS}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tavrel exemplo-grande ${ITENS} terminou com ${rc}")
  endif()
endmacro()
