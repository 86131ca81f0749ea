#!/usr/bin/env python3
"""Each rule of the checker's registry (library/verificacao/regras.def) has its checks in the file of
its family: Regra_Id and Fim_Id, as regras.def asks for them, are defined in
library/verificacao/FAMILIA.cpp and in no other file. Exits 1 naming every rule that is elsewhere,
missing or defined twice.

    python3 tests/familias.py [RAIZ]
"""
import pathlib
import re
import sys

REGRA = re.compile(r'^TAVREL_REGRA\((\w+),\s*"[^"]*",\s*\w+,\s*([01]),\s*([01]),\s*"[^"]*",\s*"(\w+)"', re.M)
DEFINICAO = re.compile(r'^void ((?:Regra|Fim)_\w+)\(Verificador&', re.M)


def main():
    raiz = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    pasta = raiz / "library" / "verificacao"
    onde = {}
    for fonte in sorted(pasta.glob("*.cpp")):
        for nome in DEFINICAO.findall(fonte.read_text(encoding="utf-8")):
            onde.setdefault(nome, []).append(fonte.stem)
    regras = REGRA.findall((pasta / "regras.def").read_text(encoding="utf-8"))
    if not regras:
        print("regras.def: nenhuma regra lida", file=sys.stderr)
        return 1
    erros = []
    for ident, linha, fim, familia in regras:
        for prefixo, pedida in (("Regra_", linha), ("Fim_", fim)):
            if pedida != "1":
                continue
            arquivos = onde.get(prefixo + ident, [])
            if arquivos != [familia]:
                erros.append(f"{prefixo}{ident}: família {familia}, definida em {', '.join(arquivos) or 'nenhum arquivo'}")
    for erro in erros:
        print(erro, file=sys.stderr)
    if erros:
        return 1
    print(f"{len(regras)} regras, cada uma no arquivo da sua família")
    return 0


if __name__ == "__main__":
    sys.exit(main())
