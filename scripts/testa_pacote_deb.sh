#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB, prefix /usr), installs it with dpkg, and uses only the
# installed files: tavrel writes the example company, compared byte for byte with
# exemplos/esperado/; the README's C host is built with pkg-config alone and runs through the
# system's library search (the package's postinst runs ldconfig). The package is removed at the
# end, also when a check fails. Needs root (CI runs as root).
#
#   bash scripts/testa_pacote_deb.sh        (build folder: build-deb, or TAVREL_BUILD_DEB)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVREL_BUILD_DEB:-$raiz/build-deb}"
sudo_=""; [ "$(id -u)" -eq 0 ] || sudo_="sudo"

cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTAVREL_TESTES=OFF -DTAVREL_BENCHMARKS=OFF -DTAVREL_DEMO=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/tavrel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
pacote="$(ls "$build"/tavrel_*.deb)"
echo "pacote: $pacote"

trabalho="$(mktemp -d "${TMPDIR:-/tmp}/tavrel-deb.XXXXXX")"
instalado() { dpkg-query -W -f='${Status}' tavrel 2>/dev/null | grep -q 'ok installed'; }
remove() {
  if instalado; then $sudo_ dpkg -r tavrel >/dev/null || true; fi
  rm -rf "$trabalho"
}
trap remove EXIT
$sudo_ dpkg -i "$pacote"

falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }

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

$sudo_ dpkg -r tavrel
! instalado && [ ! -e /usr/bin/tavrel ] && [ ! -e /usr/share/tavrel/municipio.res ] ||
  falha "dpkg -r deixou o pacote ou arquivos dele"

if [ "$falhas" -gt 0 ]; then
  echo "testa_pacote_deb.sh: $falhas verificações falharam" >&2
  exit 1
fi
echo "testa_pacote_deb.sh: o pacote instala, gera o exemplo e é removido"
