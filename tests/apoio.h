// What the suites share: a scratch directory per test, the messages the library showed, and the
// bytes of the files it wrote.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tavrel.h"
#include "escrita/execucao.h"
#include "escrita/tabela_registros.h"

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
    bool continuo = false;  // the mode Inicia asks for its run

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

    int Inicia() {
        if (continuo) ::Define_Modo_Continuo(1);
        return ::Inicia_SPEDFCONT(saida.c_str(), entrada.c_str());
    }
    std::string Arquivo(const char* nome) const { return Le(saida / nome); }
    bool Existe(const char* nome) const { return std::filesystem::exists(saida / nome); }
};

// The two modes of a run, for suites that run in both: per call (false) and continuous (true).
class Nos_Dois_Modos : public Execucao_Teste, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Execucao_Teste::SetUp();
        continuo = GetParam();
    }
};

inline std::string Nome_Do_Modo(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Continuo" : "PorChamada";
}

// The worked example of a whole file: every block, 22 register calls, 40 lines when all is written.
// Answers without allocating, so that it can run while allocations are made to fail.
inline std::array<int, 22> Exemplo_Quarenta_Linhas() {
    return {
        ::Registro0000("01/01/2011", "31/12/2011", "Nome empresarial", "11222333000181", "BA", "", "2927408", "", "1",
                       "1"),
        ::RegistroI001("0"),
        ::RegistroI050("01012010", "01", "S", "1", "1", "", "Ativo"),
        ::RegistroI050("01012010", "01", "A", "2", "1.01", "1", "Caixa"),
        ::RegistroI051("10", "", "1.01.01"),
        ::RegistroI051("10", "", "1.01.02"),
        ::RegistroI150("01/01/2011", "31/12/2011"),
        ::RegistroI155("1.01", "", "0,00", "D", "100,00", "0,00", "100,00", "D"),
        ::RegistroI155("1.02", "", "50,00", "C", "0,00", "0,00", "50,00", "C"),
        ::RegistroI990(),
        ::RegistroJ001("0"),
        ::RegistroJ930("Ana", "52998224725", "Contadora", "900", "10000"),
        ::RegistroJ990(),
        ::RegistroM001("0"),
        ::RegistroM020("10", "0", "", "", "", "1", "A", "1", "", ""),
        ::RegistroM025("1.01", "", "1.01", "0,00", "D", "0,00", "C"),
        ::RegistroM030("A00", "12,00", "C"),
        ::RegistroM990(),
        ::Registro9001("0"),
        ::Registro9900(),
        ::Registro9990(),
        ::Registro9999(),
    };
}

}  // namespace tavrel::teste
