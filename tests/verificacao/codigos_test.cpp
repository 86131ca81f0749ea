// The codigos rules: coded fields against their tables.
// One case per finding in the tables; the tests below them look at what a table cannot show.
#include "casos.h"

namespace tavrel::teste {

const Casos_Da_Familia Casos_Codigos = {
    // One line of the base file replaced, or inserted before it.
    {
        {"estado", 1, false, "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|SP||2927408|||0|", 1},
        {"indicador", 12, false, "|I250|1.01||100,00|X|NF 1||Venda||", 12},
        {"municipio", 1, false, "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|BA||2927409|||0|", 1},
        {"tabela", 21, false, "|J930|Joao Almeida|11144477735|Diretor|201||", 21},
        {"referencial", 5, false, "|I051|10||1.01.01.99.00|", 5},
        {"entidade", 25, false, "|M020|20|0||||0|A|1|||", 25},
        {"codigo", 25, false, "|M020|30|0||||0|A|1|||", 25},
        {"inscricao", 1, false, "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|BA|12345678|2927408|||0|", 1},
    },
    // Several lines edited.
    {
        // Official tables: codes absent, codes out of their validity for the file's period.
        {"tabela", {{3, "|I050|01012011|06|S|1|1||ATIVO|"}}, 3},
        {"tabela", {{5, "|I051|30||1.01.01.01.00|"}}, 5},
        // An I051's referential account: a synthetic one; one whose rows ended before the file's year;
        // a code of the Receita's chart under the Banco Central's entity; none at all.
        {"referencial", {{8, "|I051|10||3.01.01.01.01|"}}, 8},
        {"referencial", {{5, "|I051|10||1.01.03.01.00|"}, {26, "|M025|1.01||1.01.03.01.00|0,00|D|0,00|D|"}}, 5},
        {"referencial", {{5, "|I051|20||1.01.01.01.00|"}, {8, "|I051|20||11110006|"}, {25, "|M020|20|0||||0|A|1|||"}}, 5},
        // Codes the writer's loose reading lets through: punctuation in the entry type, a quarter
        // vector too short.
        {"codigo", {{11, "|I200|1|15012011|100,00|X!|"}}, 11},
        {"codigo", {{25, "|M020|10|0||||0|A|1||115|"}}, 25},
        {"codigo", {{25, "|M020|10|0||||0|A|1||1151|"}}, 25},
    },
};

namespace {

// A state registration valid for its unit, an empty one and ISENTO pass.
TEST_F(Verificacao, InscricaoEstadualValidaOuVazia) {
    for (const std::string ie : {"12345663", "", "ISENTO"}) {
        const Resultado r = Verifica_Texto(
            Base_Com({{1, "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|BA|" + ie + "|2927408|||0|"}}));
        EXPECT_TRUE(r.achados.empty()) << ie << Lista(r.achados);
    }
}

TEST_F(Verificacao, CasosCodigos) { Confere_Casos(Casos_Codigos, "codigos"); }

// A code is valid for a period when one of its rows covers the whole period; a table whose rows all
// start after the period does not speak for it.
TEST(Verificacao_Tabelas, VigenciaDosCodigos) {
    verificacao::Tabela_Oficial t;
    t.arquivo = "teste.txt";
    std::string erro;
    ASSERT_TRUE(verificacao::Le_Tabela("versão=1 Codigo, Nome, DataInicio, DataFim\r\n"
                                       "10|Receita|01012008|31122011\r\n"
                                       "10|Receita|01012012|\r\n"
                                       "20|Cosif|01012008|\r\n"
                                       "30|Extinta|01012008|31122010\r\n"
                                       "1.01|Conta|01012008||A|1|2|1|A\r\n",
                                       t, erro)) << erro;
    using verificacao::Validade;
    struct Caso {
        std::string_view codigo;
        std::uint32_t inicio, fim;
        Validade esperada;
    };
    const Caso Vigencias[] = {
        {"10", 20110101, 20111231, Validade::Valido},
        {"10", 20130101, 20131231, Validade::Valido},
        {"10", 20111201, 20120131, Validade::Fora_Da_Vigencia},  // no one row covers the whole period
        {"20", 20200101, 20201231, Validade::Valido},
        {"30", 20110101, 20111231, Validade::Fora_Da_Vigencia},
        {"30", 20070101, 20071231, Validade::Valido},              // before the table's first row
        {"30", 20071201, 20110131, Validade::Valido},              // starts before it
        {"40", 20110101, 20111231, Validade::Ausente},
        {"1", 20110101, 20111231, Validade::Ausente},
    };
    for (const Caso& c : Vigencias) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.inicio));
        EXPECT_EQ(t.Consulta(c.codigo, c.inicio, c.fim), c.esperada);
    }
    const verificacao::Vigencia* v = nullptr;
    ASSERT_EQ(t.Consulta("1.01", 20110101, 20111231, &v), Validade::Valido);
    EXPECT_TRUE(v->analitica);
    ASSERT_EQ(t.Consulta("20", 20110101, 20111231, &v), Validade::Valido);
    EXPECT_FALSE(v->analitica);

    for (const std::string_view torta : {"h\r\n10|Receita|0101200|\r\n", "h\r\n10|Receita\r\n", "h\r\n|x|01012008|\r\n"}) {
        verificacao::Tabela_Oficial u;
        u.arquivo = "torta.txt";
        EXPECT_FALSE(verificacao::Le_Tabela(torta, u, erro)) << torta;
        EXPECT_NE(erro.find("torta.txt, linha 2"), std::string::npos) << erro;
    }
}

// The shipped tables read, with the codes the example company uses.
TEST(Verificacao_Tabelas, TabelasDistribuidas) {
    verificacao::Tabelas_Oficiais t;
    std::string erro;
    ASSERT_EQ(verificacao::Carrega_Tabelas(TAVREL_TABELAS, t, erro), verificacao::Carga::Lidas) << erro;
    EXPECT_EQ(t.uf.codigos.size(), 27u);
    EXPECT_EQ(t.natureza_conta.Consulta("04", 20110101, 20111231), verificacao::Validade::Valido);
    EXPECT_EQ(t.qualificacao_assinante.Consulta("900", 20110101, 20111231), verificacao::Validade::Valido);
    EXPECT_GT(t.plano_referencial_pj_geral.codigos.size(), 500u);
    EXPECT_GT(t.plano_referencial_cosif.codigos.size(), 3000u);
    EXPECT_EQ(verificacao::Carrega_Tabelas(TAVREL_TABELAS "/nenhuma", t, erro), verificacao::Carga::Ausentes);
}

// The referential account of an I051 against the chart of its entity: what the finding says of
// each fault, an analytic account of the Banco Central's chart under its entity, and no table
// rule at all without the tables.
TEST_F(Verificacao, ContaReferencialNoPlanoDaEntidade) {
    // M025 names the same referential account; the entity against QUALI_PJ is entidade's.
    const auto achados = [&](const std::string& i051) {
        std::vector<std::string> linhas = Base;
        linhas[4] = i051;
        const std::string ref = i051.substr(i051.rfind('|', i051.size() - 2) + 1, std::string::npos);
        linhas[25] = "|M025|1.01||" + ref + "0,00|D|0,00|D|";
        std::vector<std::string> r;
        for (const auto& a : Verifica_Texto(Junta(linhas), true, {"entidade"}).achados)
            r.push_back(std::to_string(a.linha) + " [" + a.regra + "] " + a.texto);
        return r;
    };
    using Lista_Texto = std::vector<std::string>;
    EXPECT_EQ(achados("|I051|20||11110006|"), Lista_Texto{});
    EXPECT_EQ(achados("|I051|10||1.01.01.99.00|"),
              Lista_Texto{"5 [referencial] I051 campo 04 (COD_CTA_REF): \"1.01.01.99.00\" não está no plano referencial "
                          "da entidade 10 (plano_referencial_pj_geral.txt)"});
    EXPECT_EQ(achados("|I051|10||1.01.03.01.00|"),
              Lista_Texto{"5 [referencial] I051 campo 04 (COD_CTA_REF): \"1.01.03.01.00\" não vale no período do "
                          "arquivo, pelo plano referencial da entidade 10 (plano_referencial_pj_geral.txt)"});
    EXPECT_EQ(achados("|I051|10||1.01.01|"),
              Lista_Texto{"5 [referencial] I051 campo 04 (COD_CTA_REF): \"1.01.01\" é conta sintética do plano "
                          "referencial da entidade 10 (plano_referencial_pj_geral.txt): o I051 aponta uma conta analítica"});
    EXPECT_EQ(achados("|I051|20||1.01.01.01.00|"),
              Lista_Texto{"5 [referencial] I051 campo 04 (COD_CTA_REF): \"1.01.01.01.00\" não está no plano referencial "
                          "da entidade 20 (plano_referencial_cosif.txt)"});
    // A code the chart lists twice over the file's year, once analytic and once synthetic, passes.
    verificacao::Tabelas_Oficiais outra = Tabelas();
    std::string erro;
    ASSERT_TRUE(verificacao::Le_Tabela("versão=1\r\n9.99|Dupla|01012011||S|9|2|1|A\r\n"
                                       "9.99|Dupla|01012008|31122012|A|9|2|1|A\r\n",
                                       outra.plano_referencial_pj_geral, erro)) << erro;
    tabelas = &outra;
    EXPECT_EQ(achados("|I051|10||9.99|"), Lista_Texto{});
    tabelas = nullptr;
    EXPECT_EQ(achados("|I051|10||1.01.01|"), Lista_Texto{});
    EXPECT_EQ(achados("|I051|30||1.01.01|"), Lista_Texto{});
}

// A code too long for its field, or one the writer's validator refuses, is reported once, by the rule
// of the field's kind, not again by codigo or arbitrado.
TEST_F(Verificacao, UmCodigoUmaRegra) {
    const std::pair<std::pair<int, std::string>, std::string> Casos_Unicos[] = {
        {{11, "|I200|1|15012011|100,00|TRX|"}, "indicador"},
        {{11, "|I200|1|15012011|100,00|N|"}, "indicador"},
        {{25, "|M020|100|0||||0|A|1|||"}, "indicador"},
        {{25, "|M020|10|0||||0|A|1||11111|"}, "tamanho"},
        {{25, "|M020|10|0||||0|A|2|11111||"}, "tamanho"},
    };
    for (const auto& [edicao, regra] : Casos_Unicos) {
        SCOPED_TRACE(edicao.second);
        std::vector<std::string> linhas = Base;
        linhas[static_cast<size_t>(edicao.first - 1)] = edicao.second;
        const Resultado r = Verifica_Texto(Junta(linhas));
        ASSERT_EQ(r.achados.size(), 1u) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].regra, regra) << Lista(r.achados);
        EXPECT_EQ(r.achados[0].linha, static_cast<std::uint64_t>(edicao.first));
    }
}

}  // namespace
}  // namespace tavrel::teste
