// Whole files: the clean ones have no finding; bad input gets findings or a clear failure, never a
// crash or a hang.
#include <sys/stat.h>

#include <random>

#include "casos.h"

namespace tavrel::teste {
namespace {

TEST_F(Verificacao, ArquivoBaseNaoTemAchados) {
    for (const std::string_view fim : {"\r\n", "\n"}) {
        const Resultado r = Verifica_Texto(Junta(Base, fim));
        EXPECT_EQ(r.leitura, Leitura::Lido);
        EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
        EXPECT_EQ(r.resumo.linhas, Base.size());
        EXPECT_EQ(r.resumo.erros + r.resumo.avisos, 0u);
    }
    std::string sem_fim = Junta(Base);
    sem_fim.resize(sem_fim.size() - 2);  // a last line without its line end is still a line
    const Resultado r = Verifica_Texto(sem_fim);
    EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
    EXPECT_EQ(r.resumo.linhas, Base.size());
}

TEST_F(Verificacao, EmpresaExemploNaoTemAchados) {
    const Resultado r = Verifica_Caminho(TAVREL_EXEMPLO_FCONT);
    EXPECT_EQ(r.leitura, Leitura::Lido);
    EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
    EXPECT_GT(r.resumo.linhas, 2000u);
}

// Legal but unusual: Latin-1 letters in every text field that takes them, no I075 nor I100 (the
// base has none), all-zero balances.
TEST_F(Verificacao, IncomumMasLegalNaoTemAchados) {
    std::vector<std::string> linhas = Base;
    linhas[0] = "|0000|LALU|01012011|31122011|Concei\xE7\xE3o & Filhos \xBA \xAA \xA7 \xC7|11222333000181|BA||2927408|||0|";
    linhas[2] = "|I050|01012011|01|S|1|1||ATIVO \xC7\xC3\xD5|";
    linhas[9] = "|I155|1.01||0,00|C|0,00|0,00|0,00|D|";
    linhas[21] = "|J930|Jo\xE3o Concei\xE7\xE3o|52998224725|Contador|900|BA-012345/O-6|";
    linhas[11] = "|I250|1.01||100,00|D|NF 1||Venda n\xBA 1 \xA7 2||";
    const Resultado r = Verifica_Texto(Junta(linhas));
    EXPECT_TRUE(r.achados.empty()) << Lista(r.achados);
}

// ---- Bad input: findings or a clear failure, never a crash or a hang ----------------------------

void Confere_Linhas_Curtas(const Resultado& r) {
    std::istringstream linhas(r.relatorio);
    for (std::string linha; std::getline(linhas, linha);) EXPECT_LT(linha.size(), 400u) << linha.substr(0, 400);
}

TEST_F(Verificacao, LixoBinario) {
    std::mt19937 gerador(2011);
    std::string lixo(1 << 20, '\0');
    for (char& c : lixo) c = static_cast<char>(gerador() & 0xFF);
    const Resultado r = Verifica_Texto(lixo);
    EXPECT_EQ(r.leitura, Leitura::Lido);
    EXPECT_GT(r.resumo.erros, 0u);
    ASSERT_FALSE(r.achados.empty());
    EXPECT_EQ(r.achados[0].regra, "sintaxe");
    Confere_Linhas_Curtas(r);
}

TEST_F(Verificacao, LinhaDeCemMegabytes) {
    {
        std::ofstream f(dir / "SPEDFCONT.txt", std::ios::binary);
        f << "|I250|";
        const std::string bloco(1 << 20, 'a');
        for (int i = 0; i < 100; ++i) f << bloco;
        f << "|\r\n" << Base[0] << "\r\n";
    }
    const Resultado r = Verifica_Caminho(dir / "SPEDFCONT.txt");
    EXPECT_EQ(r.leitura, Leitura::Lido);
    EXPECT_EQ(r.resumo.linhas, 2u);
    ASSERT_FALSE(r.achados.empty());
    EXPECT_EQ(r.achados[0].linha, 1u);
    EXPECT_EQ(r.achados[0].regra, "sintaxe");
    EXPECT_NE(r.achados[0].texto.find("\"|I250|aaaa"), std::string::npos) << r.achados[0].texto;
    // The second line was read: it is the 0000 out of place.
    EXPECT_TRUE(std::any_of(r.achados.begin(), r.achados.end(), [](const auto& a) { return a.linha == 2; }));
    Confere_Linhas_Curtas(r);
}

TEST_F(Verificacao, LinhaComDezMilCampos) {
    std::string linha = "|I250";
    for (int i = 0; i < 10000; ++i) linha += "|1";
    linha += "|";
    const Resultado r = Verifica_Texto(linha + "\n");
    ASSERT_FALSE(r.achados.empty());
    EXPECT_EQ(r.achados[0].regra, "campos");
    EXPECT_NE(r.achados[0].texto.find("10001 campos"), std::string::npos) << r.achados[0].texto;
    Confere_Linhas_Curtas(r);
}

TEST_F(Verificacao, ArquivoVazio) {
    const Resultado r = Verifica_Texto("");
    EXPECT_EQ(r.leitura, Leitura::Lido);
    EXPECT_EQ(r.resumo.linhas, 0u);
    ASSERT_EQ(r.achados.size(), 1u) << Lista(r.achados);
    EXPECT_EQ(r.achados[0].regra, "ordem");
    EXPECT_EQ(r.achados[0].linha, 1u);
}

TEST_F(Verificacao, OQueNaoSeLe) {
    EXPECT_EQ(Verifica_Caminho(dir).leitura, Leitura::Diretorio);
    EXPECT_EQ(Verifica_Caminho(dir / "nao_existe.txt").leitura, Leitura::Inexistente);
    // A path that cannot be opened even by root: a loop of links.
    fs::create_symlink(dir / "b", dir / "a");
    fs::create_symlink(dir / "a", dir / "b");
    const Resultado r = Verifica_Caminho(dir / "a");
    EXPECT_EQ(r.leitura, Leitura::Falha);
    EXPECT_TRUE(r.relatorio.empty());
}

TEST_F(Verificacao, ArquivoSemPermissaoDeLeitura) {
    if (::geteuid() == 0) GTEST_SKIP() << "root lê qualquer arquivo: o caso do ciclo de links cobre a falha";
    Grava(dir / "SPEDFCONT.txt", Junta(Base));
    fs::permissions(dir / "SPEDFCONT.txt", fs::perms::none);
    EXPECT_EQ(Verifica_Caminho(dir / "SPEDFCONT.txt").leitura, Leitura::Sem_Permissao);
}

}  // namespace
}  // namespace tavrel::teste
