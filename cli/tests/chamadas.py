#!/usr/bin/env python3
"""`tavrel chamadas` read back by `tavrel gerar`: the round trip byte for byte on files this library
wrote, the same lines (outside block 9 and the X990 closings) for another writer's file, each field
the writer would change or refuse named, lines that are no register named and left out, the
rectification, and the exit codes.

    chamadas.py TAVREL RAIZ SCRATCH_DIR
"""
import os
import re
import shutil
import subprocess
import sys

from comum import confere, falhas, pasta_nova

tavrel, raiz, trabalho = sys.argv[1:4]
pasta_nova(trabalho)


def roda(*argumentos, entrada=None):
    r = subprocess.run([tavrel, *argumentos], capture_output=True, input=entrada, timeout=300)
    return r.returncode, r.stdout, r.stderr.decode("utf-8")


def grava(nome, linhas, fim=b"\r\n"):
    caminho = os.path.join(trabalho, nome)
    with open(caminho, "wb") as f:
        f.write(b"".join(l + fim for l in linhas))
    return caminho


def le(caminho):
    with open(caminho, "rb") as f:
        return f.read()


def gera(chamadas, nome):
    """`tavrel gerar` of a calls file: its exit code and the SPEDFCONT.txt written."""
    saida = os.path.join(trabalho, nome)
    os.makedirs(saida, exist_ok=True)
    codigo, _, _ = roda("gerar", chamadas, "--saida", saida)
    caminho = os.path.join(saida, "SPEDFCONT.txt")
    return codigo, le(caminho) if os.path.exists(caminho) else b""


def linhas_de(conteudo):
    return conteudo.replace(b"\r\n", b"\n").split(b"\n")[:-1]


def recalculada(linha):
    """Block 9 and the X990 closings: the writer computes them again."""
    return linha.startswith(b"|9") or linha[2:6] == b"990|"


def ida_e_volta(nome, fcont):
    """`tavrel chamadas` then `tavrel gerar`: chamadas' exit code and stderr, gerar's, the lines."""
    chamadas = os.path.join(trabalho, nome + ".chamadas.txt")
    codigo, saida, erro = roda("chamadas", fcont, "-o", chamadas)
    confere(saida == b"", f"{nome}: chamadas escreveu na saída padrão")
    codigo_gerar, escrito = gera(chamadas, nome)
    return codigo, erro, codigo_gerar, escrito


# The checker's small clean file (tests/verificacao/casos.cpp), taken from its source.
with open(os.path.join(raiz, "tests", "verificacao", "casos.cpp"), encoding="utf-8") as f:
    fonte = f.read()
bloco_base = fonte[fonte.index("const std::vector<std::string> Base = {"):]
bloco_base = bloco_base[:bloco_base.index("};")]
base = [l.encode("cp1252") for l in re.findall(r'"(\|[^"]*\|)"', bloco_base)]
caminho_base = grava("base.txt", base)

# Files this library wrote: the same SPEDFCONT.txt, byte for byte.
grande = os.path.join(trabalho, "grande.chamadas.txt")
with open(grande, "wb") as f:
    subprocess.run([tavrel, "exemplo-grande", "2001"], stdout=f, check=True)
_, fcont_grande = gera(grande, "grande_original")
caminho_grande = grava("grande.txt", linhas_de(fcont_grande))
escritos = {
    "exemplo": os.path.join(raiz, "exemplos", "esperado", "SPEDFCONT.txt"),
    "exemplo_completo": os.path.join(raiz, "tests", "golden", "exemplo_completo", "SPEDFCONT.txt"),
    "exemplo_pascal": os.path.join(raiz, "tests", "golden", "exemplo_pascal", "SPEDFCONT.txt"),
    "exemplo_grande": caminho_grande,
}
for nome, fcont in escritos.items():
    codigo, erro, codigo_gerar, escrito = ida_e_volta(nome, fcont)
    confere(codigo == 0 and erro == "", f"{nome}: código {codigo}, erro {erro!r}")
    confere(codigo_gerar == 0, f"{nome}: gerar terminou com {codigo_gerar}")
    confere(escrito == le(fcont), f"{nome}: o arquivo gerado de novo difere do original")

# Legal files of other writers: the same lines outside block 9 and the closings, and those too
# as a set (only their order and line ends differ).
# The checker's legal but unusual file (arquivos_test.cpp): Latin-1 letters in the text fields,
# all-zero balances.
incomum = list(base)
incomum[0] = b"|0000|LALU|01012011|31122011|Concei\xe7\xe3o & Filhos \xba \xaa \xa7 \xc7|11222333000181|BA||2927408|||0|"
incomum[2] = b"|I050|01012011|01|S|1|1||ATIVO \xc7\xc3\xd5|"
incomum[9] = b"|I155|1.01||0,00|C|0,00|0,00|0,00|D|"
incomum[20] = b"|J930|Jo\xe3o Concei\xe7\xe3o|52998224725|Contador|900|BA-012345/O-6|"
incomum[11] = b"|I250|1.01||100,00|D|NF 1||Venda n\xba 1 \xa7 2||"
outros = {"base": caminho_base, "incomum": grava("incomum.txt", incomum),
          "outro_programa": os.path.join(raiz, "cli", "tests", "entradas", "outro_programa.txt")}
for nome, fcont in outros.items():
    codigo, erro, codigo_gerar, escrito = ida_e_volta(nome, fcont)
    confere(codigo == 0 and erro == "", f"{nome}: código {codigo}, erro {erro!r}")
    confere(codigo_gerar == 0, f"{nome}: gerar terminou com {codigo_gerar}")
    original, novo = linhas_de(le(fcont)), linhas_de(escrito)
    confere([l for l in novo if not recalculada(l)] == [l for l in original if not recalculada(l)],
            f"{nome}: linhas diferentes fora do bloco 9")
    confere(sorted(novo) == sorted(original), f"{nome}: bloco 9 ou encerramentos diferentes")

# The calls file itself: comments before each block, regional dates, computed registers bare.
texto_chamadas = le(os.path.join(trabalho, "base.chamadas.txt")).decode("cp1252")
for bloco in "0IJM9":
    confere(re.search(rf"\n# Bloco {bloco}: [^\n]*\n(#[^\n]*\n)*\|{bloco}", texto_chamadas),
            f"chamadas: sem comentário antes do bloco {bloco}")
for esperada in ("|0000|01/01/2011|31/12/2011|", "|I150|01/01/2011|31/12/2011|", "|I200|1|15/01/2011|",
                 "|I350|31/12/2011|", "|I050|01012011|", "\n|I990|\n", "\n|9900|\n|9990|\n|9999|\n"):
    confere(esperada in texto_chamadas, f"chamadas: falta {esperada!r}")
confere(texto_chamadas.count("|9900|") == 1, "chamadas: mais de uma chamada 9900")

# Standard input, and standard output by default.
codigo, saida, erro = roda("chamadas", "-", entrada=le(caminho_base))
confere(codigo == 0 and saida == le(os.path.join(trabalho, "base.chamadas.txt")), f"entrada padrão: código {codigo}")

# Lines that are no register, and fields the writer changes or refuses: each named, the rest
# converted, exit code 1; what the writer then writes differs exactly there.
quebrado = list(base)
quebrado[0] = b"|0000|LALU|01012011|31122011| Empresa Teste Ltda|11.222.333/0001-81|XX||2927408|||0|"
quebrado[2] = b"sem barras"
quebrado[5] = b"|I999|1|"
quebrado[9] = b"|I155|1.01||0,00|D|150,00|0,00|150,00|"
quebrado[10] = b"|I200|1|31022011|100,00|X|"
quebrado[11] = b"|I250|1.01||1.000,00|D|NF\x071||Venda!||"
quebrado.insert(20, b"|J001|0|")
caminho_quebrado = grava("quebrado.txt", quebrado)
codigo, erro, codigo_gerar, escrito = ida_e_volta("quebrado", caminho_quebrado)
q = caminho_quebrado
esperado = (
    f"{q}:1: campo NOME: o gravador escreverá \"Empresa Teste Ltda\" (o arquivo tem \" Empresa Teste Ltda\")\n"
    f"{q}:1: campo CNPJ: o gravador escreverá \"11222333000181\" (o arquivo tem \"11.222.333/0001-81\")\n"
    f"{q}:1: campo UF: o gravador recusará o registro 0000 (Unidade da Federação Inválida: \"XX\")\n"
    f"{q}:3: linha fora do formato |REGISTRO|campo|...|; não convertida\n"
    f"{q}:6: registro desconhecido \"I999\"; linha não convertida\n"
    f"{q}:10: o registro I155 tem 9 campos, a linha tem 8; linha não convertida\n"
    f"{q}:11: campo DT_LCTO: o gravador escreverá \"\" (o arquivo tem \"31022011\")\n"
    f"{q}:11: campo DT_LCTO: o gravador recusará o registro I200 (Data do lançamento Inválida (DDMMAAAA): \"\")\n"
    f"{q}:12: campo VL_DC: o gravador escreverá \"1000,00\" (o arquivo tem \"1.000,00\")\n"
    f"{q}:12: campo NUM_ARQ: o gravador escreverá \"NF1\" (o arquivo tem \"NF\\x071\")\n"
    f"{q}:12: campo HIST: o gravador escreverá \"Venda\" (o arquivo tem \"Venda!\")\n"
    f"{q}:21: J001: o gravador recusará este registro: só aceita 1 no arquivo\n")
confere(codigo == 1, f"quebrado: código {codigo}")
confere(erro == esperado, f"quebrado: erro padrão\n{erro}\nesperado\n{esperado}")
novo = linhas_de(escrito)
confere(b"|I250|1.01||1000,00|D|NF1||Venda||" in novo and b"|I051|10||1.01.01.01.00|" in novo,
        "quebrado: o resto não foi convertido")
confere(not any(l.startswith((b"|0000|", b"|I200|1|")) for l in novo), "quebrado: registro recusado gravado")

# The first line must be an FCONT's 0000; an unreadable file is no file to convert: exit code 2.
for nome, linhas in (("sem_0000", base[1:]), ("outro_leiaute", [b"|0000|LECD|01012011|"] + base[1:]), ("vazio", [])):
    codigo, saida, erro = roda("chamadas", grava(nome + ".txt", linhas))
    confere(codigo == 2 and "|0000|LALU|" in erro and saida == b"", f"{nome}: código {codigo}, erro {erro!r}")
codigo, _, erro = roda("chamadas", os.path.join(trabalho, "nao_existe.txt"))
confere(codigo == 2 and "arquivo inexistente" in erro, f"inexistente: código {codigo}, erro {erro!r}")
# The output is never the input, under any name.
copia = grava("copia.txt", base)
os.symlink(copia, os.path.join(trabalho, "vinculo.txt"))
for argumentos in ((copia, "-o", os.path.join(trabalho, "vinculo.txt")), (copia, "--saida=" + copia)):
    codigo, _, erro = roda("chamadas", *argumentos)
    confere(codigo == 2 and "é o arquivo lido" in erro and le(copia) == b"".join(l + b"\r\n" for l in base),
            f"saída igual à entrada {argumentos}: código {codigo}, erro {erro!r}")

# A municipality the list of --entrada lacks is refused by the writer: named too.
sem_municipio = grava("sem_municipio.txt", [base[0].replace(b"|2927408|", b"|1234567|")] + base[1:])
codigo, _, erro = roda("chamadas", sem_municipio)
confere(codigo == 1 and erro == f"{sem_municipio}:1: campo COD_MUN: o gravador recusará o registro 0000 "
        "(Código do município do domicílio fiscal Inválido: \"1234567\")\n", f"município: código {codigo}, erro {erro!r}")

# Nor the municipality list it reads.
shutil.copytree(os.path.dirname(tavrel) if os.path.exists(os.path.join(os.path.dirname(tavrel), "municipio.res"))
                else os.path.join(raiz, "dados"), os.path.join(trabalho, "entrada"),
                ignore=lambda pasta, nomes: [n for n in nomes if n != "municipio.res"])
lista = os.path.join(trabalho, "entrada", "municipio.res")
antes = le(lista)
codigo, _, erro = roda("chamadas", copia, "--entrada", os.path.join(trabalho, "entrada"), "-o", lista)
confere(codigo == 2 and "lista de munic" in erro and le(lista) == antes, f"saída na lista: código {codigo}, erro {erro!r}")

# The rectification: M020 says so, with the receipt; the file written is clean.
recibo = "12.34.56.78.90.12.34.56.78.90-12"
chamadas_ret = os.path.join(trabalho, "retificadora.chamadas.txt")
codigo, _, erro = roda("chamadas", caminho_base, "--retificadora", recibo, "-o", chamadas_ret)
confere(codigo == 0 and erro == "", f"retificadora: código {codigo}, erro {erro!r}")
codigo_gerar, escrito = gera(chamadas_ret, "retificadora")
m020 = [l for l in linhas_de(escrito) if l.startswith(b"|M020|")]
confere(codigo_gerar == 0 and m020 == [b"|M020|10|1|" + recibo.encode() + b"|||0|A|1|||"],
        f"retificadora: gerar {codigo_gerar}, M020 {m020}")
codigo, saida, erro = roda("verificar", os.path.join(trabalho, "retificadora", "SPEDFCONT.txt"))
confere(codigo == 0, f"retificadora: verificar terminou com {codigo}: {saida!r}")
sem_m020 = grava("sem_m020.txt", [l for l in base if not l.startswith(b"|M020|")])
for argumentos, motivo in (((caminho_base, "--retificadora", "1" * 42), "até 41 caracteres, e o recibo tem 42"),
                           ((caminho_base, "--retificadora", " 123"), "não guarda o recibo como está"),
                           ((caminho_base, "--retificadora="), "o recibo está vazio"),
                           ((sem_m020, "--retificadora", recibo), "não tem o registro M020")):
    destino = os.path.join(trabalho, "nao_gravado.txt")
    codigo, _, erro = roda("chamadas", *argumentos, "-o", destino)
    confere(codigo == 2 and motivo in erro and not os.path.exists(destino),
            f"retificadora {argumentos[1:]}: código {codigo}, erro {erro!r}")

for falha in falhas:
    print("FALHA:", falha)
print("ok" if not falhas else f"{len(falhas)} falhas")
sys.exit(1 if falhas else 0)
