"""The README's Python example, and the README's shell commands, run as they are written there."""
import collections
import os
import re
import shutil
import subprocess
import sys

import pytest

from conftest import RAIZ

LEIAME = RAIZ / "README.md"

Bloco = collections.namedtuple("Bloco", "linha lingua texto inicio")


def blocos_do_leiame():
    """Every fenced block: the line of its opening fence, its language, its text, where it starts."""
    texto = LEIAME.read_text(encoding="utf-8")
    for m in re.finditer(r"^```([a-z]*)\n(.*?\n)```$", texto, flags=re.S | re.M):
        yield Bloco(texto.count("\n", 0, m.start()) + 1, m.group(1), m.group(2), m.start())


def exemplo_do_leiame(nome):
    """The first fenced block after the line "<!-- exemplo testado: NOME -->"."""
    marca = LEIAME.read_text(encoding="utf-8").index(f"<!-- exemplo testado: {nome} -->\n")
    return next(b.texto for b in blocos_do_leiame() if b.inicio > marca)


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


# The shell blocks this test leaves out, by their first command, and why. The rest run offline in a
# few minutes. A key that no block starts with any more fails the test, so the list stays true.
NAO_EXECUTADOS = {
    "bash scripts/instala_dependencias.sh":
        "the setup this test comes after: Debian packages installed as root from the network, then the main job",
    "bash scripts/testes.sh":
        "the test command, which runs this test (and, in the demonstration's block, a window that waits for its user)",
    "cmake -S . -B build-deb":
        "the Debian packages, installed with sudo apt: scripts/testa_pacote_deb.sh builds, installs and purges them",
    "cc -o hospedeiro hospedeiro.c":
        "needs libtavrel-dev installed: scripts/testa_pacote_deb.sh builds the host so against the installed package",
    "bash windows/compila.sh":
        "cross-builds and Wine runs that take many minutes: .ci/run runs windows/testa.sh",
    "bash tests/fuzz/executa.sh":
        "ten minutes of fuzzing: .ci/run fuzzes for two",
}


def comandos(bloco):
    """The block's commands with their README lines; a line ending in a backslash goes on in the next."""
    linhas = bloco.texto.splitlines()
    i = 0
    while i < len(linhas):
        primeira = i
        comando = linhas[i]
        while comando.endswith("\\") and i + 1 < len(linhas):
            i += 1
            comando += "\n" + linhas[i]
        i += 1
        if comando.strip() and not comando.lstrip().startswith("#"):
            yield bloco.linha + 1 + primeira, comando


def arquivos_do_leiame():
    """The samples the README has the reader save ("Saved as `NOME`"): each is the last code block
    before the sentence that is not a shell block."""
    texto = LEIAME.read_text(encoding="utf-8")
    blocos = [b for b in blocos_do_leiame() if b.lingua not in ("sh", "")]
    arquivos = {}
    for m in re.finditer(r"Saved as `([^`]+)`", texto):
        arquivos[m.group(1)] = [b for b in blocos if b.inicio < m.start()][-1].texto
    return arquivos


def copia_do_clone(destino):
    """The source folder as a fresh clone has it: the files git tracks (as they stand in the working
    tree), else everything but the build folders."""
    lista = subprocess.run(["git", "-C", str(RAIZ), "ls-files", "-z"], capture_output=True)
    if lista.returncode != 0:
        shutil.copytree(RAIZ, destino, symlinks=True, ignore=lambda pasta, nomes: [
            n for n in nomes if pasta == str(RAIZ) and (n == ".git" or n.startswith("build"))])
        return
    for nome in filter(None, lista.stdout.decode().split("\0")):
        (destino / nome).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(RAIZ / nome, destino / nome, follow_symlinks=False)


def build_sob_teste():
    """The folders of the library and of tavrel: the suite's build, as CTest names it, else the main job's."""
    if os.environ.get("TAVREL_BIBLIOTECA") and os.environ.get("TAVREL_CLI"):
        return os.path.dirname(os.environ["TAVREL_BIBLIOTECA"]), os.path.dirname(os.environ["TAVREL_CLI"])
    exemplo = RAIZ / "build-exemplo"
    if not (exemplo / "cli" / "tavrel").exists():
        pytest.skip("no build to test: bash exemplos/gera.sh makes build-exemplo/")
    return str(exemplo / "library"), str(exemplo / "cli")


def roteiro(bloco, temporaria):
    """The block as one bash script that stops at the first command whose exit code is not the one its
    comment gives ("exit code N"; 0 when it gives none). The commands' /tmp/ is a scratch folder, so
    that runs side by side do not meet."""
    partes = []
    for linha, comando in comandos(bloco):
        esperado = re.search(r"\s#[^\n]*\bexit code (\d+)", comando)
        esperado = esperado.group(1) if esperado else "0"
        partes.append(comando.replace("/tmp/", f"{temporaria}/"))
        partes.append(f'codigo=$?; [ "$codigo" -eq {esperado} ] || '
                      f'{{ echo "README.md:{linha}: exit code $codigo, expected {esperado}" >&2; exit 1; }}')
    return "\n".join(partes) + "\n"


def test_comandos_do_leiame(tmp_path):
    """The README's shell blocks, in its order, in a copy of the source folder in the state the main
    job leaves it: build-exemplo/ holds the build under test and the example company's files."""
    clone = tmp_path / "tavrel"
    copia_do_clone(clone)
    biblioteca, programa = build_sob_teste()
    (clone / "build-exemplo").mkdir()
    (clone / "build-exemplo" / "library").symlink_to(biblioteca)
    (clone / "build-exemplo" / "cli").symlink_to(programa)
    (clone / "build-exemplo" / "exemplo").mkdir()
    # What exemplos/gera.sh writes, two calls refused on purpose (exit code 1).
    gerar = subprocess.run(["build-exemplo/cli/tavrel", "gerar", "exemplos/chamadas.txt", "--saida", "build-exemplo/exemplo"],
                           cwd=clone, capture_output=True, text=True, errors="replace")
    assert gerar.returncode == 1, gerar.stdout + gerar.stderr
    for nome, texto in arquivos_do_leiame().items():
        (clone / nome).write_text(texto, encoding="utf-8")
    temporaria = tmp_path / "tmp"
    temporaria.mkdir()

    # A reader's shell: none of the suite's variables; pip with no package index, as the README's
    # offline recipe promises.
    env = {k: v for k, v in os.environ.items()
           if k not in ("TAVREL_BIBLIOTECA", "TAVREL_CLI", "PYTHONPATH", "PYTHONDONTWRITEBYTECODE")}
    env.update(PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1")

    por_executar = set(NAO_EXECUTADOS)
    executados = 0
    for bloco in blocos_do_leiame():
        if bloco.lingua != "sh":
            continue
        primeiro = next(comando for _, comando in comandos(bloco))
        fora = [chave for chave in NAO_EXECUTADOS if primeiro.startswith(chave)]
        if fora:
            por_executar.difference_update(fora)
            continue
        resultado = subprocess.run(["bash", "-c", roteiro(bloco, temporaria)], cwd=clone, env=env,
                                   capture_output=True, text=True, errors="replace", timeout=300)
        assert resultado.returncode == 0, (f"README.md:{bloco.linha}: the block fails\n"
                                           f"{resultado.stderr}\n--- standard output:\n{resultado.stdout}")
        executados += 1
    assert not por_executar, f"no shell block of README.md starts with {sorted(por_executar)} any more"
    assert executados > 0
