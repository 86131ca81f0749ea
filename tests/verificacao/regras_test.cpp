// The rules as a whole: the registry, a case for every rule, rules turned off, the report's form.
#include <algorithm>
#include <set>

#include "casos.h"
#include "leiautes.h"
#include "validadores.h"

namespace tavrel::teste {
namespace {

// What --regras shows: every rule with a family (one of the family files), the label of the rules
// it follows, a confidence tag and one line of description; an unsettled point ([?]) is at most a
// warning.
TEST(Verificacao_Registro, CadaRegraSeDescreve) {
    const std::set<std::string_view> familias = {"formato", "ocorrencia", "codigos", "referencias", "cruzadas"};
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
        EXPECT_EQ(verificacao::Procura_Regra(r.nome), &r);
    }
    EXPECT_EQ(verificacao::Procura_Regra("nenhuma"), nullptr);
}

TEST_F(Verificacao, TodaRegraTemUmCaso) {
    std::set<std::string> nas_regras, nos_casos;
    for (const auto& r : verificacao::Regras()) nas_regras.emplace(r.nome);
    for (const Familia& f : Familias) {
        for (const auto& c : f.casos->uma_linha) nos_casos.insert(c.regra);
        for (const auto& c : f.casos->varias) nos_casos.insert(c.regra);
    }
    EXPECT_EQ(nas_regras, nos_casos);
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
