# Installs a build into a staging prefix and uses it as a host programmer would:
#   1. the installed tree: libTavrel.so.1 (SONAME) with its .so link, Tavrel.h, tavrel.pc, the CMake
#      package, municipio.res in share/tavrel and nowhere else, and no source or build folder
#      named in the files a host reads;
#   2. hospedeiro.c built with the flags `pkg-config --cflags --libs tavrel` gives, and run with
#      the list at `pkg-config --variable=dadosdir tavrel`;
#   3. the same host built by its own CMake project (CMakeLists.txt here) with find_package(Tavrel)
#      and run with the list at Tavrel_DADOS_DIR;
#   4. the installed tavrel writing the example company: it holds the engine itself (no libTavrel
#      to find) and finds the list in ../share/tavrel.
# The hosts find the staged library through an rpath set at their link (-Wl,-rpath for the
# pkg-config one, CMake's build rpath for the imported target); nothing is installed into the
# system and ldconfig is not run. The .deb and its install into /usr are checked by .ci/run.
#
# cmake -DBUILD=... -DFONTES=... -DTRABALHO=... -DPKG_CONFIG=... -DCOMPILADOR_C=... [-DOPCOES_C=...]
#       [-DOPCOES_LIGACAO=...] [-DTIPO=...] -DLIBDIR=... -DBINDIR=... -DINCLUDEDIR=... -DDADOSDIR=...
#       -P instala.cmake
cmake_minimum_required(VERSION 3.20)

set(falhas "")
macro(falha mensagem)
  string(APPEND falhas "${mensagem}\n")
endmacro()
function(executa)
  cmake_parse_arguments(E "" "CODIGO;SAIDA;DIRETORIO" "COMANDO" ${ARGN})
  if(NOT E_DIRETORIO)
    set(E_DIRETORIO "${TRABALHO}")
  endif()
  execute_process(COMMAND ${E_COMANDO} WORKING_DIRECTORY "${E_DIRETORIO}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE erro)
  if(NOT DEFINED E_CODIGO)
    set(E_CODIGO 0)
  endif()
  if(NOT "${rc}" STREQUAL "${E_CODIGO}")
    string(REPLACE ";" " " comando "${E_COMANDO}")
    message(FATAL_ERROR "${comando}\nterminou com ${rc} (esperado ${E_CODIGO})\n${saida}${erro}")
  endif()
  if(E_SAIDA)
    set(${E_SAIDA} "${saida}" PARENT_SCOPE)
  endif()
endfunction()

set(prefixo "${TRABALHO}/prefixo")
file(REMOVE_RECURSE "${TRABALHO}")
file(MAKE_DIRECTORY "${TRABALHO}")
# Dates are typed day/month/year, as the neutral locale reads them; the example's expected files
# were made under it too.
set(ENV{LC_ALL} C)
unset(ENV{LD_LIBRARY_PATH})

set(configuracao "")
if(TIPO)
  set(configuracao --config "${TIPO}")
endif()
executa(COMANDO "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefixo}" ${configuracao})

# 1. The installed tree.
set(biblioteca "${prefixo}/${LIBDIR}/libTavrel.so")
foreach(arquivo "${biblioteca}" "${biblioteca}.1" "${prefixo}/${INCLUDEDIR}/Tavrel.h"
                "${prefixo}/${LIBDIR}/pkgconfig/tavrel.pc" "${prefixo}/${LIBDIR}/cmake/Tavrel/TavrelConfig.cmake"
                "${prefixo}/${LIBDIR}/cmake/Tavrel/TavrelConfigVersion.cmake"
                "${prefixo}/${DADOSDIR}/municipio.res" "${prefixo}/${DADOSDIR}/tabelas/plano_referencial_pj_geral.txt"
                "${prefixo}/${BINDIR}/tavrel" "${prefixo}/${DADOSDIR}/../doc/tavrel/regras.md")
  if(NOT EXISTS "${arquivo}")
    falha("não instalado: ${arquivo}")
  endif()
endforeach()
if(NOT IS_SYMLINK "${biblioteca}" OR NOT IS_SYMLINK "${biblioteca}.1")
  falha("libTavrel.so e libTavrel.so.1 devem ser ligações para o arquivo da versão")
endif()
file(GLOB_RECURSE municipios RELATIVE "${prefixo}" "${prefixo}/*municipio.res")
if(NOT municipios STREQUAL "${DADOSDIR}/municipio.res")
  falha("municipio.res deve estar só em ${DADOSDIR}, está em: ${municipios}")
endif()
find_program(READELF readelf REQUIRED)
executa(COMANDO "${READELF}" -d "${biblioteca}" SAIDA dinamica)
if(NOT dinamica MATCHES "\\(SONAME\\)[^\n]*\\[libTavrel\\.so\\.1\\]")
  falha("a biblioteca não tem SONAME libTavrel.so.1")
endif()
executa(COMANDO "${READELF}" -d "${prefixo}/${BINDIR}/tavrel" SAIDA dinamica)
if(dinamica MATCHES "\\(NEEDED\\)[^\n]*libTavrel")
  falha("tavrel instalado carrega libTavrel: o programa leva o seu próprio núcleo")
endif()
string(FIND "${dinamica}" "${BUILD}" em_build)
string(FIND "${dinamica}" "${FONTES}" em_fontes)
if(NOT em_build EQUAL -1 OR NOT em_fontes EQUAL -1)
  falha("tavrel instalado procura a biblioteca na pasta de compilação ou das fontes")
endif()
file(GLOB_RECURSE lidos_por_hospedeiros "${prefixo}/${LIBDIR}/cmake/*" "${prefixo}/${LIBDIR}/pkgconfig/*")
foreach(arquivo IN LISTS lidos_por_hospedeiros)
  file(READ "${arquivo}" conteudo)
  string(FIND "${conteudo}" "${BUILD}" em_build)
  string(FIND "${conteudo}" "${FONTES}" em_fontes)
  if(NOT em_build EQUAL -1 OR NOT em_fontes EQUAL -1)
    falha("${arquivo} nomeia a pasta de compilação ou das fontes")
  endif()
endforeach()

# 2. pkg-config. The .pc names the prefix chosen when the build was configured; a staged tree
# moves it, as a packager's would.
set(ENV{PKG_CONFIG_PATH} "${prefixo}/${LIBDIR}/pkgconfig")
set(pc "${PKG_CONFIG}" "--define-variable=prefix=${prefixo}")
executa(COMANDO ${pc} --modversion tavrel SAIDA versao)
executa(COMANDO ${pc} --cflags tavrel SAIDA cflags)
executa(COMANDO ${pc} --libs tavrel SAIDA libs)
executa(COMANDO ${pc} --variable=dadosdir tavrel SAIDA dados_pc)
string(STRIP "${versao}" versao)
string(STRIP "${dados_pc}" dados_pc)
separate_arguments(cflags UNIX_COMMAND "${cflags}")
separate_arguments(libs UNIX_COMMAND "${libs}")
separate_arguments(opcoes_c UNIX_COMMAND "${OPCOES_C}")
separate_arguments(opcoes_ligacao UNIX_COMMAND "${OPCOES_LIGACAO}")
if(NOT versao MATCHES "^1\\.")
  falha("pkg-config --modversion tavrel: '${versao}'")
endif()
if(NOT dados_pc STREQUAL "${prefixo}/${DADOSDIR}")
  falha("pkg-config --variable=dadosdir tavrel: '${dados_pc}', esperado ${prefixo}/${DADOSDIR}")
endif()
executa(COMANDO "${COMPILADOR_C}" ${opcoes_c} ${cflags} -o hospedeiro_pc "${FONTES}/tests/instalacao/hospedeiro.c"
                ${opcoes_ligacao} ${libs} "-Wl,-rpath,${prefixo}/${LIBDIR}")
file(MAKE_DIRECTORY "${TRABALHO}/saida_pc")
executa(COMANDO "${TRABALHO}/hospedeiro_pc" "${TRABALHO}/saida_pc" "${dados_pc}" SAIDA resumo)
message("hospedeiro (pkg-config): ${resumo}")

# 3. find_package(Tavrel), from a CMake project of its own.
set(projeto "${TRABALHO}/cmake")
executa(COMANDO "${CMAKE_COMMAND}" -S "${FONTES}/tests/instalacao" -B "${projeto}"
                "-DCMAKE_PREFIX_PATH=${prefixo}" "-DCMAKE_C_COMPILER=${COMPILADOR_C}"
                "-DCMAKE_C_FLAGS=${OPCOES_C}" "-DCMAKE_EXE_LINKER_FLAGS=${OPCOES_LIGACAO}"
                -DCMAKE_BUILD_TYPE=Release)
file(STRINGS "${projeto}/CMakeCache.txt" achado REGEX "^Tavrel_DIR:")
if(NOT achado STREQUAL "Tavrel_DIR:PATH=${prefixo}/${LIBDIR}/cmake/Tavrel")
  falha("find_package(Tavrel) achou outro pacote: ${achado}")
endif()
executa(COMANDO "${CMAKE_COMMAND}" --build "${projeto}")
file(MAKE_DIRECTORY "${TRABALHO}/saida_cmake")
executa(COMANDO "${projeto}/hospedeiro" "${TRABALHO}/saida_cmake" SAIDA resumo)
message("hospedeiro (find_package): ${resumo}")

foreach(lado pc cmake)
  set(fcont "${TRABALHO}/saida_${lado}/SPEDFCONT.txt")
  if(NOT EXISTS "${fcont}")
    falha("o hospedeiro (${lado}) não escreveu SPEDFCONT.txt")
    continue()
  endif()
  file(READ "${fcont}" conteudo)
  if(NOT conteudo MATCHES "^\\|0000\\|LALU\\|" OR NOT conteudo MATCHES "\n\\|9999\\|21\\|\r?\n$")
    falha("SPEDFCONT.txt do hospedeiro (${lado}) não vai de 0000 a 9999:\n${conteudo}")
  endif()
endforeach()
file(READ "${TRABALHO}/saida_pc/SPEDFCONT.txt" pelo_pc)
file(READ "${TRABALHO}/saida_cmake/SPEDFCONT.txt" pelo_cmake)
if(NOT pelo_pc STREQUAL pelo_cmake)
  falha("os dois hospedeiros escreveram arquivos diferentes")
endif()

# 4. The installed tavrel, from its own folder's neighbours only.
file(MAKE_DIRECTORY "${TRABALHO}/saida_tavrel")
executa(COMANDO "${prefixo}/${BINDIR}/tavrel" gerar "${FONTES}/exemplos/chamadas.txt" --saida "${TRABALHO}/saida_tavrel"
        CODIGO 1)
foreach(arquivo SPEDFCONT.txt erro.txt log.txt)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
    "${FONTES}/exemplos/esperado/${arquivo}" "${TRABALHO}/saida_tavrel/${arquivo}" RESULT_VARIABLE diferente)
  if(diferente)
    falha("tavrel instalado: ${arquivo} difere de exemplos/esperado/${arquivo}")
  endif()
endforeach()

if(falhas)
  message(FATAL_ERROR "${falhas}")
endif()
message(STATUS "instalação em ${prefixo}: pkg-config, find_package e tavrel funcionam")
