// The rules as a whole: the registry, a case for every rule, rules turned off, the report's form.
#include <algorithm>
#include <cstdint>
#include <set>
#include <span>

#include "casos.h"
#include "escrita/leiautes.h"
#include "escrita/validadores.h"
#include "verificacao/verificador.h"

namespace tavrel::teste {
namespace {

// What --regras shows: every rule with a family (one of the family files), the label of the rules
// it follows, a confidence tag and one line of description; an unsettled point ([?]) is at most a
// warning.
TEST(Verificacao_Registro, CadaRegraSeDescreve) {
    const std::set<std::string_view> familias = {"formato", "ocorrencia", "codigos", "referencias", "saldos", "periodos", "apuracao"};
    const std::set<std::string_view> etiquetas = {"V", "C", "K", "?", "leiaute"};
    std::set<std::string_view> nomes;
    for (const auto& r : verificacao::Regras()) {
        SCOPED_TRACE(std::string(r.nome));
        EXPECT_TRUE(nomes.insert(r.nome).second) << "nome repetido";
        // Hosts read the name between brackets as lower-case letters.
        EXPECT_TRUE(std::all_of(r.nome.begin(), r.nome.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
        EXPECT_TRUE(familias.contains(r.familia)) << r.familia;
        EXPECT_TRUE(etiquetas.contains(r.etiqueta)) << r.etiqueta;
        EXPECT_FALSE(r.rotulo.empty());
        EXPECT_FALSE(r.descricao.empty());
        EXPECT_EQ(r.descricao.find_first_of("\r\n"), std::string_view::npos);
        if (r.etiqueta == "?") {
            EXPECT_EQ(r.gravidade, verificacao::Gravidade::Aviso);
        }
        // The lines a rule reads are named with words the dispatch knows; a rule that reads lines
        // names some.
        EXPECT_TRUE(verificacao::Registros_Validos(r.registros, leitura::Os_Perfis())) << r.registros;
        EXPECT_EQ(r.verifica != nullptr, !r.registros.empty()) << r.registros;
        // An entry of the map that is not checked has its reason and no checks.
        if (!r.Verificada()) {
            EXPECT_EQ(r.verifica, nullptr);
            EXPECT_EQ(r.fim, nullptr);
            EXPECT_EQ(r.motivo.find_first_of("\r\n"), std::string_view::npos);
        }
        EXPECT_EQ(verificacao::Procura_Regra(r.nome), &r);
    }
    EXPECT_EQ(verificacao::Procura_Regra("nenhuma"), nullptr);
}

// --regras in the compiler form: name, severity, family and tag in columns two spaces past their
// longest entry, for the registry as it is and with a rule whose name is longer than any, then the
// labels and the description; in JSON the same rules, one object each.
TEST(Verificacao_Registro, ListagemEmColunasAlinhadas) {
    std::vector<verificacao::Regra> com_nome_longo(verificacao::Regras().begin(), verificacao::Regras().end());
    com_nome_longo.push_back(com_nome_longo.front());
    com_nome_longo.back().nome = "uma_regra_de_nome_bem_comprido";
    for (const std::span<const verificacao::Regra> regras :
         {verificacao::Regras(), std::span<const verificacao::Regra>(com_nome_longo)}) {
        verificacao::Relator relator;
        std::string texto;
        relator.escreve = Acumula;
        relator.destino = &texto;
        verificacao::Relata_Regras(relator, regras);
        ASSERT_TRUE(verificacao::Esvazia(relator));
        static const std::regex forma(R"(^([a-z_]+ +)((erro|aviso|não-verificada) +)([a-z]+ +)(\[[a-zA-Z?]+\] +)([^ ].*?): ([^ ].*)$)");
        std::istringstream linhas(texto);
        std::vector<size_t> largura(4), folga(4, SIZE_MAX);
        size_t n = 0;
        for (std::string linha; std::getline(linhas, linha); ++n) {
            SCOPED_TRACE(linha);
            std::smatch m;
            ASSERT_TRUE(std::regex_match(linha, m, forma));
            ASSERT_LT(n, regras.size());
            EXPECT_EQ(m[1].str().substr(0, regras[n].nome.size()), regras[n].nome);
            EXPECT_EQ(m[6].str(), regras[n].rotulo);
            EXPECT_EQ(m[3].str() == "não-verificada", !regras[n].Verificada());
            if (!regras[n].Verificada()) {
                EXPECT_TRUE(m[7].str().ends_with(" (não verificada: " + std::string(regras[n].motivo) + ")"));
            }
            const int grupos[] = {1, 2, 4, 5};
            for (size_t c = 0; c < 4; ++c) {
                if (n == 0) largura[c] = static_cast<size_t>(m[grupos[c]].length());
                EXPECT_EQ(static_cast<size_t>(m[grupos[c]].length()), largura[c]) << "coluna " << c + 1;
                const std::string coluna = m[grupos[c]].str();
                folga[c] = std::min(folga[c], coluna.size() - coluna.find_last_not_of(' ') - 1);
            }
        }
        EXPECT_EQ(n, regras.size());
        EXPECT_EQ(folga, std::vector<size_t>(4, 2));

        relator.forma = verificacao::Forma::JSON;
        texto.clear();
        verificacao::Relata_Regras(relator, regras);
        ASSERT_TRUE(verificacao::Esvazia(relator));
        EXPECT_EQ(static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n')), regras.size());
        EXPECT_TRUE(texto.starts_with("{\"regra\": \"" + std::string(regras[0].nome) + "\", ")) << texto;
        for (const verificacao::Regra& regra : regras) {
            const std::string marca = regra.Verificada() ? "\"verificada\": true"
                                                         : "\"gravidade\": null, \"verificada\": false, \"motivo\": \"";
            EXPECT_NE(texto.find("{\"regra\": \"" + std::string(regra.nome) + "\", " +
                                 (regra.Verificada() ? "\"gravidade\": \"" : "") ),
                      std::string::npos);
            EXPECT_NE(texto.find(marca), std::string::npos) << regra.nome;
        }
    }
}

// Which lines reach a rule, by its registros: a code, every register, those with a field of a kind,
// the lines that are no register, every line.
TEST(Verificacao_Registro, LinhasQueCadaRegraLe) {
    const auto& perfis = leitura::Os_Perfis();
    const leitura::Perfil* i250 = &perfis.De(leiautes::RI250);
    const leitura::Perfil* i150 = &perfis.De(leiautes::RI150);
    struct Caso {
        std::string_view registros;
        const leitura::Perfil* perfil;
        bool le;
    };
    const Caso casos[] = {
        {"I250", i250, true},       {"I200 I250", i250, true}, {"I200", i250, false},   {"+", i250, true},
        {"+", nullptr, false},      {"-", nullptr, true},      {"-", i250, false},      {"*", nullptr, true},
        {"*", i150, true},          {"+valor", i250, true},    {"+valor", i150, false}, {"+data", i150, true},
        {"+data", i250, false},     {"I25", i250, false},      {"", i250, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(verificacao::Le_Linhas_De(c.registros, c.perfil), c.le)
            << c.registros << " " << (c.perfil != nullptr ? c.perfil->leiaute->codigo : "-");
    }
    EXPECT_FALSE(verificacao::Registros_Validos("I200 I25", perfis));
    EXPECT_FALSE(verificacao::Registros_Validos("+numero", perfis));
    EXPECT_TRUE(verificacao::Registros_Validos("I200 +valor * - +", perfis));
}

TEST_F(Verificacao, TodaRegraTemUmCaso) {
    std::set<std::string> nas_regras, nos_casos;
    for (const auto& r : verificacao::Regras()) {
        if (r.Verificada()) nas_regras.emplace(r.nome);
    }
    for (const Familia& f : Familias) {
        for (const auto& c : f.casos->uma_linha) nos_casos.insert(c.regra);
        for (const auto& c : f.casos->varias) nos_casos.insert(c.regra);
    }
    EXPECT_EQ(nas_regras, nos_casos);
}

// Every published rule not checked can be named where a rule is (--sem takes it), and turns nothing
// off: the base file still passes.
TEST_F(Verificacao, RegraNaoVerificadaNaoDesligaNada) {
    std::vector<std::string> nao_verificadas;
    for (const auto& r : verificacao::Regras()) {
        if (!r.Verificada()) nao_verificadas.emplace_back(r.nome);
    }
    ASSERT_FALSE(nao_verificadas.empty());
    const Resultado r = Verifica_Texto(Junta(Base), true, nao_verificadas);
    EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
}

// A rule turned off says nothing about its own case and counts nothing; the other rules still run
// (what follows from the break may still come from them).
TEST_F(Verificacao, RegraDesligadaNaoRelataNemConta) {
    for (const Familia& f : Familias) {
        for (const Caso_Regra& c : f.casos->uma_linha) {
            SCOPED_TRACE(c.regra);
            const Resultado ligada = Verifica_Texto(Base_Com(c));
            const Resultado r = Verifica_Texto(Base_Com(c), true, {c.regra});
            EXPECT_EQ(std::count_if(r.achados.begin(), r.achados.end(), [&](const auto& a) { return a.regra == c.regra; }), 0)
                << Lista(r.achados);
            EXPECT_EQ(r.resumo.erros + r.resumo.avisos, r.achados.size());
            EXPECT_EQ(r.achados.size() + 1, ligada.achados.size()) << Lista(r.achados);
        }
    }
}

// The checker applies each check of a row under the rule of its field's kind: a check on a field of
// another kind would never run.
TEST(Verificacao_Linhas, CadaVerificacaoDasLinhasNaNaturezaQueAAplica) {
    for (const Leiaute* l : leiautes::Todos()) {
        for (const tavrel::Checagem& v : l->checagens) {
            const Campo& c = l->campos[static_cast<size_t>(v.campo)];
            SCOPED_TRACE(std::string(l->codigo) + " " + std::string(c.nome));
            if (v.aceita == Valida_Data) {
                EXPECT_EQ(c.natureza, Natureza_Campo::Data);
            } else if (v.aceita == vCod_Municipio || v.aceita == vCNPJ || c.tipo == Tipo_Campo::CPF_CNPJ) {
                EXPECT_EQ(c.natureza, Natureza_Campo::Inteiro);
            } else {
                EXPECT_EQ(c.natureza, Natureza_Campo::Indicador);
            }
        }
    }
}

TEST_F(Verificacao, MensagemNaFormaDeCompilador) {
    std::vector<std::string> linhas = Base;
    linhas[11] = "|I250|1.01||100,00|X|NF 1||Venda||";
    const Resultado r = Verifica_Texto(Junta(linhas));
    const std::string nome = (dir / "SPEDFCONT.txt").string();
    EXPECT_EQ(r.relatorio, nome + ":12: erro: I250 campo 05 (IND_DC): \"X\" não é D nem C [indicador]\n");
}

}  // namespace
}  // namespace tavrel::teste
