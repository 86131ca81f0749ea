"""The package declares every export of Tavrel.h with the header's result type and parameters."""
import ctypes
import inspect
import re

from conftest import RAIZ
import tavrel

DECLARACAO = re.compile(r"TAVREL_API\s+(int|void|unsigned char|const char \*)\s*TAVREL_CALL\s+(\w+)\(([^)]*)\)\s*;")
RESULTADOS = {"int": "int", "void": "void", "unsigned char": "byte", "const char *": "text"}
# Parameters that are not texts, by name, with their C type and ctypes type.
NAO_TEXTOS = {
    "exibidor": ("Tavrel_Exibidor_Mensagem", tavrel._Exibidor),
    "buffer": ("char*", ctypes.POINTER(ctypes.c_char)),
    "tamanho": ("int", ctypes.c_int),
    "continuo": ("int", ctypes.c_int),
}
# The Python forms that differ from the C ones: Ultima_Recusa answers the list of reasons.
SEM_PARAMETROS_C = {"Ultima_Recusa"}


def declaracoes_do_cabecalho():
    texto = (RAIZ / "include" / "Tavrel.h").read_text(encoding="ascii")
    texto = re.sub(r"/\*.*?\*/", " ", texto, flags=re.S)
    encontradas = []
    for resultado, nome, parametros in DECLARACAO.findall(texto):
        nomes, tipos = [], []
        if parametros.strip() != "void":
            for parametro in parametros.split(","):
                tipo, nome_parametro = parametro.replace("*", "* ").rsplit(None, 1)
                tipo = "".join(tipo.split())
                tipos.append(tipo)
                nomes.append(nome_parametro)
        encontradas.append((nome, RESULTADOS[resultado], tuple(nomes), tuple(tipos)))
    return encontradas


def test_tabela_igual_ao_cabecalho():
    cabecalho = declaracoes_do_cabecalho()
    assert len(cabecalho) == 63
    assert [(n, r, p) for n, r, p, _ in cabecalho] == list(tavrel.EXPORTACOES)
    for nome, _, parametros, tipos in cabecalho:
        esperados = [NAO_TEXTOS.get(p, ("Tavrel_Texto",))[0] for p in parametros]
        assert list(tipos) == esperados, nome


def test_tipos_declarados_na_biblioteca():
    ctypes_resultado = {"int": ctypes.c_int, "void": None, "byte": ctypes.c_ubyte, "text": ctypes.c_char_p}
    for nome, resultado, parametros in tavrel.EXPORTACOES:
        funcao = getattr(tavrel._biblioteca, nome)
        assert funcao.restype is ctypes_resultado[resultado], nome
        assert funcao.argtypes == [NAO_TEXTOS.get(p, (None, ctypes.c_char_p))[1] for p in parametros], nome


def test_funcoes_com_os_nomes_do_leiaute():
    for nome, _, parametros in tavrel.EXPORTACOES:
        funcao = getattr(tavrel, nome)
        nomes = [p for p in inspect.signature(funcao).parameters if p not in ("estrito", "bruto")]
        assert tuple(nomes) == (() if nome in SEM_PARAMETROS_C else parametros), nome


def test_documentacao_de_cada_escritor_lista_seus_campos():
    escritores = [nome for nome, _, _ in tavrel.EXPORTACOES if nome.startswith("Registro")]
    assert sorted(tavrel.CAMPOS) == sorted(escritores)
    for nome, _, parametros in tavrel.EXPORTACOES:
        if nome not in tavrel.CAMPOS:
            continue
        campos = tavrel.CAMPOS[nome]
        assert [c.lower() for c, _, _ in campos] == list(parametros), nome
        doc = getattr(tavrel, nome).__doc__
        for parametro, (campo, natureza, tamanho) in zip(parametros, campos):
            assert re.search(r"^\s+%s\s+%s\s+%s\s+%s$" % (parametro, campo, natureza, tamanho), doc, re.M), (nome, campo)
    # The kinds and sizes are those Tavrel.h's comment above each prototype gives.
    texto = (RAIZ / "include" / "Tavrel.h").read_text(encoding="ascii")
    i155 = re.search(r"/\*(.*?)\*/\s*TAVREL_API int TAVREL_CALL RegistroI155\(", texto, re.S).group(1)
    assert "vl_sld_ini Valor 19" in " ".join(i155.split())
    assert ("VL_SLD_INI", "Valor", 19) in tavrel.CAMPOS["RegistroI155"]
    assert ("DT_INI", "Data regional", 8) in tavrel.CAMPOS["Registro0000"]
    assert ("IDENT_CPF_CNPJ", "Inteiro", "11/14") in tavrel.CAMPOS["RegistroJ930"]


def test_anotacoes_de_tipo():
    import typing
    dicas = typing.get_type_hints(tavrel.RegistroI200)
    assert dicas["num_lcto"] == tavrel.Texto
    assert dicas["dt_lcto"] == tavrel.Data
    assert dicas["vl_lcto"] == tavrel.Valor
    assert dicas["return"] is bool
    assert typing.get_type_hints(tavrel.vCNPJ)["return"] is bool
    assert (RAIZ / "python" / "tavrel" / "py.typed").exists()


def test_versoes():
    assert tavrel.Tavrel_Versao() == tavrel.__version__ == "1.0.0"
    assert tavrel.Info_Versao() == 100


def test_verifica_arquivo(tmp_path, dados, mensagens):
    relatorio = tmp_path / "relatorio.txt"
    exemplo = RAIZ / "exemplos" / "esperado" / "SPEDFCONT.txt"
    assert tavrel.Verifica_Arquivo(exemplo, dados, relatorio) == 0
    assert relatorio.read_bytes().startswith(b"Linhas lidas: ")
    quebrado = tmp_path / "quebrado.txt"
    quebrado.write_bytes(exemplo.read_bytes().replace(b"|I990|", b"|I990|1", 1))
    assert tavrel.Verifica_Arquivo(quebrado, "", relatorio) == 1
    assert b"[totais]\r\n" in relatorio.read_bytes()
    assert tavrel.Verifica_Arquivo(tmp_path / "nao_existe.txt", dados, relatorio) == -1
    assert mensagens == []


def test_assinaturas_para_verificadores_de_tipo():
    """The signatures a type checker reads (tavrel/_assinaturas.py, generated) are the functions'."""
    from tavrel import _assinaturas
    nomes = [nome for nome, resultado, _ in tavrel.EXPORTACOES if nome.startswith("Registro") or resultado == "byte"]
    assert sorted(n for n in vars(_assinaturas) if n.startswith(("Registro", "v"))) == sorted(nomes)
    for nome in nomes:
        assert inspect.signature(getattr(_assinaturas, nome)) == inspect.signature(getattr(tavrel, nome)), nome
