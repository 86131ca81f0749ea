// The reader every part of the library that reads a file shares, through its own calls: how it cuts
// lines, splits them and finds their rows, for the FCONT's rows and for rows of another file, from
// a path, an open handle or standard input.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "apoio.h"
#include "escrita/leiautes.h"
#include "ferramentas.h"
#include "leitura/abertura.h"
#include "leitura/leitor.h"
#include "plataforma/plataforma.h"

namespace tavrel::teste {
namespace {

namespace fs = std::filesystem;
using leitura::Leitura;
using leitura::Linha;

// What a line was read as, kept beyond the call that handed it.
struct Vista {
    std::uint64_t numero = 0;
    // Held without its line end: "|I001|0|\r\n" gives "|I001|0|". An overlong line keeps the CR
    // before its LF, as the last of the Casos expects.
    std::string texto;
    // sintaxe needs a bar at both ends of the line: "|I001|0" fails it and has no fields. An
    // overlong line is expected with longa set and sintaxe false, even when its bars are in place.
    bool sintaxe = false, longa = false;
    std::vector<std::string> campos;  // REG first
    std::string registro;             // the code of its row; empty without one
    // completa goes by the number of fields in these cases: I001 with one field after REG is
    // complete, with none or two it is not. A control or non-ASCII byte inside a field leaves it
    // true.
    bool completa = false, controle = false, nao_ascii = false;
    // Compares every member, so an expected Vista that stops early in its braces still demands
    // false for the flags it leaves out.
    bool operator==(const Vista&) const = default;
};

// GoogleTest finds this by its name and namespace when an EXPECT_EQ fails. The text is cut to 60
// bytes and its full size printed beside it, as Longa alone would fill the output with 70,007
// bytes.
void PrintTo(const Vista& v, std::ostream* os) {
    *os << "{" << v.numero << " \"" << v.texto.substr(0, 60) << "\" (" << v.texto.size() << " bytes)"
        << (v.sintaxe ? " sintaxe" : "") << (v.longa ? " longa" : "") << " campos:";
    for (const std::string& c : v.campos) *os << " [" << c << "]";
    *os << " registro:" << v.registro << (v.completa ? " completa" : "") << (v.controle ? " controle" : "")
        << (v.nao_ascii ? " nao_ascii" : "") << "}";
}

Vista Ve(const Linha& l) {
    Vista v;
    v.numero = l.numero;
    v.texto = l.texto;
    v.sintaxe = l.sintaxe;
    v.longa = l.longa;
    // Bounded by both numbers, so that a line counted with more fields than Maximo_Campos_Lidos is
    // not indexed past that limit.
    for (size_t i = 0; i < l.quantos && i < leitura::Maximo_Campos_Lidos; ++i) v.campos.emplace_back(l.campos[i]);
    // A null perfil is an ordinary answer: an unknown code, a line without fields, or a reading
    // given no profiles. registro then stays empty.
    if (l.perfil != nullptr) v.registro = l.perfil->leiaute->codigo;
    v.completa = l.completa;
    v.controle = l.controle;
    v.nao_ascii = l.nao_ascii;
    return v;
}

class Leitor : public ::testing::Test {
protected:
    fs::path pasta;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the suite and the test, as in "Leitor.LinhaMaiorQueUmBloco", so tests
        // running at the same time in separate processes do not share files.
        pasta = fs::temp_directory_path() / "tavrel_testes" / (std::string(info->test_suite_name()) + "." + info->name());
        // Nothing is deleted after a test, so the leftovers of the last run go here. The fifo made
        // by FalhasComoAsDoVerificador needs this: mkfifo fails on a name that exists.
        fs::remove_all(pasta);
        fs::create_directories(pasta);
    }

    // The lines of the bytes, read from a file with the profiles given.
    std::vector<Vista> Le(const std::string& bytes, const leitura::Perfis* perfis = &leitura::Os_Perfis()) {
        Grava(pasta / "arquivo.txt", bytes);
        std::vector<Vista> vistas;
        // This callback returns nothing and the reading goes on to the last line; one returning
        // bool can stop it, as in ORetornoFalsoPara.
        const Leitura r = leitura::Le_Arquivo((pasta / "arquivo.txt").string(), perfis,
                                              [&](const Linha& l) { vistas.push_back(Ve(l)); });
        // EXPECT and not ASSERT, which returns without a value and so does not compile in a
        // function that returns one.
        EXPECT_EQ(r, Leitura::Lido);
        return vistas;
    }
};

struct Caso {
    const char* descricao;
    std::string bytes;
    std::vector<Vista> linhas;
};

// Well formed apart from its length, so the length alone explains the missing fields. It must stay
// above Casos, which copies it while being initialized: within a file, such objects are built in
// the order they are defined.
const std::string Longa = "|I001|" + std::string(70000, '0') + "|";

// The expected values follow the order of Vista's members: number, text, sintaxe, longa, fields,
// registro, completa, controle, nao_ascii. Take care with the hex escapes: one runs on through
// every hex digit after it, so "\x7Fivo" ends at the i, but an a to f there would be swallowed.
const Caso Casos[] = {
    {"linha completa, CR LF", "|I001|0|\r\n", {{1, "|I001|0|", true, false, {"I001", "0"}, "I001", true}}},
    {"só LF, e a última linha sem fim de linha",
     "|I001|1|\n|I990|3|",
     {{1, "|I001|1|", true, false, {"I001", "1"}, "I001", true}, {2, "|I990|3|", true, false, {"I990", "3"}, "I990", true}}},
    {"sem barras", "sem barras\r\n", {{1, "sem barras", false, false, {}, "", false}}},
    {"sem a última barra", "|I001|0\n", {{1, "|I001|0", false, false, {}, "", false}}},
    {"linha vazia", "\r\n\n", {{1, "", false, false, {}, "", false}, {2, "", false, false, {}, "", false}}},
    {"CR sozinho no meio: a mesma linha, com um byte de controle",
     "|I001|0|\r|I990|3|\r\n",
     {{1, "|I001|0|\r|I990|3|", true, false, {"I001", "0", "\r", "I990", "3"}, "I001", false, true}}},
    {"código desconhecido", "|X999|a|b|\n", {{1, "|X999|a|b|", true, false, {"X999", "a", "b"}, "", false}}},
    {"código de três letras", "|I00|0|\n", {{1, "|I00|0|", true, false, {"I00", "0"}, "", false}}},
    {"campos de menos", "|I001|\n", {{1, "|I001|", true, false, {"I001"}, "I001", false}}},
    {"campos demais", "|I001|0||\n", {{1, "|I001|0||", true, false, {"I001", "0", ""}, "I001", false}}},
    {"muitos campos, achados oito bytes por vez",
     "|I155|1.01.001||1234567,89|D|0,00|\xE1\xE9|1234567,89|D|\n",
     {{1, "|I155|1.01.001||1234567,89|D|0,00|\xE1\xE9|1234567,89|D|", true, false,
       {"I155", "1.01.001", "", "1234567,89", "D", "0,00", "\xE1\xE9", "1234567,89", "D"}, "I155", true, false, true}}},
    {"byte de controle além do oitavo", "|I050|01012011|01|S|1|1||At\x7Fivo|\n",
     {{1, "|I050|01012011|01|S|1|1||At\x7Fivo|", true, false, {"I050", "01012011", "01", "S", "1", "1", "", "At\x7Fivo"},
       "I050", true, true}}},
    {"longa demais: dada inteira, sem campos, e a seguinte lida", Longa + "\r\n|I001|0|\r\n",
     {{1, Longa + "\r", false, true, {}, "", false}, {2, "|I001|0|", true, false, {"I001", "0"}, "I001", true}}},
};

TEST_F(Leitor, CadaLinhaComoOLeitorAVe) {
    for (const Caso& c : Casos) {
        EXPECT_EQ(Le(c.bytes), c.linhas) << c.descricao;
    }
    // An empty file has no lines at all, not one empty line.
    EXPECT_TRUE(Le("").empty());
}

TEST_F(Leitor, CamposComOsNomesDoLeiaute) {
    std::vector<std::string> nomes;
    const leitura::Perfil* perfil = nullptr;
    // Eight fields after REG, three of them empty, which makes the total of 9 checked below: total
    // counts REG, while campos starts at the field after it.
    Grava(pasta / "a.txt", "|I250|1.01||100,00|D||H|Texto||\n");
    // The pointer is used after the reading has ended, so the profile has to outlive the Linha
    // that carried it.
    leitura::Le_Arquivo((pasta / "a.txt").string(), &leitura::Os_Perfis(), [&](const Linha& l) { perfil = l.perfil; });
    ASSERT_NE(perfil, nullptr);
    // Addresses are compared: the profile must point at the very layout the writer uses, not at a
    // copy of it.
    EXPECT_EQ(perfil->leiaute, &leiautes::RI250);
    EXPECT_EQ(perfil->pai, &leiautes::RI200);
    // bloco is an index into Blocos and not the letter itself.
    EXPECT_EQ(leitura::Blocos[static_cast<size_t>(perfil->bloco)], 'I');
    ASSERT_EQ(perfil->total, 9u);
    EXPECT_EQ(perfil->campos[0].nome, "COD_CTA");
    EXPECT_EQ(perfil->campos[2].nome, "VL_DC");
    EXPECT_EQ(perfil->campos[2].natureza, Natureza_Campo::Valor);
    EXPECT_EQ(perfil->campos[3].nome, "IND_DC");
    // Numbered from 1 with REG as field 1, so campos[3] is field 5.
    EXPECT_EQ(perfil->campos[3].numero, 5);
}

// A line much longer than what is read at a time: its start is handed over, its rest skipped.
TEST_F(Leitor, LinhaMaiorQueUmBloco) {
    const std::string enorme = "|I001|" + std::string(3'000'000, 'x') + "|";
    // The first long line shows that skipping stops at its own LF; the last one has no line end,
    // so there the skipping meets the end of the file.
    const std::vector<Vista> v = Le(enorme + "\n|I001|0|\n" + enorme);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(v[0].longa);
    EXPECT_GT(v[0].texto.size(), leitura::Maximo_Linha);
    // How much of the start is handed over is left open, so it is compared with a prefix of the
    // same length.
    EXPECT_EQ(v[0].texto, enorme.substr(0, v[0].texto.size()));
    EXPECT_EQ(v[1], (Vista{2, "|I001|0|", true, false, {"I001", "0"}, "I001", true}));
    EXPECT_TRUE(v[2].longa);
    EXPECT_EQ(v[2].numero, 3u);
}

// Rows of another file: its own codes, blocks and parents, not the FCONT's.
constexpr Campo Campos_0000[] = {{"DT_INI", "", Tipo_Campo::Numerico, 8, Natureza_Campo::Data}};
constexpr Campo Campos_I010[] = {{"IND_ESC", "", Tipo_Campo::Alfanumerico, 1, Natureza_Campo::Indicador},
                                 {"COD_VER_LC", "", Tipo_Campo::Alfanumerico, 4, Natureza_Campo::Texto}};
constexpr Campo Campos_I012[] = {{"NUM_ORD", "", Tipo_Campo::Numerico, 4, Natureza_Campo::Inteiro}};
// "LECD" is a fixed value of the row and is not listed in Campos_0000. The profile has to put it
// in as campos[0], moving DT_INI to campos[1].
const Leiaute Outro_0000{"0000", "", "LECD", "LECD", 0, Campos_0000, {}, '0', nullptr, "1", 0, false, false};
const Leiaute Outro_I010{"I010", "", "", "", 0, Campos_I010, {}, 'I', nullptr, "1", 0, false, false};
const Leiaute Outro_I012{"I012", "", "", "", 0, Campos_I012, {}, 'I', &Outro_I010, "1:N", 0, false, false};
const Leiaute* const Outras_Linhas[] = {&Outro_0000, &Outro_I010, &Outro_I012};

TEST_F(Leitor, PerfisDeOutroArquivo) {
    const leitura::Perfis outros(Outras_Linhas, "0IJK9");
    std::vector<const leitura::Perfil*> perfis;
    Grava(pasta / "a.txt", "|0000|LECD|01012011|\r\n|I010|G|1.00|\r\n|I012|1|\r\n|I001|0|\r\n|I050|x|\r\n");
    std::vector<Vista> vistas;
    leitura::Le_Arquivo((pasta / "a.txt").string(), &outros, [&](const Linha& l) {
        perfis.push_back(l.perfil);
        vistas.push_back(Ve(l));
    });
    ASSERT_EQ(perfis.size(), 5u);
    EXPECT_EQ(vistas[0], (Vista{1, "|0000|LECD|01012011|", true, false, {"0000", "LECD", "01012011"}, "0000", true}));
    EXPECT_EQ(perfis[0]->campos[0].constante, "LECD");
    EXPECT_EQ(perfis[0]->campos[1].nome, "DT_INI");
    EXPECT_TRUE(vistas[1].completa);
    EXPECT_EQ(perfis[1]->bloco, 1);
    EXPECT_EQ(perfis[1]->campos[1].nome, "COD_VER_LC");
    EXPECT_EQ(perfis[2]->pai, &Outro_I010);
    EXPECT_EQ(perfis[3], nullptr);  // a register of the FCONT, not of this file
    EXPECT_EQ(perfis[4], nullptr);

    // Without profiles the lines are only split.
    const std::vector<Vista> so_divididas = Le("|I001|0|\n", nullptr);
    EXPECT_EQ(so_divididas, (std::vector<Vista>{{1, "|I001|0|", true, false, {"I001", "0"}, "", false}}));
}

TEST_F(Leitor, ORetornoFalsoPara) {
    Grava(pasta / "a.txt", "|I001|0|\n|I990|3|\n|9999|3|\n");
    std::vector<std::uint64_t> numeros;
    const Leitura r = leitura::Le_Arquivo((pasta / "a.txt").string(), &leitura::Os_Perfis(), [&](const Linha& l) {
        numeros.push_back(l.numero);
        return l.numero < 2;
    });
    EXPECT_EQ(r, Leitura::Lido);
    EXPECT_EQ(numeros, (std::vector<std::uint64_t>{1, 2}));
}

// An open handle read from where it stands (a pipe here), and standard input through the tools'
// reading of a path.
TEST_F(Leitor, AbertoEEntradaPadrao) {
    const std::string bytes = "|I001|0|\r\n|I990|3|";
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    // These 18 bytes fit in the pipe, so the write does not wait for a reader. The write end is
    // closed before the reading, which would otherwise wait for more instead of finding the end.
    ASSERT_EQ(::write(tubo[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(tubo[1]);
    std::vector<Vista> do_tubo;
    EXPECT_EQ(leitura::Le_Aberto(tubo[0], &leitura::Os_Perfis(), [&](const Linha& l) { do_tubo.push_back(Ve(l)); }),
              Leitura::Lido);
    ::close(tubo[0]);
    const std::vector<Vista> esperadas = {{1, "|I001|0|", true, false, {"I001", "0"}, "I001", true},
                                          {2, "|I990|3|", true, false, {"I990", "3"}, "I990", true}};
    EXPECT_EQ(do_tubo, esperadas);

    Grava(pasta / "entrada.txt", bytes);
    // Keeps the real standard input so it can be put back. The results are checked after that, so
    // a failed check does not leave the other tests reading from this file.
    const int copia = ::dup(0);
    const int arquivo = ::open((pasta / "entrada.txt").c_str(), O_RDONLY);
    ASSERT_GE(arquivo, 0);
    ASSERT_EQ(::dup2(arquivo, 0), 0);
    ::close(arquivo);
    std::vector<Vista> da_entrada;
    const Leitura r = ferramentas::Le_Caminho("-", &leitura::Os_Perfis(), [&](const Linha& l) { da_entrada.push_back(Ve(l)); });
    ::dup2(copia, 0);
    ::close(copia);
    EXPECT_EQ(r, Leitura::Lido);
    EXPECT_EQ(da_entrada, esperadas);
}

// The failures are the checker's, with its texts.
TEST_F(Leitor, FalhasComoAsDoVerificador) {
    // Nobody opens this fifo for writing, and a plain blocking open for reading would hang here;
    // the reader must answer Sem_Escritor instead.
    const fs::path fifo = pasta / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Caso_Falha {
        fs::path caminho;
        Leitura leitura;
    };
    const Caso_Falha casos[] = {
        {pasta / "nao_existe.txt", Leitura::Inexistente},
        {pasta, Leitura::Diretorio},
        {fifo, Leitura::Sem_Escritor},
    };
    for (const Caso_Falha& c : casos) {
        int linhas = 0;
        const auto conta = [&](const Linha&) { ++linhas; };
        // Both ways in must give the same answer, and neither may call conta before failing.
        EXPECT_EQ(leitura::Le_Arquivo(c.caminho.string(), &leitura::Os_Perfis(), conta), c.leitura) << c.caminho;
        EXPECT_EQ(ferramentas::Le_Caminho(c.caminho.string(), &leitura::Os_Perfis(), conta), c.leitura) << c.caminho;
        EXPECT_EQ(linhas, 0);
    }
    // The accented letters are given as single Latin-1 bytes, so the check does not depend on the
    // encoding of the source.
    EXPECT_EQ(leitura::Descreve(Leitura::Diretorio), "\xE9 um diret\xF3rio, n\xE3o um arquivo");
    // A handle that reads nothing fails the reading.
    EXPECT_EQ(leitura::Le_Aberto(plataforma::Leitura_Invalida, nullptr, [](const Linha&) {}), Leitura::Falha);
}

}  // namespace
}  // namespace tavrel::teste
