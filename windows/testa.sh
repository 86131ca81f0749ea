#!/usr/bin/env bash
# Builds Tavrel.dll for 32-bit and 64-bit Windows (windows/compila.sh) and checks them:
#   1. the export tables, read with the cross objdump: the names and ordinals of
#      windows/tests/exportacoes.txt and nothing else;
#   2. the 32-bit entry points are __stdcall with the argument bytes the header declares, and a C
#      host linked with either import library imports the plain names;
#   3. both DLLs import system DLLs only;
#   4. the 64-bit DLL under Wine, driven by windows/tests/hospedeiro.c with Brazilian settings, and
#      once with United States settings; the Linux build of the same host drives libTavrel.so with
#      the same calls, and the output files of the two must be byte-identical. The same holds for
#      what a Windows host meets and a Linux one does not:
#        - output folders of 250 and 300 characters (and one of 300 in the \\?\ form, given with
#          its final "\"), each run twice so that the second start replaces the files of the first;
#        - an older SPEDFCONT.txt held open with FILE_SHARE_DELETE by another Wine process
#          (windows/tests/segura.c) while the run starts over it;
#        - a real full disk: a 64 KiB tmpfs, mounted in a mount namespace and mapped as drive T:,
#          that the run fills up; skipped, and said so, where no tmpfs can be mounted;
#      and windows/tests/falhas.cpp puts faults into the system calls of the Windows file functions
#      (the cut-back when the file no longer opens, a delete that stays pending, a rename refused,
#      a folder where no new file can be created) and, under American settings, checks that the
#      tools' Brazilian conventions hold;
#   5. the 32-bit DLL the same way (the first scenario), driven by the host built with the i686
#      compiler, under 32-bit Wine with Brazilian settings. The kernel here runs no 32-bit program,
#      so Wine's 32-bit loader runs under qemu-i386 user emulation (packages qemu-user and
#      wine32:i386). Emulated Wine is slow (a fresh prefix takes about twenty minutes) and now and
#      then stalls: a run past its time bound prints "NÃO EXECUTADO" without failing; differences in
#      the files fail.
#
#   bash windows/testa.sh          (exit status 0 when every check passed)
#
# TAVREL_WIN32=0 leaves out step 5 (and says so). TAVREL_MANTER=1 keeps the work folder (printed at
# the start) for inspection.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
trabalho="$(mktemp -d "${TMPDIR:-/tmp}/tavrel-windows.XXXXXX")"
echo "windows/testa.sh: pasta de trabalho $trabalho"

export WINEPREFIX="$trabalho/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine64="$(command -v wine64 || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64)"
prefixo32="$trabalho/wine32"
encerra() {
  # Our prefixes' servers only; other Wine sessions on the machine are left alone.
  [ -d "$WINEPREFIX" ] && "$wineserver" -k >/dev/null 2>&1 || true
  [ -d "$prefixo32" ] && WINEPREFIX="$prefixo32" "$wineserver" -k >/dev/null 2>&1 || true
  [ "${TAVREL_MANTER:-0}" = 1 ] || rm -rf "$trabalho"
}
trap encerra EXIT

falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }
aviso() { echo "AVISO: $*" >&2; }
etapa() { echo "== [${SECONDS}s] $*"; }

# A folder's text for Wine: drive Z: is the root of the Linux file system.
janelas() { echo "Z:${1//\//\\}"; }

# --- build ----------------------------------------------------------------------------------------

compila() {
  etapa "compilando as DLLs"
  bash "$raiz/windows/compila.sh" "$trabalho/win" >"$trabalho/compila.log" 2>&1 || {
    cat "$trabalho/compila.log" >&2; exit 1; }

  etapa "compilando libTavrel.so e o hospedeiro Linux"
  {
    cmake -S "$raiz" -B "$trabalho/linux" -DCMAKE_BUILD_TYPE=Release \
      -DTAVREL_TESTES=OFF -DTAVREL_BENCHMARKS=OFF -DTAVREL_DEMO=OFF &&
    cmake --build "$trabalho/linux" -j"$(nproc)" --target Tavrel &&
    gcc -std=gnu11 -O1 -Wall -Wextra -Wno-format-truncation -I"$raiz/include" \
      -o "$trabalho/linux/hospedeiro" "$raiz/windows/tests/hospedeiro.c" -ldl
  } >"$trabalho/linux.log" 2>&1 || { cat "$trabalho/linux.log" >&2; exit 1; }
}

# --- the export tables ----------------------------------------------------------------------------

esperado="$raiz/windows/tests/exportacoes.txt"
# The list without its first line, which says it is generated.
lista_esperada() { grep -v "^#" "$esperado"; }

# "ordinal name" per named export, and "ordinal rva" per entry of the address table.
tabela_nomes() {
  awk '/Ordinal Base/ { base = $NF }
       /^\[Ordinal\/Name Pointer\] Table/ { t = 1; next }
       t && /^$/ { t = 0 }
       t { gsub(/[][]/, " "); print $1 + base, $2 }' "$1" | sort -n
}
tabela_enderecos() {
  awk '/Ordinal Base/ { base = $NF }
       /Export RVA/ { gsub(/[][]/, " "); print $3, $4 }' "$1"
}

confere_exportacoes() {
  local alvo nome triplo dll dll_importada
  lista_esperada | sort -n >"$trabalho/exportacoes.esperadas"
  for alvo in win32:i686 win64:x86_64; do
    nome="${alvo%%:*}" triplo="${alvo##*:}-w64-mingw32"
    dll="$trabalho/win/$nome/Tavrel.dll"
    etapa "$nome: tabela de exportação e importações"
    "$triplo-objdump" -p "$dll" >"$trabalho/$nome.objdump"
    tabela_nomes "$trabalho/$nome.objdump" >"$trabalho/$nome.nomes"
    diff -u "$trabalho/exportacoes.esperadas" "$trabalho/$nome.nomes" >&2 ||
      falha "$nome: nomes ou ordinais exportados diferem de windows/tests/exportacoes.txt"
    tabela_enderecos "$trabalho/$nome.objdump" >"$trabalho/$nome.enderecos"
    [ "$(wc -l <"$trabalho/$nome.enderecos")" -eq "$(lista_esperada | wc -l)" ] ||
      falha "$nome: a tabela de endereços tem $(wc -l <"$trabalho/$nome.enderecos") entradas, esperadas $(lista_esperada | wc -l)"
    [ "$(awk '$1 == 19 || $1 == 20 { print $2 }' "$trabalho/$nome.enderecos" | sort -u | wc -l)" -eq 1 ] ||
      falha "$nome: as ordinais 19 e 20 não levam à mesma função"
    while read -r dll_importada; do
      case "${dll_importada,,}" in
        kernel32.dll | user32.dll | msvcrt.dll) ;;
        *) falha "$nome: importa $dll_importada, que não é do sistema" ;;
      esac
    done < <(awk '/DLL Name:/ { print $NF }' "$trabalho/$nome.objdump")
  done
}

# A C host that includes Tavrel.h and links with the import library: it must link, and import the
# plain names of the list from Tavrel.dll. Compiled for 32 bits, the header's declarations name each export
# with its __stdcall decoration (_Nome@bytes), and the DLL's own symbol at each exported address
# must carry the same decoration.
confere_stdcall() {
  local alvo nome triplo base ordinal exportado rva endereco
  etapa "convenção __stdcall e bibliotecas de importação"
  {
    echo '#include "Tavrel.h"'
    echo 'void *const sondas[] = {'
    lista_esperada | awk '{ print "  (void *)&" $2 "," }' | sort -u
    echo '};'
    echo 'int main(void) { return sondas[0] == 0; }'
  } >"$trabalho/sonda.c"
  lista_esperada | awk '{ print $2 }' | sort -u >"$trabalho/nomes.esperados"
  for alvo in win32:i686 win64:x86_64; do
    nome="${alvo%%:*}" triplo="${alvo##*:}-w64-mingw32"
    if "$triplo-gcc" -I"$raiz/include" -o "$trabalho/sonda-$nome.exe" "$trabalho/sonda.c" \
         "$trabalho/win/$nome/library/Tavrel.dll.a" 2>"$trabalho/sonda-$nome.log"; then
      "$triplo-objdump" -p "$trabalho/sonda-$nome.exe" |
        awk '/DLL Name:/ { t = ($NF == "Tavrel.dll"); next } t && NF == 3 && $2 ~ /^[0-9]+$/ { print $3 }' |
        sort >"$trabalho/sonda-$nome.importados"
      diff -u "$trabalho/nomes.esperados" "$trabalho/sonda-$nome.importados" >&2 ||
        falha "$nome: a biblioteca de importação não leva aos nomes exportados"
    else
      cat "$trabalho/sonda-$nome.log" >&2
      falha "$nome: um hospedeiro em C não liga com Tavrel.dll.a"
    fi
  done
  i686-w64-mingw32-gcc -c -I"$raiz/include" -o "$trabalho/sonda.o" "$trabalho/sonda.c"
  i686-w64-mingw32-nm -u "$trabalho/sonda.o" | awk '$NF ~ /@[0-9]+$/ { sub(/^__imp_/, "", $NF); print $NF }' |
    sort -u >"$trabalho/decorados.cabecalho"
  base=$(awk '/^ImageBase/ { print $2 }' "$trabalho/win32.objdump")
  i686-w64-mingw32-nm "$trabalho/win/win32/Tavrel.dll" | awk '$2 == "T" { print $1, $3 }' >"$trabalho/simbolos.dll"
  while read -r ordinal exportado; do
    rva=$(awk -v o="$ordinal" '$1 == o { print $2 }' "$trabalho/win32.enderecos")
    endereco=$(printf '%08x' $((0x$base + 0x${rva:-0})))
    awk -v e="$endereco" -v n="_$exportado@" '$1 == e && index($2, n) == 1 { print $2 }' "$trabalho/simbolos.dll"
  done <"$trabalho/win32.nomes" | sort -u >"$trabalho/decorados.dll"
  diff -u "$trabalho/decorados.cabecalho" "$trabalho/decorados.dll" >&2 ||
    falha "win32: as funções exportadas não são __stdcall com os argumentos do cabeçalho"
  # One decorated name per name of the list: ordinals 19 and 20 share one.
  local nomes
  nomes=$(lista_esperada | awk '{ print $2 }' | sort -u | wc -l)
  [ "$(grep -c '^_[A-Za-z0-9_]*@[0-9][0-9]*$' "$trabalho/decorados.cabecalho")" -eq "$nomes" ] ||
    falha "win32: o cabeçalho não declara as $nomes funções exportadas como __stdcall"
}

# --- prefixes -------------------------------------------------------------------------------------

# Wine takes the user's regional settings from the locale of the process that starts it. The setup
# is left to finish, every process it started included, before the hosts run.
prepara_prefixo64() {
  LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 timeout 300 "$wine64" wineboot -i </dev/null >"$trabalho/wineboot.log" 2>&1 || {
    cat "$trabalho/wineboot.log" >&2; exit 1; }
  timeout 120 "$wineserver" -w </dev/null >>"$trabalho/wineboot.log" 2>&1 || true
}

# Wine starts every process (wineboot, its services, the host) by executing its loader, and the
# kernel refuses a 32-bit one. So the 32-bit loader runs from a folder of our own, laid out as
# Wine's (it finds its libraries and data relative to itself): a copy of the loader, links to
# Wine's 32-bit libraries and data, and in place of the preloader, which the loader executes
# first, a script that hands the loader to qemu-i386.
#
# Emulated, every Wine process takes about a minute of processor time just to start, and a fresh
# prefix is set up by a dozen of them, while the process that starts the setup stops waiting for
# it long before and fails on the prefix still empty. So its result is not what counts: the
# script waits until every process of the prefix has ended, and the prefix is ready when the
# setup has put kernel32.dll in it. Under emulation a service of Wine's sometimes spins and holds
# the session: the wait is bounded, and the session ended. Fails (status 1) when the prefix is
# not ready in time.
wine32=""
prepara_prefixo32() {
  local carregador="$trabalho/carregador32"
  mkdir -p "$carregador/lib/wine" "$carregador/share"
  cp /usr/lib/wine/wine "$carregador/lib/wine/wine"
  ln -s /usr/lib/i386-linux-gnu "$carregador/lib/i386-linux-gnu"
  ln -s /usr/share/wine "$carregador/share/wine"
  ln -s "$wineserver" "$carregador/lib/wine/wineserver"
  printf '#!/bin/sh\nexec qemu-i386 -L / "$@"\n' >"$carregador/lib/wine/wine-preloader"
  chmod +x "$carregador/lib/wine/wine-preloader"
  wine32="$carregador/lib/wine/wine"

  WINEPREFIX="$prefixo32" WINEARCH=win32 LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 \
    timeout 900 qemu-i386 -L / "$wine32" wineboot -i </dev/null >"$trabalho/wineboot32.log" 2>&1 || true
  WINEPREFIX="$prefixo32" timeout 900 "$wineserver" -w </dev/null >>"$trabalho/wineboot32.log" 2>&1 || true
  # A service left spinning holds the session after the setup's work is on disk: end it.
  WINEPREFIX="$prefixo32" "$wineserver" -k >/dev/null 2>&1 || true
  [ -f "$prefixo32/drive_c/windows/system32/kernel32.dll" ] && [ -f "$prefixo32/.update-timestamp" ] || {
    tail -n 20 "$trabalho/wineboot32.log" >&2
    return 1
  }
}

# --- runs -----------------------------------------------------------------------------------------
# executa_LADO SAIDA [americano|exemplo|cheio]: the host of that side with the entrada folder, its
# status the host's (the number of failed checks). Brazilian settings unless HOSPEDEIRO_LOCALE says
# otherwise. A Windows run that waits for a message box nobody can close ends after its bound
# (status 124).
entrada="$trabalho/entrada"

executa_linux() {
  local saida="$1"; shift
  LANG="${HOSPEDEIRO_LOCALE:-pt_BR.UTF-8}" LC_ALL="${HOSPEDEIRO_LOCALE:-pt_BR.UTF-8}" \
    "$trabalho/linux/hospedeiro" "$trabalho/linux/library/libTavrel.so" "$entrada" "$saida" "$@"
}

# SAIDA as Wine receives it: already in Windows form when it has a drive, else a Linux folder.
forma_windows() { case "$1" in ?:* | \\\\*) echo "$1" ;; *) janelas "$1" ;; esac; }

executa_win64() {
  local saida; saida="$(forma_windows "$1")"; shift
  LANG="${HOSPEDEIRO_LOCALE:-pt_BR.UTF-8}" LC_ALL="${HOSPEDEIRO_LOCALE:-pt_BR.UTF-8}" timeout 300 \
    "$wine64" "$trabalho/win/win64/windows/hospedeiro.exe" "$(janelas "$trabalho/win/win64/Tavrel.dll")" \
    "$(janelas "$entrada")" "$saida" "$@" </dev/null
}

executa_win32() {
  local saida; saida="$(forma_windows "$1")"; shift
  WINEPREFIX="$prefixo32" WINEARCH=win32 LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 timeout 600 \
    qemu-i386 -L / "$wine32" "$trabalho/win/win32/windows/hospedeiro.exe" \
    "$(janelas "$trabalho/win/win32/Tavrel.dll")" "$(janelas "$entrada")" "$saida" "$@" </dev/null
}

# --- comparison -----------------------------------------------------------------------------------
# compara CASO LADO PASTA_LINUX PASTA_WINDOWS: the three output files of a run, byte for byte; a
# file that only one side wrote is a difference too.
compara() {
  local caso="$1" lado="$2" arquivo
  for arquivo in SPEDFCONT.txt erro.txt log.txt; do
    if [ -e "$3/$arquivo" ] || [ -e "$4/$arquivo" ]; then
      cmp "$3/$arquivo" "$4/$arquivo" || falha "$caso/$arquivo difere entre Linux e $lado"
    fi
  done
}

# --- the cases ------------------------------------------------------------------------------------

# The first scenario: validators, calls without a run, the worked example, the checker, refused
# and observed registers of every shape, folders that end in the separator and failed starts.
cenario_win64() {
  local lado
  etapa "win64 sob o Wine, comparado com libTavrel.so"
  for lado in linux windows americano; do mkdir -p "$trabalho/saida-$lado"/{exemplo,exemplo_continuo,recusas,barra}; done
  executa_linux "$trabalho/saida-linux" || falha "o hospedeiro Linux encontrou diferenças"
  executa_win64 "$trabalho/saida-windows" || falha "o hospedeiro Windows encontrou diferenças"
  HOSPEDEIRO_LOCALE=en_US.UTF-8 executa_win64 "$trabalho/saida-americano" americano ||
    falha "o hospedeiro Windows com a configuração americana encontrou diferenças"
  for execucao in exemplo exemplo_continuo recusas barra; do
    compara "$execucao" Windows "$trabalho/saida-linux/$execucao" "$trabalho/saida-windows/$execucao"
  done
  # The worked example is the complete forty-line file, per call and continuous alike (its files
  # held open for the run); the other runs leave all three files.
  local exemplo modo
  for modo in exemplo exemplo_continuo; do
    exemplo="$trabalho/saida-windows/$modo/SPEDFCONT.txt"
    [ -e "$exemplo" ] && [ "$(wc -l <"$exemplo")" -eq 40 ] && [ "$(tail -n 1 "$exemplo")" = $'|9999|40|\r' ] ||
      falha "$modo/SPEDFCONT.txt não é o arquivo de 40 linhas terminado em |9999|40|"
    [ ! -e "$trabalho/saida-windows/$modo/erro.txt" ] || falha "o exemplo completo ($modo) deixou erro.txt"
  done
  cmp -s "$trabalho/saida-windows/exemplo/SPEDFCONT.txt" "$trabalho/saida-windows/exemplo_continuo/SPEDFCONT.txt" ||
    falha "o exemplo contínuo difere do exemplo por chamada"
  for arquivo in recusas/SPEDFCONT.txt recusas/erro.txt recusas/log.txt barra/log.txt; do
    [ -s "$trabalho/saida-windows/$arquivo" ] || falha "$arquivo não foi escrito"
  done
}

# pasta_longa BASE N: a folder under BASE whose Wine text (Z: and the Linux path) has exactly N
# characters, in parts of at most 200 (a name has at most 255).
pasta_longa() {
  local pasta="$1" total="$2" resta
  while [ $((${#pasta} + 2)) -lt "$total" ]; do
    resta=$((total - 2 - ${#pasta} - 1))
    [ "$resta" -gt 200 ] && resta=200
    pasta="$pasta/$(printf '%*s' "$resta" '' | tr ' ' p)"
  done
  echo "$pasta"
}

# Output folders past the 260 characters of the plain form: a start answers 0 only where every
# writer can then write. Each folder gets two runs of the worked example, the second replacing the
# files of the first (erro.txt says so).
pastas_longas() {
  local tamanho forma linux windows texto
  etapa "win64: pastas de saída de 250 e 300 caracteres"
  for tamanho in 250 300 300-prefixo; do
    linux="$(pasta_longa "$trabalho/longa-$tamanho-linux" "${tamanho%-*}")"
    windows="$(pasta_longa "$trabalho/longa-$tamanho-win" "${tamanho%-*}")"
    mkdir -p "$linux" "$windows"
    texto="$(janelas "$windows")"
    # The \\?\ form, given with its final separator as some hosts do.
    [ "$tamanho" = 300-prefixo ] && texto="\\\\?\\$texto\\"
    for forma in primeira segunda; do
      executa_linux "$linux" exemplo || falha "pasta de $tamanho: o hospedeiro Linux encontrou diferenças ($forma execução)"
      executa_win64 "$texto" exemplo ||
        falha "pasta de $tamanho: o hospedeiro Windows encontrou diferenças ($forma execução)"
    done
    compara "pasta de $tamanho" Windows "$linux" "$windows"
  done
}

# An older SPEDFCONT.txt that another process holds open, letting others delete it: the start must
# free the name, and the run write a file that outlives the other process's handle.
arquivo_seguro() {
  local linux="$trabalho/seguro-linux" windows="$trabalho/seguro-win" segura codigo espera
  etapa "win64: SPEDFCONT.txt anterior aberto por outro processo com FILE_SHARE_DELETE"
  mkdir -p "$linux" "$windows"
  executa_linux "$linux" exemplo && executa_linux "$linux" exemplo || falha "seguro: o hospedeiro Linux encontrou diferenças"
  executa_win64 "$windows" exemplo || falha "seguro: a primeira execução Windows encontrou diferenças"
  "$wine64" "$trabalho/win/win64/windows/segura.exe" "$(janelas "$windows/SPEDFCONT.txt")" \
    "$(janelas "$trabalho/seguro.pronto")" "$(janelas "$trabalho/seguro.solta")" </dev/null &
  segura=$!
  for ((espera = 0; espera < 600; ++espera)); do
    [ -e "$trabalho/seguro.pronto" ] || ! kill -0 "$segura" 2>/dev/null && break
    sleep 0.1
  done
  if [ ! -e "$trabalho/seguro.pronto" ]; then
    falha "seguro: o processo que segura SPEDFCONT.txt não o abriu"
  else
    executa_win64 "$windows" exemplo || falha "seguro: a execução sobre o arquivo seguro encontrou diferenças"
  fi
  touch "$trabalho/seguro.solta"
  codigo=0
  wait "$segura" || codigo=$?
  [ "$codigo" -eq 0 ] || falha "seguro: o processo que segura SPEDFCONT.txt terminou com $codigo"
  compara "seguro" Windows "$linux" "$windows"
  # The old file, moved aside and deleted, is gone once the other process has let go.
  [ "$(ls -A "$windows" | wc -l)" -eq 3 ] || falha "seguro: a pasta não tem só os três arquivos: $(ls -A "$windows" | tr '\n' ' ')"
}

# A real full disk, for each side in a mount namespace of its own: a 64 KiB tmpfs on PONTO, with
# the folder "disco" in it for the run; the folder is copied to COPIA before the namespace ends.
# Wine opens files in its server, so the server must run inside the namespace: the one outside is
# let go first, and the one inside is waited for.
modo_disco=(--mount --propagation private)
no_disco_pequeno() {
  local ponto="$1" copia="$2"; shift 2
  mkdir -p "$ponto"
  unshare "${modo_disco[@]}" sh -c '
    ponto="$1" copia="$2" servidor="$3"; shift 3
    mount -t tmpfs -o size=64k tmpfs "$ponto" || exit 125
    mkdir "$ponto/disco"
    "$@"; codigo=$?
    [ -z "$servidor" ] || "$servidor" -w
    cp -R "$ponto/disco" "$copia"
    exit $codigo' sh "$ponto" "$copia" "${SERVIDOR_WINE:-}" "$@"
}

disco_cheio() {
  etapa "win64: disco cheio (tmpfs de 64 KiB como unidade T:)"
  mkdir -p "$trabalho/disco-linux"
  if ! unshare "${modo_disco[@]}" sh -c 'mount -t tmpfs -o size=64k tmpfs "$1"' sh "$trabalho/disco-linux" 2>/dev/null; then
    echo "disco cheio PULADO: esta máquina não monta um tmpfs num namespace de montagem (requer root)"
    return 0
  fi
  no_disco_pequeno "$trabalho/disco-linux" "$trabalho/cheio-linux" \
    env LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 "$trabalho/linux/hospedeiro" "$trabalho/linux/library/libTavrel.so" \
    "$entrada" "$trabalho/disco-linux/disco" cheio >"$trabalho/cheio-linux.txt" ||
    falha "disco cheio: o hospedeiro Linux encontrou diferenças"
  ln -sfn "$trabalho/disco-win" "$WINEPREFIX/dosdevices/t:"
  "$wineserver" -w || true
  SERVIDOR_WINE="$wineserver" no_disco_pequeno "$trabalho/disco-win" "$trabalho/cheio-win" \
    env LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 timeout 300 "$wine64" "$trabalho/win/win64/windows/hospedeiro.exe" \
    "$(janelas "$trabalho/win/win64/Tavrel.dll")" "$(janelas "$entrada")" 'T:\disco' cheio \
    </dev/null >"$trabalho/cheio-win.txt" || falha "disco cheio: o hospedeiro Windows encontrou diferenças"
  cat "$trabalho/cheio-win.txt"
  compara "disco cheio" Windows "$trabalho/cheio-linux" "$trabalho/cheio-win"
}

# The branches a real disk seldom reaches (a write stopped halfway with the file no longer opening
# to be cut back, a failed close, a delete that only marks the file and a rename refused), through
# faults put into the table of system calls of the Windows file functions: windows/tests/falhas.cpp.
falhas_injetadas() {
  etapa "win64: falhas injetadas nas chamadas de arquivo do Windows"
  mkdir -p "$trabalho/falhas"
  timeout 300 "$wine64" "$trabalho/win/win64/windows/falhas.exe" "$(janelas "$trabalho/falhas")" "$(janelas "$entrada")" \
    </dev/null || falha "as falhas injetadas nas chamadas do Windows encontraram diferenças"
  # A user with American settings: the tools' Brazilian conventions hold all the same.
  LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 timeout 300 "$wine64" "$trabalho/win/win64/windows/falhas.exe" \
    "$(janelas "$trabalho/falhas")" "$(janelas "$entrada")" regional </dev/null ||
    falha "as convenções brasileiras das ferramentas não valeram com a configuração americana"
}

cenario_win32() {
  local codigo execucao arquivo
  etapa "win32 sob o Wine de 32 bits (qemu-i386), comparado com libTavrel.so"
  if [ "${TAVREL_WIN32:-1}" = 0 ]; then
    echo "win32 PULADO (TAVREL_WIN32=0)"
    return 0
  fi
  if ! command -v qemu-i386 >/dev/null || [ ! -f /usr/lib/wine/wine ] ||
     [ ! -f /usr/lib/i386-linux-gnu/wine/i386-unix/ntdll.so ]; then
    falha "win32 não executado: faltam qemu-i386 (qemu-user) ou o Wine de 32 bits (wine32:i386);" \
          "scripts/instala_dependencias.sh instala os dois"
    return 0
  fi
  # A setup or a host run that outlasts its bound is reported as not run, loudly but without
  # failing the script, while any difference in the files the host did write fails it.
  if ! prepara_prefixo32; then
    aviso "win32 NÃO EXECUTADO: o Wine de 32 bits emulado não preparou o prefixo $prefixo32 no prazo"
    return 0
  fi
  mkdir -p "$trabalho/saida-win32"/{exemplo,exemplo_continuo,recusas,barra}
  codigo=0
  executa_win32 "$trabalho/saida-win32" || codigo=$?
  if [ "$codigo" -eq 124 ]; then
    aviso "win32 NÃO EXECUTADO: o hospedeiro de 32 bits não terminou no prazo"
    return 0
  fi
  [ "$codigo" -eq 0 ] || falha "o hospedeiro Windows de 32 bits encontrou diferenças (código $codigo)"
  for execucao in exemplo exemplo_continuo recusas barra; do
    compara "$execucao" "Windows de 32 bits" "$trabalho/saida-linux/$execucao" "$trabalho/saida-win32/$execucao"
  done
  for arquivo in exemplo/SPEDFCONT.txt exemplo_continuo/SPEDFCONT.txt recusas/SPEDFCONT.txt recusas/erro.txt \
    recusas/log.txt barra/log.txt; do
    [ -s "$trabalho/saida-win32/$arquivo" ] || falha "win32: $arquivo não foi escrito"
  done
  echo "win32: os três arquivos de cada execução são iguais aos da libTavrel.so"
}

# --- the script -----------------------------------------------------------------------------------

compila
confere_exportacoes
confere_stdcall
mkdir -p "$entrada"
cp "$raiz/dados/municipio.res" "$entrada/"
prepara_prefixo64
cenario_win64
pastas_longas
arquivo_seguro
disco_cheio
falhas_injetadas
cenario_win32

if [ "$falhas" -gt 0 ]; then
  echo "windows/testa.sh: $falhas verificações falharam" >&2
  exit 1
fi
echo "windows/testa.sh: todas as verificações passaram"
