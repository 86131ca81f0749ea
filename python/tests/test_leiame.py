"""The README's Python example, run as it is written there."""
import os
import re
import subprocess
import sys

from conftest import RAIZ


def exemplo_do_leiame(nome):
    """The first fenced block after the line "<!-- exemplo testado: NOME -->"."""
    texto = (RAIZ / "README.md").read_text(encoding="utf-8")
    marca = texto.index(f"<!-- exemplo testado: {nome} -->\n")
    bloco = re.search(r"\n```[a-z]*\n(.*?\n)```", texto[marca:], flags=re.S)
    return bloco.group(1)


def test_exemplo_python_do_leiame(tmp_path, dados):
    (tmp_path / "exemplo.py").write_text(exemplo_do_leiame("python"), encoding="utf-8")
    (tmp_path / "saida").mkdir()
    # The user's dates are American and the locale plain ASCII: the example pins its own settings.
    locales = tmp_path / "locales"
    locales.mkdir()
    subprocess.run(["localedef", "-i", "en_US", "-f", "UTF-8", str(locales / "en_US.UTF-8")], capture_output=True)
    assert (locales / "en_US.UTF-8" / "LC_TIME").exists(), "localedef (package locales) is needed"
    env = {k: v for k, v in os.environ.items() if k != "LC_ALL"}
    env.update(LOCPATH=str(locales), LC_TIME="en_US.UTF-8", LANG="C", PYTHONPATH=str(RAIZ / "python"))
    resultado = subprocess.run([sys.executable, "exemplo.py", str(tmp_path / "saida"), dados], cwd=tmp_path,
                               capture_output=True, text=True, env=env)
    assert resultado.returncode == 0, resultado.stderr
    assert resultado.stdout == "CNPJ válido: True mensagens: []\n"
    # The reason comes from the library, not from erro.txt; the dates were written as American ones.
    assert re.search(r"^I155 recusado: -\d+ .*: X\|$", resultado.stderr, re.M), resultado.stderr

    linhas = (tmp_path / "saida" / "SPEDFCONT.txt").read_bytes().split(b"\r\n")
    assert linhas[0] == b"|0000|LALU|01012011|31122011|Com\xe9rcio A\xe7\xe3o Ltda|11222333000181|BA||2927408||1|1|"
    assert linhas[2] == b"|I050|01012011|01|A|1|1.1||Caixa n\xba 1 \x96 sede|"
    assert linhas[-2] == b"|9999|%d|" % (len(linhas) - 1) and linhas[-1] == b""
    assert (tmp_path / "saida" / "erro.txt").exists()
