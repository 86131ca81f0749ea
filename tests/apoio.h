// What the suites share: a scratch directory per test, the messages the library showed, and the
// bytes of the files it wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tavrel.h"
#include "execucao.h"
#include "tabela_registros.h"

namespace tavrel::teste {

inline std::vector<std::string> Mensagens;

inline void TAVREL_CALL Registra_Mensagem(const char* texto) { Mensagens.emplace_back(texto); }

inline std::string Le(const std::filesystem::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void Grava(const std::filesystem::path& caminho, const std::string& conteudo) {
    std::ofstream f(caminho, std::ios::binary);
    f << conteudo;
}

// Lines joined with CR LF, each one ended, as the library writes them.
inline std::string Linhas(std::initializer_list<std::string> linhas) {
    std::string r;
    for (const auto& l : linhas) r += l + "\r\n";
    return r;
}

// Reports the first differing line, so a golden mismatch reads at a glance.
inline ::testing::AssertionResult Mesmos_Bytes(const std::string& esperado, const std::string& obtido) {
    if (esperado == obtido) return ::testing::AssertionSuccess();
    std::istringstream a(esperado), b(obtido);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) break;
        if (!ha || !hb || la != lb) {
            return ::testing::AssertionFailure() << "first difference at line " << n << "\n expected: " << (ha ? la : "<end>")
                                                 << "\n obtained: " << (hb ? lb : "<end>");
        }
    }
    return ::testing::AssertionFailure() << "same lines, different bytes (line ends?)";
}

// A clean library state, messages recorded, a fresh output and input directory.
class Execucao_Teste : public ::testing::Test {
protected:
    std::filesystem::path saida;
    std::filesystem::path entrada;

    void SetUp() override {
        ::Finaliza_SPEDFCONT();
        for (Info_Registro& slot : Tabela_Registros) slot = Info_Registro{};
        Mensagens.clear();
        ::Define_Exibidor_Mensagem(Registra_Mensagem);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto raiz = std::filesystem::temp_directory_path() / "tavrel_testes" /
                          (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(raiz);
        saida = raiz / "saida";
        entrada = raiz / "entrada";
        std::filesystem::create_directories(saida);
        std::filesystem::create_directories(entrada);
        Grava(entrada / "municipio.res", "CODIGO MUNICIPIO - UF\r\n2927408 Salvador - BA\r\n1100205 Porto Velho - RO\r\n");
    }

    void TearDown() override {
        ::Finaliza_SPEDFCONT();
        ::Define_Exibidor_Mensagem(nullptr);
    }

    int Inicia() { return ::Inicia_SPEDFCONT(saida.c_str(), entrada.c_str()); }
    std::string Arquivo(const char* nome) const { return Le(saida / nome); }
    bool Existe(const char* nome) const { return std::filesystem::exists(saida / nome); }
};

}  // namespace tavrel::teste
