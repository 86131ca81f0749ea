"""The package declares every export of Tavrel.h with the header's result type and parameters."""
import ctypes
import inspect
import re

from conftest import RAIZ
import tavrel

DECLARACAO = re.compile(r"TAVREL_API\s+(int|void|unsigned char)\s+TAVREL_CALL\s+(\w+)\(([^)]*)\)\s*;")
RESULTADOS = {"int": "int", "void": "void", "unsigned char": "byte"}


def declaracoes_do_cabecalho():
    texto = (RAIZ / "include" / "Tavrel.h").read_text(encoding="ascii")
    texto = re.sub(r"/\*.*?\*/", " ", texto, flags=re.S)
    encontradas = []
    for resultado, nome, parametros in DECLARACAO.findall(texto):
        nomes, tipos = [], []
        if parametros.strip() != "void":
            for parametro in parametros.split(","):
                tipo, nome_parametro = parametro.split()
                tipos.append(tipo)
                nomes.append(nome_parametro)
        encontradas.append((nome, RESULTADOS[resultado], tuple(nomes), tuple(tipos)))
    return encontradas


def test_tabela_igual_ao_cabecalho():
    cabecalho = declaracoes_do_cabecalho()
    assert len(cabecalho) == 59
    assert [(n, r, p) for n, r, p, _ in cabecalho] == list(tavrel.EXPORTACOES)
    for nome, _, _, tipos in cabecalho:
        esperado = "Tavrel_Exibidor_Mensagem" if nome == "Define_Exibidor_Mensagem" else "Tavrel_Texto"
        assert all(t == esperado for t in tipos), nome


def test_tipos_declarados_na_biblioteca():
    ctypes_resultado = {"int": ctypes.c_int, "void": None, "byte": ctypes.c_ubyte}
    for nome, resultado, parametros in tavrel.EXPORTACOES:
        funcao = getattr(tavrel._biblioteca, nome)
        assert funcao.restype is ctypes_resultado[resultado], nome
        assert len(funcao.argtypes) == len(parametros), nome
        if nome != "Define_Exibidor_Mensagem":
            assert all(t is ctypes.c_char_p for t in funcao.argtypes), nome


def test_funcoes_com_os_nomes_do_leiaute():
    for nome, _, parametros in tavrel.EXPORTACOES:
        funcao = getattr(tavrel, nome)
        nomes = [p for p in inspect.signature(funcao).parameters if p not in ("estrito", "bruto")]
        assert tuple(nomes) == parametros, nome
