/*
 * Pins down what the global validator functions return, 1 for accept and 0 for refuse, on
 * edge-case text. A table drives the one-argument validators through accepted and refused values.
 * Null pointers and very long strings are tried apart from it. The municipality lookup needs a
 * fixture, because its answer depends on a list file in the input directory and on Inicia having
 * run first.
 */
#include "escrita/validadores.h"

#include "apoio.h"

namespace tavrel::teste {
namespace {

struct Caso {
    const char* nome;
    unsigned char (*validador)(const char*);
    // Only pointers are kept, so the strings must outlive the table; literals do.
    std::vector<const char*> aceitos;
    std::vector<const char*> recusados;
};

// A CNPJ and a CPF with correct check digits.
constexpr const char* Cnpj = "11222333000181";
// The last two digits are derived: weights 10 down to 2 over 529982247 sum to 295, remainder 9
// modulo 11, giving 11 - 9 = 2; weights 11 down to 2 over 5299822472 sum to 347, remainder 6,
// giving 5.
constexpr const char* Cpf = "52998224725";

TEST(Validadores, CasosDeBorda) {
    // Many values come in pairs around a limit: vCEP refuses 01000000 but takes 01000001, and vCPF
    // refuses ten digits yet ignores a twelfth.
    const Caso casos[] = {
        {"vCNPJ", ::vCNPJ, {"", "|", "abc", Cnpj, "11.222.333/0001-81", "11222333000181|", "00000000000000"},
         {",", "11222333000182", "1122233300018,", "11.222.333/0001-80"}},
        {"vCPF", ::vCPF, {Cpf, "529.982.247-25", "52998224725|", "00000000000", "529982247250"},
         {"", "|", "abc", ",", "52998224726", "5299822472,", "5299822472"}},
        {"vUF", ::vUF, {"sp", " SP ", "SP|", "EX", "ba", "DF"}, {"S P", "SPX", "", "XX", "|"}},
        {"vCEP", ::vCEP, {"01000001", "41720020", "41720020|", "410000001234", "99999999"},
         {"01000000", "4172002", "41720-020", "", "|", "abcdefgh", "00999999", "        "}},
        {"vCod_Leiaute", ::vCod_Leiaute, {"001", "005|", "003"}, {"006", "1", "001||", " 001", "", "|"}},
        {"vMovimento", ::vMovimento, {"0", "1|", "10"}, {"2", " 0", "", "|"}},
        {"vIND_SIT_ESP", ::vIND_SIT_ESP, {"1", "4|", "12"}, {"0", "5", " 1", "", "|"}},
        {"vIND_INI_PER", ::vIND_INI_PER, {"0", "3|"}, {"4", " 0", "", "|"}},
        {"vIND_DC", ::vIND_DC, {"D", "C|", "Dx"}, {"d", "c", " D", "", "|"}},
        {"vIndicador_Situacao", ::vIndicador_Situacao, {"D", "C|", "Dx"}, {"d", "c", " D", "|"}},
        {"vIndicador_Lucro", ::vIndicador_Lucro, {"D", "C|"}, {"d", "X", "|"}},
        {"vSit_Saldo_Escrituracao", ::vSit_Saldo_Escrituracao, {"E", "I", "N", "R|"}, {"e", "A", "|", ""}},
        {"vIndicativo_Permissao", ::vIndicativo_Permissao, {"0", "1|"}, {"2", "|"}},
        {"vTIPO_ESCRIT", ::vTIPO_ESCRIT, {"0", "1|"}, {"2", "|"}},
        {"vForma_Apuracao", ::vForma_Apuracao, {"A", "T|"}, {"a", "X", "|"}},
        {"vForma_Tributacao", ::vForma_Tributacao, {"1", "4|"}, {"0", "5", "|"}},
        {"vIND_CTA", ::vIND_CTA, {"A", "S|"}, {"s", "X", "|", ""}},
        {"vIND_LCTO", ::vIND_LCTO, {"X", "F|", "TR|", "IS", "TRX", "EF"}, {"T", "tr", "E F", "", "|", "XX"}},
        {"vIND_MOV", ::vIND_MOV, {"0", "1|", "x1", "10"}, {"2", "", "|", ",1"}},
        {"vCOD_ASSIN", ::vCOD_ASSIN, {"203", "900|", "00", "A00|", " 9", "Z", "|"}, {"", " ", "  X"}},
        {"vQUALI_PJ", ::vQUALI_PJ, {"00", "10|", "|"}, {"", " ", "  0"}},
        {"vIND_PER", ::vIND_PER, {"A00", "T01|", "|"}, {"", "\t\t1"}},
    };
    for (const Caso& c : casos) {
        // All rows share this line, so the message must carry the validator's name and the value
        // to tell failures apart.
        for (const char* v : c.aceitos) EXPECT_EQ(c.validador(v), 1) << c.nome << " should accept «" << v << "»";
        for (const char* v : c.recusados) EXPECT_EQ(c.validador(v), 0) << c.nome << " should refuse «" << v << "»";
    }
}

TEST(Validadores, PonteiroNuloEValoresLongos) {
    EXPECT_EQ(::vCNPJ(nullptr), 1);
    EXPECT_EQ(::vCPF(nullptr), 0);
    EXPECT_EQ(::vUF(nullptr), 0);
    EXPECT_EQ(::vCEP(nullptr), 0);
    EXPECT_EQ(::vIND_LCTO(nullptr), 0);
    EXPECT_EQ(::vInscEst(nullptr, nullptr), 1);
    // Byte 0xFF is negative where char is signed, so this tries character handling as well as
    // length.
    std::string longo(1 << 20, '\xFF');
    EXPECT_EQ(::vUF(longo.c_str()), 0);
    EXPECT_EQ(::vCNPJ(longo.c_str()), 1);  // no digits at all
    std::string todos;
    // Starts at 1 because a zero byte would end the C string; the counter is an int so that it can
    // reach 256.
    for (int c = 1; c < 256; ++c) todos += static_cast<char>(c);
    EXPECT_EQ(::vIND_MOV(todos.c_str()), 0);  // the comma comes first and is no digit
    EXPECT_EQ(::vCOD_ASSIN(todos.c_str()), 0);
}

class Municipio : public Execucao_Teste {};

TEST_F(Municipio, ProcuraNaListaDoDiretorioDeEntrada) {
    // The header repeats a code found further down, and the line ends are mixed on purpose.
    Grava(entrada / "municipio.res", "2927408 cabeçalho\r\n1100205 Porto Velho - RO\r\n2927408 Salvador - BA\n12345\r\n");
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::vCod_Municipio("2927408|"), 1);
    EXPECT_EQ(::vCod_Municipio("1100205|"), 1);
    // Dropping the final 0 leaves 1100205, which is listed.
    EXPECT_EQ(::vCod_Municipio("11002050"), 1);
    EXPECT_EQ(::vCod_Municipio("2927408"), 0);  // the last character is dropped: "292740"
    EXPECT_EQ(::vCod_Municipio("12345|"), 1);   // a short line is compared whole
    EXPECT_EQ(::vCod_Municipio("9999999|"), 0);
    Grava(entrada / "municipio.res", "CODIGO\r\n2927408 Salvador\r\n");
    EXPECT_EQ(::vCod_Municipio("1100205|"), 0);  // read afresh on every call
    std::filesystem::remove(entrada / "municipio.res");
    // A missing list refuses the code without showing a message, as the next check confirms.
    EXPECT_EQ(::vCod_Municipio("2927408|"), 0);
    EXPECT_TRUE(Mensagens.empty());
}

TEST_F(Municipio, CabecalhoNaoEComparado) {
    Grava(entrada / "municipio.res", "2927408 Salvador - BA\r\n");
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::vCod_Municipio("2927408|"), 0);
}

TEST_F(Municipio, SemExecucaoMostraAMensagemDeInicio) {
    EXPECT_EQ(::vCod_Municipio("2927408|"), 0);
    // Must stop the test on failure, since the next line indexes the first message.
    ASSERT_EQ(Mensagens.size(), 1u);
    EXPECT_EQ(Mensagens[0], "-0   Função Inicia_SPEDFCONT não foi chamada antes de chamar uma função de registro");
}

}  // namespace
}  // namespace tavrel::teste
