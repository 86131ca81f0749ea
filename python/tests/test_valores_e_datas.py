"""Amounts as int and Decimal, dates as datetime.date: the text the library receives, and what it
writes from it; refused forms raise before the library is called."""
import datetime
from decimal import Decimal

import pytest

import tavrel


@pytest.mark.parametrize("valor, texto", [
    (500, "500,00"),
    (0, "0,00"),
    (Decimal("500"), "500,00"),
    (Decimal("1234.5"), "1234,50"),
    (Decimal("0.10"), "0,10"),
    (Decimal("1.500"), "1,50"),  # three digits, but the value needs only two: nothing is rounded
    (Decimal("-0"), "0,00"),
    (Decimal("12345678901234567.89"), "12345678901234567,89"),
    ("12,34", "12,34"),
    (None, None),
])
def test_valor_aceito(valor, texto):
    assert tavrel._valor("RegistroI155", "vl_deb", valor) == texto


@pytest.mark.parametrize("valor, erro, trecho", [
    (Decimal("1.005"), ValueError, "mais de duas casas"),
    (Decimal("0.001"), ValueError, "mais de duas casas"),
    (-1, ValueError, "negativo"),
    (Decimal("-0.01"), ValueError, "negativo"),
    (Decimal("NaN"), ValueError, "finito"),
    (Decimal("Infinity"), ValueError, "finito"),
    (1.5, TypeError, "float"),
    (500.0, TypeError, "float"),
    (True, TypeError, "bool"),
])
def test_valor_recusado_antes_da_biblioteca(tmp_path, dados, valor, erro, trecho):
    with tavrel.Execucao(str(tmp_path), dados):
        with pytest.raises(erro) as levantado:
            tavrel.RegistroI155("1.01", "", "0,00", "D", valor, "0,00", "0,00", "D")
    assert "RegistroI155" in str(levantado.value) and "vl_deb" in str(levantado.value)
    assert trecho in str(levantado.value)
    assert not (tmp_path / "SPEDFCONT.txt").exists() and not (tmp_path / "erro.txt").exists()  # nothing reached it


def test_valores_e_data_escritos(tmp_path, dados):
    with tavrel.Execucao(str(tmp_path), dados, estrito=True):
        tavrel.RegistroI050(datetime.date(2010, 1, 2), "01", "A", "2", "1.01", "", "Caixa")
        tavrel.RegistroI100(dt_alt=datetime.datetime(2010, 3, 4, 15, 30), cod_ccus="1", ccus="Centro")
        tavrel.RegistroI155("1.01", "", Decimal("1234.5"), "D", 500, Decimal("0"), "1734,50", "D")
    linhas = (tmp_path / "SPEDFCONT.txt").read_bytes().split(b"\r\n")
    assert linhas[:3] == [b"|I050|02012010|01|A|2|1.01||Caixa|", b"|I100|04032010|1|Centro|",
                          b"|I155|1.01||1234,50|D|500,00|0,00|1734,50|D|"]


# The regional short date as the library reads it: (LC_TIME, text of 3 Feb 2011).
REGIONAIS = [
    ("C", "03/02/2011"),
    ("C.UTF-8", "03/02/2011"),
    ("en_US.UTF-8", "02/03/2011"),
    ("de_DE.UTF-8", "03.02.2011"),
    ("xx_YY.UTF-8", "03/02/2011"),  # not installed: the Brazilian form, as in the library
]


@pytest.mark.parametrize("nome, texto", REGIONAIS)
def test_datas_regionais_seguem_o_locale(tmp_path, dados, locales, monkeypatch, nome, texto):
    monkeypatch.delenv("LC_ALL")
    monkeypatch.setenv("LOCPATH", str(locales))
    monkeypatch.setenv("LANG", "C")
    monkeypatch.setenv("LC_TIME", nome)
    data = datetime.date(2011, 2, 3)
    assert tavrel._data("RegistroI200", "dt_lcto", data, regional=True) == texto
    with tavrel.Execucao(str(tmp_path), dados, estrito=True):
        tavrel.Registro0000(datetime.date(2011, 1, 1), datetime.date(2011, 12, 31), "Nome", "11222333000181", "BA",
                            "", "2927408", "", "", "0")
        tavrel.RegistroI150(datetime.date(2011, 2, 1), datetime.date(2011, 2, 28))
        tavrel.RegistroI200("1", data, Decimal("10.5"), "TR")
        tavrel.RegistroI350(datetime.datetime(2011, 12, 31, 23, 59))
    linhas = (tmp_path / "SPEDFCONT.txt").read_bytes().split(b"\r\n")
    assert linhas[0].startswith(b"|0000|LALU|01012011|31122011|Nome|")
    assert linhas[1:4] == [b"|I150|01022011|28022011|", b"|I200|1|03022011|10,50|TR|", b"|I350|31122011|"]


def test_locale_lido_como_a_biblioteca_le(locales, monkeypatch):
    """LC_ALL wins over LC_TIME, which wins over LANG; the host's own setlocale does not count."""
    monkeypatch.setenv("LOCPATH", str(locales))
    casos = [
        ({"LC_ALL": "de_DE.UTF-8", "LC_TIME": "en_US.UTF-8", "LANG": "C"}, ("DMA", ".")),
        ({"LC_ALL": "", "LC_TIME": "en_US.UTF-8", "LANG": "de_DE.UTF-8"}, ("MDA", "/")),
        ({"LC_ALL": "", "LC_TIME": "", "LANG": "de_DE.UTF-8"}, ("DMA", ".")),
        ({"LC_ALL": "", "LC_TIME": "", "LANG": ""}, ("DMA", "/")),
    ]
    for ambiente, esperado in casos:
        for variavel, valor in ambiente.items():
            monkeypatch.setenv(variavel, valor)
        assert tavrel._configuracao_regional() == esperado, ambiente


@pytest.mark.parametrize("formato, esperado", [
    ("%d/%m/%Y", ("DMA", "/")),
    ("%m/%d/%y", ("MDA", "/")),
    ("%D", ("MDA", "/")),
    ("%F", ("AMD", "-")),
    ("%Y.%m.%d", ("AMD", ".")),
    ("%e.%m.%Y", ("DMA", ".")),
    ("%Ey/%m/%d", ("AMD", "/")),
    ("%d %B %Y", ("DMA", "/")),  # no month number: the picture is not one the library reads
    ("%A", ("DMA", "/")),
])
def test_figura_posix(formato, esperado):
    assert tavrel._interpreta_formato_posix(formato) == esperado


@pytest.mark.parametrize("figura, esperado", [
    ("dd/MM/yyyy", ("DMA", "/")),
    ("M/d/yyyy", ("MDA", "/")),
    ("yyyy-MM-dd", ("AMD", "-")),
    ("d. M. yyyy", ("DMA", ".")),
    ("'dia' dd/MM/yyyy", ("DMA", "/")),
    ("dddd", ("DMA", "/")),
])
def test_figura_windows(figura, esperado):
    assert tavrel._interpreta_formato_windows(figura) == esperado
