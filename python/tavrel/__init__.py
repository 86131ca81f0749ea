"""Tavrel from Python: writes the SPED FCONT file register by register through libTavrel.

    import tavrel

    with tavrel.Execucao("/tmp/fcont", "/usr/share/tavrel"):
        tavrel.Registro0000("01/01/2011", "31/12/2011", "Comércio Ltda", "11222333000181", "BA", "",
                            "2927408", "", "1", "1")
        tavrel.RegistroI001(ind_dad="0")
        ...

Texts are `str` (sent as Windows-1252, the bytes the files hold), `bytes` (sent unchanged) or None
(empty). Amounts (fields of kind Valor) also take `int` and `Decimal` (500 -> "500,00"); dates also
take `datetime.date`. Writers answer True (written) or False (refused: `Ultima_Recusa()` and erro.txt
say why), or raise `Recusado` with estrito=True. Validators answer bool. The library is the file
named by the environment variable TAVREL_BIBLIOTECA when it is set, otherwise the installed one.
"""

import codecs
import ctypes
import datetime
import decimal
import inspect
import locale
import os
import sys
import textwrap
from typing import IO, TYPE_CHECKING, Callable, Dict, List, Optional, Tuple, Union

# The release of the package: the project's version (CMakeLists.txt), which the install test compares.
__version__ = "1.0.0"

__all__ = [
    "Erro", "TextoInvalido", "Recusado", "InicioRecusado", "ExecucaoAtiva", "InicioFalhou", "Execucao",
    "EXPORTACOES", "CAMPOS", "Define_Exibidor_Mensagem", "abre_relatorio",
    "Texto", "Valor", "Data", "Pasta", "ler", "Leitura", "Registro", "LINHAS",
]

# Every export of Tavrel.h and each writer's fields, generated from the library's export list and
# register rows.
from ._exportacoes import CAMPOS, EXPORTACOES  # noqa: E402

from ._tipos import Data, Pasta, Texto, Valor  # noqa: E402

# Reading a finished file back into typed records, by the same generated rows.
from ._exportacoes import LINHAS  # noqa: E402
from ._leitura import Leitura, Registro, ler  # noqa: E402

if TYPE_CHECKING:
    # The writers and validators as a type checker sees them; made below from EXPORTACOES.
    from ._assinaturas import *  # noqa: F401,F403

_WINDOWS = sys.platform == "win32"
# 32-bit Windows exports are __stdcall; elsewhere the two loaders are the same.
_Carregador = ctypes.WinDLL if _WINDOWS else ctypes.CDLL
_TipoFuncao = ctypes.WINFUNCTYPE if _WINDOWS else ctypes.CFUNCTYPE
_INSTALADAS = ("Tavrel.dll",) if _WINDOWS else ("libTavrel.so.1", "libTavrel.so")
_CODIFICACAO = "cp1252"  # what a Brazilian Windows host sends, and what the files hold
# Windows-1252 leaves five bytes undefined: 0x81, 0x8D, 0x8F, 0x90 and 0x9D. They stand for the code
# points of the same number (U+0081 ...), as Windows itself converts them and as the library does in
# every output in UTF-8, so a text read and written again keeps its bytes.
_INDEFINIDOS = frozenset(b"\x81\x8d\x8f\x90\x9d")
_TRATAMENTO = "tavrel-windows-1252"


def _indefinidos(erro):
    trecho = erro.object[erro.start:erro.end]
    if isinstance(erro, UnicodeDecodeError) and all(b in _INDEFINIDOS for b in trecho):
        return bytes(trecho).decode("latin-1"), erro.end
    if isinstance(erro, UnicodeEncodeError) and all(ord(c) in _INDEFINIDOS for c in trecho):
        return trecho.encode("latin-1"), erro.end
    raise erro


codecs.register_error(_TRATAMENTO, _indefinidos)


class Erro(Exception):
    """Base of the errors this package raises."""


class TextoInvalido(Erro, ValueError):
    """A text argument cannot cross the interface: a character outside Windows-1252, or a NUL."""


class Recusado(Erro):
    """A register writer refused its register (raised only when asked, with estrito=True). `motivos`
    lists the lines erro.txt got for it (as `Ultima_Recusa()` gives them); empty when no run was
    active."""

    def __init__(self, funcao: str, resultado: int, motivos: Optional[List[str]] = None) -> None:
        self.funcao = funcao
        self.resultado = resultado
        self.motivos: List[str] = list(motivos or [])
        if self.motivos:
            detalhe = "registro recusado: " + "; ".join(self.motivos)
        else:
            detalhe = "registro recusado sem motivo registrado (nenhuma geração ativa?)"
        super().__init__(f"{funcao} respondeu {resultado}: {detalhe}")


class InicioRecusado(Erro):
    """Inicia_SPEDFCONT did not start a run; `resultado` is its answer."""

    def __init__(self, resultado, mensagem):
        self.resultado = resultado
        super().__init__(f"Inicia_SPEDFCONT respondeu {resultado}: {mensagem}")


class ExecucaoAtiva(InicioRecusado):
    """-1: a run is already active in this process; it goes on unchanged."""


class InicioFalhou(InicioRecusado):
    """-2: the start failed (a folder or municipio.res missing, an output folder where no new file
    can be created, an old output file that cannot be deleted); the presenter got the library's
    message and no run is active."""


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
_RESULTADOS = {"int": ctypes.c_int, "void": None, "byte": ctypes.c_ubyte, "text": ctypes.c_char_p}
# Parameters that are not texts, by name; Ultima_Recusa writes into its buffer.
_PARAMETROS = {"exibidor": _Exibidor, "buffer": ctypes.POINTER(ctypes.c_char), "tamanho": ctypes.c_int,
               "continuo": ctypes.c_int}

for _nome, _resultado, _parametros in EXPORTACOES:
    _funcao = getattr(_biblioteca, _nome)
    _funcao.restype = _RESULTADOS[_resultado]
    _funcao.argtypes = [_PARAMETROS.get(p, ctypes.c_char_p) for p in _parametros]


def _texto(funcao, parametro, valor):
    """The bytes a text argument crosses as: str in Windows-1252, bytes unchanged, None as a null pointer."""
    if valor is None:
        return None
    if isinstance(valor, str):
        try:
            dados = valor.encode(_CODIFICACAO, _TRATAMENTO)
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


def _valor(funcao, parametro, valor):
    """An amount: int and Decimal become the layout's text with a comma and two decimals, never
    rounded and never signed (the sign goes in the register's D/C field)."""
    if isinstance(valor, bool) or isinstance(valor, float):
        raise TypeError(f"{funcao}: o argumento {parametro} é {type(valor).__name__}, que não guarda um valor "
                        f"exato: use Decimal, int ou str (\"1234,56\")")
    if isinstance(valor, int):
        if valor < 0:
            raise ValueError(f"{funcao}: o argumento {parametro} é negativo ({valor}): o sinal vai no campo D/C")
        return f"{valor},00"
    if isinstance(valor, decimal.Decimal):
        if not valor.is_finite():
            raise ValueError(f"{funcao}: o argumento {parametro} não é um número finito ({valor})")
        if valor < 0:
            raise ValueError(f"{funcao}: o argumento {parametro} é negativo ({valor}): o sinal vai no campo D/C")
        try:
            centavos = valor.quantize(decimal.Decimal("0.01"), context=decimal.Context(prec=60))
        except decimal.InvalidOperation:
            raise ValueError(f"{funcao}: o argumento {parametro} é grande demais ({valor})") from None
        if centavos != valor:
            raise ValueError(f"{funcao}: o argumento {parametro} tem mais de duas casas decimais ({valor}); "
                             f"a biblioteca não arredonda: arredonde-o antes")
        return format(centavos.copy_abs(), "f").replace(".", ",")
    return valor


def _nome_locale(categoria):
    """The locale the library reads a category from: LC_ALL, else the category's variable, else LANG."""
    for variavel in ("LC_ALL", categoria, "LANG"):
        valor = os.environ.get(variavel)
        if valor:
            return valor
    return "C"


def _interpreta_formato_posix(formato):
    """The order ("DMA", "MDA" or "AMD") and separator of a D_FMT picture, as the library reads it:
    Brazilian day/month/year with "/" when the picture is not one it understands."""
    formato = formato.replace("%D", "%m/%d/%y").replace("%F", "%Y-%m-%d")
    ordem, separador = "", ""
    i = 0
    while i + 1 < len(formato):
        if formato[i] != "%":
            if not separador and ordem:
                separador = formato[i]
            i += 1
            continue
        j = i + 1
        while j < len(formato) and formato[j] in "EO-_0^#":
            j += 1
        if j >= len(formato):
            break
        ordem += {"d": "D", "e": "D", "m": "M", "y": "A", "Y": "A", "C": "A", "G": "A"}.get(formato[j], "")
        i = j + 1
    if len(ordem) != 3 or not separador or ord(separador) >= 0x80:
        separador = "/"
    return (ordem if ordem in ("DMA", "MDA", "AMD") else "DMA"), separador


def _interpreta_formato_windows(figura):
    """The same from a Windows short-date picture ("dd/MM/yyyy", "M/d/yyyy", "yyyy-MM-dd")."""
    ordem, separador, aspas, anterior = "", "", False, ""
    for c in figura:
        if c == "'":
            aspas = not aspas
            continue
        if aspas:
            continue
        if c in "dMy":
            campo = {"d": "D", "M": "M", "y": "A"}[c]
            if campo not in ordem:
                ordem += campo
        elif (c not in "dMyg" and not separador and ordem and anterior in ("d", "M", "y", "g")
              and 0x20 < ord(c) < 0x80):
            separador = c
        anterior = c
    if ordem not in ("DMA", "MDA", "AMD") or not separador:
        return "DMA", "/"
    return ordem, separador


_regionais: Dict[Tuple[Optional[str], ...], Tuple[str, str]] = {}


def _configuracao_regional():
    """The order and separator the library reads short dates in, under the settings in force now.
    On Linux the library's own steps: the locale named by the environment, opened apart from the
    process's (newlocale), never through setlocale; on Windows the user's short-date picture."""
    if sys.platform == "win32":
        figura = ctypes.create_string_buffer(128)
        LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE = 0x400, 0x1F
        if ctypes.windll.kernel32.GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, figura, 128) > 0:
            return _interpreta_formato_windows(figura.value.decode("ascii", errors="replace"))
        return "DMA", "/"
    nome = _nome_locale("LC_TIME")
    if nome in ("C", "POSIX") or nome.startswith("C.") or not sys.platform.startswith("linux"):
        return "DMA", "/"
    chave = (nome, os.environ.get("LOCPATH"))
    if chave not in _regionais:
        _regionais[chave] = _le_locale_posix(nome)
    return _regionais[chave]


def _le_locale_posix(nome):
    libc = ctypes.CDLL(None)
    libc.newlocale.restype = ctypes.c_void_p
    libc.newlocale.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p]
    libc.nl_langinfo_l.restype = ctypes.c_char_p
    libc.nl_langinfo_l.argtypes = [ctypes.c_int, ctypes.c_void_p]
    libc.freelocale.argtypes = [ctypes.c_void_p]
    # glibc's LC_TIME_MASK; a locale that is not installed leaves the Brazilian form, as in the library.
    aberto = libc.newlocale(1 << locale.LC_TIME, os.fsencode(nome), None)
    if not aberto:
        return "DMA", "/"
    try:
        formato = libc.nl_langinfo_l(locale.D_FMT, aberto) or b""
    finally:
        libc.freelocale(aberto)
    return _interpreta_formato_posix(formato.decode("ascii", errors="replace"))


def _data(funcao, parametro, valor, regional):
    """A date: datetime.date becomes DDMMAAAA, or for a regional-date field the short date as the
    library reads it under the current regional settings (4-digit year)."""
    if not isinstance(valor, datetime.date):
        return valor
    partes = {"D": f"{valor.day:02d}", "M": f"{valor.month:02d}", "A": f"{valor.year:04d}"}
    if not regional:
        return partes["D"] + partes["M"] + partes["A"]
    ordem, separador = _configuracao_regional()
    return separador.join(partes[c] for c in ordem)


def _pasta(funcao, parametro, valor):
    """A folder: on Linux the name the file system uses (a str path as os.fsencode gives it, which the
    library takes as it is), on Windows the ANSI code page's bytes, as any other text."""
    if isinstance(valor, os.PathLike):
        valor = os.fspath(valor)
    if isinstance(valor, str) and not _WINDOWS:
        valor = os.fsencode(valor)
    return _texto(funcao, parametro, valor)


_TIPOS_POR_NATUREZA = {"Valor": Valor, "Data": Data, "Data regional": Data}


def _assinatura(parametros, tipos, retorno, *apenas_nome):
    campos = [inspect.Parameter(p, inspect.Parameter.POSITIONAL_OR_KEYWORD, annotation=t)
              for p, t in zip(parametros, tipos)]
    campos += [inspect.Parameter(p, inspect.Parameter.KEYWORD_ONLY, default=None, annotation=Optional[bool])
               for p in apenas_nome]
    return inspect.Signature(campos, return_annotation=retorno)


def _conversor(natureza):
    """How an argument of a field of this kind becomes text."""
    if natureza == "Valor":
        return _valor
    if natureza in ("Data", "Data regional"):
        regional = natureza == "Data regional"
        return lambda funcao, parametro, valor: _data(funcao, parametro, valor, regional)
    return lambda funcao, parametro, valor: valor


def _documentacao(nome, parametros, campos):
    linhas = [textwrap.fill(f"Writes register {nome[len('Registro'):]}: True when the line was written, False when "
                            f"it was refused (Ultima_Recusa() and erro.txt say why) or no run is active; "
                            f"estrito=True raises Recusado instead of answering False.", 96)]
    if not campos:
        linhas += ["", "No arguments: the library computes the fields."]
        return "\n".join(linhas)
    largura = max(len(p) for p in parametros)
    linhas += ["", "Fields, in argument order (parameter, layout name, kind, size):"]
    for parametro, (campo, natureza, tamanho) in zip(parametros, campos):
        linhas.append(f"    {parametro:<{largura}}  {campo:<{largura}}  {natureza:<13}  {tamanho}")
    linhas += ["", textwrap.fill("Valor fields also take int and Decimal (written with two decimals, never "
                                 "rounded); Data and Data regional fields take datetime.date (DDMMAAAA, or the "
                                 "short date of the current regional settings).", 96)]
    return "\n".join(linhas)


# Writers called with estrito=None follow the run's choice (Execucao(..., estrito=True)).
_estrito = False


def _escritor(nome, parametros):
    funcao_c = getattr(_biblioteca, nome)
    campos = CAMPOS[nome]
    tipos = [_TIPOS_POR_NATUREZA.get(natureza, Texto) for _, natureza, _ in campos]
    conversores = [_conversor(natureza) for _, natureza, _ in campos]
    assinatura = _assinatura(parametros, tipos, bool, "estrito")

    def escritor(*args, **kwargs):
        ligados = assinatura.bind(*args, **kwargs)
        estrito = ligados.arguments.pop("estrito", None)
        textos = [_texto(nome, p, converte(nome, p, ligados.arguments[p]))
                  for p, converte in zip(parametros, conversores)]
        resultado = funcao_c(*textos)
        if resultado == 0:
            return True
        if _estrito if estrito is None else estrito:
            raise Recusado(nome, resultado, Ultima_Recusa())
        return False

    escritor.__name__ = escritor.__qualname__ = nome
    escritor.__signature__ = assinatura
    escritor.__annotations__ = dict(zip(parametros, tipos), estrito=Optional[bool], **{"return": bool})
    escritor.__doc__ = _documentacao(nome, parametros, campos)
    return escritor


def _validador(nome, parametros):
    funcao_c = getattr(_biblioteca, nome)
    assinatura = _assinatura(parametros, [Texto] * len(parametros), bool)

    def validador(*args, **kwargs):
        ligados = assinatura.bind(*args, **kwargs)
        return funcao_c(*[_texto(nome, p, ligados.arguments[p]) for p in parametros]) == 1

    validador.__name__ = validador.__qualname__ = nome
    validador.__signature__ = assinatura
    validador.__annotations__ = dict(zip(parametros, [Texto] * len(parametros)), **{"return": bool})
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


def Inicia_SPEDFCONT(diretorio_saida: Pasta, diretorio_entrada: Pasta) -> int:
    """The raw start: 0 started, -1 a run is already active, -2 the start failed. `Execucao` is the
    form that raises and always ends the run. The folders may be str, bytes or path objects."""
    return _biblioteca.Inicia_SPEDFCONT(_pasta("Inicia_SPEDFCONT", "diretorio_saida", diretorio_saida),
                                        _pasta("Inicia_SPEDFCONT", "diretorio_entrada", diretorio_entrada))


def Finaliza_SPEDFCONT() -> None:
    """Ends the active run and writes log.txt; without a run it does nothing."""
    _biblioteca.Finaliza_SPEDFCONT()


def Info_Versao() -> int:
    """100, in every version; Tavrel_Versao() gives the version text."""
    return _biblioteca.Info_Versao()


def Tavrel_Versao() -> str:
    """The loaded library's version ("1.0.0"), which may differ from this package's __version__."""
    return _biblioteca.Tavrel_Versao().decode("ascii")


def Ultima_Recusa() -> List[str]:
    """Why this thread's last register call was refused: the lines erro.txt got for it under
    "Erro(s) do Registro:", without their indentation (or, when its line could not be written, the
    write error the presenter got). Empty when that call was accepted, when this thread has made no
    register call in the active run, or when no run is active."""
    tamanho = _biblioteca.Ultima_Recusa(None, 0)
    if tamanho <= 0:
        return []
    texto = ctypes.create_string_buffer(tamanho + 1)
    _biblioteca.Ultima_Recusa(texto, tamanho + 1)
    return texto.value.decode(_CODIFICACAO, _TRATAMENTO).split("\r\n")


def Define_Modo_Continuo(continuo: bool) -> int:
    """The mode of the next run, before Inicia_SPEDFCONT: True holds its three files open from their
    first line until Finaliza_SPEDFCONT (the same bytes, much faster for many lines; other programs
    may read the files meanwhile), False opens and closes them at every call, the default. It holds
    for that one run. 0 when taken, -1 during a run, whose mode stays. `Execucao(continuo=True)`
    does it for a run."""
    return _biblioteca.Define_Modo_Continuo(1 if continuo else 0)


def Trata_SPEDFCONT(linha: Texto) -> None:
    _biblioteca.Trata_SPEDFCONT(_texto("Trata_SPEDFCONT", "linha", linha))


def Verifica_Arquivo(caminho_arquivo: Pasta, diretorio_entrada: Pasta, caminho_relatorio: Pasta) -> int:
    """Checks a finished FCONT file and writes the report (one line per finding, then the counts) to
    caminho_relatorio: the number of errors, or -1 when the file or municipio.res cannot be read or
    the report cannot be written, and -1 with nothing touched when caminho_relatorio leads to the
    checked file, to the list read, or during a run to the run's files. An empty diretorio_entrada
    skips the municipality check. Needs no run. The paths may be str, bytes or path objects."""
    return _biblioteca.Verifica_Arquivo(_pasta("Verifica_Arquivo", "caminho_arquivo", caminho_arquivo),
                                        _pasta("Verifica_Arquivo", "diretorio_entrada", diretorio_entrada),
                                        _pasta("Verifica_Arquivo", "caminho_relatorio", caminho_relatorio))


def abre_relatorio(caminho: Pasta, erros: str = _TRATAMENTO) -> IO[str]:
    """Opens erro.txt, log.txt or a Verifica_Arquivo report for reading as text: they are
    Windows-1252 with CR LF line ends, which reading turns into "\\n". A byte that Windows-1252
    leaves undefined (a host may have sent one in a field) becomes the code point of its own number
    (0x81 is U+0081), as everywhere in this package, unless erros says otherwise (as open's
    errors: "replace" gives U+FFFD)."""
    return open(caminho, encoding=_CODIFICACAO, errors=erros)


__all__ += ["Inicia_SPEDFCONT", "Finaliza_SPEDFCONT", "Info_Versao", "Tavrel_Versao", "Ultima_Recusa",
            "Trata_SPEDFCONT", "Verifica_Arquivo", "Define_Modo_Continuo"]

# The presenter installed last: the library keeps only the C pointer, so the Python objects behind it
# live here until the next Define_Exibidor_Mensagem.
_exibidor = None


def Define_Exibidor_Mensagem(exibidor: Optional[Callable[[Union[str, bytes]], object]], bruto: bool = False) -> None:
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
        exibidor(texto if bruto else (texto or b"").decode(_CODIFICACAO, _TRATAMENTO))

    ponte = _Exibidor(recebe)
    _biblioteca.Define_Exibidor_Mensagem(ponte)
    _exibidor = (exibidor, ponte)


class Execucao:
    """One run of the library, as a context manager:

        with tavrel.Execucao(saida, entrada):
            ...

    Entering starts the run and raises ExecucaoAtiva (-1) or InicioFalhou (-2) when it does not
    start; leaving always ends the run it started, whatever happened inside. With estrito=True, the
    writers called inside raise Recusado rather than answer False (unless a call says otherwise).
    With continuo=True the run holds its files open until it ends (Define_Modo_Continuo): the same
    files, much faster when there are many lines."""

    def __init__(self, diretorio_saida: Pasta, diretorio_entrada: Pasta, estrito: bool = False,
                 continuo: bool = False) -> None:
        self.diretorio_saida = diretorio_saida
        self.diretorio_entrada = diretorio_entrada
        self.estrito = estrito
        self.continuo = continuo
        self._estrito_anterior = None

    def __enter__(self) -> "Execucao":
        global _estrito
        Define_Modo_Continuo(self.continuo)  # refused, and harmless, when a run is active
        resultado = Inicia_SPEDFCONT(self.diretorio_saida, self.diretorio_entrada)
        if resultado != 0 and resultado != -1:
            Define_Modo_Continuo(False)  # a failed start keeps the choice: not for a later run
        if resultado == -1:
            raise ExecucaoAtiva(resultado, "já há uma geração ativa nesta biblioteca; ela continua")
        if resultado == -2:
            raise InicioFalhou(resultado, "o início falhou (pasta ou municipio.res ausente, pasta de saída que não "
                                          "aceita arquivos novos, ou um arquivo de saída antigo que não pôde ser "
                                          "apagado); a mensagem da biblioteca foi ao exibidor")
        if resultado != 0:
            raise InicioRecusado(resultado, "resposta desconhecida; nenhuma geração ativa")
        self._estrito_anterior = _estrito
        _estrito = self.estrito
        return self

    def __exit__(self, tipo, valor, rastro) -> bool:
        global _estrito
        _estrito = self._estrito_anterior
        Finaliza_SPEDFCONT()
        return False


del _nome, _resultado, _parametros, _funcao
