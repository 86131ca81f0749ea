"""What a text argument becomes: str in Windows-1252, bytes unchanged, None empty; anything that
cannot cross the interface is refused before the library is called, naming the argument."""
import pytest

import tavrel

ARGUMENTOS_0000 = dict(dt_ini="01/01/2011", dt_fin="31/12/2011", nome="Nome", cnpj="11222333000181", uf="BA", ie="",
                       cod_mun="2927408", im="", ind_sit_esp="1", ind_ini_per="1")


def linha_0000(tmp_path, dados, **mudancas):
    with tavrel.Execucao(str(tmp_path), dados):
        escrito = tavrel.Registro0000(**dict(ARGUMENTOS_0000, **mudancas))
    return escrito, (tmp_path / "SPEDFCONT.txt").read_bytes()


@pytest.mark.parametrize("nome,bytes_no_arquivo", [
    ("Ação Comércio", b"A\xe7\xe3o Com\xe9rcio"),
    ("“Aspas” – 5 €", b"\x93Aspas\x94 \x96 5 \x80"),
    (b"Caf\xe9 \x81", b"Caf\xe9 \x81"),
    # The five bytes Windows-1252 leaves undefined are their own code points, both ways.
    ("Caf\xe9 \x81\x8d\x8f\x90\x9d", b"Caf\xe9 \x81\x8d\x8f\x90\x9d"),
    (bytearray(b"Loja"), b"Loja"),
    (None, b""),
])
def test_texto_no_arquivo(tmp_path, dados, nome, bytes_no_arquivo):
    escrito, arquivo = linha_0000(tmp_path, dados, nome=nome)
    assert escrito is True
    assert arquivo.startswith(b"|0000|LALU|01012011|31122011|" + bytes_no_arquivo + b"|11222333000181|")


def test_caractere_fora_de_windows_1252(tmp_path, dados):
    with tavrel.Execucao(str(tmp_path), dados):
        with pytest.raises(tavrel.TextoInvalido) as erro:
            tavrel.Registro0000(**dict(ARGUMENTOS_0000, nome="Ωmega"))
    mensagem = str(erro.value)
    assert "Registro0000" in mensagem and "nome" in mensagem and "U+03A9" in mensagem
    assert isinstance(erro.value, ValueError)
    arquivo = tmp_path / "SPEDFCONT.txt"
    assert not arquivo.exists() or arquivo.read_bytes() == b""  # the library was never called


@pytest.mark.parametrize("valor,excecao,trecho", [
    ("01\x00/01/2011", tavrel.TextoInvalido, "dt_ini"),
    (b"01\x00", tavrel.TextoInvalido, "dt_ini"),
    (20110101, TypeError, "dt_ini"),
])
def test_argumento_recusado(valor, excecao, trecho):
    with pytest.raises(excecao, match=trecho):
        tavrel.Registro0000(**dict(ARGUMENTOS_0000, dt_ini=valor))


def test_argumentos_faltando_ou_a_mais():
    with pytest.raises(TypeError):
        tavrel.RegistroI001()
    with pytest.raises(TypeError):
        tavrel.RegistroI001("0", "1")
    with pytest.raises(TypeError):
        tavrel.RegistroI001(ind_mov="0")


@pytest.mark.parametrize("como", [str, bytes, lambda p: p], ids=["str", "bytes", "Path"])
def test_pastas_pelo_nome_do_sistema(tmp_path, dados, como):
    """Folders are file names, not field texts: any name the file system holds, Ω included."""
    pasta = tmp_path / "saída Ω"
    pasta.mkdir()
    with tavrel.Execucao(como(pasta), dados.encode()):
        assert tavrel.RegistroI001("0") is True
    assert (pasta / "SPEDFCONT.txt").read_bytes() == b"|I001|0|\r\n"


def test_recusa_lida_como_windows_1252(tmp_path, dados):
    """What comes back from the library reads as Windows-1252, the undefined bytes as their own code
    points: the text converts back to the same bytes."""
    with tavrel.Execucao(str(tmp_path), dados):
        assert tavrel.Registro0000(**dict(ARGUMENTOS_0000, uf=b"\x93\x9d")) is False
        recusa = tavrel.Ultima_Recusa()
    assert any(linha.endswith("\u201c\x9d|") for linha in recusa), recusa
    assert all(linha.encode("cp1252", "tavrel-windows-1252") for linha in recusa)
