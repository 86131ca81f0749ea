import os
import pathlib
import subprocess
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


@pytest.fixture(scope="session")
def locales(tmp_path_factory):
    """A folder for LOCPATH with en_US.UTF-8 and de_DE.UTF-8 compiled into it, whatever the machine
    has installed."""
    pasta = tmp_path_factory.mktemp("locales")
    for nome in ("en_US", "de_DE"):
        subprocess.run(["localedef", "-i", nome, "-f", "UTF-8", str(pasta / f"{nome}.UTF-8")], capture_output=True)
        assert (pasta / f"{nome}.UTF-8" / "LC_TIME").exists(), "localedef (package locales) is needed"
    return pasta
