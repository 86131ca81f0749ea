// Register rows as a reader of finished files uses them: field names and kinds, and how a row is found.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tabela_registros.h"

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

// Every row has exactly one writer in the export list, named after its code and writing with it.
TEST(Leiautes, UmEscritorPorLinhaNaLista) {
    std::vector<std::pair<std::string, const Leiaute*>> escritores;
#define TAVREL_ESCRITOR(nome, linha, argumentos, ...) escritores.emplace_back(#nome, &leiautes::linha);
#include "exportacoes.def"
    ASSERT_EQ(escritores.size(), Todos().size());
    std::set<const Leiaute*> vistas;
    for (const auto& [nome, linha] : escritores) {
        EXPECT_EQ(nome, "Registro" + std::string(linha->codigo));
        EXPECT_TRUE(vistas.insert(linha).second) << nome;
    }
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
TEST(Leiautes, NaturezaConformeFormatoEChecagem) {
    for (const Leiaute* l : Todos()) {
        for (size_t i = 0; i < l->campos.size(); ++i) {
            const Campo& c = l->campos[i];
            const std::string onde = std::string(l->codigo) + " " + std::string(c.nome);
            bool checada_como_data = false;
            bool checada = false;
            for (const Checagem& v : l->checagens) {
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

std::string Minusculas(std::string_view nome) {
    std::string r(nome);
    for (char& c : r) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return r;
}

// The comment the header keeps above a writer: its parameters with kind and size, or the fields the
// library computes.
std::string Comentario_Esperado(const Leiaute& l) {
    std::string r;
    if (Argumentos_Do_Escritor(l) == 0) {
        r = "No arguments: the library computes";
        for (size_t i = 0; i < l.campos.size(); ++i) r += std::string(i == 0 ? " " : " and ") + std::string(l.campos[i].nome);
        return r + ".";
    }
    for (const Campo& c : l.campos) {
        if (!r.empty()) r += ", ";
        r += Minusculas(c.nome) + " " + std::string(Nome_Natureza(c.natureza));
        if (c.natureza == Natureza_Campo::Data) {
            if (c.data == Data::Convertida) r += " regional";
        } else if (c.tipo == Tipo_Campo::CPF_CNPJ) {
            r += " 11 or 14";
        } else {
            r += " " + std::to_string(c.tamanho);
        }
    }
    return r + ".";
}

// Comment text without its markers and line breaks: "/* a,\n * b */" reads "a, b".
std::string Sem_Marcas(std::string_view comentario) {
    std::string r;
    std::istringstream linhas{std::string(comentario.substr(2, comentario.size() - 4))};
    for (std::string linha; std::getline(linhas, linha);) {
        size_t i = linha.find_first_not_of(' ');
        if (i != std::string::npos && linha[i] == '*') ++i;
        std::istringstream palavras(linha.substr(i == std::string::npos ? linha.size() : i));
        for (std::string p; palavras >> p;) r += (r.empty() ? "" : " ") + p;
    }
    return r;
}

// The header is written by hand for its readers; the rows are what the library does. Every writer's
// parameters are the lower-case layout names of its row, and the comment above it gives each one's
// kind and size from the same row.
TEST(Leiautes, CabecalhoConformeLinhas) {
    std::ifstream arquivo(TAVREL_CABECALHO, std::ios::binary);
    ASSERT_TRUE(arquivo) << TAVREL_CABECALHO;
    std::ostringstream lido;
    lido << arquivo.rdbuf();
    const std::string cabecalho = lido.str();

    for (const Leiaute* l : Todos()) {
        const std::string declaracao = "TAVREL_API int TAVREL_CALL Registro" + std::string(l->codigo) + "(";
        const size_t inicio = cabecalho.find(declaracao);
        ASSERT_NE(inicio, std::string::npos) << declaracao;
        const size_t abre = inicio + declaracao.size();
        const size_t fecha = cabecalho.find(')', abre);
        ASSERT_NE(fecha, std::string::npos) << l->codigo;

        std::vector<std::string> obtidos;
        std::istringstream parametros(cabecalho.substr(abre, fecha - abre));
        for (std::string p; std::getline(parametros, p, ',');) {
            std::istringstream palavras(p);
            std::string tipo, nome, resto;
            palavras >> tipo >> nome >> resto;
            if (tipo == "void" && nome.empty()) continue;
            EXPECT_EQ(tipo, "Tavrel_Texto") << l->codigo << ": " << p;
            EXPECT_TRUE(resto.empty()) << l->codigo << ": " << p;
            obtidos.push_back(nome);
        }
        std::vector<std::string> esperados;
        for (size_t i = 0; i < Argumentos_Do_Escritor(*l); ++i) esperados.push_back(Minusculas(l->campos[i].nome));
        EXPECT_EQ(obtidos, esperados) << "parameters of Registro" << l->codigo;

        const size_t fim_comentario = cabecalho.rfind("*/", inicio);
        const size_t inicio_comentario = cabecalho.rfind("/*", inicio);
        ASSERT_NE(fim_comentario, std::string::npos) << l->codigo;
        ASSERT_EQ(cabecalho.find_first_not_of(" \r\n", fim_comentario + 2), inicio)
            << "no comment right above Registro" << l->codigo;
        EXPECT_EQ(Sem_Marcas(std::string_view(cabecalho).substr(inicio_comentario, fim_comentario + 2 - inicio_comentario)),
                  Comentario_Esperado(*l))
            << "comment above Registro" << l->codigo;
    }
}

}  // namespace
}  // namespace tavrel::teste
