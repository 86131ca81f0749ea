// What the checker's tests share: a small file that breaks no rule, the fixture that checks a text
// and reads its findings back, and the tables of cases, one per rule family, each in the family's
// own file (formato_test.cpp, ocorrencia_test.cpp, ...).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apoio.h"
#include "escrita/campos.h"
#include "escrita/validadores.h"
#include "verificacao.h"
#include "verificacao/tabelas.h"

namespace tavrel::teste {

namespace fs = std::filesystem;
using verificacao::Leitura;

// A small complete file that breaks no rule: two entries, a chart of four accounts, every block.
extern const std::vector<std::string> Base;

std::string Junta(const std::vector<std::string>& linhas, std::string_view fim = "\r\n");
// Base with some of its lines replaced (line from 1, its new text; "" deletes it), CR LF ends.
std::string Base_Com(const std::vector<std::pair<int, std::string>>& edicoes);
struct Caso_Regra;
// Base with a case's line in place (or inserted before it), CR LF ends.
std::string Base_Com(const Caso_Regra& caso);

struct Achado_Lido {
    std::uint64_t linha;
    std::string gravidade, regra, texto;
};

struct Resultado {
    Leitura leitura;
    verificacao::Resumo resumo;
    std::string relatorio;
    std::vector<Achado_Lido> achados;
};

bool Acumula(void* destino, std::string_view texto);
const verificacao::Tabelas_Oficiais& Tabelas();
const std::vector<std::string>& Municipios();
std::string Lista(const std::vector<Achado_Lido>& achados);

// Each case breaks one rule once in the base file: the first finding is at the expected line,
// under the expected rule, and that rule speaks only once. (What follows from the break, such as
// counts that no longer match, may come after it.)
struct Caso_Regra {
    std::string regra;
    int linha;             // of the base file, from 1
    bool insere;           // the text goes before that line instead of replacing it
    std::string texto;
    std::uint64_t esperada;  // line of the finding
};

// Cases that take more than one edited line (a register taken out with its count) or whose finding
// comes after others: the rule speaks once, at the expected line, with the expected severity.
struct Caso_Edicoes {
    std::string regra;
    std::vector<std::pair<int, std::string>> edicoes;  // line of the base file, its new text ("": deleted)
    std::uint64_t esperada;                             // line of the finding, in the edited file
    bool aviso = false;
};

struct Casos_Da_Familia {
    std::vector<Caso_Regra> uma_linha;
    std::vector<Caso_Edicoes> varias;
};

// Defined in each family's file.
extern const Casos_Da_Familia Casos_Formato, Casos_Ocorrencia, Casos_Codigos, Casos_Referencias, Casos_Saldos,
    Casos_Periodos, Casos_Apuracao;

struct Familia {
    std::string_view nome;
    const Casos_Da_Familia* casos;
};
inline const Familia Familias[] = {{"formato", &Casos_Formato},
                                   {"ocorrencia", &Casos_Ocorrencia},
                                   {"codigos", &Casos_Codigos},
                                   {"referencias", &Casos_Referencias},
                                   {"saldos", &Casos_Saldos},
                                   {"periodos", &Casos_Periodos},
                                   {"apuracao", &Casos_Apuracao}};

class Verificacao : public ::testing::Test {
protected:
    fs::path dir;
    // The official tables the check reads; null, as when their folder is not there.
    const verificacao::Tabelas_Oficiais* tabelas = &Tabelas();
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tavrel_verificacao_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code e;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, e);
        fs::remove_all(dir, e);
    }

    Resultado Verifica_Caminho(const fs::path& caminho, bool com_municipios = true, std::vector<std::string> sem = {}) {
        Resultado r;
        verificacao::Relator relator;
        const std::string nome = caminho.string();
        relator.arquivo = nome;
        relator.escreve = Acumula;
        relator.destino = &r.relatorio;
        verificacao::Opcoes opcoes;
        if (com_municipios) opcoes.municipios = &Municipios();
        opcoes.tabelas = tabelas;
        opcoes.sem = std::move(sem);
        r.leitura = verificacao::Verifica(nome, opcoes, relator, r.resumo);
        EXPECT_TRUE(verificacao::Esvazia(relator));
        static const std::regex forma(R"(^.*:([0-9]+): (erro|aviso): (.*) \[([a-z]+)\]$)");
        std::istringstream linhas(r.relatorio);
        for (std::string linha; std::getline(linhas, linha);) {
            std::smatch m;
            if (!std::regex_match(linha, m, forma)) {
                ADD_FAILURE() << "fora da forma de compilador: " << linha;
                continue;
            }
            r.achados.push_back({std::stoull(m[1]), m[2], m[4], m[3]});
        }
        return r;
    }

    // Every case of a family's table: the rule speaks once, at the expected line, with its severity,
    // and each case's rule is one of that family.
    void Confere_Casos(const Casos_Da_Familia& casos, std::string_view familia);

    Resultado Verifica_Texto(const std::string& conteudo, bool com_municipios = true, std::vector<std::string> sem = {}) {
        Grava(dir / "SPEDFCONT.txt", conteudo);
        return Verifica_Caminho(dir / "SPEDFCONT.txt", com_municipios, std::move(sem));
    }
};

}  // namespace tavrel::teste
