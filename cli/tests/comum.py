"""What the command's Python tests share: their scratch directory, made anew, and the failures they
collect before reporting them all at the end."""
import os
import shutil

falhas = []


def confere(condicao, o_que):
    if not condicao:
        falhas.append(o_que)


def pasta_nova(caminho):
    shutil.rmtree(caminho, ignore_errors=True)
    os.makedirs(caminho)
