# Runs the window's tests from a copy of the program in a folder whose name has accents, as a user's
# "Área de Trabalho" would be: its start values then point there, and the library must find
# municipio.res through the Latin-1 text the window sends.
#   cmake -DPROGRAMA=<teste_demo_tavrel> -DDESTINO=<folder to create it in> -P pasta_acentuada.cmake
set(pasta "${DESTINO}/Área de Demonstração")
file(REMOVE_RECURSE "${pasta}")
file(MAKE_DIRECTORY "${pasta}")
get_filename_component(origem "${PROGRAMA}" DIRECTORY)
file(COPY "${PROGRAMA}" "${origem}/municipio.res" DESTINATION "${pasta}")
get_filename_component(nome "${PROGRAMA}" NAME)
execute_process(COMMAND "${pasta}/${nome}" RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "the tests failed when run from \"${pasta}\"")
endif()
