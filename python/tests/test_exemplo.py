"""The 40-line worked example through the package: the same bytes as the golden file and as
`tavrel gerar` on the same calls."""
import os
import pathlib
import subprocess

import pytest

from conftest import RAIZ
import tavrel

CHAMADAS = [
    ("0000", ("01/01/2011", "31/12/2011", "Nome empresarial", "11222333000181", "BA", "", "2927408", "", "1", "1")),
    ("I001", ("0",)),
    ("I050", ("01012010", "01", "S", "1", "1", "", "Ativo")),
    ("I050", ("01012010", "01", "A", "2", "1.01", "1", "Caixa")),
    ("I051", ("10", "", "1.01.01")),
    ("I051", ("10", "", "1.01.02")),
    ("I150", ("01/01/2011", "31/12/2011")),
    ("I155", ("1.01", "", "0,00", "D", "100,00", "0,00", "100,00", "D")),
    ("I155", ("1.02", "", "50,00", "C", "0,00", "0,00", "50,00", "C")),
    ("I990", ()),
    ("J001", ("0",)),
    ("J930", ("Ana", "52998224725", "Contadora", "900", "10000")),
    ("J990", ()),
    ("M001", ("0",)),
    ("M020", ("10", "0", "", "", "", "1", "A", "1", "", "")),
    ("M025", ("1.01", "", "1.01", "0,00", "D", "0,00", "C")),
    ("M030", ("A00", "12,00", "C")),
    ("M990", ()),
    ("9001", ("0",)),
    ("9900", ()),
    ("9990", ()),
    ("9999", ()),
]

PARAMETROS = {nome: parametros for nome, _, parametros in tavrel.EXPORTACOES}


def pela_biblioteca(chamadas, saida, dados, continuo=False):
    """Every writer called with keyword arguments: the layout names must land in the right places."""
    with tavrel.Execucao(str(saida), dados, estrito=True, continuo=continuo):
        for codigo, argumentos in chamadas:
            nome = "Registro" + codigo
            assert getattr(tavrel, nome)(**dict(zip(PARAMETROS[nome], argumentos))) is True, codigo
    return saida


def pelo_programa(chamadas, saida, dados):
    programa = os.environ.get("TAVREL_CLI") or str(RAIZ / "build" / "cli" / "tavrel")
    if not pathlib.Path(programa).is_file():
        pytest.skip(f"programa tavrel ausente ({programa}); defina TAVREL_CLI")
    arquivo = saida / "chamadas.txt"
    linhas = ["|" + "|".join((codigo,) + argumentos) + "|" for codigo, argumentos in chamadas]
    arquivo.write_bytes(("\n".join(linhas) + "\n").encode("cp1252"))
    subprocess.run([programa, "gerar", str(arquivo), "--saida", str(saida), "--entrada", dados], check=True,
                   capture_output=True, env=dict(os.environ, LC_ALL="C"))
    return saida


@pytest.mark.parametrize("continuo", [False, True], ids=["por_chamada", "continuo"])
def test_exemplo_completo_igual_ao_golden(tmp_path, dados, mensagens, continuo):
    saida = pela_biblioteca(CHAMADAS, tmp_path, dados, continuo)
    esperado = (RAIZ / "tests" / "golden" / "exemplo_completo" / "SPEDFCONT.txt").read_bytes()
    assert (saida / "SPEDFCONT.txt").read_bytes() == esperado
    assert esperado.count(b"\r\n") == 40
    assert not (saida / "erro.txt").exists()
    assert mensagens == []


def test_exemplo_completo_igual_ao_programa(tmp_path, dados):
    (tmp_path / "python").mkdir()
    (tmp_path / "programa").mkdir()
    python = pela_biblioteca(CHAMADAS, tmp_path / "python", dados)
    programa = pelo_programa(CHAMADAS, tmp_path / "programa", dados)
    assert (python / "SPEDFCONT.txt").read_bytes() == (programa / "SPEDFCONT.txt").read_bytes()


def test_texto_windows_1252_igual_ao_programa(tmp_path, dados):
    """str goes out as Windows-1252: the dash and the euro sign too, which Latin-1 lacks."""
    nome = "Comércio & Ação – 5 €"
    chamadas = [("0000", ("01/01/2011", "31/12/2011", nome, "11222333000181", "BA", "", "2927408", "", "1", "1"))]
    (tmp_path / "python").mkdir()
    (tmp_path / "programa").mkdir()
    python = pela_biblioteca(chamadas, tmp_path / "python", dados)
    programa = pelo_programa(chamadas, tmp_path / "programa", dados)
    linha = (python / "SPEDFCONT.txt").read_bytes()
    assert b"|Com\xe9rcio & A\xe7\xe3o \x96 5 \x80|" in linha
    assert linha == (programa / "SPEDFCONT.txt").read_bytes()
