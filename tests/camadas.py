#!/usr/bin/env python3
"""The units of library/ include only downwards: no unit includes one that includes it back, directly
or through others.

The command-line host (cli/) sees the library as a tool does: it includes, of library/ and include/,
Tavrel.h, the export list and the tools header ferramentas.h, and nothing else; any other include
is named and fails too.

A unit is a source and its header (campos.cpp and campos.h); the public header include/Tavrel.h is
the header of Tavrel.cpp, and the platform seam (plataforma/: one header, a source per concern and
platform) is one unit. Prints the include graph by unit; exits 1 naming a cycle.

    python3 tests/camadas.py [RAIZ]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def unidade(caminho, biblioteca):
    relativo = caminho.relative_to(biblioteca).as_posix()
    if relativo.startswith("plataforma/"):
        return "plataforma"
    return relativo.rsplit(".", 1)[0]


def grafo(raiz):
    biblioteca = raiz / "library"
    publico = raiz / "include"
    arquivos = [p for p in biblioteca.rglob("*") if p.suffix in (".cpp", ".h", ".def")]
    arquivos.append(publico / "Tavrel.h")
    arestas = {}
    for arquivo in arquivos:
        de = "Tavrel" if arquivo.parent == publico else unidade(arquivo, biblioteca)
        arestas.setdefault(de, set())
        for nome in INCLUDE.findall(arquivo.read_text(encoding="utf-8")):
            for base in (arquivo.parent, biblioteca, publico):
                alvo = (base / nome).resolve()
                if alvo.exists():
                    break
            else:
                continue  # a system or standard header
            if alvo == (publico / "Tavrel.h").resolve():
                para = "Tavrel"
            elif biblioteca.resolve() in alvo.parents:
                para = unidade(alvo, biblioteca.resolve())
            else:
                continue
            if para != de:
                arestas[de].add(para)
    return arestas


def ciclo(arestas):
    """A cycle as a list of units, or None."""
    estado = {}
    pilha = []

    def visita(u):
        estado[u] = 1
        pilha.append(u)
        for v in sorted(arestas.get(u, ())):
            if estado.get(v) == 1:
                return pilha[pilha.index(v):] + [v]
            if v not in estado:
                achado = visita(v)
                if achado:
                    return achado
        pilha.pop()
        estado[u] = 2
        return None

    for u in sorted(arestas):
        if u not in estado:
            achado = visita(u)
            if achado:
                return achado
    return None


CLI_PERMITIDOS = {"Tavrel.h", "exportacoes.def", "ferramentas.h"}


def inclusoes_da_cli(raiz):
    """The library headers cli/ includes that are not the three it may: (file, header) pairs."""
    biblioteca, publico = raiz / "library", raiz / "include"
    fora = []
    for arquivo in sorted((raiz / "cli").glob("*")):
        if arquivo.suffix not in (".cpp", ".h"):
            continue
        for nome in INCLUDE.findall(arquivo.read_text(encoding="utf-8")):
            if (arquivo.parent / nome).exists():
                continue  # the host's own
            if not any((base / nome).exists() for base in (biblioteca, publico)):
                continue  # a system or standard header
            if nome not in CLI_PERMITIDOS:
                fora.append((arquivo.relative_to(raiz).as_posix(), nome))
    return fora


def main():
    raiz = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    arestas = grafo(raiz)
    for u in sorted(arestas):
        print(f"{u} -> {', '.join(sorted(arestas[u])) or '(nothing)'}")
    achado = ciclo(arestas)
    if achado:
        print("cycle: " + " -> ".join(achado), file=sys.stderr)
        return 1
    fora = inclusoes_da_cli(raiz)
    for arquivo, nome in fora:
        print(f"{arquivo} includes {nome}: the command-line host sees the library through "
              f"{', '.join(sorted(CLI_PERMITIDOS))} alone", file=sys.stderr)
    if fora:
        return 1
    print(f"{len(arestas)} units, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
