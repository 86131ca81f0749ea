"""What the arguments may be, by the kind of field they fill."""
import datetime
import decimal
import os
from typing import Union

# A field of kind Texto, Inteiro or Indicador: Windows-1252 text, its bytes, or None for empty.
Texto = Union[str, bytes, bytearray, None]
# A field of kind Valor: also int and Decimal, written with two decimals.
Valor = Union[str, bytes, bytearray, int, decimal.Decimal, None]
# A field of kind Data or Data regional: also datetime.date.
Data = Union[str, bytes, bytearray, datetime.date, None]
# A folder or file name.
Pasta = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
