// Failures of the file system in the middle of a run: whatever fails, the output files hold whole
// lines only, and the counters agree with what the files hold. In both modes, per call and
// continuous, but for what only one of them does: a close after every write, or one at the end.
#include "apoio.h"
#include "arquivos_inteiros.h"
#include "falhas.h"

namespace tavrel::teste {
namespace {

template <typename Base>
class Com_Falhas : public Base {
protected:
    const Info_Registro& Slot(const char* codigo) const { return Tabela_Registros[Indice_Registro(codigo)]; }
    void Esvazia_Saida() {
        std::filesystem::remove_all(this->saida);
        std::filesystem::create_directories(this->saida);
    }
};
using Falhas = Com_Falhas<Nos_Dois_Modos>;
using Falhas_Por_Chamada = Com_Falhas<Execucao_Teste>;
class Falhas_Continuo : public Com_Falhas<Execucao_Teste> {
protected:
    void SetUp() override {
        Com_Falhas<Execucao_Teste>::SetUp();
        continuo = true;
    }
};

const char* Nome(Chamada c) { return c == Chamada::Abre ? "open" : c == Chamada::Escreve ? "write" : "close"; }

// The start tries a new file in the output folder first: it fails when that open is the one that
// fails.
bool Inicio_Falha(Chamada chamada, int ordem, bool persistente) {
    const int sonda = Falhas_Injetadas::Feitas(Chamada::Abre) + 1;
    return chamada == Chamada::Abre && (sonda == ordem || (persistente && sonda > ordem));
}

// Every open, write and close of the worked example fails in turn, once or from then on, with a
// write that stops halfway or not: the run ends, its files are whole and agree with the counts,
// and the next run starts, unless the folder takes no new file at its start. A continuous run opens
// and closes each file once, so it has fewer opens and closes to fail.
TEST_P(Falhas, CadaChamadaDoSistemaFalhaPorSuaVez) {
    int feitas[3] = {};
    {
        const Falhas_Injetadas sem_falha(Falha{});
        ASSERT_EQ(Inicia(), 0);
        for (const int r : Exemplo_Quarenta_Linhas()) ASSERT_EQ(r, 0);
        ::Finaliza_SPEDFCONT();
        for (const Chamada c : {Chamada::Abre, Chamada::Escreve, Chamada::Fecha})
            feitas[static_cast<int>(c)] = Falhas_Injetadas::Feitas(c);
    }
    ASSERT_GE(feitas[static_cast<int>(Chamada::Escreve)], 23);  // 22 registers and the statistics

    struct Modo {
        Chamada chamada;
        int erro;
        bool curta;
    };
    const Modo modos[] = {
        {Chamada::Abre, ENOSPC, false},  {Chamada::Abre, EACCES, false}, {Chamada::Escreve, ENOSPC, false},
        {Chamada::Escreve, EIO, false},  {Chamada::Escreve, ENOSPC, true}, {Chamada::Fecha, EIO, false},
    };
    int casos = 0;
    for (const Modo& modo : modos) {
        for (const bool persistente : {false, true}) {
            for (int n = 1; n <= feitas[static_cast<int>(modo.chamada)] + 1; ++n) {
                SCOPED_TRACE(std::string(Nome(modo.chamada)) + " " + std::to_string(n) + (persistente ? " onwards" : "") +
                             (modo.curta ? ", short" : "") + ", errno " + std::to_string(modo.erro));
                Esvazia_Saida();
                Mensagens.clear();
                {
                    const Falhas_Injetadas falhas(
                        Falha{.chamada = modo.chamada, .ordem = n, .persistente = persistente, .erro = modo.erro, .curta = modo.curta});
                    if (Inicio_Falha(modo.chamada, n, persistente)) {
                        ASSERT_EQ(Inicia(), -2);
                        EXPECT_TRUE(std::filesystem::is_empty(saida));
                    } else {
                        ASSERT_EQ(Inicia(), 0);
                        Exemplo_Quarenta_Linhas();
                        ::Finaliza_SPEDFCONT();
                        EXPECT_FALSE(Execucao.Iniciado);
                        Verifica_Arquivos_Inteiros(saida);
                    }
                    // The next run, the fault still there.
                    EXPECT_EQ(Inicia(), Inicio_Falha(modo.chamada, n, persistente) ? -2 : 0);
                    ::Finaliza_SPEDFCONT();
                }
                if (::testing::Test::HasFailure()) return;
                ++casos;
            }
        }
    }
    // Per call, some 24 of each kind; continuous, 24 writes but 5 opens and closes (the start's
    // probe and the three files, and one more).
    EXPECT_GE(casos, continuo ? 6 * 24 + 6 * 5 : 12 * 24);
}

// A disk that fills up halfway through a line: the part written goes, and the next line, once there
// is room again, starts a line of its own.
TEST_P(Falhas, LinhaCurtaNaoFicaPelaMetade) {
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI001("0"), 0);
    {
        const Falhas_Injetadas cheio(Falha{.chamada = Chamada::Escreve, .ordem = 1, .persistente = true, .curta = true});
        EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"), -1);  // SPEDFCONT.txt
        EXPECT_EQ(::RegistroJ001("x"), -1);                                           // erro.txt
        ::Finaliza_SPEDFCONT();                                                       // log.txt
    }
    const std::string escrita = "Erro ao tentar escrever no arquivo ";
    EXPECT_EQ(Mensagens, (std::vector<std::string>{escrita + (saida / "SPEDFCONT.txt").string(),
                                                   escrita + (saida / "erro.txt").string(),
                                                   escrita + (saida / "log.txt").string()}));
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|I001|0|\r\n");
    EXPECT_EQ(Arquivo("erro.txt"), "");
    EXPECT_EQ(Arquivo("log.txt"), "");
    EXPECT_EQ(Slot("I050").Qtd_Rejeitados, 1);
    EXPECT_EQ(Slot("J001").Qtd_Rejeitados, 1);

    std::filesystem::remove(saida / "erro.txt");
    std::filesystem::remove(saida / "log.txt");
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI001("0"), 0);
    {
        const Falhas_Injetadas cheio(Falha{.chamada = Chamada::Escreve, .ordem = 1, .persistente = true, .curta = true});
        EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"), -1);
    }
    EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"), 0);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), Linhas({"|I001|0|", "|I050|01012010|01|S|1|1||Ativo|"}));
}

// A close that fails after the whole line went in: the line goes too, as the register is refused.
TEST_F(Falhas_Por_Chamada, FechamentoQueFalhaTiraALinha) {
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI001("0"), 0);
    {
        const Falhas_Injetadas falhas(Falha{.chamada = Chamada::Fecha, .ordem = 1, .erro = EIO});
        EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"), -1);
    }
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|I001|0|\r\n");
    EXPECT_EQ(Slot("I050").Qtd_Gravados, 0);
    EXPECT_EQ(Slot("I050").Qtd_Rejeitados, 1);
    EXPECT_EQ(::RegistroI990(), 0);
    EXPECT_EQ(::Registro9999(), 0);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), Linhas({"|I001|0|", "|I990|2|", "|9999|3|"}));
}

// A continuous run closes its files only at its end: a close the system reports failed then is
// reported as a failed write of that file, and the lines, which went in, stay and are counted.
TEST_F(Falhas_Continuo, FechamentoQueFalhaNoFimEAvisado) {
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI001("0"), 0);
    EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"), 0);
    {
        const Falhas_Injetadas falhas(Falha{.chamada = Chamada::Fecha, .ordem = 1, .erro = EIO});
        ::Finaliza_SPEDFCONT();  // log.txt is written first, and SPEDFCONT.txt is closed first
    }
    EXPECT_FALSE(Execucao.Iniciado);
    EXPECT_EQ(Mensagens, std::vector<std::string>{"Erro ao tentar escrever no arquivo " + (saida / "SPEDFCONT.txt").string()});
    EXPECT_EQ(Execucao.Falhas_Escrita, (std::array<std::int64_t, 3>{1, 0, 0}));
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), Linhas({"|I001|0|", "|I050|01012010|01|S|1|1||Ativo|"}));
    EXPECT_EQ(Slot("I050").Qtd_Gravados, 1);
    EXPECT_EQ(Inicia(), 0);
}

// The 9900 set is written whole or not at all, whichever of its lines the disk refuses. A
// continuous run has no open or close of its own around the set, which only a write can fail.
TEST_P(Falhas, Registro9900TudoOuNada) {
    std::vector<Falha> falhas = {
        {.chamada = Chamada::Escreve, .ordem = 1, .persistente = true, .curta = true},
        {.chamada = Chamada::Escreve, .ordem = 1, .erro = EIO},
    };
    if (!continuo) {
        falhas.push_back({.chamada = Chamada::Fecha, .ordem = 1, .erro = EIO});
        falhas.push_back({.chamada = Chamada::Abre, .ordem = 1});
    }
    for (const Falha& falha : falhas) {
        ::Finaliza_SPEDFCONT();
        Esvazia_Saida();
        ASSERT_EQ(Inicia(), 0);
        EXPECT_EQ(::RegistroI001("0"), 0);
        EXPECT_EQ(::Registro9001("0"), 0);
        {
            const Falhas_Injetadas injetadas(falha);
            EXPECT_EQ(::Registro9900(), -1);
        }
        EXPECT_EQ(Slot("9900").Qtd_Gravados, 0);
        EXPECT_EQ(Slot("9900").Qtd_Rejeitados, 1);
        EXPECT_EQ(::Registro9990(), 0);
        EXPECT_EQ(::Registro9999(), 0);
        EXPECT_EQ(Arquivo("SPEDFCONT.txt"), Linhas({"|I001|0|", "|9001|0|", "|9990|3|", "|9999|4|"}));
        EXPECT_EQ(::Registro9900(), 0);  // room again: the whole set
        EXPECT_EQ(Arquivo("SPEDFCONT.txt"),
                  Linhas({"|I001|0|", "|9001|0|", "|9990|3|", "|9999|4|", "|9900|I001|1|", "|9900|9001|1|",
                          "|9900|9990|1|", "|9900|9999|1|", "|9900|9900|7|", "|9900|9990|1|", "|9900|9999|1|"}));
    }
}

// An I050 whose line did not reach the file makes no I051 required.
TEST_P(Falhas, I050NaoGravadoNaoExigeI051) {
    ASSERT_EQ(Inicia(), 0);
    {
        const Falhas_Injetadas falhas(Falha{.chamada = Chamada::Escreve, .ordem = 1, .erro = ENOSPC});
        EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"), -1);
    }
    EXPECT_FALSE(Slot("I051").Obrigatorio);
    EXPECT_EQ(::Registro9999(), 0);
    EXPECT_EQ(Arquivo("erro.txt").find("RegistroI051"), std::string::npos) << Arquivo("erro.txt");
    EXPECT_NE(Arquivo("erro.txt").find("RegistroI050 obrigatório"), std::string::npos) << Arquivo("erro.txt");
}

// Statistics that cannot be written still end the run, and the host can start the next one.
TEST_P(Falhas, FinalizaSemLogEncerraAExecucao) {
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::RegistroI001("0"), 0);
    {
        const Falhas_Injetadas falhas(Falha{.chamada = Chamada::Abre, .ordem = 1, .persistente = true, .erro = EACCES});
        ::Finaliza_SPEDFCONT();
    }
    EXPECT_FALSE(Execucao.Iniciado);
    EXPECT_FALSE(Existe("log.txt"));
    EXPECT_EQ(Mensagens, std::vector<std::string>{"Erro ao tentar escrever no arquivo " + (saida / "log.txt").string()});
    EXPECT_EQ(Inicia(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modos, Falhas, ::testing::Bool(), Nome_Do_Modo);

}  // namespace
}  // namespace tavrel::teste
