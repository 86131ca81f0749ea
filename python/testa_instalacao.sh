#!/usr/bin/env bash
# `pip install ./python` as the README says, offline: a virtual environment that sees Debian's
# setuptools and wheel, no build isolation, no index. Installs the package and builds its wheel from
# a copy of python/ (a build writes into the folder it builds), then imports the installed package
# from outside the source tree and calls the built library through it.
#   bash python/testa_instalacao.sh LIBRARY VERSION
set -euo pipefail
fontes="$(cd "$(dirname "$0")" && pwd)"
biblioteca="$1"
versao="$2"
trabalho="$(mktemp -d "${TMPDIR:-/tmp}/tavrel-pip.XXXXXX")"
trap 'rm -rf "$trabalho"' EXIT

cp -r "$fontes" "$trabalho/python"
rm -rf "$trabalho/python/tests"
/usr/bin/python3 -m venv --system-site-packages "$trabalho/venv"
pip=("$trabalho/venv/bin/pip" --disable-pip-version-check --no-input)
"${pip[@]}" install -q --no-build-isolation --no-index --no-deps "$trabalho/python"
"${pip[@]}" wheel -q --no-build-isolation --no-index --no-deps -w "$trabalho/dist" "$trabalho/python"

roda=("$trabalho/venv/bin/python")
roda_wheel=$(ls "$trabalho"/dist/tavrel-"$versao"-py3-none-any.whl)
conteudo="$("${roda[@]}" -m zipfile -l "$roda_wheel")"
for arquivo in tavrel/__init__.py tavrel/_exportacoes.py tavrel/py.typed; do
  grep -q "$arquivo" <<<"$conteudo" || { echo "a roda não tem $arquivo" >&2; exit 1; }
done
instalada="$("${pip[@]}" show tavrel | sed -n 's/^Version: //p')"
[ "$instalada" = "$versao" ] || { echo "pip instalou a versão '$instalada', o projeto é $versao" >&2; exit 1; }

cd "$trabalho"
TAVREL_BIBLIOTECA="$biblioteca" "${roda[@]}" - "$trabalho/venv" "$versao" <<'PY'
import sys
import tavrel

venv, versao = sys.argv[1], sys.argv[2]
assert tavrel.__file__.startswith(venv), tavrel.__file__
assert tavrel.__version__ == versao, tavrel.__version__
assert tavrel.Info_Versao() == 100
assert tavrel.vCNPJ("11222333000181") is True and tavrel.vCNPJ("11222333000182") is False
print("pip install ./python: tavrel", tavrel.__version__, "instalado em", tavrel.__file__)
PY
