"""The manual pages say what the program and the header say.

tavrel(1) against `tavrel --help`: the same commands, the same options, and per command the same
exit codes; every confidence tag that `tavrel verificar --regras` shows is explained in both, and
both point to the rules reference, regras.md. libtavrel(3) against Tavrel.h: every export beyond the register writers and the
validators (which it describes as families) is named in it.

    python3 man/confere_manuais.py TAVREL TAVREL_1 LIBTAVREL_3 TAVREL_H
"""
import json
import re
import subprocess
import sys


def roff_para_texto(roff):
    texto = re.sub(r"\\f[BIRP]", "", roff)
    texto = texto.replace("\\-", "-")
    return re.sub(r"^\.(B|I|BI|IB|BR|RB|IR|RI) ", "", texto, flags=re.M)


def secoes_de_uso(ajuda):
    """Each command's part of the usage text, by command."""
    partes = re.split(r"^  tavrel ", ajuda, flags=re.M)[1:]
    return {parte.split()[0]: parte for parte in partes}


def codigos_da_ajuda(parte):
    achado = re.search(r"Código de saída:(.*)", parte, re.S)
    if not achado:
        return set()
    return set(re.findall(r"(?:^|[:;])\s*([0-9]) ", achado.group(1).replace("\n", " ")))


def codigos_do_manual(manual, comando):
    achado = re.search(r"^\.B %s:$(.*?)(?=^\.PP$|^\.SH)" % re.escape(comando), manual, re.S | re.M)
    return set(re.findall(r"^\.B ([0-9])$", achado.group(1), re.M)) if achado else set()


def main(tavrel, pagina_1, pagina_3, cabecalho):
    falhas = []
    ajuda = subprocess.run([tavrel, "--help"], check=True, capture_output=True, text=True).stdout
    manual = open(pagina_1, encoding="utf-8").read()
    texto = roff_para_texto(manual)

    secoes = secoes_de_uso(ajuda)
    for comando in secoes:
        if not re.search(r"^tavrel %s\b" % re.escape(comando), texto, re.M):
            falhas.append("tavrel(1) não tem o comando %s na sinopse" % comando)
    opcoes_ajuda = set(re.findall(r"--[a-z0-9-]+", ajuda))
    opcoes_manual = set(re.findall(r"--[a-z0-9-]+", texto))
    for opcao in sorted(opcoes_ajuda - opcoes_manual):
        falhas.append("tavrel(1) não fala de %s, que --help mostra" % opcao)
    for opcao in sorted(opcoes_manual - opcoes_ajuda - {"--help", "--ajuda"}):
        falhas.append("tavrel(1) fala de %s, que --help não mostra" % opcao)
    for comando, parte in secoes.items():
        esperados = codigos_da_ajuda(parte)
        if esperados and codigos_do_manual(manual, comando) != esperados:
            falhas.append("tavrel(1): os códigos de saída de %s não são %s, os de --help"
                          % (comando, " ".join(sorted(esperados))))

    etiquetas = {json.loads(linha)["etiqueta"] for linha in subprocess.run(
        [tavrel, "verificar", "--regras", "--json"], check=True, capture_output=True, text=True).stdout.splitlines()}
    verificar = secoes.get("verificar", "")
    for etiqueta in sorted(etiquetas):
        if not re.search(r"^\s+\[%s\]\s+\S" % re.escape(etiqueta), verificar, re.M):
            falhas.append("tavrel verificar --help não explica a etiqueta [%s]" % etiqueta)
        if not re.search(r"^\[%s\]\n\S" % re.escape(etiqueta), texto, re.M):
            falhas.append("tavrel(1) não explica a etiqueta [%s]" % etiqueta)
    for nome, onde in (("tavrel verificar --help", verificar), ("tavrel(1)", texto)):
        if "regras.md" not in onde:
            falhas.append("%s não aponta a referência das regras, regras.md" % nome)

    exportacoes = re.findall(r"TAVREL_CALL (\w+)\(", open(cabecalho, encoding="utf-8").read())
    pagina_biblioteca = roff_para_texto(open(pagina_3, encoding="utf-8").read())
    for nome in exportacoes:
        if re.match(r"Registro[0-9A-Z]{4}$|v[A-Z]", nome):
            continue
        if not re.search(r"\b%s\b" % nome, pagina_biblioteca):
            falhas.append("libtavrel(3) não fala de %s" % nome)

    for falha in falhas:
        print(falha)
    if falhas:
        sys.exit(1)
    print("manuais em dia com tavrel --help e Tavrel.h")


if __name__ == "__main__":
    main(*sys.argv[1:])
