// Ultima_Recusa: the reasons of the calling thread's last refused register, as erro.txt has them,
// and nothing a writer returns or writes changes for it.
#include <thread>

#include "apoio.h"
#include "falhas.h"

namespace tavrel::teste {
namespace {

class Recusa : public Execucao_Teste {};

std::string Ultima() {
    const int tamanho = ::Ultima_Recusa(nullptr, 0);
    std::string texto(static_cast<size_t>(tamanho) + 1, '#');
    EXPECT_EQ(::Ultima_Recusa(texto.data(), tamanho + 1), tamanho);
    EXPECT_EQ(texto.back(), '\0');
    texto.pop_back();
    return texto;
}

// The lines under "Erro(s) do Registro:" of erro.txt's last block, without their indentation.
std::string Erros_Do_Ultimo_Bloco(const std::string& erro) {
    const std::string titulo = "\tErro(s) do Registro:\r\n";
    size_t p = erro.rfind(titulo);
    if (p == std::string::npos) return "<no errors in erro.txt>";
    p += titulo.size();
    std::string linhas;
    while (erro.compare(p, 3, "\t  ") == 0) {
        const size_t fim = erro.find("\r\n", p);
        if (!linhas.empty()) linhas += "\r\n";
        linhas += erro.substr(p + 3, fim - p - 3);
        p = fim + 2;
    }
    return linhas;
}

TEST_F(Recusa, RespondeOQueErroTxtTemDaUltimaChamada) {
    EXPECT_EQ(::Ultima_Recusa(nullptr, 0), 0) << "no run";
    EXPECT_EQ(::RegistroI001("0"), -1);
    EXPECT_EQ(::Ultima_Recusa(nullptr, 0), 0) << "a call without a run is no refusal of a run";
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::Ultima_Recusa(nullptr, 0), 0) << "no register call in this run";

    // Two errors: the CNPJ's check digits and the state.
    ASSERT_EQ(::Registro0000("01/01/2011", "31/12/2011", "Nome", "11222333000182", "XX", "", "2927408", "", "1", "1"), -1);
    const std::string duas = Ultima();
    EXPECT_EQ(duas, Erros_Do_Ultimo_Bloco(Arquivo("erro.txt")));
    EXPECT_EQ(duas.find("\r\n"), duas.rfind("\r\n")) << "two lines: " << duas;
    EXPECT_EQ(duas.rfind("-2   CNPJ Inv", 0), 0u) << duas;
    EXPECT_FALSE(duas.ends_with("\r\n"));

    // A field cut to size is an observation, not a reason: the register is written.
    ASSERT_EQ(::RegistroI001("10"), 0);
    EXPECT_EQ(::Ultima_Recusa(nullptr, 0), 0);
    ASSERT_EQ(::RegistroI155("1", "", "0", "X", "0", "0", "0", "D"), -1);
    EXPECT_EQ(Ultima(), Erros_Do_Ultimo_Bloco(Arquivo("erro.txt")));
    EXPECT_NE(Ultima().find("X"), std::string::npos);
    (void)::vCNPJ("11222333000181");  // not a register call: the refusal stays
    EXPECT_GT(::Ultima_Recusa(nullptr, 0), 0);

    ::Finaliza_SPEDFCONT();
    EXPECT_EQ(::Ultima_Recusa(nullptr, 0), 0) << "no run";
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::Ultima_Recusa(nullptr, 0), 0) << "the refusal was the earlier run's";
    EXPECT_TRUE(Mensagens.size() == 1) << "only the call without a run";
}

TEST_F(Recusa, CortaParaCaberESempreTerminaComNul) {
    ASSERT_EQ(Inicia(), 0);
    ASSERT_EQ(::RegistroI155("1", "", "0", "X", "0", "0", "0", "D"), -1);
    const std::string inteiro = Ultima();
    const int n = static_cast<int>(inteiro.size());
    ASSERT_GT(n, 4);
    struct Caso {
        int tamanho;
        std::string esperado;
    };
    const Caso casos[] = {{1, ""}, {2, inteiro.substr(0, 1)}, {n, inteiro.substr(0, n - 1)}, {n + 1, inteiro}, {n + 50, inteiro}};
    for (const Caso& c : casos) {
        std::string buffer(static_cast<size_t>(c.tamanho) + 8, '#');
        EXPECT_EQ(::Ultima_Recusa(buffer.data(), c.tamanho), n) << c.tamanho;
        EXPECT_EQ(std::string(buffer.c_str()), c.esperado) << c.tamanho;
        EXPECT_EQ(buffer[static_cast<size_t>(c.tamanho)], '#') << "nothing written past the size, " << c.tamanho;
    }
    char intocado = '#';
    EXPECT_EQ(::Ultima_Recusa(&intocado, 0), n);
    EXPECT_EQ(intocado, '#');
    EXPECT_EQ(::Ultima_Recusa(&intocado, -1), n);
    EXPECT_EQ(intocado, '#');
}

// A line that could not be written has no erro.txt line: the reason is the presenter's message.
TEST_F(Recusa, LinhaQueNaoPodeSerGravada) {
    ASSERT_EQ(Inicia(), 0);
    {
        const Falhas_Injetadas falhas(Falha{.chamada = Chamada::Escreve, .ordem = 1, .persistente = true});
        ASSERT_EQ(::RegistroI001("0"), -1);
    }
    const std::string esperado = "Erro ao tentar escrever no arquivo " + (saida / "SPEDFCONT.txt").string();
    EXPECT_EQ(Ultima(), esperado);
    ASSERT_EQ(Mensagens.size(), 1u);
    EXPECT_EQ(Mensagens[0], esperado);
    EXPECT_EQ(::RegistroI001("0"), 0);
    EXPECT_EQ(::Ultima_Recusa(nullptr, 0), 0);
}

// Another thread's calls, accepted or refused, leave the thread's own refusal as it was.
TEST_F(Recusa, CadaThreadASua) {
    ASSERT_EQ(Inicia(), 0);
    ASSERT_EQ(::RegistroI155("1", "", "0", "X", "0", "0", "0", "D"), -1);
    const std::string minha = Ultima();
    std::string da_outra;
    int da_outra_antes = -1, aceita = -1;
    std::thread outra([&] {
        da_outra_antes = ::Ultima_Recusa(nullptr, 0);
        ASSERT_EQ(::Registro0000("01/01/2011", "31/12/2011", "Nome", "11222333000182", "BA", "", "2927408", "", "1", "1"), -1);
        da_outra = Ultima();
        aceita = ::RegistroI001("0");
    });
    outra.join();
    EXPECT_EQ(da_outra_antes, 0) << "that thread had made no register call";
    EXPECT_EQ(aceita, 0);
    EXPECT_EQ(da_outra.rfind("-2   CNPJ Inv", 0), 0u) << da_outra;
    EXPECT_EQ(Ultima(), minha);
}

}  // namespace
}  // namespace tavrel::teste
