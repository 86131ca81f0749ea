/*
 * Checks vInscEst, which takes a registration and a unit code and returns 1 to accept or 0 to
 * reject. Two tests read a tab-separated table through Le_Vetores: one compares each row's verdict
 * with the function's, the other checks that the table covers the listed units. The remaining
 * tests need no file: they pin down blanks, separators, exemption words, unknown units, null
 * pointers and very long strings.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apoio.h"

namespace tavrel::teste {
namespace {

struct Vetor {
    int linha = 0;
    std::string uf, inscricao, origem;
    // Stays -1 when the row is malformed, so that a test can report it with its line instead of
    // the reader dropping it.
    int esperado = -1;
};

// Splits on tabs and keeps empty fields: "SP\t\t1" gives "SP", "", "1". Even an empty line gives
// one field, so the caller may read the first without checking.
std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> campos;
    size_t inicio = 0;
    for (;;) {
        const size_t fim = linha.find('\t', inicio);
        // On the last field fim is npos; the difference is then a huge count, which substr cuts at
        // the end of the line.
        campos.push_back(linha.substr(inicio, fim - inicio));
        if (fim == std::string::npos) return campos;
        inicio = fim + 1;
    }
}

std::vector<Vetor> Le_Vetores() {
    std::istringstream texto(Le(std::filesystem::path(TAVREL_VETORES) / "inscricoes_estaduais.tsv"));
    std::vector<Vetor> vetores;
    std::string linha;
    // n also counts the blank and "#" lines skipped below, so it matches the line number an editor
    // shows.
    for (int n = 1; std::getline(texto, linha); ++n) {
        if (linha.empty() || linha[0] == '#') continue;
        const std::vector<std::string> c = Campos(linha);
        Vetor v{n, c[0], c.size() > 1 ? c[1] : "", c.size() > 4 ? c[4] : ""};
        // A verdict is taken just from rows of exactly five fields whose third is "0" or "1".
        if (c.size() == 5 && (c[2] == "0" || c[2] == "1")) v.esperado = c[2][0] - '0';
        vetores.push_back(v);
    }
    return vetores;
}

constexpr const char* Unidades[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

TEST(InscricaoEstadual, TabelaDeInscricoes) {
    const std::vector<Vetor> vetores = Le_Vetores();
    // Without a minimum, an empty or truncated table would pass the loop with nothing compared.
    ASSERT_GT(vetores.size(), 500u);
    for (const Vetor& v : vetores) {
        ASSERT_NE(v.esperado, -1) << "line " << v.linha << " is not unit, registration, 0 or 1, oracles, origin";
        EXPECT_EQ(::vInscEst(v.inscricao.c_str(), v.uf.c_str()), v.esperado)
            << v.uf << " «" << v.inscricao << "» (line " << v.linha << ", " << v.origem << ")";
    }
}

// Every unit has valid rows, and invalid ones among them its valid example with a check digit changed.
TEST(InscricaoEstadual, TodaUnidadeTemLinhasValidasEInvalidas) {
    std::map<std::string, std::set<std::string>> por_unidade;
    for (const Vetor& v : Le_Vetores()) {
        por_unidade[v.uf].insert(v.esperado == 1 ? "valid" : v.esperado == 0 ? "invalid" : "?");
        por_unidade[v.uf].insert(v.origem);
    }
    // Must come before the loop, where operator[] would insert a missing unit and hide it from the
    // count. Together with the loop it also rules out unit codes outside the list.
    EXPECT_EQ(por_unidade.size(), std::size(Unidades));
    for (const char* uf : Unidades) {
        const std::set<std::string>& tem = por_unidade[uf];
        EXPECT_TRUE(tem.count("valid") && tem.count("invalid")) << uf;
        EXPECT_TRUE(tem.count("published")) << uf;
        EXPECT_TRUE(tem.count("check digit changed")) << uf;
        EXPECT_TRUE(tem.count("shape")) << uf;
    }
}

struct Caso {
    const char* inscricao;
    const char* uf;
    unsigned char esperado;
};

// For SP, 110042490114 is accepted and 110042490115 rejected, so a 1 for the latter shows that the
// unit was not checked against.
TEST(InscricaoEstadual, CasosDeCompatibilidade) {
    const Caso casos[] = {
        // Nothing to check: empty, exempt, or no unit to check against.
        {"", "SP", 1},
        {"|", "MG", 1},
        {"  ", "BA", 1},
        {"ISENTO", "SP", 1},
        {"isento", "MG", 1},
        {"Isento|", "RJ", 1},
        {" ISENTO |", "TO", 1},
        {"ISENTA", "SP", 0},
        {"ISENTO1", "SP", 0},
        {"110042490115", "", 1},
        {"110042490115", "  |", 1},
        {"110042490115", "XX", 1},
        {"110042490115", "EX", 1},
        {"abc", "S P", 1},
        {"abc", "S\xC1", 1},
        // The unit code in either case, blanks and a trailing "|" around it.
        {"110042490114", "sp", 1},
        {"110042490114", " Sp |", 1},
        {"110042490115", " sp|", 0},
        // Blanks, ".", "-", "/" and a trailing "|" are ignored in the registration; nothing else is.
        {"110.042.490.114|", "SP", 1},
        {" 110 042 490 114 ", "SP", 1},
        {"110-042/490.114", "SP", 1},
        {"110042490114\t|", "SP", 1},
        {"110042490114||", "SP", 0},
        {"110,042,490,114", "SP", 0},
        {"110_042_490_114", "SP", 0},
        {"110042490114\xE1", "SP", 0},
        // Letters: only São Paulo's "P", in either case, in front.
        {"P-01100424.3/002", "SP", 1},
        {"p-01100424.3/002|", "sp", 1},
        {"P-01100424.3/002", "MG", 0},
        {"01100424P3002", "SP", 0},
        {"PP01100424.3/002", "SP", 0},
        {"A-01100424.3/002", "SP", 0},
        {"110042490114A", "SP", 0},
        {"A", "SP", 0},
        // Zeros on the left are added only in Mato Grosso.
        {"13.183.780-0", "MT", 1},
        {"013.183.780-0", "MT", 1},
        {"0013183780-0", "MT", 1},
        {"62521-3", "RO", 0},
        {"0000000062521-3", "RO", 1},
        {"41458710", "AM", 0},
        {"041458710", "AM", 1},
        {"90493-87", "BA", 0},
        {"090493-87", "BA", 1},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(::vInscEst(c.inscricao, c.uf), c.esperado) << "«" << c.inscricao << "» «" << c.uf << "»";
    }
}

TEST(InscricaoEstadual, PonteiroNuloEValoresLongos) {
    EXPECT_EQ(::vInscEst(nullptr, "SP"), 1);
    EXPECT_EQ(::vInscEst("110042490115", nullptr), 1);
    const std::string digitos(1 << 20, '1');
    EXPECT_EQ(::vInscEst(digitos.c_str(), "SP"), 0);
    const std::string brancos(1 << 20, ' ');
    EXPECT_EQ(::vInscEst(brancos.c_str(), "SP"), 1);
    // A megabyte of leading blanks must not hide what follows. The last line proves the unit is
    // still read: were it taken as blank, 110042490115 would give 1.
    EXPECT_EQ(::vInscEst((brancos + "110042490114").c_str(), "SP"), 1);
    EXPECT_EQ(::vInscEst("110042490114", (brancos + "SP|").c_str()), 1);
    EXPECT_EQ(::vInscEst("110042490115", (brancos + "SP|").c_str()), 0);
}

}  // namespace
}  // namespace tavrel::teste
