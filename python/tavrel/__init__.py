"""Tavrel from Python: writes the SPED FCONT file register by register through libTavrel.

    import tavrel

    with tavrel.Execucao("/tmp/fcont", "/usr/share/tavrel"):
        tavrel.Registro0000("01/01/2011", "31/12/2011", "Comércio Ltda", "11222333000181", "BA", "",
                            "2927408", "", "1", "1")
        tavrel.RegistroI001(ind_dad="0")
        ...

Texts are `str` (sent as Windows-1252, the bytes the files hold), `bytes` (sent unchanged) or None
(empty). Writers answer True (written) or False (refused: erro.txt says why), or raise `Recusado`
with estrito=True. Validators answer bool. The library is the file named by the environment
variable TAVREL_BIBLIOTECA when it is set, otherwise the installed one.
"""

import ctypes
import inspect
import os
import sys

# The release of the package: the project's version (CMakeLists.txt), which the install test compares.
__version__ = "1.0.0"

__all__ = [
    "Erro", "TextoInvalido", "Recusado", "InicioRecusado", "ExecucaoAtiva", "InicioFalhou", "Execucao",
    "EXPORTACOES", "Define_Exibidor_Mensagem",
]

# Every export of Tavrel.h, generated from the library's export list and register rows.
from ._exportacoes import EXPORTACOES  # noqa: E402

_WINDOWS = sys.platform == "win32"
# 32-bit Windows exports are __stdcall; elsewhere the two loaders are the same.
_Carregador = ctypes.WinDLL if _WINDOWS else ctypes.CDLL
_TipoFuncao = ctypes.WINFUNCTYPE if _WINDOWS else ctypes.CFUNCTYPE
_INSTALADAS = ("Tavrel.dll",) if _WINDOWS else ("libTavrel.so.1", "libTavrel.so")
_CODIFICACAO = "cp1252"  # what a Brazilian Windows host sends, and what the files hold


class Erro(Exception):
    """Base of the errors this package raises."""


class TextoInvalido(Erro, ValueError):
    """A text argument cannot cross the interface: a character outside Windows-1252, or a NUL."""


class Recusado(Erro):
    """A register writer refused its register (raised only when asked, with estrito=True)."""

    def __init__(self, funcao, resultado):
        self.funcao = funcao
        self.resultado = resultado
        super().__init__(f"{funcao} respondeu {resultado}: registro recusado (o motivo está em erro.txt) "
                         f"ou nenhuma geração ativa")


class InicioRecusado(Erro):
    """Inicia_SPEDFCONT did not start a run; `resultado` is its answer."""

    def __init__(self, resultado, mensagem):
        self.resultado = resultado
        super().__init__(f"Inicia_SPEDFCONT respondeu {resultado}: {mensagem}")


class ExecucaoAtiva(InicioRecusado):
    """-1: a run is already active in this process; it goes on unchanged."""


class InicioFalhou(InicioRecusado):
    """-2: the start failed (a folder or municipio.res missing, an old output file that cannot be
    deleted); the presenter got the library's message and no run is active."""


def _carrega():
    caminho = os.environ.get("TAVREL_BIBLIOTECA")
    if caminho:
        try:
            return _Carregador(caminho)
        except OSError as erro:
            raise ImportError(f"TAVREL_BIBLIOTECA={caminho!r}: a biblioteca não pôde ser carregada: {erro}") from erro
    erros = []
    for nome in _INSTALADAS:
        try:
            return _Carregador(nome)
        except OSError as erro:
            erros.append(f"{nome}: {erro}")
    raise ImportError("biblioteca Tavrel não encontrada (" + "; ".join(erros) +
                      "); instale-a ou defina TAVREL_BIBLIOTECA com o caminho do arquivo")


_biblioteca = _carrega()

_Exibidor = _TipoFuncao(None, ctypes.c_char_p)
_RESULTADOS = {"int": ctypes.c_int, "void": None, "byte": ctypes.c_ubyte}

for _nome, _resultado, _parametros in EXPORTACOES:
    _funcao = getattr(_biblioteca, _nome)
    _funcao.restype = _RESULTADOS[_resultado]
    _funcao.argtypes = [_Exibidor] if _nome == "Define_Exibidor_Mensagem" else [ctypes.c_char_p] * len(_parametros)


def _texto(funcao, parametro, valor):
    """The bytes a text argument crosses as: str in Windows-1252, bytes unchanged, None as a null pointer."""
    if valor is None:
        return None
    if isinstance(valor, str):
        try:
            dados = valor.encode(_CODIFICACAO)
        except UnicodeEncodeError as erro:
            caractere = valor[erro.start]
            raise TextoInvalido(
                f"{funcao}: o argumento {parametro} tem o caractere {caractere!r} (U+{ord(caractere):04X}, "
                f"posição {erro.start}), que Windows-1252 não representa") from None
    elif isinstance(valor, (bytes, bytearray)):
        dados = bytes(valor)
    else:
        raise TypeError(f"{funcao}: o argumento {parametro} deve ser str, bytes ou None, não {type(valor).__name__}")
    if b"\0" in dados:
        raise TextoInvalido(f"{funcao}: o argumento {parametro} tem um caractere NUL, que terminaria o texto ali")
    return dados


def _pasta(funcao, parametro, valor):
    """A folder: on Linux the name the file system uses (a str path as os.fsencode gives it, which the
    library takes as it is), on Windows the ANSI code page's bytes, as any other text."""
    if isinstance(valor, os.PathLike):
        valor = os.fspath(valor)
    if isinstance(valor, str) and not _WINDOWS:
        valor = os.fsencode(valor)
    return _texto(funcao, parametro, valor)


def _assinatura(parametros, *apenas_nome):
    campos = [inspect.Parameter(p, inspect.Parameter.POSITIONAL_OR_KEYWORD) for p in parametros]
    campos += [inspect.Parameter(p, inspect.Parameter.KEYWORD_ONLY, default=None) for p in apenas_nome]
    return inspect.Signature(campos)


# Writers called with estrito=None follow the run's choice (Execucao(..., estrito=True)).
_estrito = False


def _escritor(nome, parametros):
    funcao_c = getattr(_biblioteca, nome)
    assinatura = _assinatura(parametros, "estrito")

    def escritor(*args, **kwargs):
        ligados = assinatura.bind(*args, **kwargs)
        estrito = ligados.arguments.pop("estrito", None)
        textos = [_texto(nome, p, ligados.arguments[p]) for p in parametros]
        resultado = funcao_c(*textos)
        if resultado == 0:
            return True
        if _estrito if estrito is None else estrito:
            raise Recusado(nome, resultado)
        return False

    escritor.__name__ = escritor.__qualname__ = nome
    escritor.__signature__ = assinatura
    escritor.__doc__ = (f"Writes register {nome[len('Registro'):]}: True when the line was written, False when "
                        f"it was refused (erro.txt says why) or no run is active; estrito=True raises Recusado "
                        f"instead of answering False.")
    return escritor


def _validador(nome, parametros):
    funcao_c = getattr(_biblioteca, nome)
    assinatura = _assinatura(parametros)

    def validador(*args, **kwargs):
        ligados = assinatura.bind(*args, **kwargs)
        return funcao_c(*[_texto(nome, p, ligados.arguments[p]) for p in parametros]) == 1

    validador.__name__ = validador.__qualname__ = nome
    validador.__signature__ = assinatura
    validador.__doc__ = f"The library's {nome}: True when the value is valid."
    return validador


for _nome, _resultado, _parametros in EXPORTACOES:
    if _nome.startswith("Registro"):
        globals()[_nome] = _escritor(_nome, _parametros)
    elif _resultado == "byte":
        globals()[_nome] = _validador(_nome, _parametros)
    else:
        continue
    __all__.append(_nome)


def Inicia_SPEDFCONT(diretorio_saida, diretorio_entrada):
    """The raw start: 0 started, -1 a run is already active, -2 the start failed. `Execucao` is the
    form that raises and always ends the run. The folders may be str, bytes or path objects."""
    return _biblioteca.Inicia_SPEDFCONT(_pasta("Inicia_SPEDFCONT", "diretorio_saida", diretorio_saida),
                                        _pasta("Inicia_SPEDFCONT", "diretorio_entrada", diretorio_entrada))


def Finaliza_SPEDFCONT():
    """Ends the active run and writes log.txt; without a run it does nothing."""
    _biblioteca.Finaliza_SPEDFCONT()


def Info_Versao():
    return _biblioteca.Info_Versao()


def Trata_SPEDFCONT(linha):
    _biblioteca.Trata_SPEDFCONT(_texto("Trata_SPEDFCONT", "linha", linha))


def Verifica_Arquivo(caminho_arquivo, diretorio_entrada, caminho_relatorio):
    """Checks a finished FCONT file and writes the report (one line per finding, then the counts) to
    caminho_relatorio: the number of errors, or -1 when the file or municipio.res cannot be read or
    the report cannot be written, and -1 with nothing touched when caminho_relatorio leads to the
    checked file, to the list read, or during a run to the run's files. An empty diretorio_entrada
    skips the municipality check. Needs no run. The paths may be str, bytes or path objects."""
    return _biblioteca.Verifica_Arquivo(_pasta("Verifica_Arquivo", "caminho_arquivo", caminho_arquivo),
                                        _pasta("Verifica_Arquivo", "diretorio_entrada", diretorio_entrada),
                                        _pasta("Verifica_Arquivo", "caminho_relatorio", caminho_relatorio))


__all__ += ["Inicia_SPEDFCONT", "Finaliza_SPEDFCONT", "Info_Versao", "Trata_SPEDFCONT", "Verifica_Arquivo"]

# The presenter installed last: the library keeps only the C pointer, so the Python objects behind it
# live here until the next Define_Exibidor_Mensagem.
_exibidor = None


def Define_Exibidor_Mensagem(exibidor, bruto=False):
    """Installs a callable that receives every message the library would show in a box, as str
    decoded from Windows-1252 (bytes with bruto=True). It is called on the calling thread, inside the
    library call that has the message; an exception it raises is printed and dropped, since it cannot
    cross the library. None restores the library's default (standard error on Linux)."""
    global _exibidor
    if exibidor is None:
        _biblioteca.Define_Exibidor_Mensagem(_Exibidor())  # a null pointer
        _exibidor = None
        return
    if not callable(exibidor):
        raise TypeError(f"Define_Exibidor_Mensagem: exibidor deve ser chamável ou None, não {type(exibidor).__name__}")

    def recebe(texto):
        exibidor(texto if bruto else (texto or b"").decode(_CODIFICACAO, errors="replace"))

    ponte = _Exibidor(recebe)
    _biblioteca.Define_Exibidor_Mensagem(ponte)
    _exibidor = (exibidor, ponte)


class Execucao:
    """One run of the library, as a context manager:

        with tavrel.Execucao(saida, entrada):
            ...

    Entering starts the run and raises ExecucaoAtiva (-1) or InicioFalhou (-2) when it does not
    start; leaving always ends the run it started, whatever happened inside. With estrito=True, the
    writers called inside raise Recusado rather than answer False (unless a call says otherwise)."""

    def __init__(self, diretorio_saida, diretorio_entrada, estrito=False):
        self.diretorio_saida = diretorio_saida
        self.diretorio_entrada = diretorio_entrada
        self.estrito = estrito
        self._estrito_anterior = None

    def __enter__(self):
        global _estrito
        resultado = Inicia_SPEDFCONT(self.diretorio_saida, self.diretorio_entrada)
        if resultado == -1:
            raise ExecucaoAtiva(resultado, "já há uma geração ativa nesta biblioteca; ela continua")
        if resultado == -2:
            raise InicioFalhou(resultado, "o início falhou (pasta ou municipio.res ausente, ou um arquivo de saída "
                                          "antigo que não pôde ser apagado); a mensagem da biblioteca foi ao exibidor")
        if resultado != 0:
            raise InicioRecusado(resultado, "resposta desconhecida; nenhuma geração ativa")
        self._estrito_anterior = _estrito
        _estrito = self.estrito
        return self

    def __exit__(self, tipo, valor, rastro):
        global _estrito
        _estrito = self._estrito_anterior
        Finaliza_SPEDFCONT()
        return False


del _nome, _resultado, _parametros, _funcao
