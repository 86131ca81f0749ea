// Directory texts with accents: hosts send Windows-1252, the Linux file system names are UTF-8.
#include "apoio.h"
#include "plataforma/plataforma.h"
#include "windows_1252.h"

namespace tavrel::teste {
namespace {

TEST(Caminho_Sistema, UTF8ValidoFicaComoEstaOResto1252) {
    const std::pair<std::string, std::string> casos[] = {
        {"/tmp/saida", "/tmp/saida"},
        {"/tmp/sa\xC3\xAD" "da", "/tmp/sa\xC3\xAD" "da"},                        // UTF-8 already
        {"/tmp/sa\xED" "da", "/tmp/sa\xC3\xAD" "da"},                            // Latin-1 í
        {"Relat\xF3rios\\Cota\xE7\xE3o", "Relat\xC3\xB3rios\\Cota\xC3\xA7\xC3\xA3o"},
        {"\x80 \x93x\x94 \x9C", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC5\x93"},  // € “x” œ
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},    // undefined: Latin-1
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                                        // overlong: not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                         // surrogate: not UTF-8
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                                // four bytes
        {"\xC3", "\xC3\x83"},                                                    // cut short
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(plataforma::Caminho_Sistema(texto), esperado) << texto;
}

// The way back, for calls files saved in UTF-8: every Windows-1252 byte returns as it was, and what
// the code page lacks is named.
TEST(Windows_1252, IdaEVoltaDeCadaByteEOQueFalta) {
    std::string todos;
    for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
    std::string utf8, volta;
    Acrescenta_Windows_1252_Em_UTF8(utf8, todos);
    char32_t faltante = 0;
    ASSERT_TRUE(UTF8_Valido(utf8));
    ASSERT_TRUE(UTF8_Para_Windows_1252(utf8, volta, faltante));
    EXPECT_EQ(volta, todos);

    const std::pair<std::string, char32_t> recusados[] = {
        {"Transfer\xC3\xAAncia para \xC5\x81\xC3\xB3" "d\xC5\xBA", 0x141},  // Ł
        {"ok \xE2\x9C\x93", 0x2713},                                       // ✓
        {"\xC2\x80", 0x80},                                                 // a C1 control 1252 reuses
        {"\xF0\x9F\x98\x80", 0x1F600},                                      // beyond the BMP
        {"S\xE3o", 0xFFFD},                                                // Windows-1252, not UTF-8
        {"\xC3", 0xFFFD},                                                  // cut short
    };
    for (const auto& [texto, ponto] : recusados) {
        EXPECT_FALSE(UTF8_Para_Windows_1252(texto, volta, faltante)) << texto;
        EXPECT_EQ(faltante, ponto) << texto;
    }
    EXPECT_FALSE(Tem_Nao_ASCII("|I050|01012011|01|A|"));
    EXPECT_TRUE(Tem_Nao_ASCII("|I050|01012011|01|A|1|1.01|1|Caixa n\xBA"));
}

class Caminhos_Acentuados : public Execucao_Teste {};

// The same run from a Windows-1252 host and a UTF-8 one, into an output directory and from an input
// directory whose names have accents.
TEST_F(Caminhos_Acentuados, DiretoriosComAcentoNasDuasCodificacoes) {
    const std::filesystem::path raiz = saida.parent_path();
    const std::string saida_utf8 = (raiz / "sa\xC3\xAD" "da").string();
    const std::string entrada_utf8 = (raiz / "munic\xC3\xAD" "pios \xE2\x82\xAC").string();
    std::filesystem::create_directories(saida_utf8);
    std::filesystem::create_directories(entrada_utf8);
    Grava(std::filesystem::path(entrada_utf8) / "municipio.res", "CODIGO MUNICIPIO - UF\r\n2927408 Salvador - BA\r\n");
    const struct {
        const char* nome;
        std::string saida, entrada;
    } casos[] = {
        {"Windows-1252", raiz.string() + "/sa\xED" "da", raiz.string() + "/munic\xED" "pios \x80"},
        {"UTF-8", saida_utf8, entrada_utf8},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(::Inicia_SPEDFCONT(c.saida.c_str(), c.entrada.c_str()), 0);
        EXPECT_EQ(::Registro0000("01/01/2011", "31/12/2011", "Nome", "11222333000181", "BA", "", "2927408", "", "1", "1"), 0);
        EXPECT_EQ(::RegistroJ001("x"), -1);
        ::Finaliza_SPEDFCONT();
        EXPECT_EQ(Le(std::filesystem::path(saida_utf8) / "SPEDFCONT.txt").substr(0, 6), "|0000|");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(saida_utf8) / "erro.txt"));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(saida_utf8) / "log.txt"));
        EXPECT_EQ(Execucao.Caminho_SPEDFCONT, c.saida + "/SPEDFCONT.txt");  // the host's text
    }
    // Messages name the directory in the host's own text.
    EXPECT_EQ(Mensagens, std::vector<std::string>{});
    const std::string ausente = raiz.string() + "/n\xE3o h\xE1";
    EXPECT_EQ(::Inicia_SPEDFCONT(ausente.c_str(), casos[0].entrada.c_str()), -2);
    EXPECT_EQ(Mensagens, std::vector<std::string>{"Erro. Diret\xF3rio de sa\xED" "da informado inexistente. " + ausente + "/"});
}

}  // namespace
}  // namespace tavrel::teste
