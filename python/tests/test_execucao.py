"""A run as a context manager: clear exceptions when the start fails, the run always ended."""
import os

import pytest

import tavrel


def test_inicio_que_falha(tmp_path, dados, mensagens):
    with pytest.raises(tavrel.InicioFalhou) as erro:
        with tavrel.Execucao(str(tmp_path / "nao_existe"), dados):
            pytest.fail("the block must not run")
    assert erro.value.resultado == -2
    assert "-2" in str(erro.value)
    assert mensagens  # the library told the presenter why
    assert tavrel.RegistroI001("0") is False  # no run is active
    with tavrel.Execucao(str(tmp_path), dados):
        assert tavrel.RegistroI001("0") is True


def test_execucao_ja_ativa(tmp_path, dados):
    (tmp_path / "outra").mkdir()
    with tavrel.Execucao(str(tmp_path), dados):
        with pytest.raises(tavrel.ExecucaoAtiva) as erro:
            with tavrel.Execucao(str(tmp_path / "outra"), dados):
                pytest.fail("the block must not run")
        assert erro.value.resultado == -1
        assert isinstance(erro.value, tavrel.InicioRecusado)
        assert tavrel.RegistroI001("0") is True  # the first run goes on
    assert (tmp_path / "SPEDFCONT.txt").read_bytes() == b"|I001|0|\r\n"
    assert not (tmp_path / "outra" / "SPEDFCONT.txt").exists()


def test_excecao_no_bloco_encerra_a_execucao(tmp_path, dados):
    with pytest.raises(KeyError):
        with tavrel.Execucao(str(tmp_path), dados):
            tavrel.RegistroI001("0")
            raise KeyError("host")
    assert (tmp_path / "log.txt").exists()  # Finaliza_SPEDFCONT wrote the statistics
    assert tavrel.RegistroI001("0") is False
    assert tavrel.Inicia_SPEDFCONT(str(tmp_path), dados) == 0
    tavrel.Finaliza_SPEDFCONT()


def test_escritor_responde_ou_levanta(tmp_path, dados):
    with tavrel.Execucao(str(tmp_path), dados):
        assert tavrel.RegistroI001("9") is False
        with pytest.raises(tavrel.Recusado) as erro:
            tavrel.RegistroI001("9", estrito=True)
        assert erro.value.funcao == "RegistroI001" and erro.value.resultado == -1
    with tavrel.Execucao(str(tmp_path), dados, estrito=True):
        with pytest.raises(tavrel.Recusado):
            tavrel.RegistroI001("9")
        assert tavrel.RegistroI001("9", estrito=False) is False
    assert tavrel.RegistroI001("9") is False  # the run's choice ended with it


def test_execucao_crua(tmp_path, dados):
    assert tavrel.Info_Versao() == 100
    assert tavrel.Inicia_SPEDFCONT(str(tmp_path), dados) == 0
    assert tavrel.Inicia_SPEDFCONT(str(tmp_path), dados) == -1
    tavrel.Trata_SPEDFCONT("qualquer")
    tavrel.Finaliza_SPEDFCONT()
    tavrel.Finaliza_SPEDFCONT()  # without a run: nothing


def abertos_pelo_processo():
    """The files this process holds open (Linux)."""
    pasta = "/proc/self/fd"
    caminhos = set()
    for fd in os.listdir(pasta):
        try:
            caminhos.add(os.readlink(os.path.join(pasta, fd)))
        except OSError:
            pass
    return caminhos


@pytest.mark.skipif(not os.path.isdir("/proc/self/fd"), reason="sem /proc")
@pytest.mark.parametrize("continuo", [False, True], ids=["por_chamada", "continuo"])
def test_modo_continuo_segura_o_arquivo(tmp_path, dados, continuo):
    """The one difference a host sees: in a continuous run the file stays open between calls; the
    lines are in it after each call all the same."""
    fcont = str(tmp_path / "SPEDFCONT.txt")
    with tavrel.Execucao(str(tmp_path), dados, continuo=continuo):
        assert tavrel.RegistroI001("0") is True
        assert (tmp_path / "SPEDFCONT.txt").read_bytes() == b"|I001|0|\r\n"
        assert (fcont in abertos_pelo_processo()) == continuo
        assert tavrel.Define_Modo_Continuo(not continuo) == -1
    assert fcont not in abertos_pelo_processo()
    # The next run is per call again, and a failed start does not carry the choice over.
    with pytest.raises(tavrel.InicioFalhou):
        with tavrel.Execucao(str(tmp_path / "nao_existe"), dados, continuo=True):
            pass
    with tavrel.Execucao(str(tmp_path), dados):
        assert tavrel.RegistroI001("0") is True
        assert fcont not in abertos_pelo_processo()
