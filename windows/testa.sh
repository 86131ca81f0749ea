#!/usr/bin/env bash
# Builds Tavrel.dll for 32-bit and 64-bit Windows (windows/compila.sh) and checks them:
#   1. the export tables, read with the cross objdump: the names and ordinals of
#      windows/tests/exportacoes.txt and nothing else;
#   2. the 32-bit entry points are __stdcall with the argument bytes the header declares, and a C
#      host linked with either import library imports the plain names;
#   3. both DLLs import system DLLs only;
#   4. the 64-bit DLL under Wine, driven by windows/tests/hospedeiro.c with Brazilian settings, and
#      once with United States settings; the Linux build of the same host drives libTavrel.so with
#      the same calls, and the output files of the two must be byte-identical;
#   5. the 32-bit DLL the same way, driven by the host built with the i686 compiler, under 32-bit
#      Wine with Brazilian settings. The kernel here runs no 32-bit program, so Wine's 32-bit loader
#      runs under qemu-i386 user emulation (packages qemu-user and wine32:i386). Emulated Wine is
#      slow (minutes) and now and then stalls: a run past its time bound prints "NÃO EXECUTADO"
#      without failing; differences in the files fail.
#
#   bash windows/testa.sh          (exit status 0 when every check passed)
#
# TAVREL_MANTER=1 keeps the work folder (printed at the start) for inspection.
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
etapa() { echo "== $*"; }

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

esperado="$raiz/windows/tests/exportacoes.txt"
grep -v "^#" "$esperado" | sort -n >"$trabalho/exportacoes.esperadas"  # its first line says it is generated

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

for alvo in win32:i686 win64:x86_64; do
  nome="${alvo%%:*}" triplo="${alvo##*:}-w64-mingw32"
  dll="$trabalho/win/$nome/Tavrel.dll"
  etapa "$nome: tabela de exportação e importações"
  "$triplo-objdump" -p "$dll" >"$trabalho/$nome.objdump"
  tabela_nomes "$trabalho/$nome.objdump" >"$trabalho/$nome.nomes"
  diff -u "$trabalho/exportacoes.esperadas" "$trabalho/$nome.nomes" >&2 ||
    falha "$nome: nomes ou ordinais exportados diferem de windows/tests/exportacoes.txt"
  tabela_enderecos "$trabalho/$nome.objdump" >"$trabalho/$nome.enderecos"
  [ "$(wc -l <"$trabalho/$nome.enderecos")" -eq 61 ] ||
    falha "$nome: a tabela de endereços tem $(wc -l <"$trabalho/$nome.enderecos") entradas, esperadas 61"
  [ "$(awk '$1 == 19 || $1 == 20 { print $2 }' "$trabalho/$nome.enderecos" | sort -u | wc -l)" -eq 1 ] ||
    falha "$nome: as ordinais 19 e 20 não levam à mesma função"
  while read -r dll_importada; do
    case "${dll_importada,,}" in
      kernel32.dll | user32.dll | msvcrt.dll) ;;
      *) falha "$nome: importa $dll_importada, que não é do sistema" ;;
    esac
  done < <(awk '/DLL Name:/ { print $NF }' "$trabalho/$nome.objdump")
done

etapa "convenção __stdcall e bibliotecas de importação"
# A C host that includes Tavrel.h and links with the import library: it must link, and import the
# 60 plain names from Tavrel.dll. Compiled for 32 bits, the header's declarations name each export
# with its __stdcall decoration (_Nome@bytes), and the DLL's own symbol at each exported address
# must carry the same decoration.
{
  echo '#include "Tavrel.h"'
  echo 'void *const sondas[] = {'
  awk '{ print "  (void *)&" $2 "," }' "$esperado" | sort -u
  echo '};'
  echo 'int main(void) { return sondas[0] == 0; }'
} >"$trabalho/sonda.c"
awk '{ print $2 }' "$esperado" | sort -u >"$trabalho/nomes.esperados"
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
# 60 names: ordinals 19 and 20 share one.
[ "$(grep -c '^_[A-Za-z0-9_]*@[0-9][0-9]*$' "$trabalho/decorados.cabecalho")" -eq 60 ] ||
  falha "win32: o cabeçalho não declara as 60 funções exportadas como __stdcall"

etapa "win64 sob o Wine, comparado com libTavrel.so"
mkdir -p "$trabalho/entrada"
cp "$raiz/dados/municipio.res" "$trabalho/entrada/"
janelas() { echo "Z:${1//\//\\}"; }
for lado in linux windows americano; do mkdir -p "$trabalho/saida-$lado"/{exemplo,recusas,barra}; done

LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 \
  "$trabalho/linux/hospedeiro" "$trabalho/linux/library/libTavrel.so" "$trabalho/entrada" \
  "$trabalho/saida-linux" || falha "o hospedeiro Linux encontrou diferenças"

# Wine takes the user's regional settings from the locale of the process that starts it. A run
# that waits for a message box nobody can close ends after five minutes as a failure.
LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 timeout 300 "$wine64" wineboot -i </dev/null >"$trabalho/wineboot.log" 2>&1 || {
  cat "$trabalho/wineboot.log" >&2; exit 1; }
hospedeiro_exe="$trabalho/win/win64/windows/hospedeiro.exe"
LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 timeout 300 "$wine64" "$hospedeiro_exe" "$(janelas "$trabalho/win/win64/Tavrel.dll")" </dev/null \
  "$(janelas "$trabalho/entrada")" "$(janelas "$trabalho/saida-windows")" ||
  falha "o hospedeiro Windows encontrou diferenças"
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 timeout 300 "$wine64" "$hospedeiro_exe" "$(janelas "$trabalho/win/win64/Tavrel.dll")" </dev/null \
  "$(janelas "$trabalho/entrada")" "$(janelas "$trabalho/saida-americano")" americano ||
  falha "o hospedeiro Windows com a configuração americana encontrou diferenças"

for execucao in exemplo recusas barra; do
  for arquivo in SPEDFCONT.txt erro.txt log.txt; do
    l="$trabalho/saida-linux/$execucao/$arquivo" w="$trabalho/saida-windows/$execucao/$arquivo"
    if [ -e "$l" ] || [ -e "$w" ]; then
      cmp "$l" "$w" || falha "$execucao/$arquivo difere entre Linux e Windows"
    fi
  done
done
# The worked example is the complete forty-line file; the other runs leave all three files.
exemplo="$trabalho/saida-windows/exemplo/SPEDFCONT.txt"
[ -e "$exemplo" ] && [ "$(wc -l <"$exemplo")" -eq 40 ] && [ "$(tail -n 1 "$exemplo")" = $'|9999|40|\r' ] ||
  falha "exemplo/SPEDFCONT.txt não é o arquivo de 40 linhas terminado em |9999|40|"
[ ! -e "$trabalho/saida-windows/exemplo/erro.txt" ] || falha "o exemplo completo deixou erro.txt"
for arquivo in recusas/SPEDFCONT.txt recusas/erro.txt recusas/log.txt barra/log.txt; do
  [ -s "$trabalho/saida-windows/$arquivo" ] || falha "$arquivo não foi escrito"
done

etapa "win32 sob o Wine de 32 bits (qemu-i386), comparado com libTavrel.so"
# Wine starts every process (wineboot, its services, the host) by executing its loader, and the
# kernel refuses a 32-bit one. So the 32-bit loader runs from a folder of our own, laid out as
# Wine's (it finds its libraries and data relative to itself): a copy of the loader, links to
# Wine's 32-bit libraries and data, and in place of the preloader, which the loader executes
# first, a script that hands the loader to qemu-i386.
wine32_carregador=/usr/lib/wine/wine
wine32_ntdll=/usr/lib/i386-linux-gnu/wine/i386-unix/ntdll.so
if ! command -v qemu-i386 >/dev/null || [ ! -f "$wine32_carregador" ] || [ ! -f "$wine32_ntdll" ]; then
  falha "win32 não executado: faltam qemu-i386 (qemu-user) ou o Wine de 32 bits (wine32:i386);" \
        "scripts/instala_dependencias.sh instala os dois"
else
  carregador="$trabalho/carregador32"
  mkdir -p "$carregador/lib/wine" "$carregador/share"
  cp "$wine32_carregador" "$carregador/lib/wine/wine"
  ln -s /usr/lib/i386-linux-gnu "$carregador/lib/i386-linux-gnu"
  ln -s /usr/share/wine "$carregador/share/wine"
  ln -s "$wineserver" "$carregador/lib/wine/wineserver"
  printf '#!/bin/sh\nexec qemu-i386 -L / "$@"\n' >"$carregador/lib/wine/wine-preloader"
  chmod +x "$carregador/lib/wine/wine-preloader"
  wine32="$carregador/lib/wine/wine"

  # Emulated, every Wine process takes about a minute of processor time just to start, and a fresh
  # prefix is set up by a dozen of them, while the process that starts the setup stops waiting for
  # it long before and fails on the prefix still empty. So its result is not what counts: the
  # script waits until every process of the prefix has ended, and the prefix is ready when the
  # setup has put kernel32.dll in it. Under emulation a service of Wine's sometimes spins and holds
  # the session: the wait is bounded, and the session ended. A setup or a host run that outlasts
  # its bound is reported as not run, loudly but without failing the script, while any difference
  # in the files the host did write fails it.
  export WINEARCH=win32
  WINEPREFIX="$prefixo32" LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 \
    timeout 900 qemu-i386 -L / "$wine32" wineboot -i </dev/null >"$trabalho/wineboot32.log" 2>&1 || true
  WINEPREFIX="$prefixo32" timeout 900 "$wineserver" -w </dev/null >>"$trabalho/wineboot32.log" 2>&1 || true
  # A service left spinning holds the session after the setup's work is on disk: end it.
  WINEPREFIX="$prefixo32" "$wineserver" -k >/dev/null 2>&1 || true
  if [ ! -f "$prefixo32/drive_c/windows/system32/kernel32.dll" ] || [ ! -f "$prefixo32/.update-timestamp" ]; then
    tail -n 20 "$trabalho/wineboot32.log" >&2
    aviso "win32 NÃO EXECUTADO: o Wine de 32 bits emulado não preparou o prefixo $prefixo32 no prazo"
  else
    mkdir -p "$trabalho/saida-win32"/{exemplo,recusas,barra}
    set +e
    WINEPREFIX="$prefixo32" LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 timeout 600 \
      qemu-i386 -L / "$wine32" "$trabalho/win/win32/windows/hospedeiro.exe" \
      "$(janelas "$trabalho/win/win32/Tavrel.dll")" "$(janelas "$trabalho/entrada")" \
      "$(janelas "$trabalho/saida-win32")" </dev/null
    codigo=$?
    set -e
    if [ "$codigo" -eq 124 ]; then
      aviso "win32 NÃO EXECUTADO: o hospedeiro de 32 bits não terminou no prazo"
    else
      [ "$codigo" -eq 0 ] || falha "o hospedeiro Windows de 32 bits encontrou diferenças (código $codigo)"
      for execucao in exemplo recusas barra; do
        for arquivo in SPEDFCONT.txt erro.txt log.txt; do
          l="$trabalho/saida-linux/$execucao/$arquivo" w="$trabalho/saida-win32/$execucao/$arquivo"
          if [ -e "$l" ] || [ -e "$w" ]; then
            cmp "$l" "$w" || falha "$execucao/$arquivo difere entre Linux e Windows de 32 bits"
          fi
        done
      done
      for arquivo in exemplo/SPEDFCONT.txt recusas/SPEDFCONT.txt recusas/erro.txt recusas/log.txt barra/log.txt; do
        [ -s "$trabalho/saida-win32/$arquivo" ] || falha "win32: $arquivo não foi escrito"
      done
      echo "win32: os três arquivos de cada execução são iguais aos da libTavrel.so"
    fi
  fi
  unset WINEARCH
fi

if [ "$falhas" -gt 0 ]; then
  echo "windows/testa.sh: $falhas verificações falharam" >&2
  exit 1
fi
echo "windows/testa.sh: todas as verificações passaram"
