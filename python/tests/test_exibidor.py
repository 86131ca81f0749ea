"""The presenter: a Python callable that lives as long as it is installed."""
import gc
import weakref

import tavrel

SEM_EXECUCAO = "-0   Função Inicia_SPEDFCONT não foi chamada antes de chamar uma função de registro"


def instala_e_esquece(bruto=False):
    """Installs a closure and drops every reference the caller could keep, but to its messages."""
    recebidas = []

    def exibidor(texto):
        recebidas.append(texto)

    tavrel.Define_Exibidor_Mensagem(exibidor, bruto=bruto)
    return recebidas, weakref.ref(exibidor)


def test_exibidor_vive_enquanto_instalado():
    recebidas, referencia = instala_e_esquece()
    gc.collect()
    assert referencia() is not None
    assert tavrel.RegistroI001("0") is False  # no run: the library says so
    assert recebidas == [SEM_EXECUCAO]

    tavrel.Define_Exibidor_Mensagem(None)
    gc.collect()
    assert referencia() is None
    assert tavrel.RegistroI001("0") is False
    assert recebidas == [SEM_EXECUCAO]


def test_exibidor_substituido():
    primeiras, primeira = instala_e_esquece()
    segundas, _ = instala_e_esquece()
    gc.collect()
    assert primeira() is None
    tavrel.RegistroI001("0")
    assert primeiras == [] and segundas == [SEM_EXECUCAO]


def test_exibidor_bruto_recebe_bytes():
    recebidas, _ = instala_e_esquece(bruto=True)
    tavrel.RegistroI001("0")
    assert recebidas == [SEM_EXECUCAO.encode("cp1252")]


def test_exibidor_precisa_ser_chamavel():
    import pytest
    with pytest.raises(TypeError):
        tavrel.Define_Exibidor_Mensagem("mostra")
