// Host threads that call the library at the same time take turns: no call sees another's half-built
// register, and every line stands whole in the file.
#include <thread>

#include "apoio.h"

namespace tavrel::teste {
namespace {

class Concorrencia : public Execucao_Teste {};
// The run's files held open (the continuous mode) are shared by the threads as well.
class Concorrencia_Nos_Modos : public Nos_Dois_Modos {};

TEST_P(Concorrencia_Nos_Modos, DuasThreadsEscrevendoNaMesmaExecucao) {
    ASSERT_EQ(Inicia(), 0);
    constexpr int Por_Thread = 1500;
    // Each thread its own line, one with an observation (a field cut to size) and one refused, so
    // that every list and both files are shared.
    const auto escreve = [](const char* valor, int* escritos) {
        for (int i = 0; i < Por_Thread; ++i) {
            *escritos += ::RegistroI250("1.1.02", "20", valor, "D", "NF 1", "001", "Venda", "C0042") == 0;
            ::RegistroI250("1.1.02", "", "1,00", "X", "", "", "", "");
            (void)::vCod_Municipio("2927408|");
        }
    };
    int escritos_a = 0, escritos_b = 0;
    std::thread a(escreve, "12,34", &escritos_a);
    std::thread b(escreve, "1234567890123456789012", &escritos_b);
    a.join();
    b.join();
    ::Finaliza_SPEDFCONT();

    EXPECT_EQ(escritos_a, Por_Thread);
    EXPECT_EQ(escritos_b, Por_Thread);
    const std::string linha_a = "|I250|1.1.02|20|12,34|D|NF 1|001|Venda|C0042|\r\n";
    const std::string linha_b = "|I250|1.1.02|20|1234567890123456789|D|NF 1|001|Venda|C0042|\r\n";
    const std::string fcont = Arquivo("SPEDFCONT.txt");
    int a_lidas = 0, b_lidas = 0;
    for (size_t i = 0; i < fcont.size();) {
        if (fcont.compare(i, linha_a.size(), linha_a) == 0) {
            ++a_lidas;
            i += linha_a.size();
        } else if (fcont.compare(i, linha_b.size(), linha_b) == 0) {
            ++b_lidas;
            i += linha_b.size();
        } else {
            FAIL() << "torn or glued line at byte " << i << ": " << fcont.substr(i, 120);
        }
    }
    EXPECT_EQ(a_lidas, Por_Thread);
    EXPECT_EQ(b_lidas, Por_Thread);
    const Info_Registro& i250 = Tabela_Registros[Indice_Registro("I250")];
    EXPECT_EQ(i250.Qtd_Gravados, 2 * Por_Thread);
    EXPECT_EQ(i250.Qtd_Rejeitados, 2 * Por_Thread);
    EXPECT_EQ(i250.Qtd_Observados, Por_Thread);
    const std::string erro = Arquivo("erro.txt");
    size_t blocos = 0;
    for (size_t p = erro.find("\r\nREGISTRO I250\r\n"); p != std::string::npos; p = erro.find("\r\nREGISTRO I250\r\n", p + 1))
        ++blocos;
    EXPECT_EQ(blocos, 3u * Por_Thread) << "one block per refused register and per cut field";
    EXPECT_TRUE(Mensagens.empty());
}

INSTANTIATE_TEST_SUITE_P(Modos, Concorrencia_Nos_Modos, ::testing::Bool(), Nome_Do_Modo);

// A presenter may call back into the library from the message it is given, on the same thread.
void TAVREL_CALL Exibidor_Que_Chama_A_Biblioteca(const char* texto) {
    static int profundidade = 0;
    Mensagens.emplace_back(texto);
    if (profundidade++ == 0) {
        Mensagens.emplace_back(::vUF("SP") != 0 ? "SP" : "?");
        Mensagens.emplace_back(std::to_string(::RegistroI001("0")));  // shows the message once more
    }
    --profundidade;
}

TEST_F(Concorrencia, ExibidorQueChamaABiblioteca) {
    ::Define_Exibidor_Mensagem(Exibidor_Que_Chama_A_Biblioteca);
    EXPECT_EQ(::RegistroI050("", "", "", "", "", "", ""), -1);
    const std::string inicio = "-0   Função Inicia_SPEDFCONT não foi chamada antes de chamar uma função de registro";
    EXPECT_EQ(Mensagens, (std::vector<std::string>{inicio, "SP", inicio, "-1"}));
}

}  // namespace
}  // namespace tavrel::teste
