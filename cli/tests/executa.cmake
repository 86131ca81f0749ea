# Runs `tavrel gerar` once in a fresh directory and checks what it did.
#   PROGRAMA       the tavrel program
#   DIRETORIO      scratch directory, emptied first; the run's --saida unless SAIDA is given
#   CHAMADAS       the CHAMADAS file (ignored when ITENS is given)
#   ITENS          first write CHAMADAS with `tavrel exemplo-grande ITENS`
#   CANO           with ITENS: pipe `tavrel exemplo-grande ITENS` into the run, which reads CANO
#                  (- or /dev/stdin) instead of a file
#   FINS_CR        rewrite CHAMADAS with a lone CR ending every line
#   CHAMADAS_COMO  copy CHAMADAS into DIRETORIO under this name and run there with the default
#                  --saida (.), passing ARGUMENTO (default: the same name), or reading it from
#                  standard input when ARGUMENTO is -; the copy must come out unchanged
#   DIRETORIOS     names of directories to make in DIRETORIO first (an output file that cannot be
#                  written, whoever runs the test)
#   DISCO_CHEIO    size of a tmpfs mounted on the output directory DIRETORIO/disco for the run alone
#                  (a real full disk; mount or user namespaces, the test is skipped without them)
#   SOMENTE_LEITURA the output directory DIRETORIO/disco bound read-only onto itself for the run
#                  alone (mount or user namespaces, the test is skipped without them)
#   SEM_PERMISSAO  the output directory without write permission, and the run as an unprivileged
#                  user: as nobody when the test runs as root, who creates files anywhere
#                  (skipped when privileges cannot be dropped or nobody cannot reach the program)
#   ANTIGOS        names of files put in the output directory first, holding "antigo"; they must
#                  come out unchanged
#   SAIDA          --saida to pass instead of DIRETORIO
#   ENTRADA        --entrada to pass; absent: the program's default
#   CODIFICACAO    --codificacao to pass
#   LOCALE         the machine's locale for the run, through LANG alone (LC_ALL, LC_TIME and
#                  LC_NUMERIC unset); other than C, compiled with localedef into a LOCPATH of the
#                  test's own, so that it exists whatever the machine has installed
#   D_FMT          with LOCALE: the date format the locale must give (`locale d_fmt`), proof that
#                  the run really met it
#   CODIGO         expected exit code
#   ERRO_REGEX     regular expression that standard error must match
#   ERRO_UMA_VEZ   regular expression that standard error must match exactly once
#   ERRO_NAO_REGEX regular expression that standard error must not match
#   RESUMO_REGEX   regular expression that standard output must match
#   FCONT_REGEX    regular expression that the produced SPEDFCONT.txt must match
#   ESPERADOS      golden files; each is compared byte for byte with the produced file of its name
#   AUSENTES       names of files that the run must not produce
#   VERIFICADO     when set, `tavrel verificar` must find nothing at all in the produced SPEDFCONT.txt
cmake_minimum_required(VERSION 3.20)

set(falhas "")
macro(falha mensagem)
  string(APPEND falhas "${mensagem}\n")
endmacro()

file(REMOVE_RECURSE "${DIRETORIO}")
file(MAKE_DIRECTORY "${DIRETORIO}")

if(DEFINED ITENS AND NOT DEFINED CANO)
  set(CHAMADAS "${DIRETORIO}/chamadas.txt")
  execute_process(COMMAND "${PROGRAMA}" exemplo-grande ${ITENS} OUTPUT_FILE "${CHAMADAS}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tavrel exemplo-grande ${ITENS} terminou com ${rc}")
  endif()
endif()
if(DEFINED FINS_CR)
  file(READ "${CHAMADAS}" conteudo)
  string(REPLACE "\n" "\r" conteudo "${conteudo}")
  set(CHAMADAS "${DIRETORIO}/chamadas_cr.txt")
  file(WRITE "${CHAMADAS}" "${conteudo}")
endif()
foreach(nome IN LISTS DIRETORIOS)
  file(MAKE_DIRECTORY "${DIRETORIO}/${nome}")
endforeach()

# The program reads dates and writes decimals the Brazilian way whatever the locale: the runs meet
# the machine's own, or the one the case names.
if(DEFINED LOCALE)
  foreach(variavel LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LC_CTYPE LANGUAGE)
    unset(ENV{${variavel}})
  endforeach()
  if(NOT LOCALE MATCHES "^(C|POSIX)$")
    string(REGEX MATCH "^[^.]+" fonte "${LOCALE}")
    file(MAKE_DIRECTORY "${DIRETORIO}/locales")
    execute_process(COMMAND localedef -i "${fonte}" -f UTF-8 "${DIRETORIO}/locales/${LOCALE}"
      RESULT_VARIABLE rc_localedef OUTPUT_VARIABLE saida_localedef ERROR_VARIABLE saida_localedef)
    if(NOT EXISTS "${DIRETORIO}/locales/${LOCALE}/LC_TIME")
      message(FATAL_ERROR "localedef não compilou ${LOCALE} (pacote locales): ${rc_localedef} ${saida_localedef}")
    endif()
    set(ENV{LOCPATH} "${DIRETORIO}/locales")
  endif()
  set(ENV{LANG} "${LOCALE}")
  execute_process(COMMAND locale d_fmt OUTPUT_VARIABLE d_fmt OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(DEFINED D_FMT AND NOT d_fmt STREQUAL D_FMT)
    message(FATAL_ERROR "o locale ${LOCALE} dá d_fmt \"${d_fmt}\", não \"${D_FMT}\"")
  endif()
endif()

if(DEFINED DISCO_CHEIO OR DEFINED SOMENTE_LEITURA)
  set(SAIDA "${DIRETORIO}/disco")
  file(MAKE_DIRECTORY "${SAIDA}")
elseif(NOT DEFINED SAIDA)
  set(SAIDA "${DIRETORIO}")
endif()
foreach(nome IN LISTS ANTIGOS)
  file(WRITE "${SAIDA}/${nome}" "antigo\n")
endforeach()
set(entrada_padrao "")
if(DEFINED CANO)
  set(argumentos gerar "${CANO}" --saida "${SAIDA}")
elseif(DEFINED CHAMADAS_COMO)
  file(COPY_FILE "${CHAMADAS}" "${DIRETORIO}/${CHAMADAS_COMO}")
  if(NOT DEFINED ARGUMENTO)
    set(ARGUMENTO "${CHAMADAS_COMO}")
  endif()
  if(ARGUMENTO STREQUAL "-")
    set(entrada_padrao INPUT_FILE "${DIRETORIO}/${CHAMADAS_COMO}")
  elseif(NOT ARGUMENTO STREQUAL CHAMADAS_COMO)
    # Another name for the same file.
    file(CREATE_LINK "${DIRETORIO}/${CHAMADAS_COMO}" "${DIRETORIO}/${ARGUMENTO}")
  endif()
  set(argumentos gerar "${ARGUMENTO}")
else()
  set(argumentos gerar "${CHAMADAS}" --saida "${SAIDA}")
endif()
if(DEFINED ENTRADA)
  list(APPEND argumentos --entrada "${ENTRADA}")
endif()
if(DEFINED CODIFICACAO)
  list(APPEND argumentos --codificacao "${CODIFICACAO}")
endif()
set(prefixo "")
if(DEFINED DISCO_CHEIO OR DEFINED SOMENTE_LEITURA)
  set(modo --mount --propagation private)
  execute_process(COMMAND unshare ${modo} true RESULT_VARIABLE sem_raiz OUTPUT_QUIET ERROR_QUIET)
  if(sem_raiz)
    set(modo --user --map-root-user --mount --propagation private)
    execute_process(COMMAND unshare ${modo} true RESULT_VARIABLE sem_namespace OUTPUT_QUIET ERROR_QUIET)
    if(sem_namespace)
      message("teste pulado: sem namespaces para montar o diretório de saída")
      return()
    endif()
  endif()
  if(DEFINED DISCO_CHEIO)
    set(montagem "mount -t tmpfs -o size=${DISCO_CHEIO} tmpfs \"$0\"")
  else()
    set(montagem "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\"")
  endif()
  set(prefixo unshare ${modo} sh -c "${montagem} && exec \"$@\"" "${SAIDA}")
endif()
if(DEFINED SEM_PERMISSAO)
  file(CHMOD "${SAIDA}" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  execute_process(COMMAND id -u OUTPUT_VARIABLE usuario OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(usuario STREQUAL "0")
    execute_process(COMMAND id -g nobody OUTPUT_VARIABLE grupo OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE sem_nobody)
    set(prefixo setpriv --reuid=nobody --regid=${grupo} --clear-groups)
    if(NOT sem_nobody)
      execute_process(COMMAND ${prefixo} "${PROGRAMA}" --version RESULT_VARIABLE sem_nobody OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(sem_nobody)
      file(CHMOD "${SAIDA}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      message("teste pulado: como root, sem passar a nobody (setpriv) ou sem nobody alcançar ${PROGRAMA}")
      return()
    endif()
  endif()
endif()
if(DEFINED CANO)
  execute_process(COMMAND "${PROGRAMA}" exemplo-grande ${ITENS} COMMAND "${PROGRAMA}" ${argumentos}
    WORKING_DIRECTORY "${DIRETORIO}" RESULTS_VARIABLE codigos OUTPUT_VARIABLE saida_padrao ERROR_VARIABLE saida_erro)
  list(GET codigos 1 rc)
else()
  execute_process(COMMAND ${prefixo} "${PROGRAMA}" ${argumentos} ${entrada_padrao}
    WORKING_DIRECTORY "${DIRETORIO}" RESULT_VARIABLE rc OUTPUT_VARIABLE saida_padrao ERROR_VARIABLE saida_erro)
endif()
message("--- saída padrão:\n${saida_padrao}--- erro padrão:\n${saida_erro}---")
if(DEFINED SEM_PERMISSAO)
  file(CHMOD "${SAIDA}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

if(NOT "${rc}" STREQUAL "${CODIGO}")
  falha("código de saída ${rc}, esperado ${CODIGO}")
endif()
if(DEFINED ERRO_REGEX AND NOT saida_erro MATCHES "${ERRO_REGEX}")
  falha("erro padrão não casa com: ${ERRO_REGEX}")
endif()
if(DEFINED ERRO_NAO_REGEX AND saida_erro MATCHES "${ERRO_NAO_REGEX}")
  falha("erro padrão casa com o que não devia: ${ERRO_NAO_REGEX}")
endif()
if(DEFINED ERRO_UMA_VEZ)
  string(REGEX MATCHALL "${ERRO_UMA_VEZ}" vezes "${saida_erro}")
  list(LENGTH vezes n_vezes)
  if(NOT n_vezes EQUAL 1)
    falha("erro padrão casa ${n_vezes} vezes com: ${ERRO_UMA_VEZ}")
  endif()
endif()
if(DEFINED CHAMADAS_COMO)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DIRETORIO}/${CHAMADAS_COMO}" "${CHAMADAS}"
    RESULT_VARIABLE difere)
  if(difere)
    falha("o arquivo de chamadas ${CHAMADAS_COMO} foi alterado ou apagado")
  endif()
endif()
if(DEFINED RESUMO_REGEX AND NOT saida_padrao MATCHES "${RESUMO_REGEX}")
  falha("saída padrão não casa com: ${RESUMO_REGEX}")
endif()
if(DEFINED FCONT_REGEX)
  file(READ "${SAIDA}/SPEDFCONT.txt" fcont)
  if(NOT fcont MATCHES "${FCONT_REGEX}")
    falha("SPEDFCONT.txt não casa com: ${FCONT_REGEX}")
  endif()
endif()

foreach(esperado IN LISTS ESPERADOS)
  get_filename_component(nome "${esperado}" NAME)
  set(produzido "${SAIDA}/${nome}")
  if(NOT EXISTS "${produzido}")
    falha("${nome} não foi produzido")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${produzido}" "${esperado}" RESULT_VARIABLE difere)
  if(difere)
    # Point at the first line that differs, so the failure can be read without a diff tool.
    file(STRINGS "${produzido}" linhas_produzidas)
    file(STRINGS "${esperado}" linhas_esperadas)
    list(LENGTH linhas_produzidas n_produzidas)
    list(LENGTH linhas_esperadas n_esperadas)
    set(primeira "")
    set(i 0)
    while(i LESS n_produzidas AND i LESS n_esperadas)
      list(GET linhas_produzidas ${i} a)
      list(GET linhas_esperadas ${i} b)
      if(NOT a STREQUAL b)
        math(EXPR numero "${i} + 1")
        set(primeira "linha ${numero}:\n  produzida: ${a}\n  esperada:  ${b}")
        break()
      endif()
      math(EXPR i "${i} + 1")
    endwhile()
    if(primeira STREQUAL "")
      set(primeira "${n_produzidas} linhas produzidas, ${n_esperadas} esperadas (ou fins de linha diferentes)")
    endif()
    falha("${nome} difere de ${esperado}, ${primeira}")
  endif()
endforeach()

foreach(nome IN LISTS ANTIGOS)
  set(conteudo "")
  if(EXISTS "${SAIDA}/${nome}")
    file(READ "${SAIDA}/${nome}" conteudo)
  endif()
  if(NOT conteudo STREQUAL "antigo\n")
    falha("${nome}, que já estava no diretório de saída, mudou ou sumiu")
  endif()
endforeach()

foreach(nome IN LISTS AUSENTES)
  if(EXISTS "${SAIDA}/${nome}")
    falha("${nome} não deveria existir")
  endif()
endforeach()

if(DEFINED VERIFICADO)
  execute_process(COMMAND "${PROGRAMA}" verificar "${SAIDA}/SPEDFCONT.txt"
    RESULT_VARIABLE rc OUTPUT_VARIABLE verificacao ERROR_VARIABLE erro_verificacao)
  message("--- tavrel verificar:\n${verificacao}${erro_verificacao}---")
  if(NOT rc EQUAL 0 OR NOT verificacao MATCHES "^Linhas lidas: +[0-9]+\nErros: +0\nAvisos: +0\n$")
    falha("tavrel verificar encontrou algo no SPEDFCONT.txt produzido (código ${rc})")
  endif()
endif()

if(NOT falhas STREQUAL "")
  message(FATAL_ERROR "${falhas}")
endif()
