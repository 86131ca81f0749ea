/*
 * Builds whole file texts from small edits of one base file, runs the checker on each and compares
 * the findings with a table of cases. Both forms of Base_Com edit a copy of Base, so Base stays
 * the same for every test. Confere_Casos takes a family's table, has Base_Com make the text and
 * Verifica_Texto check it, then judges the findings parsed from the report. The official tables
 * and the municipality codes are loaded on first use and shared by later tests of the process.
 */
#include "casos.h"

namespace tavrel::teste {

// A small complete file that breaks no rule: two entries, a chart of four accounts, every block.
const std::vector<std::string> Base = {
    "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|BA||2927408|||0|",  // 1
    "|I001|0|",
    "|I050|01012011|01|S|1|1||ATIVO|",
    "|I050|01012011|01|A|2|1.01|1|Caixa|",
    "|I051|10||1.01.01.01.00|",  // 5
    "|I050|01012011|04|S|1|3||RESULTADO|",
    "|I050|01012011|04|A|2|3.01|3|Receitas|",
    "|I051|10||3.01.01.01.01.03.00|",
    "|I150|01012011|31122011|",
    "|I155|1.01||0,00|D|150,00|0,00|150,00|D|",  // 10
    "|I200|1|15012011|100,00|X|",
    "|I250|1.01||100,00|D|NF 1||Venda||",
    "|I250|3.01||100,00|C|NF 1||Venda||",
    "|I200|2|16012011|50,00|X|",
    "|I250|1.01||50,00|D|NF 2||Venda||",  // 15
    "|I250|3.01||50,00|C|NF 2||Venda||",
    "|I350|31122011|",
    "|I355|3.01||150,00|C|",
    "|I990|18|",
    "|J001|0|",  // 20
    "|J930|Joao Almeida|11144477735|Diretor|203||",
    "|J930|Maria Souza|52998224725|Contador|900|BA-012345/O-6|",
    "|J990|4|",
    "|M001|0|",
    "|M020|10|0||||0|A|1|||",  // 25
    "|M025|1.01||1.01.01.01.00|0,00|D|0,00|D|",
    "|M030|A00|150,00|C|",
    "|M990|5|",
    "|9001|0|",
    "|9900|0000|1|", "|9900|I001|1|", "|9900|I050|4|", "|9900|I051|2|", "|9900|I150|1|", "|9900|I155|1|",
    "|9900|I200|2|", "|9900|I250|4|", "|9900|I350|1|", "|9900|I355|1|", "|9900|I990|1|", "|9900|J001|1|",
    "|9900|J930|2|", "|9900|J990|1|", "|9900|M001|1|", "|9900|M020|1|", "|9900|M025|1|", "|9900|M030|1|",
    "|9900|M990|1|", "|9900|9001|1|", "|9900|9900|23|", "|9900|9990|1|", "|9900|9999|1|",
    "|9990|26|",  // 53
    "|9999|54|",
};

// The ending follows the last line too: {"a", "b"} gives "a\r\nb\r\n". An empty string stays as a
// blank line here.
std::string Junta(const std::vector<std::string>& linhas, std::string_view fim) {
    std::string r;
    for (const auto& l : linhas) r += l + std::string(fim);
    return r;
}

std::string Base_Com(const std::vector<std::pair<int, std::string>>& edicoes) {
    std::vector<std::string> linhas = Base;
    // Deletions are only marked here, so every number still refers to Base, whatever the order of
    // the edits. Numbers must lie between 1 and 54; nothing checks them.
    for (const auto& [linha, texto] : edicoes) linhas[static_cast<size_t>(linha - 1)] = texto;
    std::string conteudo;
    for (const std::string& l : linhas) {
        if (!l.empty()) conteudo += l + "\r\n";
    }
    return conteudo;
}

std::string Base_Com(const Caso_Regra& caso) {
    std::vector<std::string> linhas = Base;
    const auto onde = linhas.begin() + (caso.linha - 1);
    if (caso.insere) {
        linhas.insert(onde, caso.texto);
    } else {
        *onde = caso.texto;
    }
    return Junta(linhas);
}

// The fixture hands this to the Relator as its writer; destino must point to a std::string, since
// the cast cannot check it.
bool Acumula(void* destino, std::string_view texto) {
    *static_cast<std::string*>(destino) += texto;
    return true;
}

const verificacao::Tabelas_Oficiais& Tabelas() {
    static const verificacao::Tabelas_Oficiais tabelas = [] {
        verificacao::Tabelas_Oficiais t;
        std::string erro;
        // EXPECT, because ASSERT returns void and cannot stand in a lambda that returns a value. A
        // failed load is reported only in the test that first asks for the tables.
        EXPECT_EQ(verificacao::Carrega_Tabelas(TAVREL_TABELAS, t, erro), verificacao::Carga::Lidas) << erro;
        return t;
    }();
    return tabelas;
}

const std::vector<std::string>& Municipios() {
    static const std::vector<std::string> codigos = [] {
        std::string lista;
        EXPECT_TRUE(plataforma::Le_Arquivo(TAVREL_MUNICIPIOS, lista));
        return Codigos_Municipios(lista);
    }();
    return codigos;
}

std::string Lista(const std::vector<Achado_Lido>& achados) {
    std::string r;
    // Each finding starts with a line break, so the list can follow a failure message directly.
    for (const auto& a : achados) r += "\n  " + std::to_string(a.linha) + " [" + a.regra + "] " + a.texto;
    return r;
}

void Verificacao::Confere_Casos(const Casos_Da_Familia& casos, std::string_view familia) {
    for (const Caso_Regra& c : casos.uma_linha) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(verificacao::Procura_Regra(c.regra)->familia, familia);
        const Resultado r = Verifica_Texto(Base_Com(c));
        // Guards the [0] below. A failure leaves the whole function, so the remaining cases of the
        // family are not run.
        ASSERT_FALSE(r.achados.empty());
        EXPECT_EQ(r.achados[0].linha, c.esperada) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].regra, c.regra) << Lista(r.achados);
        EXPECT_EQ(std::count_if(r.achados.begin(), r.achados.end(), [&](const auto& a) { return a.regra == c.regra; }), 1)
            << Lista(r.achados);
        const bool aviso = verificacao::Procura_Regra(c.regra)->gravidade == verificacao::Gravidade::Aviso;
        EXPECT_EQ(r.achados[0].gravidade, aviso ? "aviso" : "erro");
        // The summary's counts must agree with the findings read back from the report text.
        EXPECT_EQ(r.resumo.erros + r.resumo.avisos, r.achados.size());
        // A warning case may bring no error with it, while an error case may have others after it.
        if (aviso) {
            EXPECT_EQ(r.resumo.erros, 0u) << Lista(r.achados);
        }
    }


    for (const Caso_Edicoes& c : casos.varias) {
        SCOPED_TRACE(c.regra + " " + std::to_string(c.esperada));
        EXPECT_EQ(verificacao::Procura_Regra(c.regra)->familia, familia);
        const Resultado r = Verifica_Texto(Base_Com(c.edicoes));
        // Findings are picked by rule, not position, because one of another rule may come first.
        std::vector<Achado_Lido> da_regra;
        for (const auto& a : r.achados) {
            if (a.regra == c.regra) da_regra.push_back(a);
        }
        ASSERT_EQ(da_regra.size(), 1u) << Lista(r.achados);
        // Beside it, only the counts that an added line changes.
        EXPECT_TRUE(std::all_of(r.achados.begin(), r.achados.end(),
                                [&](const auto& a) { return a.regra == c.regra || a.regra == "totais"; }))
            << Lista(r.achados);
        EXPECT_EQ(da_regra[0].linha, c.esperada) << Lista(r.achados);
        EXPECT_EQ(da_regra[0].gravidade, c.aviso ? "aviso" : "erro");
    }
}

}  // namespace tavrel::teste
