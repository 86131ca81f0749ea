"""tavrel.ler: a finished file read back into typed records, by the generated rows; the same fields
as `tavrel chamadas` gives on the same files, counts that agree with block 9, and its errors."""
import collections
import datetime
import decimal
import os
import pathlib
import subprocess

import pytest

from conftest import RAIZ
import tavrel

EXEMPLO = RAIZ / "exemplos" / "esperado" / "SPEDFCONT.txt"
ARQUIVOS = [
    EXEMPLO,
    RAIZ / "tests" / "golden" / "exemplo_completo" / "SPEDFCONT.txt",
    RAIZ / "cli" / "tests" / "entradas" / "outro_programa.txt",
]


def programa():
    caminho = os.environ.get("TAVREL_CLI") or str(RAIZ / "build" / "cli" / "tavrel")
    if not pathlib.Path(caminho).is_file():
        pytest.skip(f"programa tavrel ausente ({caminho}); defina TAVREL_CLI")
    return caminho


def test_tipos_do_exemplo():
    registros = list(tavrel.ler(EXEMPLO))
    abertura = registros[0]
    assert (abertura.codigo, abertura.linha, abertura.nome_esc) == ("0000", 1, "LALU")
    assert abertura.dt_ini == datetime.date(2011, 1, 1) and abertura.dt_fin == datetime.date(2011, 12, 31)
    assert abertura.nome == "Distribuidora de Alimentos Recôncavo Ltda"
    assert abertura.campos[:3] == ["LALU", "01012011", "31122011"]
    partida = next(r for r in registros if r.codigo == "I250")
    assert isinstance(partida.vl_dc, decimal.Decimal) and isinstance(partida.cod_cta, str)
    assert partida.ind_dc in ("D", "C") and partida.linha == registros.index(partida) + 1
    # Empty dates and amounts are None; every other field stays text, even a digit code.
    conta = next(r for r in registros if r.codigo == "I050")
    assert conta.cod_cta_sup == "" and conta.nivel == "1" and conta.dt_alt == datetime.date(2011, 1, 1)


@pytest.mark.parametrize("arquivo", ARQUIVOS, ids=lambda p: p.parent.name)
def test_contagens_do_bloco_9(arquivo):
    registros = list(tavrel.ler(arquivo))
    por_codigo = collections.Counter(r.codigo for r in registros)
    declaradas = {r.reg_blc: int(r.qtd_reg_blc) for r in registros if r.codigo == "9900"}
    assert declaradas == dict(por_codigo)
    assert int(registros[-1].qtd_lin) == len(registros)


@pytest.mark.parametrize("arquivo", ARQUIVOS, ids=lambda p: p.parent.name)
def test_os_mesmos_campos_que_tavrel_chamadas(arquivo, tmp_path):
    """Each call of `tavrel chamadas` holds the fields tavrel.ler typed, written back as the writer
    takes them (regional dates DD/MM/AAAA, amounts with a decimal comma)."""
    chamadas = tmp_path / "chamadas.txt"
    subprocess.run([programa(), "chamadas", str(arquivo), "-o", str(chamadas)], check=True, capture_output=True)
    linhas = [l for l in chamadas.read_bytes().decode("cp1252").splitlines() if l.startswith("|")]
    registros = [r for r in tavrel.ler(arquivo)]
    regionais = {n for n, c in tavrel.CAMPOS.items() for _, natureza, _ in c if natureza == "Data regional"}
    convertidos = []
    vistos = set()
    for r in registros:
        nomes = [n for n, _ in tavrel.LINHAS[r.codigo]]
        if not tavrel.CAMPOS["Registro" + r.codigo]:
            if r.codigo not in vistos:
                convertidos.append(f"|{r.codigo}|")  # computed: one call without arguments
            vistos.add(r.codigo)
            continue
        textos = []
        for natureza, nome in zip((n for _, n in tavrel.LINHAS[r.codigo]), nomes):
            valor = getattr(r, nome.lower())
            if nome == "NOME_ESC":
                continue  # the fixed field is the writer's own
            if isinstance(valor, datetime.date):
                regional = any(c == nome and n == "Data regional" for c, n, _ in tavrel.CAMPOS["Registro" + r.codigo])
                valor = valor.strftime("%d/%m/%Y" if regional else "%d%m%Y")
            elif isinstance(valor, decimal.Decimal):
                valor = str(valor).replace(".", ",")
            elif valor is None:
                valor = ""
            textos.append(valor)
        convertidos.append("|" + "|".join([r.codigo] + textos) + "|")
    assert regionais
    assert convertidos == linhas


def test_data_sob_dois_locales(locales, tmp_path):
    """The date is DDMMAAAA whatever the locale says: the reading is the same under en_US and de_DE."""
    arquivo = tmp_path / "f.txt"
    arquivo.write_bytes(EXEMPLO.read_bytes())
    codigo = ("import sys, tavrel; r = next(iter(tavrel.ler(sys.argv[1]))); "
              "print(r.dt_ini.isoformat(), r.dt_fin.isoformat())")
    for nome in ("en_US.UTF-8", "de_DE.UTF-8"):
        ambiente = dict(os.environ, LOCPATH=str(locales), LC_ALL=nome, LANG=nome,
                        PYTHONPATH=str(RAIZ / "python") + os.pathsep + os.environ.get("PYTHONPATH", ""))
        saida = subprocess.run([os.sys.executable, "-c", "import locale; locale.setlocale(locale.LC_ALL, '');" + codigo,
                                str(arquivo)], check=True, capture_output=True, env=ambiente, text=True).stdout
        assert saida == "2011-01-01 2011-12-31\n", nome


def test_valor_com_muitos_digitos(tmp_path):
    arquivo = tmp_path / "f.txt"
    arquivo.write_bytes(b"|I250|1.01||1234567890123456789012,345678|D|||x||\r\n")
    (partida,) = tavrel.ler(arquivo)
    assert partida.vl_dc == decimal.Decimal("1234567890123456789012.345678")
    assert str(partida.vl_dc) == "1234567890123456789012.345678"


LINHAS_RUINS = [
    (b"sem barras", "fora do formato"),
    (b"|X999|1|", "registro desconhecido 'X999'"),
    (b"|I001|0|1|", "o registro I001 tem 2 campos, a linha tem 3"),
    (b"|I250|1.01||1.000,00|D|||x||", "campo VL_DC: n\u00e3o \u00e9 um valor"),
    (b"|I250|1.01||-5,00|D|||x||", "campo VL_DC"),
    (b"|I150|31022011|31122011|", "campo DT_INI: data inexistente"),
    (b"|I150|1/1/2011|31122011|", "campo DT_INI: n\u00e3o \u00e9 uma data"),
]


@pytest.mark.parametrize("linha,motivo", LINHAS_RUINS, ids=[m for _, m in LINHAS_RUINS])
def test_linha_que_nao_se_le(linha, motivo, tmp_path):
    arquivo = tmp_path / "f.txt"
    arquivo.write_bytes(b"|I001|0|\r\n" + linha + b"\r\n|I001|1|\n")
    with pytest.raises(ValueError, match=f"^{arquivo}:2: .*"):
        list(tavrel.ler(arquivo))
    with pytest.raises(ValueError) as erro:
        list(tavrel.ler(arquivo))
    assert motivo in str(erro.value)
    leitura = tavrel.ler(arquivo, erros="ignorar")
    assert [(r.linha, r.ind_dad) for r in leitura] == [(1, "0"), (3, "1")] and leitura.ignoradas == 1


def test_le_aos_poucos(tmp_path):
    """The iterator reads as it goes: a line past the first record is not read before it is asked."""
    arquivo = tmp_path / "f.txt"
    arquivo.write_bytes(b"|I001|0|\r\nquebrada\r\n")
    leitura = tavrel.ler(arquivo)
    assert next(leitura).ind_dad == "0"
    with pytest.raises(ValueError, match=":2: "):
        next(leitura)
    with pytest.raises(ValueError, match="erros recebe"):
        tavrel.ler(arquivo, erros="talvez")
