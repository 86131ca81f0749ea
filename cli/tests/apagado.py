#!/usr/bin/env python3
"""A SPEDFCONT.txt that another program deletes while `tavrel gerar` runs: in the continuous mode (the
command's default) the lines written after that are lost with the deleted file, so the run says so
and exits with 3; with --por-chamada the next line creates the file anew and the run has nothing to
report. The calls come through a FIFO, so that the deletion falls between two calls; comment lines
after the first calls fill the blocks the program reads, so that it writes those calls before it
waits for the rest.

    apagado.py TAVREL ENTRADA SCRATCH_DIR
"""
import os
import subprocess
import sys
import time

from comum import falhas, pasta_nova

tavrel, entrada, trabalho = sys.argv[1:4]
pasta_nova(trabalho)
ANTES = b"|0000|01/01/2011|31/12/2011|Nome empresarial|11222333000181|BA||2927408||1|1|\n|I001|0|\n"
ENCHIMENTO = b"# enchimento" + b"." * 50 + b"\n"
DEPOIS = b"|I990|\n"


def linhas(caminho):
    try:
        with open(caminho, "rb") as f:
            return f.read().count(b"\r\n")
    except FileNotFoundError:
        return -1


for modo, opcoes in (("continuo", []), ("por_chamada", ["--por-chamada"])):
    pasta = os.path.join(trabalho, modo)
    os.makedirs(pasta)
    cano = os.path.join(pasta, "chamadas")
    os.mkfifo(cano)
    fcont = os.path.join(pasta, "SPEDFCONT.txt")
    programa = subprocess.Popen([tavrel, "gerar", cano, "--saida", pasta, "--entrada", entrada, *opcoes],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=dict(os.environ, LC_ALL="C.UTF-8"))
    with open(cano, "wb") as escrita:
        escrita.write(ANTES + ENCHIMENTO * (200 * 1024 // len(ENCHIMENTO)))
        escrita.flush()
        limite = time.monotonic() + 60
        while linhas(fcont) < 2 and time.monotonic() < limite:
            time.sleep(0.01)
        os.remove(fcont)
        escrita.write(DEPOIS)
    saida, erro = programa.communicate(timeout=60)
    erro = erro.decode("utf-8", "replace")
    if modo == "continuo":
        if programa.returncode != 3 or "Arquivo apagado ou substituído por outro programa durante a geração: " not in erro:
            falhas.append(f"{modo}: código {programa.returncode}, erro padrão {erro!r}")
    elif programa.returncode != 0 or erro or linhas(fcont) != 1:
        falhas.append(f"{modo}: código {programa.returncode}, {linhas(fcont)} linhas, erro padrão {erro!r}")

if falhas:
    print("\n".join(falhas), file=sys.stderr)
    sys.exit(1)
print("tavrel gerar: arquivo apagado durante a geração avisado no modo contínuo")
