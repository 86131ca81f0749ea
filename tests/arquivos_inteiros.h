// What the output files must be after any failure: whole CR LF lines only (whole blocks in
// erro.txt, one whole statistics block in log.txt), and counters, log.txt and the file's own
// closing lines that agree with SPEDFCONT.txt type by type.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "apoio.h"

namespace tavrel::teste {

// Register calls of each type in Exemplo_Quarenta_Linhas.
inline const std::map<std::string, int> Chamadas_Exemplo = {
    {"0000", 1}, {"I001", 1}, {"I050", 2}, {"I051", 2}, {"I150", 1}, {"I155", 2}, {"I990", 1},
    {"J001", 1}, {"J930", 1}, {"J990", 1}, {"M001", 1}, {"M020", 1}, {"M025", 1}, {"M030", 1},
    {"M990", 1}, {"9001", 1}, {"9900", 1}, {"9990", 1}, {"9999", 1},
};

inline ::testing::AssertionResult Linhas_Inteiras(const std::string& texto, std::vector<std::string>& linhas) {
    linhas.clear();
    size_t i = 0;
    while (i < texto.size()) {
        const size_t fim = texto.find("\r\n", i);
        if (fim == std::string::npos) return ::testing::AssertionFailure() << "torn last line: " << texto.substr(i);
        std::string linha = texto.substr(i, fim - i);
        if (linha.find_first_of("\r\n") != std::string::npos)
            return ::testing::AssertionFailure() << "CR or LF inside the line: " << linha;
        linhas.push_back(std::move(linha));
        i = fim + 2;
    }
    return ::testing::AssertionSuccess();
}

// erro.txt: blocks of an empty line, log lines, then one or two sections of a title and its
// lines; the notices block has no log lines.
inline ::testing::AssertionResult Blocos_Inteiros(const std::vector<std::string>& linhas) {
    size_t i = 0;
    const auto falha = [&](const char* porque) {
        return ::testing::AssertionFailure() << porque << " at line " << i + 1;
    };
    while (i < linhas.size()) {
        if (!linhas[i++].empty()) return falha("a block that does not open with an empty line");
        while (i < linhas.size() && !linhas[i].empty()) ++i;
        int secoes = 0;
        while (i + 1 < linhas.size() && linhas[i].empty() &&
               (linhas[i + 1] == "\tErro(s) do Registro:" || linhas[i + 1] == "\tObservação do Registro:")) {
            i += 2;
            const size_t inicio = i;
            while (i < linhas.size() && linhas[i].rfind("\t  ", 0) == 0) ++i;
            if (i == inicio) return falha("a section without lines");
            ++secoes;
        }
        if (secoes == 0) return falha("a block without a section");
    }
    return ::testing::AssertionSuccess();
}

inline void Verifica_Arquivos_Inteiros(const std::filesystem::path& saida) {
    const auto le = [&](const char* nome) { return std::filesystem::exists(saida / nome) ? Le(saida / nome) : std::string(); };
    std::vector<std::string> fcont, erro, log;
    ASSERT_TRUE(Linhas_Inteiras(le("SPEDFCONT.txt"), fcont)) << "SPEDFCONT.txt";
    ASSERT_TRUE(Linhas_Inteiras(le("erro.txt"), erro)) << "erro.txt";
    ASSERT_TRUE(Linhas_Inteiras(le("log.txt"), log)) << "log.txt";
    EXPECT_TRUE(Blocos_Inteiros(erro)) << le("erro.txt");

    // Lines per type and per block, as the file holds them.
    std::map<std::string, long long> por_tipo;
    std::map<char, long long> por_bloco;
    for (const std::string& l : fcont) {
        ASSERT_TRUE(l.size() >= 6 && l.front() == '|' && l.back() == '|' && l[5] == '|') << l;
        ++por_tipo[l.substr(1, 4)];
        ++por_bloco[l[1]];
    }
    const auto linhas_de = [&](const std::string& codigo) {
        const auto it = por_tipo.find(codigo);
        return it == por_tipo.end() ? 0LL : it->second;
    };
    // Every register call was counted once; written means its line is in the file (the 9900 set
    // has one line more than its counter).
    for (const Info_Registro& slot : Tabela_Registros) {
        if (slot.Codigo.empty()) continue;
        const long long linhas = linhas_de(slot.Codigo);
        const long long esperadas = slot.Codigo == "9900" && slot.Qtd_Gravados > 0 ? slot.Qtd_Gravados + 1 : slot.Qtd_Gravados;
        EXPECT_EQ(linhas, esperadas) << slot.Codigo;
        const auto chamadas = Chamadas_Exemplo.find(slot.Codigo);
        const int gravadas = slot.Codigo == "9900" ? (slot.Qtd_Gravados > 0 ? 1 : 0) : slot.Qtd_Gravados;
        EXPECT_EQ(gravadas + slot.Qtd_Rejeitados, chamadas == Chamadas_Exemplo.end() ? 0 : chamadas->second)
            << slot.Codigo;
    }
    EXPECT_EQ(Tabela_Registros[0].Qtd_Gravados + Tabela_Registros[0].Qtd_Rejeitados, 0);
    EXPECT_EQ(Tabela_Registros[Indice_Registro("I051")].Obrigatorio, linhas_de("I050") > 0);

    // The file's own counts.
    for (const std::string& l : fcont) {
        const std::string codigo = l.substr(1, 4);
        const auto campo = [&](size_t n) {  // the nth field after the code
            size_t p = 5;
            for (size_t i = 0; i < n; ++i) p = l.find('|', p + 1);
            return l.substr(p + 1, l.find('|', p + 1) - p - 1);
        };
        if (codigo == "I990" || codigo == "J990" || codigo == "M990") {
            EXPECT_EQ(std::stoll(campo(0)), por_bloco[codigo[0]]) << l;
        } else if (codigo == "9990") {
            EXPECT_EQ(std::stoll(campo(0)), por_bloco['9'] + (linhas_de("9999") > 0 ? 0 : 1)) << l;
        } else if (codigo == "9999") {
            EXPECT_EQ(std::stoll(campo(0)), static_cast<long long>(fcont.size())) << l;
        } else if (codigo == "9900" && campo(0) != "9990" && campo(0) != "9999") {
            EXPECT_EQ(std::stoll(campo(1)), linhas_de(campo(0))) << l;
        }
    }

    // log.txt: absent when it could not be written, else one whole block whose rows agree.
    if (log.empty()) return;
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(log[0], "Estastísticas dos Registros:");
    EXPECT_EQ(log[2], "REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL");
    EXPECT_EQ(log[3], std::string(53, '-'));
    EXPECT_EQ(log[log.size() - 2], std::string(53, '-'));
    EXPECT_EQ(log.back().rfind("Total\t\t", 0), 0u) << log.back();
    for (size_t i = 4; i + 2 < log.size(); ++i) {
        std::istringstream campos(log[i].substr(log[i].find('\t') + 1));
        long long ok = -1, obs = -1, erros = -1;
        campos >> ok >> obs >> erros;
        const std::string codigo = log[i].substr(9, 4);
        const Info_Registro& slot = Tabela_Registros[Indice_Registro(codigo)];
        EXPECT_EQ(ok, slot.Qtd_Gravados) << log[i];
        EXPECT_EQ(erros, slot.Qtd_Rejeitados) << log[i];
        EXPECT_EQ(obs, slot.Qtd_Observados) << log[i];
    }
}

}  // namespace tavrel::teste
