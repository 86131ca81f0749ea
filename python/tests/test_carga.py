"""Which library the package loads: TAVREL_BIBLIOTECA when set, else the installed names."""
import os
import pathlib
import subprocess
import sys

import pytest

from conftest import RAIZ


def importa(**ambiente):
    env = {k: v for k, v in os.environ.items() if k not in ("TAVREL_BIBLIOTECA", "LD_LIBRARY_PATH")}
    env.update(ambiente, PYTHONPATH=str(RAIZ / "python"), PYTHONDONTWRITEBYTECODE="1")
    return subprocess.run([sys.executable, "-c", "import tavrel; print(tavrel._biblioteca._name)"],
                          capture_output=True, text=True, env=env)


def test_variavel_aponta_arquivo_ausente():
    resultado = importa(TAVREL_BIBLIOTECA="/nao/existe/libTavrel.so")
    assert resultado.returncode != 0
    assert "ImportError: TAVREL_BIBLIOTECA='/nao/existe/libTavrel.so'" in resultado.stderr


def test_sem_variavel_carrega_pelo_nome_instalado():
    if "TAVREL_BIBLIOTECA" not in os.environ:
        pytest.skip("TAVREL_BIBLIOTECA não definida: não há pasta de biblioteca construída para o teste")
    pasta = pathlib.Path(os.environ["TAVREL_BIBLIOTECA"]).parent
    resultado = importa(LD_LIBRARY_PATH=str(pasta))
    assert resultado.returncode == 0, resultado.stderr
    assert resultado.stdout.strip() in ("libTavrel.so.1", "libTavrel.so")
