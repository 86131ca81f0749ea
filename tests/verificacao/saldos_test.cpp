// The saldos rules: counts, entries and balances that must add up.
// One case per finding in the table; the tests below it look at what a table cannot show.
#include <algorithm>
#include <iterator>
#include <map>

#include "casos.h"

namespace tavrel::teste {

const Casos_Da_Familia Casos_Saldos = {
    // One line of the base file replaced, or inserted before it.
    {
        {"totais", 19, false, "|I990|19|", 19},
        {"lancamento", 11, false, "|I200|1|15012011|90,00|X|", 11},
        {"saldo", 10, false, "|I155|1.01||0,00|D|150,00|0,00|140,00|D|", 10},
        {"positivo", 14, true, "|I250|1.01||0,00|D|NF 1||Venda||", 14},
    },
    // Several lines edited.
    {
        // An M155 whose corporate closing balance is not its I155's.
        {"societario", {{27, "|M030|A00|150,00|C|\r\n|M155|1.01||1.01.01.01.00|0,00|D|0,00|0,00|0,00|D|0,00|D|0,00|0,00|0,00|D|150,00|0,00|150,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|150,00|D|140,00|D|"}, {28, "|M990|6|"},
                        {47, "|9900|M030|1|\r\n|9900|M155|1|"}, {50, "|9900|9900|24|"}, {53, "|9990|27|"}, {54, "|9999|56|"}},
         28, true},
        // An M155 without its account's X items in the expurgo debit column.
        {"expurgo", {{27, "|M030|A00|150,00|C|\r\n|M155|1.01||1.01.01.01.00|0,00|D|0,00|0,00|0,00|D|0,00|D|0,00|0,00|0,00|D|150,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|150,00|D|150,00|D|"}, {28, "|M990|6|"},
                     {47, "|9900|M030|1|\r\n|9900|M155|1|"}, {50, "|9900|9900|24|"}, {53, "|9990|27|"}, {54, "|9999|56|"}},
         28, true},
        // An entry without any item.
        {"lancamento", {{12, ""}, {13, ""}}, 11},
        {"continuidade", {{9, "|I150|01012011|30062011|"},
                          {10, "|I155|1.01||0,00|D|150,00|0,00|150,00|D|\r\n|I150|01072011|31122011|\r\n"
                               "|I155|1.01||100,00|D|0,00|0,00|100,00|D|"}}, 12},
    },
};

namespace {

TEST_F(Verificacao, CasosSaldos) { Confere_Casos(Casos_Saldos, "saldos"); }

// A finding that only follows from another says which line caused it: a line that could not be
// read is in no count, and a register found missing leaves its counts too high. Every finding of
// each case, in the order they come.
struct Caso_Consequencias {
    std::vector<std::pair<int, std::string>> edicoes;  // as in Casos_Edicoes
    std::vector<std::string> esperados;                 // "line [rule] text"
};

const std::vector<Caso_Consequencias> Casos_Consequencias = {
    {{{17, "|I350|31122011"}},
     {"17 [sintaxe] a linha não termina com \"|\": \"|I350|31122011\"",
      "18 [hierarquia] I355: fora de um I350: deve seguir o seu I350 (depois da linha 17, que não pôde ser lida)",
      "19 [totais] I990 campo 02 (QTD_LIN_I): 18 linhas informadas; o bloco I tem 17 (a linha 17, que não pôde ser "
      "lida, não foi contada)",
      "38 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: I350 (a linha 17, que não pôde "
      "ser lida, não foi contada)"}},
    // An unknown register: which count it was meant for cannot be told.
    {{{17, "|I351|31122011|"}},
     {"17 [registro] registro \"I351\" desconhecido: não é um dos registros do FCONT",
      "18 [hierarquia] I355: fora de um I350: deve seguir o seu I350 (depois da linha 17, que não pôde ser lida)",
      "19 [totais] I990 campo 02 (QTD_LIN_I): 18 linhas informadas; o bloco I tem 17 (a linha 17, que não pôde ser "
      "lida, não foi contada)",
      "38 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: I350"}},
    {{{10, ""}, {18, ""}},
     {"9 [obrigatorio] I150: I150 sem nenhum I155: cada período de saldos tem os seus",
      "16 [obrigatorio] I350: I350 sem nenhum I355: cada data de apuração tem os seus saldos",
      "17 [totais] I990 campo 02 (QTD_LIN_I): 18 linhas informadas; o bloco I tem 16 (segue da falta de 2 registros; a "
      "primeira relatada na linha 9)",
      "52 [totais] 9999 campo 02 (QTD_LIN): 54 linhas informadas; o arquivo tem 52 (segue da falta de 2 registros; a "
      "primeira relatada na linha 9)",
      "33 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: I155 (segue da falta do I155 "
      "relatada na linha 9)",
      "37 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: I355 (segue da falta do I355 "
      "relatada na linha 16)"}},
    // A required register missing is known at its block's closing, before the block's count.
    {{{27, ""}},
     {"27 [obrigatorio] falta o registro M030, obrigatório (bloco M fechado na linha 27)",
      "27 [totais] M990 campo 02 (QTD_LIN_M): 5 linhas informadas; o bloco M tem 4 (segue da falta de um registro "
      "relatada na linha 27)",
      "53 [totais] 9999 campo 02 (QTD_LIN): 54 linhas informadas; o arquivo tem 53 (segue da falta de um registro "
      "relatada na linha 27)",
      "46 [totais] 9900 campo 02 (REG_BLC): 9900 de um registro ausente do arquivo: M030 (segue da falta do M030 "
      "relatada na linha 27)"}},
};

TEST_F(Verificacao, ConsequenciaNomeiaALinhaQueACausou) {
    for (const Caso_Consequencias& c : Casos_Consequencias) {
        const Resultado r = Verifica_Texto(Base_Com(c.edicoes));
        std::vector<std::string> achados;
        for (const auto& a : r.achados) achados.push_back(std::to_string(a.linha) + " [" + a.regra + "] " + a.texto);
        EXPECT_EQ(achados, c.esperados);
    }
}

// Sums are exact at every number of decimals: 0,1 + 0,2 is 0,3, and a difference in the 17th
// decimal is a difference.
// expurgo names the column, what it holds and the sum of the X or F items with the last one's line;
// the columns that hold those sums, and an M355's, say nothing.
TEST_F(Verificacao, ExpurgoSomaAsPartidasXeF) {
    const auto m155 = [](const std::string& exp_d) {
        return "|M030|A00|150,00|C|\r\n|M155|1.01||1.01.01.01.00|0,00|D|0,00|0,00|0,00|D|0,00|D|0,00|0,00|0,00|D|150,00|0,00|" +
               exp_d + "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|D|150,00|D|\r\n"
               "|M355|3.01||1.01.01.01.00|150,00|C|0,00|150,00|0,00|0,00|0,00|D|";
    };
    const auto expurgos = [&](const std::string& exp_d) {
        const Resultado r = Verifica_Texto(Base_Com({{27, m155(exp_d)}, {28, "|M990|7|"},
                                                     {47, "|9900|M030|1|\r\n|9900|M155|1|\r\n|9900|M355|1|"},
                                                     {50, "|9900|9900|25|"}, {53, "|9990|28|"}, {54, "|9999|58|"}}));
        std::vector<std::string> achados;
        for (const auto& a : r.achados)
            if (a.regra == "expurgo") achados.push_back(std::to_string(a.linha) + " " + a.texto);
        return achados;
    };
    EXPECT_EQ(expurgos("150,00"), std::vector<std::string>{});
    EXPECT_EQ(expurgos("15,00"), std::vector<std::string>{
        "28 M155 campo 19 (VL_DEB_EXP): expurgo a débito \"15,00\" difere da soma das partidas, 150,00 (a última na linha 15)"});
}

TEST_F(Verificacao, SomasExatasEmQualquerNumeroDeCasas) {
    const auto com_partidas = [&](const std::string& total, const std::string& d, const std::string& c1,
                                  const std::string& c2) {
        std::vector<std::string> linhas = Base;
        linhas[13] = "|I200|2|16012011|" + total + "|X|";
        linhas[14] = "|I250|1.01||" + d + "|D|NF 2||Venda||";
        linhas[15] = "|I250|3.01||" + c1 + "|C|NF 2||Venda||";
        linhas.insert(linhas.begin() + 16, "|I250|3.01||" + c2 + "|C|NF 2||Venda||");
        // One more I250 line: the counts follow.
        for (auto& l : linhas) {
            if (l == "|I990|18|") l = "|I990|19|";
            if (l == "|9900|I250|4|") l = "|9900|I250|5|";
            if (l == "|9999|54|") l = "|9999|55|";
        }
        // Decimals beyond the layout's two are casas's warning; the sums are this test's point.
        const Resultado r = Verifica_Texto(Junta(linhas), true, {"casas"});
        std::vector<std::string> regras;
        for (const auto& a : r.achados) regras.push_back(a.regra + " " + a.texto);
        return regras;
    };
    EXPECT_TRUE(com_partidas("0,3", "0,30", "0,1", "0,2").empty());
    EXPECT_TRUE(com_partidas("1,00000000000000001", "1,00000000000000001", "0,5", "0,50000000000000001").empty());
    EXPECT_TRUE(com_partidas("9999999999999999999", "9999999999999999999", "9999999999999999998", "1").empty());
    const auto diferente = com_partidas("1,00000000000000001", "1,00000000000000001", "0,5", "0,50000000000000002");
    ASSERT_EQ(diferente.size(), 1u);
    EXPECT_EQ(diferente[0], "lancamento I200 campo 04 (VL_LCTO): as partidas não fecham: débitos 1,00000000000000001, "
                            "créditos 1,00000000000000002");
}

}  // namespace
}  // namespace tavrel::teste
