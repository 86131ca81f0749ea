#!/usr/bin/env python3
"""`tavrel verificar` as a script sees it: exit codes, the compiler form and the JSON form parsed
back with Python's own json module.

    verificar.py TAVREL EXEMPLO_FCONT SCRATCH_DIR
"""
import json
import os
import shutil
import subprocess
import sys

tavrel, exemplo, trabalho = sys.argv[1:4]
shutil.rmtree(trabalho, ignore_errors=True)
os.makedirs(trabalho)
falhas = []


def confere(condicao, o_que):
    if not condicao:
        falhas.append(o_que)


def roda(*argumentos):
    r = subprocess.run([tavrel, "verificar", *argumentos], capture_output=True, timeout=120)
    return r.returncode, r.stdout.decode("utf-8"), r.stderr.decode("utf-8")


with open(exemplo, "rb") as f:
    linhas = f.read().split(b"\r\n")[:-1]


def grava(nome, conteudo_linhas):
    caminho = os.path.join(trabalho, nome)
    with open(caminho, "wb") as f:
        f.write(b"".join(l + b"\r\n" for l in conteudo_linhas))
    return caminho


# The clean example: exit code 0, the summary alone.
codigo, saida, _ = roda(exemplo)
confere(codigo == 0, f"exemplo: código {codigo}")
confere(saida.startswith("Linhas lidas: ") and "Erros:        0" in saida and len(saida.splitlines()) == 3,
        f"exemplo: saída {saida!r}")

# One partida with a bad indicator, and an unknown register whose code holds a quote, a backslash,
# a control byte and a Latin-1 letter: errors, exit code 1.
quebrado = list(linhas)
i250 = next(i for i, l in enumerate(quebrado) if l.startswith(b"|I250|"))
campos = quebrado[i250].split(b"|")
campos[5] = b"X"
quebrado[i250] = b"|".join(campos)
quebrado.insert(3, b'|X"\\\x01\xe9|')
caminho = grava("quebrado.txt", quebrado)
codigo, saida, _ = roda(caminho)
confere(codigo == 1, f"quebrado: código {codigo}")
confere(f"{caminho}:{i250 + 2}: erro: I250 campo 05 (IND_DC): \"X\" não é D nem C [indicador]" in saida,
        f"quebrado: achado do indicador ausente em {saida!r}")

codigo, saida, _ = roda(caminho, "--json")
confere(codigo == 1, f"json: código {codigo}")
objetos = [json.loads(l) for l in saida.splitlines()]
chaves = {"arquivo", "linha", "registro", "campo", "nome_campo", "gravidade", "regra", "mensagem"}
achados, resumo = objetos[:-1], objetos[-1]
confere(all(set(o) == chaves for o in achados), "json: chaves dos achados")
confere(set(resumo) == {"resumo"} and set(resumo["resumo"]) == {"linhas", "erros", "avisos"}, "json: resumo")
confere(resumo["resumo"]["linhas"] == len(quebrado), f"json: linhas {resumo}")
confere(resumo["resumo"]["erros"] == sum(o["gravidade"] == "erro" for o in achados), "json: contagem de erros")
indicador = [o for o in achados if o["regra"] == "indicador"]
confere(len(indicador) == 1 and indicador[0] == {
    "arquivo": caminho, "linha": i250 + 2, "registro": "I250", "campo": 5, "nome_campo": "IND_DC",
    "gravidade": "erro", "regra": "indicador", "mensagem": "\"X\" não é D nem C"}, f"json: indicador {indicador}")
desconhecido = [o for o in achados if o["regra"] == "registro"]
confere(len(desconhecido) == 1 and desconhecido[0]["linha"] == 4 and desconhecido[0]["registro"] is None
        and desconhecido[0]["campo"] is None and '"X"\\\\x01é"' in desconhecido[0]["mensagem"],
        f"json: registro desconhecido {desconhecido}")

# A warning alone still passes.
aviso = list(linhas)
j930 = next(i for i, l in enumerate(aviso) if l.startswith(b"|J930|") and b"|900|" in l)
aviso[j930] = aviso[j930][: aviso[j930].rindex(b"|", 0, -1) + 1] + b"|"
codigo, saida, _ = roda(grava("aviso.txt", aviso))
confere(codigo == 0 and "[signatario]" in saida and "Avisos:       1" in saida, f"aviso: {codigo} {saida!r}")

# What cannot be read: exit code 2 and a message on standard error.
for nome, alvo in (("ausente", os.path.join(trabalho, "nao_existe.txt")), ("diretório", trabalho)):
    codigo, saida, erro = roda(alvo)
    confere(codigo == 2 and alvo in erro and saida == "", f"{nome}: {codigo} {saida!r} {erro!r}")
codigo, _, erro = roda(exemplo, "--entrada", trabalho)
confere(codigo == 2 and "municipio.res" in erro, f"entrada sem municipio.res: {codigo} {erro!r}")
codigo, _, _ = roda(exemplo, "--desconhecida")
confere(codigo == 2, f"opção desconhecida: {codigo}")

if falhas:
    print("\n".join(falhas), file=sys.stderr)
    sys.exit(1)
print("tavrel verificar: códigos de saída, forma de compilador e JSON conferidos")
