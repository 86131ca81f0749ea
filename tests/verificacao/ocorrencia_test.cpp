// The ocorrencia rules: which registers, in which order, how often, under which parent.
// One case per finding in the tables; the tests below them look at what a table cannot show.
#include "casos.h"

namespace tavrel::teste {

const Casos_Da_Familia Casos_Ocorrencia = {
    // One line of the base file replaced, or inserted before it.
    {
        {"movimento", 24, false, "|M001|1|", 24},
        {"signatario", 22, false, "|J930|Maria Souza|52998224725|Contador|900||", 22},
        {"movimento", 29, false, "|9001|1|", 29},
        {"ordem", 3, true, "|I001|0|", 3},
        {"hierarquia", 4, true, "|I051|10||1.01.01.01.00|", 4},
        {"unico", 11, true, "|I155|1.01||0,00|D|150,00|0,00|150,00|D|", 11},
        {"obrigatorio", 8, false, "|I075|001|Venda|", 7},
        {"numeracao", 14, false, "|I200|1|16012011|50,00|X|", 14},
        // An I075 after the balances.
        {"sequencia", 11, true, "|I075|001|Venda|", 11},
        {"crc", 21, false, "|J930|Joao Almeida|11144477735|Diretor|203|BA-1|", 21},
        // An M155 before its M030.
        {"hierarquia", 27, true, "|M155|1.01||1.01.01.01.00|0,00|D|0,00|0,00|0,00|D|0,00|D|0,00|0,00|0,00|D|150,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|150,00|D|150,00|D|", 27},
    },
    // Several lines edited.
    {
        // Only the accountant signs.
        {"representante", {{21, ""}, {23, "|J990|3|"}, {42, "|9900|J930|1|"}, {54, "|9999|53|"}}, 22, true},
        // M025 and its count out: the published rules do not require it, the writer does.
        {"escritor", {{26, ""}, {46, ""}, {28, "|M990|4|"}, {50, "|9900|9900|22|"}, {53, "|9990|25|"}, {54, "|9999|52|"}}, 52, true},
        // No I051 at all, as QUALI_PJ 00 wants: the writer wants one after any I050.
        {"escritor", {{5, ""}, {8, ""}, {33, ""}, {25, "|M020|00|0||||0|A|1|||"}, {19, "|I990|16|"}, {50, "|9900|9900|22|"}, {53, "|9990|25|"}, {54, "|9999|51|"}},
         51, true},
        // QUALI_PJ 00 forbids I051, and the file has two.
        {"obrigatorio", {{25, "|M020|00|0||||0|A|1|||"}}, 25},
        // An I150 without I155, found when the next register comes.
        {"obrigatorio", {{10, ""}, {35, ""}, {19, "|I990|17|"}, {50, "|9900|9900|22|"}, {53, "|9990|25|"}, {54, "|9999|52|"}}, 9},
        // No M030 (nor its count): reported at the block's closing.
        {"obrigatorio", {{27, ""}, {47, ""}, {28, "|M990|4|"}, {50, "|9900|9900|22|"}, {53, "|9990|25|"}, {54, "|9999|52|"}}, 27},
        // Keys that repeat, in the file or under one parent.
        {"unico", {{8, "|I051|10||3.01.01.01.01.03.00|"}, {9, "|I051|10||3.01.01.01.01.04.00|\r\n|I150|01012011|31122011|"}}, 9},
        {"unico", {{22, "|J930|Maria Souza|52998224725|Contador|900|BA-012345/O-6|\r\n"
                        "|J930|Maria Souza|52998224725|Contadora|900|BA-012345/O-6|"}}, 23},
        {"unico", {{9, "|I100|01012011|20|Comercial|\r\n|I100|01012011|20|Outro|\r\n|I150|01012011|31122011|"}}, 10},
        {"unico", {{9, "|I075|001|Venda|\r\n|I075|001|Compra|\r\n|I150|01012011|31122011|"}}, 10},
        {"unico", {{26, "|M025|1.01||1.01.01.01.00|0,00|D|0,00|D|\r\n|M025|1.01||1.01.01.01.00|0,00|D|0,00|D|"}}, 27},
        {"unico", {{18, "|I355|3.01||150,00|C|\r\n|I355|3.01||0,00|C|"}}, 19},
    },
};

namespace {

TEST_F(Verificacao, CasosOcorrencia) { Confere_Casos(Casos_Ocorrencia, "ocorrencia"); }

// A repeated entry number read from a file is confirmed by its text; from a pipe, which cannot be
// read again, the finding says it rests on the fingerprint. Entries whose numbers differ say nothing.
TEST_F(Verificacao, NumeroDeLancamentoRepetido) {
    const std::string repetido = Base_Com({{14, "|I200|1|16012011|50,00|X|"}});
    const Resultado r = Verifica_Texto(repetido);
    ASSERT_EQ(r.achados.size(), 1u) << Lista(r.achados);
    EXPECT_EQ(r.achados[0].texto, "I200 campo 02 (NUM_LCTO): NUM_LCTO \"1\" repetido: já no I200 da linha 11");

    int cano[2];
    ASSERT_EQ(::pipe(cano), 0);
    ASSERT_EQ(::write(cano[1], repetido.data(), repetido.size()), static_cast<ssize_t>(repetido.size()));
    ::close(cano[1]);
    verificacao::Relator relator;
    std::string relatorio;
    relator.escreve = Acumula;
    relator.destino = &relatorio;
    verificacao::Resumo resumo;
    EXPECT_EQ(verificacao::Verifica_Aberto(cano[0], {}, relator, resumo), Leitura::Lido);
    ::close(cano[0]);
    ASSERT_TRUE(verificacao::Esvazia(relator));
    EXPECT_NE(relatorio.find(":14: erro: I200 campo 02 (NUM_LCTO): NUM_LCTO repetido: o do I200 da linha 11 tem a mesma "
                             "impressão digital de 64 bits"),
              std::string::npos)
        << relatorio;
    EXPECT_EQ(resumo.erros, 1u) << relatorio;
}

// Every orphan of a run is reported, not only the first; a child that follows an orphan parent has
// its parent line and is not.
TEST_F(Verificacao, CadaOrfaoDeUmaSequencia) {
    std::vector<std::string> linhas = Base;
    linhas[16] = "|I355|3.01||150,00|C|";  // the I350 out: its two I355 lines hang under an I250
    linhas.insert(linhas.begin() + 18, "|I356|1.01|0,00|C|");
    const Resultado r = Verifica_Texto(Junta(linhas));
    std::vector<std::uint64_t> orfaos;
    for (const auto& a : r.achados) {
        if (a.regra == "hierarquia") orfaos.push_back(a.linha);
    }
    EXPECT_EQ(orfaos, (std::vector<std::uint64_t>{17, 18})) << Lista(r.achados);
}

// A repeated account names the account and its cost centre, each quoted as every message quotes
// the file: a control byte shown as \xNN, so that the finding stays one line.
TEST_F(Verificacao, ContaRepetidaCitadaComoAsOutras) {
    const auto repetida = [&](const std::string& i155) {
        std::vector<std::string> linhas = Base;
        linhas[9] = i155 + "\r\n" + i155;
        for (const auto& a : Verifica_Texto(Junta(linhas)).achados) {
            if (a.regra == "unico") return a.texto;
        }
        return std::string();
    };
    EXPECT_EQ(repetida("|I155|1.01||0,00|D|150,00|0,00|150,00|D|"),
              "I155 campo 02 (COD_CTA): conta \"1.01\" repetida neste I150: já na linha 10");
    EXPECT_EQ(repetida("|I155|1.01|7\r|0,00|D|150,00|0,00|150,00|D|"),
              "I155 campo 02 (COD_CTA): conta \"1.01\" com o centro de custos \"7\\x0D\" repetida neste I150: já na "
              "linha 10");
}

}  // namespace
}  // namespace tavrel::teste
