#!/usr/bin/env bash
# Builds the Debian packages (cpack -G DEB, prefix /usr, Debian's hardening flags) and checks them
# with lintian at -I: no error and no warning, and every info tag named in the README's list of those
# left, with its reason. libtavrel1 refreshes the library cache by its ldconfig trigger alone (no
# maintainer script). Installs all four with dpkg and uses only the installed files:
#   - tavrel writes the example company, compared byte for byte with exemplos/esperado/;
#   - the README's C host is built with pkg-config alone (libtavrel-dev) and runs through the
#     system's library search (libtavrel1's ldconfig trigger);
#   - the system's python3 imports tavrel from python3-tavrel, byte-compiled on install, with no
#     PYTHONPATH and no TAVREL_BIBLIOTECA, and writes a run; importlib.metadata knows the package,
#     at the project's version, and its RECORD matches the installed files;
#   - the README's Pascal example is compiled with the installed unit by the README's command, by a
#     user who cannot write into /usr/share, and runs;
#   - the copyright file has its paragraphs for the municipality list and the official tables, and
#     the checker's rules reference is in tavrel's documents.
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
  -DTAVREL_TESTES=OFF -DTAVREL_BENCHMARKS=OFF -DTAVREL_DEMO=OFF -DTAVREL_DPKG_BUILDFLAGS=ON >/dev/null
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

# Debian's own checker, down to its info tags: an error or a warning fails, and so does an info tag
# that the README's list (the lines "- `TAG`" of its section on lintian) does not explain.
if command -v lintian >/dev/null; then
  relatorio="$(lintian -I --allow-root "${arquivos[@]}" 2>&1 || true)"
  printf 'lintian -I:\n%s\n' "${relatorio:-(nada)}"
  ! grep -q '^[EW]: ' <<<"$relatorio" || falha "lintian achou erros ou avisos nos pacotes"
  explicadas="$(sed -n '/^### lintian/,/^#/p' "$raiz/README.md" | sed -n 's/^- `\([a-z0-9-]*\)`.*/\1/p')"
  for etiqueta in $(sed -n 's/^I: [^:]*: \([a-z0-9-]*\).*/\1/p' <<<"$relatorio" | sort -u); do
    grep -qx -- "$etiqueta" <<<"$explicadas" || falha "lintian: a etiqueta $etiqueta não está na lista do README"
  done
else
  falha "lintian não está instalado (scripts/instala_dependencias.sh o instala)"
fi
# The library cache: libtavrel1's trigger, and no maintainer script of its own.
controle="$(dpkg-deb --ctrl-tarfile "${arquivos[0]}" | tar -t | sed 's|^\./||')"
! grep -Eqx 'postinst|postrm|preinst|prerm' <<<"$controle" || falha "libtavrel1 tem scripts de manutenção: $controle"
[ "$(dpkg-deb --ctrl-tarfile "${arquivos[0]}" | tar -xO ./triggers)" = "activate-noawait ldconfig" ] ||
  falha "libtavrel1 não tem o gatilho activate-noawait ldconfig"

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

# The README's Pascal example, built with the installed unit by the README's command for it and run,
# by a user who cannot write into /usr/share (root hands it to nobody): fpc must put the compiled
# unit elsewhere.
comando_pascal="$(sed -n 's|^`\(fpc -Fu/usr/share/tavrel/pascal[^`]* exemplo\.pas\)`\.$|\1|p' "$raiz/README.md")"
usuario=()
[ "$(id -u)" -ne 0 ] || usuario=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
if [ -z "$comando_pascal" ]; then
  falha "o README não tem o comando fpc do exemplo Pascal com a unidade instalada"
elif ! command -v fpc >/dev/null; then
  falha "fpc não está instalado (scripts/instala_dependencias.sh o instala)"
else
  pascal="$trabalho/pascal"
  mkdir -p "$pascal/saida"
  sed -n '/^<!-- exemplo testado: pascal -->$/,/^```$/p' "$raiz/README.md" | sed '1,2d;$d' >"$pascal/exemplo.pas"
  chmod 711 "$trabalho"
  [ "$(id -u)" -ne 0 ] || chown -R nobody "$pascal"
  if (cd "$pascal" && "${usuario[@]}" env HOME="$pascal" bash -c "$comando_pascal") >"$trabalho/fpc.log" 2>&1; then
    (cd "$pascal" && "${usuario[@]}" ./exemplo saida /usr/share/tavrel) || falha "o exemplo Pascal terminou com $?"
    tail -n 1 "$pascal/saida/SPEDFCONT.txt" 2>/dev/null | grep -q '^|9999|' ||
      falha "o exemplo Pascal não escreveu SPEDFCONT.txt até o 9999"
  else
    cat "$trabalho/fpc.log" >&2
    falha "o exemplo Pascal não compila com a unidade instalada: $comando_pascal"
  fi
fi

# A Python host: the system's interpreter, nothing pointing at the source tree.
ls /usr/lib/python3/dist-packages/tavrel/__pycache__/__init__.*.pyc >/dev/null 2>&1 ||
  falha "python3-tavrel não foi compilado na instalação"
mkdir -p "$trabalho/python-saida"
versao="$(dpkg-deb -f "${arquivos[3]}" Version)"
(cd "$trabalho" && env -u PYTHONPATH -u TAVREL_BIBLIOTECA LC_ALL=C.UTF-8 /usr/bin/python3 - "$trabalho/python-saida" "${versao%-*}" <<'PY'
import base64
import hashlib
import importlib.metadata
import sys
import tavrel

assert tavrel.__file__.startswith("/usr/lib/python3/dist-packages/"), tavrel.__file__
# The package's metadata, as pip writes it: its version, and a RECORD whose every file is installed
# with the bytes it names.
assert importlib.metadata.version("tavrel") == tavrel.__version__ == sys.argv[2], importlib.metadata.version("tavrel")
distribuicao = importlib.metadata.distribution("tavrel")
registrados = [f for f in distribuicao.files if f.hash]
assert any(str(f) == "tavrel/__init__.py" for f in registrados), distribuicao.files
for f in registrados:
    conteudo = f.locate().read_bytes()
    resumo = base64.urlsafe_b64encode(hashlib.new(f.hash.mode, conteudo).digest()).rstrip(b"=").decode()
    assert resumo == f.hash.value and len(conteudo) == f.size, f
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

# Where the packaged data come from, and the rules reference of tavrel verificar.
for paragrafo in 'Files: dados/municipio.res' 'Files: dados/tabelas/\*'; do
  grep -q "^$paragrafo\$" /usr/share/doc/libtavrel1/copyright || falha "o copyright não tem o parágrafo $paragrafo"
done
cmp "$raiz/doc/regras.md" /usr/share/doc/tavrel/regras.md || falha "/usr/share/doc/tavrel/regras.md não é doc/regras.md"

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
echo "testa_pacote_deb.sh: os quatro pacotes passam no lintian -I, instalam, servem C, Pascal, Python e tavrel e são removidos por inteiro"
