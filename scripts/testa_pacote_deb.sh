#!/usr/bin/env bash
# Builds the Debian packages (cpack -G DEB, prefix /usr), checks them with lintian (no error), installs
# all four with dpkg and uses only the installed files:
#   - tavrel writes the example company, compared byte for byte with exemplos/esperado/;
#   - the README's C host is built with pkg-config alone (libtavrel-dev) and runs through the
#     system's library search (libtavrel1's ldconfig trigger);
#   - the system's python3 imports tavrel from python3-tavrel, byte-compiled on install, with no
#     PYTHONPATH and no TAVREL_BIBLIOTECA, and writes a run.
# Then purges the four and checks that none of their files, nor a byte-compiled file, is left. The
# packages are purged at the end also when a check fails. Needs root (CI runs as root).
#
#   bash scripts/testa_pacote_deb.sh        (build folder: build-deb, or TAVREL_BUILD_DEB)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVREL_BUILD_DEB:-$raiz/build-deb}"
sudo_=""; [ "$(id -u)" -eq 0 ] || sudo_="sudo"
pacotes=(libtavrel1 libtavrel-dev tavrel python3-tavrel)

cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTAVREL_TESTES=OFF -DTAVREL_BENCHMARKS=OFF -DTAVREL_DEMO=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
arquivos=()
for p in "${pacotes[@]}"; do
  arquivos+=("$(ls "$build/${p}_"*.deb)")
done
printf 'pacote: %s\n' "${arquivos[@]}"

falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }

# Debian's own checker: warnings are shown, an error fails.
if command -v lintian >/dev/null; then
  relatorio="$(lintian --allow-root "${arquivos[@]}" 2>&1 || true)"
  [ -z "$relatorio" ] || printf '%s\n' "$relatorio"
  ! grep -q '^E: ' <<<"$relatorio" || falha "lintian achou erros nos pacotes"
else
  falha "lintian não está instalado (scripts/instala_dependencias.sh o instala)"
fi

trabalho="$(mktemp -d "${TMPDIR:-/tmp}/tavrel-deb.XXXXXX")"
instalados() {
  for p in "${pacotes[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'ok installed' && echo "$p"
  done
  return 0
}
remove() {
  local presentes
  presentes="$(instalados)"
  [ -z "$presentes" ] || $sudo_ dpkg --purge $presentes >/dev/null || true
  rm -rf "$trabalho"
}
trap remove EXIT
# What the packages will own, to check after the purge that nothing stays behind.
for a in "${arquivos[@]}"; do
  dpkg-deb -c "$a" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' >>"$trabalho/lista"
done
$sudo_ dpkg -i "${arquivos[@]}"

# The example company, from the installed program, library and list only.
mkdir -p "$trabalho/exemplo"
set +e
(cd "$trabalho" && LC_ALL=C /usr/bin/tavrel gerar "$raiz/exemplos/chamadas.txt" --saida "$trabalho/exemplo")
codigo=$?
set -e
# Two registers of the example are refused on purpose: exit code 1.
[ "$codigo" -eq 1 ] || falha "tavrel gerar terminou com $codigo, esperado 1"
for arquivo in SPEDFCONT.txt erro.txt log.txt; do
  cmp "$raiz/exemplos/esperado/$arquivo" "$trabalho/exemplo/$arquivo" ||
    falha "$arquivo difere de exemplos/esperado/$arquivo"
done

# The README's C host, as a host programmer builds it against the package.
[ "$(pkg-config --variable=dadosdir tavrel)" = /usr/share/tavrel ] ||
  falha "pkg-config --variable=dadosdir tavrel não é /usr/share/tavrel"
gcc -o "$trabalho/hospedeiro" "$raiz/tests/instalacao/hospedeiro.c" $(pkg-config --cflags --libs tavrel)
ldd "$trabalho/hospedeiro" | grep -Eq 'libTavrel\.so\.1 => /(usr/)?lib/[^ ]*libTavrel\.so\.1 ' ||
  falha "o hospedeiro não carrega a libTavrel.so.1 instalada"
mkdir -p "$trabalho/hospedeiro-saida"
LC_ALL=C "$trabalho/hospedeiro" "$trabalho/hospedeiro-saida" || falha "o hospedeiro terminou com $?"
tail -n 1 "$trabalho/hospedeiro-saida/SPEDFCONT.txt" | grep -q '^|9999|' ||
  falha "o hospedeiro não escreveu SPEDFCONT.txt até o 9999"

# A Python host: the system's interpreter, nothing pointing at the source tree.
ls /usr/lib/python3/dist-packages/tavrel/__pycache__/__init__.*.pyc >/dev/null 2>&1 ||
  falha "python3-tavrel não foi compilado na instalação"
mkdir -p "$trabalho/python-saida"
(cd "$trabalho" && env -u PYTHONPATH -u TAVREL_BIBLIOTECA LC_ALL=C.UTF-8 /usr/bin/python3 - "$trabalho/python-saida" <<'PY'
import sys
import tavrel

assert tavrel.__file__.startswith("/usr/lib/python3/dist-packages/"), tavrel.__file__
with tavrel.Execucao(sys.argv[1], "/usr/share/tavrel", estrito=True):
    tavrel.Registro0000("01/01/2011", "31/12/2011", "Comércio Ação Ltda", "11222333000181", "BA", "",
                        "2927408", "", "", "0")
    tavrel.RegistroI001("1")
    tavrel.RegistroI990()
    tavrel.Registro9001("0")
    tavrel.Registro9900()
    tavrel.Registro9990()
    tavrel.Registro9999()
PY
) || falha "o hospedeiro Python terminou com erro"
grep -q $'Com\xe9rcio A\xe7\xe3o Ltda' "$trabalho/python-saida/SPEDFCONT.txt" 2>/dev/null &&
  tail -n 1 "$trabalho/python-saida/SPEDFCONT.txt" | grep -q '^|9999|' ||
  falha "o hospedeiro Python não escreveu SPEDFCONT.txt em Windows-1252 até o 9999"

$sudo_ dpkg --purge "${pacotes[@]}" >/dev/null
[ -z "$(instalados)" ] || falha "dpkg --purge deixou instalados: $(instalados | tr '\n' ' ')"
while read -r arquivo; do
  [ ! -e "$arquivo" ] && [ ! -L "$arquivo" ] || falha "dpkg --purge deixou $arquivo"
done <"$trabalho/lista"
for pasta in /usr/lib/python3/dist-packages/tavrel /usr/share/tavrel /usr/lib/*/cmake/Tavrel \
             /usr/share/doc/libtavrel1 /usr/share/doc/libtavrel-dev /usr/share/doc/tavrel /usr/share/doc/python3-tavrel; do
  [ ! -e "$pasta" ] || falha "dpkg --purge deixou $pasta"
done

if [ "$falhas" -gt 0 ]; then
  echo "testa_pacote_deb.sh: $falhas verificações falharam" >&2
  exit 1
fi
echo "testa_pacote_deb.sh: os quatro pacotes passam no lintian, instalam, servem C, Python e tavrel e são removidos por inteiro"
