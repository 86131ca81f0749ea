// The apuracao rules: assessment and taxation.
// One case per finding in the table; the tests below it look at what a table cannot show.
#include <algorithm>
#include <iterator>
#include <map>

#include "casos.h"

namespace tavrel::teste {

const Casos_Da_Familia Casos_Apuracao = {
    // One line of the base file replaced, or inserted before it.
    {
        {"lancamentoef", 14, false, "|I200|2|16012011|50,00|EF|", 14},
        {"lucro", 27, false, "|M030|A00|140,00|C|", 27},
        {"retificadora", 25, false, "|M020|10|1||||0|A|1|||", 25},
        {"apuracao", 27, false, "|M030|T01|150,00|C|", 27},
        {"tributacao", 25, false, "|M020|10|0||||0|A|3|||", 25},
        {"trimestres", 25, false, "|M020|10|0||||0|A|1||1121|", 25},
        {"arbitrado", 25, false, "|M020|10|0||||0|A|2|||", 25},
        // Annual assessment: the one I350 is on 0000's last day; known when M020 says so.
        {"encerramento", 17, false, "|I350|30062011|", 17},
    },
    // Several lines edited.
    {
        {"retificadora", {{25, "|M020|10|0|12345|||0|A|1|||"}}, 25},
        {"apuracao", {{25, "|M020|10|0||||0|T|1|||"}, {27, "|M030|T04|150,00|C|"}}, 27},
        // M020's taxation parameters.
        {"tributacao", {{25, "|M020|10|0||||0|A|1||1131|"}}, 25},
        {"trimestres", {{25, "|M020|10|0||||0|A|1||1110|"}}, 25, true},
        {"arbitrado", {{25, "|M020|10|0||||0|A|1|0001||"}}, 25, true},
        {"arbitrado", {{25, "|M020|10|0||||0|A|2|01||"}}, 25, true},
        // Quarterly assessment with the I350 of three quarters: the fourth's is missing.
        {"resultado", {{17, "|I350|31032011|\r\n|I355|3.01||150,00|C|\r\n|I350|30062011|\r\n|I355|3.01||150,00|C|\r\n"
                            "|I350|30092011|"},
                       {19, "|I990|22|"}, {25, "|M020|10|0||||0|T|1|||"},
                       {27, "|M030|T01|150,00|C|\r\n|M030|T02|150,00|C|\r\n|M030|T03|150,00|C|\r\n|M030|T04|150,00|C|"},
                       {28, "|M990|8|"}, {38, "|9900|I350|3|"}, {39, "|9900|I355|3|"}, {47, "|9900|M030|4|"}, {54, "|9999|61|"}},
         34, true},
    },
};

namespace {

TEST_F(Verificacao, CasosApuracao) { Confere_Casos(Casos_Apuracao, "apuracao"); }

// The lines with every count of blocks I, J, M and 9 made right again, the 9900 lines in the order
// their registers first come.
std::vector<std::string> Recontado(const std::vector<std::string>& linhas) {
    std::vector<std::string> r;
    std::vector<std::string> tipos;
    std::map<std::string, int> por_tipo;
    std::map<char, int> por_bloco;
    for (std::string l : linhas) {
        const std::string tipo = l.substr(1, 4);
        if (tipo == "9900" || tipo == "9990" || tipo == "9999") continue;
        if (tipo.substr(1) == "990") l = "|" + tipo + "|" + std::to_string(por_bloco[tipo[0]] + 1) + "|";
        ++por_bloco[tipo[0]];
        if (por_tipo[tipo]++ == 0) tipos.push_back(tipo);
        r.push_back(l);
    }
    for (const char* tipo : {"9900", "9990", "9999"}) {
        tipos.emplace_back(tipo);
        por_tipo[tipo] = 1;
    }
    por_tipo["9900"] = static_cast<int>(tipos.size());
    for (const std::string& t : tipos) r.push_back("|9900|" + t + "|" + std::to_string(por_tipo[t]) + "|");
    r.push_back("|9990|" + std::to_string(tipos.size() + 3) + "|");
    r.push_back("|9999|" + std::to_string(r.size() + 1) + "|");
    return r;
}

// The base file with quarterly assessment over 0000's period, which ends on fim (a day of 2011):
// an I350 and an M030 for each of its quarters, FORM_TRIB_TRI vetor.
std::vector<std::string> Trimestral(const std::string& fim = "31122011", const std::string& ind_sit_esp = "",
                                    const std::string& forma = "1", const std::string& vetor = "1111") {
    static const std::string Fins[] = {"31032011", "30062011", "30092011", "31122011"};
    const auto data = [](const std::string& d) { return d.substr(4) + d.substr(2, 2) + d.substr(0, 2); };
    std::vector<std::string> r;
    for (const std::string& l : Base) {
        if (l.starts_with("|0000|")) {
            r.push_back("|0000|LALU|01012011|" + fim + "|Empresa Teste Ltda|11222333000181|BA||2927408||" + ind_sit_esp +
                        "|0|");
        } else if (l.starts_with("|I150|")) {
            r.push_back("|I150|01012011|" + fim + "|");
        } else if (l.starts_with("|I350|") || l.starts_with("|I355|") || l.starts_with("|M030|")) {
            const bool i350 = l.starts_with("|I350|");
            for (int t = 0; t < 4; ++t) {
                const bool ultimo = data(Fins[t]) >= data(fim);
                const std::string dia = ultimo ? fim : Fins[t];
                if (i350) {
                    r.push_back("|I350|" + dia + "|");
                    r.push_back("|I355|3.01||150,00|C|");
                } else if (l.starts_with("|M030|")) {
                    r.push_back("|M030|T0" + std::to_string(t + 1) + "|150,00|C|");
                }
                if (ultimo) break;
            }
        } else if (l.starts_with("|M020|")) {
            r.push_back("|M020|10|0||||0|T|" + forma + "||" + vetor + "|");
        } else {
            r.push_back(l);
        }
    }
    return Recontado(r);
}

// Assessment dates and taxation parameters that agree, quarterly and annual; a file without any I350
// (a conditional register) is not judged by its M030.
TEST_F(Verificacao, ApuracoesLegaisNaoTemAchados) {
    ASSERT_EQ(Recontado(Base), Base);
    std::vector<std::string> sem_i350;
    std::copy_if(Base.begin(), Base.end(), std::back_inserter(sem_i350),
                 [](const std::string& l) { return !l.starts_with("|I350|") && !l.starts_with("|I355|"); });
    const std::vector<std::vector<std::string>> arquivos = {
        Recontado(sem_i350),
        Trimestral(),
        Trimestral("31122011", "", "1", ""),
        // Quarterly forms admit presumed and inactive quarters, arbitrated ones with the form of taxation.
        Trimestral("31122011", "", "3", "1341"),
        // An extinction on 15 May: two quarters, the second ending on the event's day.
        Trimestral("15052011", "4", "1", "1100"),
    };
    for (const auto& linhas : arquivos) {
        const Resultado r = Verifica_Texto(Junta(linhas));
        EXPECT_TRUE(r.achados.empty()) << Junta(linhas, "\n") << Lista(r.achados);
    }
}

// The assessment dates of a quarterly file: an I350 off a quarter's end, a quarter without its
// I350, a quarter code the form of taxation does not admit, a quarter of the period marked 0.
TEST_F(Verificacao, ApuracaoTrimestralFora) {
    struct Caso {
        std::vector<std::string> linhas;
        std::string regra;
        std::string linha;  // the text of the line the finding names
        bool aviso;
    };
    std::vector<Caso> casos;
    {
        auto l = Trimestral();
        *std::find(l.begin(), l.end(), "|I350|30062011|") = "|I350|15052011|";
        casos.push_back({l, "encerramento", "|I350|15052011|", false});
    }
    {
        auto l = Trimestral();
        const auto i350 = std::find(l.begin(), l.end(), "|I350|30092011|");
        l.erase(i350, i350 + 2);
        casos.push_back({Recontado(l), "resultado", "|M030|T03|150,00|C|", true});
    }
    casos.push_back({Trimestral("31122011", "", "1", "1341"), "trimestres", "|M020|10|0||||0|T|1||1341|", true});
    casos.push_back({Trimestral("15052011", "4", "1", "1110"), "trimestres", "|M020|10|0||||0|T|1||1110|", true});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra + " " + c.linha);
        const Resultado r = Verifica_Texto(Junta(c.linhas));
        const auto onde = std::find(c.linhas.begin(), c.linhas.end(), c.linha);
        ASSERT_NE(onde, c.linhas.end());
        ASSERT_FALSE(r.achados.empty());
        EXPECT_EQ(r.achados[0].regra, c.regra) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].linha, static_cast<std::uint64_t>(onde - c.linhas.begin() + 1)) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].gravidade, c.aviso ? "aviso" : "erro");
        if (c.aviso) {
            EXPECT_EQ(r.achados.size(), 1u) << Lista(r.achados);
        }
    }
}

}  // namespace
}  // namespace tavrel::teste
