# What python3-tavrel installs: the package and its metadata (tavrel-VERSION.dist-info, which
# importlib.metadata and pip read) as pip installs them, from a copy of python/ (a build writes into
# the folder it builds), with Debian's python3 and its setuptools and wheel, offline. Of what pip
# adds, the package leaves out direct_url.json (the build's own path), INSTALLER and REQUESTED (a pip
# install's marks), as Debian's Python packages do, and RECORD lists what remains.
#
#   cmake -DPYTHON=/usr/bin/python3 -DFONTES=python -DTRABALHO=DIR -P python3_tavrel.cmake
# leaves the tree to install in DIR/instalado.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${TRABALHO}")
file(MAKE_DIRECTORY "${TRABALHO}")
file(COPY "${FONTES}/" DESTINATION "${TRABALHO}/fontes"
  PATTERN __pycache__ EXCLUDE PATTERN build EXCLUDE PATTERN *.egg-info EXCLUDE PATTERN tests EXCLUDE)
set(instalado "${TRABALHO}/instalado")
execute_process(
  COMMAND "${PYTHON}" -m pip install --quiet --disable-pip-version-check --root-user-action=ignore
          --no-input --no-deps --no-index --no-build-isolation --no-compile
          --target "${instalado}" "${TRABALHO}/fontes"
  WORKING_DIRECTORY "${TRABALHO}" COMMAND_ERROR_IS_FATAL ANY)

file(GLOB metadados LIST_DIRECTORIES true "${instalado}/tavrel-*.dist-info")
list(LENGTH metadados quantos)
if(NOT quantos EQUAL 1)
  message(FATAL_ERROR "pip deixou ${quantos} pastas tavrel-*.dist-info em ${instalado}")
endif()
get_filename_component(nome "${metadados}" NAME)
set(fora direct_url.json INSTALLER REQUESTED)
file(STRINGS "${metadados}/RECORD" linhas)
set(record "")
foreach(linha IN LISTS linhas)
  set(mantida TRUE)
  foreach(arquivo IN LISTS fora)
    if(linha MATCHES "^${nome}/${arquivo},")
      set(mantida FALSE)
    endif()
  endforeach()
  if(mantida)
    string(APPEND record "${linha}\n")
  endif()
endforeach()
list(TRANSFORM fora PREPEND "${metadados}/")
file(REMOVE ${fora})
file(WRITE "${metadados}/RECORD" "${record}")
file(GLOB restos LIST_DIRECTORIES true RELATIVE "${instalado}" "${instalado}/*")
list(SORT restos)
if(NOT restos STREQUAL "tavrel;${nome}")
  message(FATAL_ERROR "pip instalou mais que o pacote tavrel e os seus metadados: ${restos}")
endif()
