// The formato rules: the shape of lines and fields.
// One case per finding in the tables; the tests below them look at what a table cannot show.
#include "casos.h"
#include "verificacao/verificador.h"

namespace tavrel::teste {

const Casos_Da_Familia Casos_Formato = {
    // One line of the base file replaced, or inserted before it.
    {
        {"sintaxe", 17, false, "|I350|31122011", 17},
        {"registro", 17, false, "|I351|31122011|", 17},
        {"campos", 17, false, "|I350|31122011|x|", 17},
        {"tamanho", 22, false, "|J930|" + std::string(256, 'M') + "|52998224725|Contador|900|BA-012345/O-6|", 22},
        {"numero", 3, false, "|I050|01012011|01|S|1a|1||ATIVO|", 3},
        {"valor", 12, false, "|I250|1.01||100.00|D|NF 1||Venda||", 12},
        {"data", 11, false, "|I200|1|30022011|100,00|X|", 11},
        {"documento", 22, false, "|J930|Maria Souza|52998224724|Contador|900|BA-012345/O-6|", 22},
        {"casas", 12, false, "|I250|1.01||100,000|D|NF 1||Venda||", 12},
        {"controle", 12, false, "|I250|1.01||100,00|D|NF\x01 1||Venda||", 12},
        {"preenchido", 1, false, "|0000|LALU|01012011|31122011||11222333000181|BA||2927408|||0|", 1},
        {"preenchido", 12, false, "|I250|1.01||100,00|D|NF 1||||", 12},
        {"preenchido", 8, false, "|I051|10|||", 8},
        {"latin", 12, false, "|I250|1.01||100,00|D|NF 1||Venda \x96 vista||", 12},
    },
    // Several lines edited.
    {
        // A file whose letters beyond ASCII are UTF-8: one warning, at the first such line.
        {"codificacao", {{6, "|I050|01012011|04|S|1|3||RESULTADO OPERACIONAL \xC3\x81|"},
                         {22, "|J930|M\xC3\xA1ria Souza|52998224725|Contador|900|BA-012345/O-6|"}}, 6, true},
        // A Latin-1 file with a UTF-8 sequence pasted in: one warning, at the first such line.
        {"codificacao", {{6, "|I050|01012011|04|S|1|3||RESULTADO \xC3\x81|"},
                         {7, "|I050|01012011|04|A|2|3.01|3|Receitas \xC7|"}}, 6, true},
    },
};

namespace {

// What follows from a BOM or from a stray CR that joins two lines names that line.
TEST_F(Verificacao, BomECrSoltoNomeadosNoQueSegue) {
    const auto achados = [&](std::vector<std::string> linhas) {
        std::vector<std::string> r;
        for (const auto& a : Verifica_Texto(Junta(linhas)).achados) r.push_back(std::to_string(a.linha) + " [" + a.regra + "] " + a.texto);
        return r;
    };
    std::vector<std::string> com_bom = Base;
    com_bom[0] = "\xEF\xBB\xBF" + com_bom[0];
    const auto bom = achados(com_bom);
    ASSERT_EQ(bom.size(), 3u) << ::testing::PrintToString(bom);
    EXPECT_EQ(bom[0], "1 [sintaxe] a linha começa pela marca de ordem de bytes do UTF-8 (BOM, bytes EF BB BF), que um "
                      "arquivo Latin-1 não tem");
    EXPECT_EQ(bom[1], "2 [ordem] I001: o arquivo deve começar pelo 0000 (depois da linha 1, que não pôde ser lida)");
    EXPECT_NE(bom[2].find("9900 de um registro ausente do arquivo: 0000 (a linha 1, que não pôde ser lida, não foi contada)"),
              std::string::npos);

    std::vector<std::string> unidas = Base;
    unidas[0] += "\r" + unidas[1];
    unidas.erase(unidas.begin() + 1);
    const auto cr = achados(unidas);
    ASSERT_GE(cr.size(), 2u);
    EXPECT_EQ(cr[0], "1 [campos] 0000: 15 campos; o registro 0000 tem 12 (contando REG); um CR solto, no byte 80, une "
                     "esta linha à seguinte");
    EXPECT_EQ(cr[1], "2 [ordem] I050: o bloco I deve começar pelo I001 (depois da linha 1, onde um CR solto une duas linhas)");
}

// The required fields the preenchido rule names are fields of their registers' rows.
TEST(Verificacao_Linhas, CamposObrigatoriosNosLeiautes) {
    EXPECT_EQ(verificacao::Obrigatorios_Desconhecidos(leitura::Os_Perfis()), std::vector<std::string>{});
}

TEST_F(Verificacao, CasosFormato) { Confere_Casos(Casos_Formato, "formato"); }

// The bytes controle and codificacao look for, at every place of a line, the bytes around them
// not taken for them: the lines are scanned eight bytes at a time, then byte by byte.
TEST_F(Verificacao, BytesProcuradosEmQualquerPosicao) {
    const auto achados_de = [&](const std::string& historico, std::string_view regra) {
        std::vector<std::string> linhas = Base;
        linhas[11] = "|I250|1.01||100,00|D|NF 1||" + historico + "||";
        std::vector<std::uint64_t> r;
        for (const auto& a : Verifica_Texto(Junta(linhas)).achados) {
            if (a.regra == regra) r.push_back(a.linha);
        }
        return r;
    };
    const std::vector<std::uint64_t> na_linha_12 = {12};
    for (size_t onde = 0; onde < 24; ++onde) {
        SCOPED_TRACE(onde);
        for (const char byte : {'\x01', '\x1F', '\x7F', '\t'}) {
            std::string historico(24, 'a');
            historico[onde] = byte;
            EXPECT_EQ(achados_de(historico, "controle"), na_linha_12) << static_cast<int>(byte);
        }
        for (const char byte : {' ', '~', '\x80', '\xFF', '\xA0'}) {
            std::string historico(24, 'a');
            historico[onde] = byte;
            EXPECT_TRUE(achados_de(historico, "controle").empty()) << static_cast<int>(byte);
        }
        std::string utf8(24, 'a');
        utf8.replace(onde, 1, "\xC3\xA1");  // one letter more: the line's bytes move by one
        EXPECT_EQ(achados_de(utf8, "codificacao"), na_linha_12);
    }
}

}  // namespace
}  // namespace tavrel::teste
