"""Validators answer bool, read from the library's one-byte result."""
import pytest

import tavrel

CASOS = [
    ("vCNPJ", ("11222333000181",), True),
    ("vCNPJ", ("11222333000182",), False),
    ("vCPF", ("52998224725",), True),
    ("vCPF", ("52998224726",), False),
    ("vUF", ("BA",), True),
    ("vUF", ("XX",), False),
    ("vIND_DC", ("D",), True),
    ("vIND_DC", ("d",), False),
    ("vIND_LCTO", ("TR|",), True),
    ("vIND_MOV", ("2",), False),
    ("vCod_Leiaute", ("005|",), True),
    ("vIndicador_Situacao", (b"C",), True),
    ("vIND_CTA", (None,), False),
]


@pytest.mark.parametrize("nome,argumentos,esperado", CASOS)
def test_resposta_booleana(nome, argumentos, esperado):
    resposta = getattr(tavrel, nome)(*argumentos)
    assert type(resposta) is bool
    assert resposta is esperado


def test_argumentos_por_nome():
    assert tavrel.vCNPJ(valor="11222333000181") is True
    with pytest.raises(TypeError):
        tavrel.vCNPJ(cnpj="11222333000181")
