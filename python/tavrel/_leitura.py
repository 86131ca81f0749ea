"""Reading a finished FCONT file, line by line, into typed records.

The fields of each register come from LINHAS, generated from the library's register rows: the
reader has no description of its own. Pure Python: it needs no library loaded and reads as it goes,
one line at a time, whatever the file's size.
"""
import datetime
import decimal
import os
from typing import Iterator, List, Optional, Tuple, Union

from ._exportacoes import LINHAS

_CODIFICACAO = "cp1252"
_DIGITOS = frozenset("0123456789")


class Registro:
    """A line of the file: `codigo` (the register, "I250"), `linha` (its number in the file, from 1),
    `campos` (the texts after REG, as the file has them) and one attribute per field, named after
    the layout in lower case (`vl_dc`, `cod_cta`, `dt_ini`): `decimal.Decimal` for amounts,
    `datetime.date` for dates (None when empty), `str` for everything else."""

    __slots__ = ("codigo", "linha", "campos", "__dict__")

    def __init__(self, codigo: str, linha: int, campos: List[str]):
        self.codigo = codigo
        self.linha = linha
        self.campos = campos

    def __repr__(self):
        valores = ", ".join(f"{k}={v!r}" for k, v in self.__dict__.items())
        return f"Registro({self.codigo!r}, linha={self.linha}, {valores})"


def _valor(texto: str) -> Optional[decimal.Decimal]:
    """"1234,56" -> Decimal("1234.56"); digits with at most one decimal comma, no sign."""
    if texto == "":
        return None
    inteira, virgula, decimais = texto.partition(",")
    if not inteira or not set(inteira) <= _DIGITOS or (virgula and (not decimais or not set(decimais) <= _DIGITOS)):
        raise ValueError(f"não é um valor (dígitos e vírgula decimal): {texto!r}")
    return decimal.Decimal(inteira + "." + decimais if virgula else inteira)


def _data(texto: str) -> Optional[datetime.date]:
    """DDMMAAAA -> datetime.date, whatever the locale."""
    if texto == "":
        return None
    if len(texto) != 8 or not set(texto) <= _DIGITOS:
        raise ValueError(f"não é uma data DDMMAAAA: {texto!r}")
    try:
        return datetime.date(int(texto[4:]), int(texto[2:4]), int(texto[:2]))
    except ValueError:
        raise ValueError(f"data inexistente: {texto!r}") from None


_CONVERSORES = {"Valor": _valor, "Data": _data}

# Per register: its fields' attribute names and converters (None: the text as it is).
_PERFIS = {
    codigo: tuple((nome.lower(), _CONVERSORES.get(natureza)) for nome, natureza in campos)
    for codigo, campos in LINHAS.items()
}


class Leitura:
    """The iterator `ler` answers. `ignoradas`: the lines skipped with erros="ignorar"."""

    def __init__(self, caminho: Union[str, bytes, "os.PathLike[str]"], erros: str):
        if erros not in ("estrito", "ignorar"):
            raise ValueError(f'erros recebe "estrito" ou "ignorar", não {erros!r}')
        self.caminho = caminho
        self.ignoradas = 0
        self._ignora = erros == "ignorar"
        self._linhas = self._le()

    def __iter__(self) -> "Leitura":
        return self

    def __next__(self) -> Registro:
        return next(self._linhas)

    def _le(self) -> Iterator[Registro]:
        nome = os.fsdecode(self.caminho)
        with open(self.caminho, "rb") as arquivo:
            for numero, bruta in enumerate(arquivo, 1):
                try:
                    registro = _registro(bruta, numero)
                except ValueError as erro:
                    if not self._ignora:
                        raise ValueError(f"{nome}:{numero}: {erro}") from None
                    self.ignoradas += 1
                    continue
                yield registro


def _registro(bruta: bytes, numero: int) -> Registro:
    if bruta.endswith(b"\n"):
        bruta = bruta[:-2] if bruta.endswith(b"\r\n") else bruta[:-1]
    texto = bruta.decode(_CODIFICACAO, "tavrel-windows-1252")
    if len(texto) < 2 or texto[0] != "|" or texto[-1] != "|":
        raise ValueError("linha fora do formato |REGISTRO|campo|...|")
    partes = texto[1:-1].split("|")
    codigo, campos = partes[0], partes[1:]
    perfil = _PERFIS.get(codigo)
    if perfil is None:
        raise ValueError(f"registro desconhecido {codigo!r}")
    if len(campos) != len(perfil):
        raise ValueError(f"o registro {codigo} tem {len(perfil) + 1} campos, a linha tem {len(partes)}")
    registro = Registro(codigo, numero, campos)
    atributos = registro.__dict__
    for (nome, conversor), campo in zip(perfil, campos):
        if conversor is None:
            atributos[nome] = campo
            continue
        try:
            atributos[nome] = conversor(campo)
        except ValueError as erro:
            raise ValueError(f"campo {nome.upper()}: {erro}") from None
    return registro


def ler(caminho: Union[str, bytes, "os.PathLike[str]"], erros: str = "estrito") -> Leitura:
    """Reads the FCONT file at caminho, one record per line, as it goes (the file is never held
    whole). A line that cannot be read, or a field that does not read as its kind, raises
    ValueError naming the line (ARQUIVO:LINHA:) and the field; with erros="ignorar" the line is
    skipped and counted in the answer's `ignoradas`."""
    return Leitura(caminho, erros)
