// The two modes of a run, per call (the default) and continuous: the same files, messages and
// counts from the same calls, failures included; what differs is only how often a file is opened,
// and that a continuous run checks at its end that its files are still where it wrote them.
#include <cstdint>
#include <optional>

#include "apoio.h"
#include "escrita/saida.h"
#include "falhas.h"

namespace tavrel::teste {
namespace {

class Modos : public Execucao_Teste {
protected:
    const Info_Registro& Slot(const char* codigo) const { return Tabela_Registros[Indice_Registro(codigo)]; }
    std::optional<std::string> Talvez(const char* nome) const {
        return Existe(nome) ? std::optional<std::string>(Arquivo(nome)) : std::nullopt;
    }
    void Recomeca() {
        std::filesystem::remove_all(saida);
        std::filesystem::create_directories(saida);
        for (Info_Registro& slot : Tabela_Registros) slot = Info_Registro{};
        Mensagens.clear();
    }
};

// What a run left: its three files (absent ones too), the messages shown, the counts.
struct Resultado {
    std::optional<std::string> fcont, erro, log;
    std::vector<std::string> mensagens;
    std::array<std::int64_t, 3> falhas_escrita{};
    std::vector<int> respostas;
    bool operator==(const Resultado&) const = default;
};

void Registros_Com_Erros(std::vector<int>& r) {
    r.push_back(::Registro0000("01/01/2011", "31/12/2011", "Nome empresarial", "11222333000182", "BA", "", "2927408", "",
                               "1", "1"));
    r.push_back(::RegistroI001("10"));
    r.push_back(::RegistroI050("", "01", "X", "1", "1.01", "1", std::string(256, 'c').c_str()));
    r.push_back(::RegistroJ930("Ana", "52998224725", "Contadora", "900", ""));
}

void Quarenta_Linhas(std::vector<int>& r) {
    for (const int resposta : Exemplo_Quarenta_Linhas()) r.push_back(resposta);
}

struct Cenario {
    const char* nome;
    void (*chamadas)(std::vector<int>&);
    Falha falha;
    const char* dourado_fcont;  // golden files, under tests/golden, or null
    const char* dourado_erro;
};

// Every case runs in both modes and must leave the same thing: the golden files, the refusals, and
// the disk that fails at a given write (each write of either mode is one system write, so the Nth
// is the same text in both), once, from then on, or halfway.
TEST_F(Modos, MesmosArquivosNosDoisModos) {
    const Cenario cenarios[] = {
        {"exemplo", Quarenta_Linhas, {}, "exemplo_completo/SPEDFCONT.txt", nullptr},
        {"recusas", Registros_Com_Erros, {}, nullptr, "blocos_erro/erro.txt"},
        {"escrita 3", Quarenta_Linhas, {.chamada = Chamada::Escreve, .ordem = 3}, nullptr, nullptr},
        {"disco cheio da escrita 10", Quarenta_Linhas, {.chamada = Chamada::Escreve, .ordem = 10, .persistente = true},
         nullptr, nullptr},
        {"disco cheio no meio da escrita 7", Quarenta_Linhas, {.chamada = Chamada::Escreve, .ordem = 7, .persistente = true, .curta = true}, nullptr,
         nullptr},
        {"escrita 20 com EIO", Quarenta_Linhas, {.chamada = Chamada::Escreve, .ordem = 20, .erro = EIO}, nullptr, nullptr},
        {"recusas, disco cheio da escrita 2", Registros_Com_Erros,
         {.chamada = Chamada::Escreve, .ordem = 2, .persistente = true, .curta = true}, nullptr, nullptr},
    };
    for (const Cenario& c : cenarios) {
        SCOPED_TRACE(c.nome);
        Resultado resultados[2];
        for (const bool modo : {false, true}) {
            Recomeca();
            continuo = modo;
            Resultado& r = resultados[modo ? 1 : 0];
            {
                const Falhas_Injetadas falhas(c.falha);
                ASSERT_EQ(Inicia(), 0);
                c.chamadas(r.respostas);
                ::Finaliza_SPEDFCONT();
            }
            r.fcont = Talvez("SPEDFCONT.txt");
            r.erro = Talvez("erro.txt");
            r.log = Talvez("log.txt");
            r.mensagens = Mensagens;
            r.falhas_escrita = Execucao.Falhas_Escrita;
        }
        EXPECT_TRUE(resultados[0] == resultados[1]);
        EXPECT_TRUE(Mesmos_Bytes(resultados[0].fcont.value_or(""), resultados[1].fcont.value_or("")));
        EXPECT_TRUE(Mesmos_Bytes(resultados[0].erro.value_or(""), resultados[1].erro.value_or("")));
        EXPECT_EQ(resultados[0].log, resultados[1].log);
        EXPECT_EQ(resultados[0].mensagens, resultados[1].mensagens);
        EXPECT_EQ(resultados[0].respostas, resultados[1].respostas);
        EXPECT_EQ(resultados[0].falhas_escrita, resultados[1].falhas_escrita);
        if (c.dourado_fcont != nullptr) {
            EXPECT_TRUE(Mesmos_Bytes(Le(std::string(TAVREL_GOLDEN) + "/" + c.dourado_fcont), resultados[1].fcont.value_or("")));
        }
        if (c.dourado_erro != nullptr) {
            EXPECT_TRUE(Mesmos_Bytes(Le(std::string(TAVREL_GOLDEN) + "/" + c.dourado_erro), resultados[1].erro.value_or("")));
        }
        if (c.falha.ordem > 0) {
            EXPECT_FALSE(resultados[1].mensagens.empty());
        }
    }
}

// In a continuous run each call's lines are in the file when the call returns, for any program that
// reads it; the file is opened once, by its first line, and closed by Finaliza_SPEDFCONT.
TEST_F(Modos, ContinuoAbreCadaArquivoUmaVezEMostraCadaLinha) {
    for (const bool modo : {false, true}) {
        SCOPED_TRACE(modo ? "continuo" : "por chamada");
        Recomeca();
        continuo = modo;
        const Falhas_Injetadas contagem(Falha{});
        ASSERT_EQ(Inicia(), 0);
        int linhas = 0;
        const auto confere = [&](int resposta) {
            EXPECT_EQ(resposta, 0);
            int gravadas = 0;
            for (const Info_Registro& slot : Tabela_Registros) gravadas += slot.Qtd_Gravados;
            const std::string texto = Arquivo("SPEDFCONT.txt");
            linhas = 0;
            for (size_t i = texto.find("\r\n"); i != std::string::npos; i = texto.find("\r\n", i + 2)) ++linhas;
            EXPECT_EQ(linhas, gravadas);
            EXPECT_TRUE(texto.ends_with("\r\n"));
        };
        confere(::Registro0000("01/01/2011", "31/12/2011", "Nome empresarial", "11222333000181", "BA", "", "2927408", "",
                               "1", "1"));
        confere(::RegistroI001("0"));
        confere(::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"));
        confere(::RegistroI050("01012010", "01", "A", "2", "1.01", "1", "Caixa"));
        confere(::RegistroI990());
        EXPECT_EQ(linhas, 5);
        EXPECT_FALSE(Existe("erro.txt"));
        ::Finaliza_SPEDFCONT();
        // The start's probe and 0000's read of municipio.res, then per call one open and one close
        // a write (five calls and the statistics); continuous, one for SPEDFCONT.txt and one for
        // log.txt.
        EXPECT_EQ(Falhas_Injetadas::Feitas(Chamada::Abre), modo ? 4 : 8);
        EXPECT_EQ(Falhas_Injetadas::Feitas(Chamada::Fecha), modo ? 4 : 8);
        EXPECT_EQ(Falhas_Injetadas::Feitas(Chamada::Escreve), 6);
        EXPECT_TRUE(Mensagens.empty());
    }
}

// The choice holds for the next run alone; during a run it is refused and the run keeps its mode.
TEST_F(Modos, EscolhaValeParaUmaExecucao) {
    const auto aberturas = [this](bool pede) {
        Recomeca();
        const Falhas_Injetadas contagem(Falha{});
        if (pede) {
            EXPECT_EQ(::Define_Modo_Continuo(1), 0);
        }
        EXPECT_EQ(::Inicia_SPEDFCONT(saida.c_str(), entrada.c_str()), 0);
        EXPECT_EQ(::Define_Modo_Continuo(0), -1);
        EXPECT_EQ(::Define_Modo_Continuo(1), -1);
        for (int i = 0; i < 3; ++i) ::Trata_SPEDFCONT("|9001|0|");
        ::Finaliza_SPEDFCONT();
        return Falhas_Injetadas::Feitas(Chamada::Abre);
    };
    EXPECT_EQ(aberturas(true), 3);   // the probe, SPEDFCONT.txt, log.txt
    EXPECT_EQ(aberturas(false), 5);  // per call again: the probe, three lines, the statistics
    // Asked for and then taken back before the start.
    EXPECT_EQ(::Define_Modo_Continuo(1), 0);
    EXPECT_EQ(::Define_Modo_Continuo(0), 0);
    EXPECT_EQ(aberturas(false), 5);
    // A start that fails keeps the choice for the next one.
    EXPECT_EQ(::Define_Modo_Continuo(1), 0);
    EXPECT_EQ(::Inicia_SPEDFCONT((saida / "nao_existe").c_str(), entrada.c_str()), -2);
    EXPECT_EQ(aberturas(false), 3);
}

// A file that another program deletes or replaces during a continuous run has lost the lines the
// run went on writing into it: reported when the run ends, as a failed write of that file. A
// per-call run writes each line to whatever file the name leads to, and has nothing to report.
TEST_F(Modos, ArquivoApagadoOuSubstituidoEAvisado) {
    struct Caso {
        const char* nome;
        void (*faz)(const std::filesystem::path& arquivo);
    };
    const Caso casos[] = {
        {"apagado", [](const std::filesystem::path& a) { std::filesystem::remove(a); }},
        {"substituido",
         [](const std::filesystem::path& a) {
             Grava(a.string() + ".novo", "outro\r\n");
             std::filesystem::rename(a.string() + ".novo", a);
         }},
    };
    for (const Caso& caso : casos) {
        for (const bool modo : {false, true}) {
            SCOPED_TRACE(std::string(caso.nome) + (modo ? ", continuo" : ", por chamada"));
            Recomeca();
            continuo = modo;
            ASSERT_EQ(Inicia(), 0);
            EXPECT_EQ(::RegistroI001("0"), 0);
            EXPECT_EQ(::RegistroJ001("x"), -1);  // erro.txt
            caso.faz(saida / "SPEDFCONT.txt");
            EXPECT_EQ(::RegistroI990(), 0);
            EXPECT_TRUE(Mensagens.empty());
            ::Finaliza_SPEDFCONT();
            if (modo) {
                EXPECT_EQ(Mensagens, std::vector<std::string>{std::string(Arquivo_Substituido) +
                                                              (saida / "SPEDFCONT.txt").string()});
                EXPECT_EQ(Execucao.Falhas_Escrita, (std::array<std::int64_t, 3>{1, 0, 0}));
            } else {
                EXPECT_TRUE(Mensagens.empty());
                EXPECT_EQ(Execucao.Falhas_Escrita, (std::array<std::int64_t, 3>{0, 0, 0}));
            }
            EXPECT_EQ(Slot("I990").Qtd_Gravados, 1);
        }
    }
}

}  // namespace
}  // namespace tavrel::teste
