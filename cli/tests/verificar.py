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

from comum import confere, falhas, pasta_nova

tavrel, exemplo, trabalho = sys.argv[1:4]
pasta_nova(trabalho)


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

# The file's bytes read as Windows-1252 in every output: 0x93 is the opening quote U+201C, not the
# control character U+0093; a byte the code page leaves undefined (0x9D) is its own code point.
aspas = list(linhas)
i250s = [i for i, l in enumerate(aspas) if l.startswith(b"|I250|")][:2]
for i, byte in zip(i250s, (b"\x93", b"\x9d")):
    partes = aspas[i].split(b"|")
    partes[5] = byte
    aspas[i] = b"|".join(partes)
caminho_aspas = grava("aspas.txt", aspas)
_, saida_aspas, _ = roda(caminho_aspas)
for i, letra in zip(i250s, ("\u201c", "\x9d")):
    confere(f"{caminho_aspas}:{i + 1}: erro: I250 campo 05 (IND_DC): \"{letra}\" não é D nem C [indicador]" in saida_aspas,
            f"aspas: compilador {saida_aspas!r}")
_, saida_aspas, _ = roda(caminho_aspas, "--json")
mensagens = [json.loads(l).get("mensagem") for l in saida_aspas.splitlines()]
confere(["\"\u201c\" não é D nem C", "\"\x9d\" não é D nem C"] == mensagens[:2], f"aspas: json {mensagens}")

# A file that cannot be read: exit code 2, the reason on standard error; in JSON the report says it
# too, as JSON, and the compiler form leaves standard output empty.
ausente = os.path.join(trabalho, "nao_existe.txt")
codigo, saida, erro = roda(ausente, "--json")
confere(codigo == 2 and "arquivo inexistente" in erro, f"ausente: json {codigo} {erro!r}")
confere([json.loads(l) for l in saida.splitlines()] == [{"falha": {"arquivo": ausente, "mensagem": "arquivo inexistente"}}],
        f"ausente: json {saida!r}")
codigo, saida, erro = roda(ausente)
confere(codigo == 2 and saida == "" and "arquivo inexistente" in erro, f"ausente: compilador {codigo} {saida!r} {erro!r}")

# The rules as a script reads them, and a rule turned off.
codigo, saida, _ = roda("--regras", "--json")
regras = [json.loads(l) for l in saida.splitlines()]
confere(codigo == 0 and regras, f"regras: código {codigo}")
# A published rule that is not checked has no severity and says why.
confere(all(set(r) == {"regra", "gravidade", "verificada", "familia", "rotulo", "etiqueta", "descricao"}
            and r["gravidade"] in ("erro", "aviso") and r["verificada"] is True
            or set(r) == {"regra", "gravidade", "verificada", "motivo", "familia", "rotulo", "etiqueta", "descricao"}
            and r["gravidade"] is None and r["verificada"] is False and r["motivo"] for r in regras),
        "regras: chaves")
confere(any(r["verificada"] is False for r in regras), "regras: nenhuma não verificada")
nomes = [r["regra"] for r in regras]
confere(len(set(nomes)) == len(nomes) and {"indicador", "registro", "totais"} <= set(nomes), f"regras: nomes {nomes}")
codigo, saida, _ = roda("--regras")
confere(codigo == 0 and [l.split()[0] for l in saida.splitlines()] == nomes, f"regras: texto {saida!r}")
codigo, saida, _ = roda(caminho, "--sem", "indicador,registro")
confere(codigo == 1 and "[indicador]" not in saida and "[registro]" not in saida and "[totais]" in saida,
        f"sem: {codigo} {saida!r}")
codigo, _, erro = roda(caminho, "--sem", "indicador,nenhuma")
confere(codigo == 2 and '"nenhuma"' in erro, f"sem desconhecida: {codigo} {erro!r}")
codigo, _, _ = roda("--regras", caminho)
confere(codigo == 2, f"regras com arquivo: código {codigo}")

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

# Standard input, named "-" or read through a pipe's own path while its writer is there.
with open(exemplo, "rb") as f:
    bytes_exemplo = f.read()
for nome, argumento in (("-", "-"), ("/dev/stdin", "/dev/stdin")):
    r = subprocess.run([tavrel, "verificar", argumento], input=bytes_exemplo, capture_output=True, timeout=120)
    confere(r.returncode == 0 and r.stdout.decode().startswith("Linhas lidas: ") and r.stderr == b"",
            f"{nome}: {r.returncode} {r.stdout!r} {r.stderr!r}")
r = subprocess.run([tavrel, "verificar", "-"], input=open(caminho, "rb").read(), capture_output=True, timeout=120)
confere(r.returncode == 1 and f"-:{i250 + 2}: erro: I250 campo 05 (IND_DC)".encode() in r.stdout,
        f"- quebrado: {r.returncode} {r.stdout[:300]!r}")

# A pipe named by its /dev/fd path, as the shell's <(comando) gives it: read while a program writes.
leitura, escrita = os.pipe()
gerador = subprocess.Popen(["cat", exemplo], stdout=escrita)
os.close(escrita)
r = subprocess.run([tavrel, "verificar", f"/dev/fd/{leitura}"], pass_fds=(leitura,), capture_output=True, timeout=120)
os.close(leitura)
gerador.wait(timeout=120)
confere(r.returncode == 0 and r.stdout.decode().startswith("Linhas lidas: "), f"/dev/fd: {r.returncode} {r.stderr!r}")

# A FIFO nobody writes to: refused at once (the time-out only stops a program that waits).
fifo = os.path.join(trabalho, "fifo")
os.mkfifo(fifo)
try:
    codigo, saida, erro = roda(fifo)
    confere(codigo == 2 and saida == "" and "não é um arquivo regular" in erro, f"fifo: {codigo} {saida!r} {erro!r}")
except subprocess.TimeoutExpired:
    confere(False, "fifo: tavrel verificar esperou por quem escrevesse")

# A report that cannot reach standard output says so on standard error.
with open("/dev/full", "wb") as cheio:
    r = subprocess.run([tavrel, "verificar", exemplo], stdout=cheio, stderr=subprocess.PIPE, timeout=120)
erro = r.stderr.decode()
confere(r.returncode == 2 and "não foi possível escrever o relatório na saída padrão" in erro,
        f"/dev/full: {r.returncode} {erro!r}")

# Standard output appended to the file under check would be read back without end: refused, the
# file as it was.
copia = grava("anexado.txt", quebrado)
antes = open(copia, "rb").read()
with open(copia, "ab") as anexo:
    r = subprocess.run([tavrel, "verificar", copia], stdout=anexo, stderr=subprocess.PIPE, timeout=120)
confere(r.returncode == 2 and "próprio arquivo verificado" in r.stderr.decode() and open(copia, "rb").read() == antes,
        f"saída no próprio arquivo: {r.returncode} {r.stderr!r}")
with open(copia, "rb") as entrada_padrao, open(copia, "ab") as anexo:
    r = subprocess.run([tavrel, "verificar", "-"], stdin=entrada_padrao, stdout=anexo, stderr=subprocess.PIPE,
                       timeout=120)
confere(r.returncode == 2 and open(copia, "rb").read() == antes, f"- na própria saída: {r.returncode} {r.stderr!r}")

# The same guard keeps the inputs read: standard output appended to the municipality list or to a
# table of the input folder is refused, the file as it was.
entrada = os.path.join(trabalho, "entrada_guardada")
os.makedirs(os.path.join(entrada, "tabelas"))
shutil.copy(os.path.join(os.path.dirname(tavrel), "municipio.res"), entrada)
for tabela in os.listdir(os.path.join(os.path.dirname(tavrel), "tabelas")):
    shutil.copy(os.path.join(os.path.dirname(tavrel), "tabelas", tabela), os.path.join(entrada, "tabelas"))
for lido in ("municipio.res", os.path.join("tabelas", "uf.txt")):
    caminho_lido = os.path.join(entrada, lido)
    antes = open(caminho_lido, "rb").read()
    with open(caminho_lido, "ab") as anexo:
        r = subprocess.run([tavrel, "verificar", "--entrada", entrada, exemplo], stdout=anexo, stderr=subprocess.PIPE,
                           timeout=120)
    confere(r.returncode == 2 and "arquivos que a verificação lê" in r.stderr.decode()
            and open(caminho_lido, "rb").read() == antes, f"saída em {lido}: {r.returncode} {r.stderr!r}")

if falhas:
    print("\n".join(falhas), file=sys.stderr)
    sys.exit(1)
print("tavrel verificar: códigos de saída, forma de compilador e JSON conferidos")
