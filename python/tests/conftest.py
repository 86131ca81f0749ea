import os
import pathlib
import sys

import pytest

RAIZ = pathlib.Path(__file__).resolve().parents[2]

# The calls' dates are day/month/year, the form the neutral locale gives; the library reads the
# variable at each run.
os.environ["LC_ALL"] = "C"
sys.path.insert(0, str(RAIZ / "python"))

import tavrel  # noqa: E402


@pytest.fixture
def dados():
    return str(RAIZ / "dados")


@pytest.fixture
def mensagens():
    recebidas = []
    tavrel.Define_Exibidor_Mensagem(recebidas.append)
    return recebidas


@pytest.fixture(autouse=True)
def estado_limpo():
    """No run and no presenter leak from one test into the next."""
    yield
    tavrel.Finaliza_SPEDFCONT()
    tavrel.Define_Exibidor_Mensagem(None)
