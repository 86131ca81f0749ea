/*
 * Checks the statistics that Finaliza_SPEDFCONT writes to log.txt when a run ends. Tests of a run
 * start it, make register calls where they need some, end it, and then look at the log or at the
 * message shown when the log can't be written. The last test needs no run: it calls
 * Formata_Percentual directly with Brazilian and US separators.
 */
#include "escrita/estatisticas.h"

#include "apoio.h"

namespace tavrel::teste {
namespace {

class Estatisticas : public Execucao_Teste {};

TEST_F(Estatisticas, ExemploDeTrezeChamadasI050) {
    ASSERT_EQ(Inicia(), 0);
    ASSERT_EQ(::Registro0000("01/01/2011", "31/12/2011", "Nome", "", "BA", "", "", "", "", "0"), 0);
    for (int i = 0; i < 12; ++i) {
        // Three of them carry a nature code one character too long: written, with an observation.
        ASSERT_EQ(::RegistroI050("01012010", i < 3 ? "011" : "01", "A", "2", "1.01", "1", "Caixa"), 0);
    }
    // The thirteenth I050 call, refused: 1 of 13 is the 7.69% that also appears among the
    // Formata_Percentual cases below.
    ASSERT_EQ(::RegistroI050("01012010", "01", "X", "2", "1.01", "1", "Caixa"), -1);
    ::Finaliza_SPEDFCONT();
    EXPECT_TRUE(Mesmos_Bytes(Le(std::string(TAVREL_GOLDEN) + "/estatisticas/log.txt"), Arquivo("log.txt")));
}

TEST_F(Estatisticas, ExecucaoSemRegistros) {
    ASSERT_EQ(Inicia(), 0);
    ::Finaliza_SPEDFCONT();
    // With no calls the rate would be 0 / 0; it is shown as 0,00%.
    EXPECT_TRUE(Mesmos_Bytes(Linhas({"Estastísticas dos Registros:", "", "REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL",
                                      std::string(53, '-'), std::string(53, '-'), "Total\t\t0\t0\t0\t0,00%\t0"}),
                             Arquivo("log.txt")));
}

TEST_F(Estatisticas, ParcelasDeRecusa) {
    ASSERT_EQ(Inicia(), 0);
    ::RegistroI250("1", "", "1", "X", "", "", "", "");  // refused
    ::RegistroI250("1", "", "1", "D", "", "", "", "");
    ::RegistroI250("1", "", "1", "D", "", "", "", "");
    ::RegistroI256("1", "1", "X");  // two of three refused
    ::RegistroI256("1", "1", "X");
    ::RegistroI256("1", "1", "C");
    ::RegistroI356("1", "1", "X");  // all refused
    ::Finaliza_SPEDFCONT();
    const std::string log = Arquivo("log.txt");
    // The rate is refused calls over written plus refused: I256 has 2 / 3 = 66,67%. The total row
    // works on the sums, 4 / 7 = 57,14%, and not on a mean of the rows.
    for (const char* linha : {"\r\nRegistro I250\t2\t0\t1\t33,33%\t3\r\n", "\r\nRegistro I256\t1\t0\t2\t66,67%\t3\r\n",
                              "\r\nRegistro I356\t0\t0\t1\t100,00%\t1\r\n", "\r\nTotal\t\t3\t0\t4\t57,14%\t7\r\n"}) {
        EXPECT_NE(log.find(linha), std::string::npos) << linha << "\nin\n" << log;
    }
}

TEST_F(Estatisticas, LogQueNaoSePodeEscrever) {
    ASSERT_EQ(Inicia(), 0);
    std::filesystem::remove_all(saida);
    ::Finaliza_SPEDFCONT();
    ASSERT_EQ(Mensagens.size(), 1u);
    EXPECT_EQ(Mensagens[0], "Erro ao tentar escrever no arquivo " + (saida / "log.txt").string());
    // The output folder is gone, so this start has to use the input folder for both.
    EXPECT_EQ(::Inicia_SPEDFCONT(entrada.c_str(), entrada.c_str()), 0);  // the run did end
}

TEST(Formata_Percentual, PadraoComSeparadoresRegionais) {
    const auto br = plataforma::Configuracao_Brasileira;
    const auto eua = plataforma::Interpreta_Formatos_Posix("%m/%d/%Y", "%r", ".", ",");
    // 0.125 is exact in binary, so 0,13 shows that halves round up; rounding halves to even would
    // give 0,12.
    const std::tuple<double, const char*, const char*> casos[] = {
        {0, "0,00", "0.00"},           {100, "100,00", "100.00"},      {100.0 / 3, "33,33", "33.33"},
        {200.0 / 3, "66,67", "66.67"}, {0.125, "0,13", "0.13"},        {7.6923076923, "7,69", "7.69"},
        {1234.5, "1.234,50", "1,234.50"}, {1234567.891, "1.234.567,89", "1,234,567.89"}, {0.005, "0,01", "0.01"},
    };
    for (const auto& [valor, brasil, estados_unidos] : casos) {
        EXPECT_EQ(Formata_Percentual(valor, br), brasil) << valor;
        EXPECT_EQ(Formata_Percentual(valor, eua), estados_unidos) << valor;
    }
}

}  // namespace
}  // namespace tavrel::teste
