// Register rows as a reader of finished files uses them: field names and kinds, and how a row is found.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "campos.h"
#include "leiautes.h"
#include "tabela_registros.h"

namespace tavrel::teste {
namespace {

using leiautes::Procura;
using leiautes::Todos;

// 9900 lines and the statistics follow the table's slots; a reader walking the rows sees the same order.
TEST(Leiautes, TodosNaOrdemDaTabela) {
    Inicializa_Tabela();
    ASSERT_EQ(Todos().size(), 30u);
    for (size_t i = 0; i < Todos().size(); ++i) {
        EXPECT_EQ(Todos()[i]->codigo, Tabela_Registros[i + 1].Codigo) << i;
        EXPECT_EQ(Procura(Todos()[i]->codigo), Todos()[i]);
    }
    for (const char* desconhecido : {"", "0150", "i050", "I05", "I0500", "9999 "}) {
        EXPECT_EQ(Procura(desconhecido), nullptr) << desconhecido;
    }
    EXPECT_EQ(Procura("M155"), &leiautes::RM155);
}

bool Nome_De_Leiaute(std::string_view nome) {
    if (nome.empty() || nome.front() == '_' || nome.back() == '_') return false;
    for (const char c : nome) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// Names are how a host and a checker point at a field: upper case, and never two alike in one line.
TEST(Leiautes, NomesDistintosPorRegistro) {
    for (const Leiaute* l : Todos()) {
        std::set<std::string_view> nomes{"REG"};
        EXPECT_EQ(l->constante.empty(), l->nome_constante.empty()) << l->codigo;
        if (!l->nome_constante.empty()) {
            EXPECT_TRUE(Nome_De_Leiaute(l->nome_constante)) << l->codigo;
            EXPECT_TRUE(nomes.insert(l->nome_constante).second) << l->codigo;
        }
        for (const Campo& c : l->campos) {
            EXPECT_TRUE(Nome_De_Leiaute(c.nome)) << l->codigo << " " << c.nome;
            EXPECT_TRUE(nomes.insert(c.nome).second) << l->codigo << " repeats " << c.nome;
        }
    }
    EXPECT_EQ(leiautes::R0000.nome_constante, "NOME_ESC");
}

// A field's kind agrees with how the writer formats and checks it: dates are the fields that are
// date-checked, amounts are the 19-place numeric fields, digits-only fields are formatted as numbers.
TEST(Leiautes, NaturezaConformeFormatoEVerificacao) {
    for (const Leiaute* l : Todos()) {
        for (size_t i = 0; i < l->campos.size(); ++i) {
            const Campo& c = l->campos[i];
            const std::string onde = std::string(l->codigo) + " " + std::string(c.nome);
            bool checada_como_data = false;
            bool checada = false;
            for (const Verificacao& v : l->verificacoes) {
                if (v.campo != static_cast<int>(i)) continue;
                checada = true;
                checada_como_data = checada_como_data || v.aceita == Valida_Data;
            }
            EXPECT_EQ(c.natureza == Natureza_Campo::Data, checada_como_data) << onde;
            if (c.data == Data::Convertida) {
                EXPECT_EQ(c.natureza, Natureza_Campo::Data) << onde;
            }
            if (c.natureza == Natureza_Campo::Data) {
                EXPECT_EQ(c.tamanho, 8) << onde;
            }
            EXPECT_EQ(c.natureza == Natureza_Campo::Valor, c.tipo == Tipo_Campo::Numerico && c.tamanho == 19) << onde;
            if (c.natureza == Natureza_Campo::Inteiro) {
                EXPECT_NE(c.tipo, Tipo_Campo::Alfanumerico) << onde;
            }
            if (checada && !checada_como_data && c.natureza != Natureza_Campo::Inteiro) {
                EXPECT_EQ(c.natureza, Natureza_Campo::Indicador) << onde;
            }
        }
    }
}

}  // namespace
}  // namespace tavrel::teste
