"""Why a register was refused, without parsing erro.txt: Ultima_Recusa and Recusado.motivos; and the
reports read with their encoding."""
import threading

import pytest

import tavrel


def erros_do_ultimo_bloco(saida):
    with tavrel.abre_relatorio(saida / "erro.txt") as arquivo:
        texto = arquivo.read()
    bloco = texto.rsplit("\tErro(s) do Registro:\n", 1)[1]
    linhas = []
    for linha in bloco.split("\n"):
        if not linha.startswith("\t  "):
            break
        linhas.append(linha[3:])
    return linhas


def test_recusado_traz_os_motivos(tmp_path, dados):
    assert tavrel.Ultima_Recusa() == []  # no run
    with tavrel.Execucao(str(tmp_path), dados):
        assert tavrel.Ultima_Recusa() == []  # no register call yet
        with pytest.raises(tavrel.Recusado) as erro:
            tavrel.Registro0000("01/01/2011", "31/12/2011", "Nome", "11222333000182", "XX", "", "2927408", "", "1",
                                "1", estrito=True)
        motivos = erro.value.motivos
        assert len(motivos) == 2 and motivos[0].startswith("-2   CNPJ Inválido : 11222333000182")
        assert motivos == tavrel.Ultima_Recusa() == erros_do_ultimo_bloco(tmp_path)
        assert all(m in str(erro.value) for m in motivos)
        assert tavrel.RegistroI001("0") is True
        assert tavrel.Ultima_Recusa() == []
    with pytest.raises(tavrel.Recusado) as erro:
        tavrel.RegistroI001("0", estrito=True)  # no run: no reason recorded
    assert erro.value.motivos == [] and "nenhuma geração ativa" in str(erro.value)


def test_cada_thread_tem_a_sua(tmp_path, dados):
    with tavrel.Execucao(str(tmp_path), dados):
        assert tavrel.RegistroI001("9") is False
        minha = tavrel.Ultima_Recusa()
        da_outra = []
        outra = threading.Thread(target=lambda: da_outra.append((tavrel.Ultima_Recusa(), tavrel.RegistroI001("0"))))
        outra.start()
        outra.join()
        assert da_outra == [([], True)]
        assert tavrel.Ultima_Recusa() == minha != []


def test_relatorios_abertos_em_windows_1252(tmp_path, dados):
    with tavrel.Execucao(str(tmp_path), dados):
        tavrel.RegistroI050("01012010", "01", "X", "2", "1.01", "", "Ação – nº 1")  # refused: echoed
        tavrel.RegistroI001("9")
    with pytest.raises(UnicodeDecodeError):
        (tmp_path / "erro.txt").read_text(encoding="utf-8")
    with tavrel.abre_relatorio(tmp_path / "erro.txt") as erro:
        texto = erro.read()
    assert "inválido" in texto and "Ação – nº 1" in texto and "\r" not in texto
    with tavrel.abre_relatorio(str(tmp_path / "log.txt")) as log:
        assert "I001" in log.read()
