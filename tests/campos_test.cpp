/*
 * Exercises the field rules (character classes, filtering and cutting, date conversion and
 * checking) and the regional settings that date conversion depends on. Most tests run a table of
 * inputs through one function and compare the exact text that results. The formatting tests also
 * read the echo and observation lists, which their fixture owns and hands to each call. Dates are
 * tried under several regional orders, because the same digits can name different days.
 */
#include "escrita/campos.h"

#include "apoio.h"

namespace tavrel::teste {
namespace {

using plataforma::Configuracao_Regional;
using plataforma::Ordem_Data;

TEST(Classes, SeparamExatamenteOsCaracteresProibidos) {
    int alfanumericos = 0, numericos = 0;
    for (int c = 0; c < 256; ++c) {
        alfanumericos += Caractere_Alfanumerico(static_cast<char>(c));
        numericos += Caractere_Numerico(static_cast<char>(c));
    }
    // The counts catch a change to a character not sampled below. 34 fits the 32 bytes under 0x20
    // plus '!' and '|'; 11 fits the ten digits plus the comma.
    EXPECT_EQ(alfanumericos, 256 - 34);
    EXPECT_EQ(numericos, 11);
    EXPECT_FALSE(Caractere_Alfanumerico('!'));
    EXPECT_FALSE(Caractere_Alfanumerico('|'));
    EXPECT_FALSE(Caractere_Alfanumerico('\x1F'));
    EXPECT_TRUE(Caractere_Alfanumerico(' '));
    EXPECT_TRUE(Caractere_Alfanumerico('\xFF'));
    EXPECT_TRUE(Caractere_Numerico(','));
    EXPECT_FALSE(Caractere_Numerico('.'));
}

// The field rules write only to the lists they are handed: no run is started here.
class Formatacao : public ::testing::Test {
protected:
    Lista eco, observacoes;
    Anotacoes Notas() { return {eco, observacoes}; }
    // Log and Observacao show just the first line of their list, so tests that care about extra
    // lines check Tamanho as well.
    std::string Log() const { return eco.Tamanho() ? std::string(eco.Linha(0)) : ""; }
    std::string Observacao() const { return observacoes.Tamanho() ? std::string(observacoes.Linha(0)) : ""; }
};

struct Caso_Formato {
    Formato formato;
    std::string recebido;
    int tamanho;
    // Includes the '|' that ends a written field.
    std::string esperado;
    std::string observacao;  // empty: none
};

// The order of the steps shows in the numbers: "  Conta|Caixa!" loses its leading spaces, '|' and
// '!', leaving the ten characters of "ContaCaixa", and is then cut to 5. The observation therefore
// says 10, not the length received. Trailing spaces stay in alphanumeric fields.
TEST_F(Formatacao, FiltraCortaEEcoa) {
    const std::string trezentos(300, 'a');
    const Caso_Formato casos[] = {
        {Formato::Alfanumerico, "  Conta|Caixa!", 5, "Conta|",
         "L\tQuantidade de caracteres maior que o permitido - Permitido: 5; Passados: 10"},
        {Formato::Numerico, "1.234,56", 19, "1234,56|", ""},
        {Formato::Numerico, "R$ -1.234,56", 19, "1234,56|", ""},
        {Formato::Alfanumerico, "   ", 255, "|", ""},
        {Formato::Alfanumerico, "ABC  ", 255, "ABC  |", ""},
        {Formato::Alfanumerico, "Ação \"&\" 'x'", 255, "Ação \"&\" 'x'|", ""},
        {Formato::Alfanumerico, "12345", 5, "12345|", ""},
        {Formato::Alfanumerico, "123456", 5, "12345|",
         "L\tQuantidade de caracteres maior que o permitido - Permitido: 5; Passados: 6"},
        {Formato::Alfanumerico, trezentos, 255, std::string(255, 'a') + "|",
         "L\tQuantidade de caracteres maior que o permitido - Permitido: 255; Passados: 300"},
        {Formato::Numerico, " 1 2 ", 1, "1|", "L\tQuantidade de caracteres maior que o permitido - Permitido: 1; Passados: 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recebido);
        // Each case expects exactly one echo line, so leftovers from the previous case would fail
        // it.
        eco.Limpa();
        observacoes.Limpa();
        std::string campo = c.recebido;
        if (c.formato == Formato::Alfanumerico) {
            Formata_Alfanumerico(campo, c.tamanho, "L", Notas());
        } else {
            // The size is narrowed to eight bits here, so numeric cases must stay at 255 or below.
            Formata_Numerico(campo, static_cast<std::uint8_t>(c.tamanho), "L", Notas());
        }
        EXPECT_EQ(campo, c.esperado);
        EXPECT_EQ(eco.Tamanho(), 1u);
        // The echo holds the text as received, before filtering, and the field as finally written.
        EXPECT_EQ(Log(), "\tL\t" + c.recebido + " -> " + c.esperado);
        EXPECT_EQ(Observacao(), c.observacao);
        EXPECT_EQ(observacoes.Tamanho(), c.observacao.empty() ? 0u : 1u);
    }
}

// Escrito_Como_Esta answers, without building the field, whether Formata_Campo writes the text as it
// is: the two agree on every case of the table above, on each single byte in both formats, and on
// texts around the size and past a word of eight bytes.
TEST_F(Formatacao, EscritoComoEstaConcordaComAFormatacao) {
    // 8 characters in a size of 8 fit exactly and 9 do not. The '!' in "abcdefgh!" is the ninth
    // byte, so a check that stopped after one eight-byte word would miss it.
    std::vector<std::pair<std::string, int>> textos = {{"", 1}, {"", 0}, {"abc", 0}, {"12345678", 8},
                                                       {"123456789", 8}, {"abcdefgh!", 255}, {"abcdefghij|k", 255},
                                                       {" abc", 255}, {"abc ", 255}, {"1,5", 19}};
    // Each byte is tried alone and after ten letters. The position matters for the space: alone it
    // is leading and gets dropped, after letters it is kept.
    for (int b = 0; b < 256; ++b) {
        textos.push_back({std::string(1, static_cast<char>(b)), 4});
        textos.push_back({"abcdefghij" + std::string(1, static_cast<char>(b)), 40});
    }
    for (const auto& [texto, tamanho] : textos) {
        for (const Formato formato : {Formato::Alfanumerico, Formato::Numerico}) {
            SCOPED_TRACE(texto + " " + std::to_string(tamanho));
            std::string escrito;
            Formata_Campo(texto, formato, tamanho, Rotulo{"L"}, escrito, Notas());
            // A size of zero never counts as written as it is, even for an empty text; with size 1
            // the empty text does, since it gives "|".
            const bool igual = tamanho > 0 && escrito == texto + "|";
            EXPECT_EQ(Escrito_Como_Esta(texto, formato, tamanho), igual);
        }
    }
}

TEST_F(Formatacao, TamanhoZeroEsvaziaSemEcoNemSeparador) {
    std::string campo = "qualquer";
    Formata_Alfanumerico(campo, 0, "L", Notas());
    EXPECT_EQ(campo, "");
    EXPECT_TRUE(eco.Vazia());
    EXPECT_TRUE(observacoes.Vazia());
}

TEST_F(Formatacao, RotuloPreenchidoAteALargura) {
    std::string linha;
    Formata_Campo("x", Formato::Alfanumerico, 1, Rotulo{"Nome:", 8}, linha, Notas());
    // "Nome:" has five characters, so three spaces fill the width of 8 before the tab.
    EXPECT_EQ(Log(), "\tNome:   \tx -> x|");
}

// Here esperado has no '|', and an empty one means that the date was refused.
struct Caso_Data {
    std::string recebido;
    std::string esperado;
};

// The time is checked and then dropped: 23:59 passes, while 25:00 empties the whole field. Blank
// text is left as it was, not emptied, and the two-digit year 11 becomes 2011.
TEST(Converte_Data, LeAOrdemBrasileira) {
    const Caso_Data casos[] = {
        {"31/12/2011", "31122011"},      {"31/12/2011 23:59", "31122011"}, {"01/01/2011", "01012011"},
        {"1/2/2011", "01022011"},        {"29/02/2012", "29022012"},       {"30/02/2011", ""},
        {"31122011", ""},                {"2011-12-31", ""},               {"abc", ""},
        {"31/12/2011 25:00", ""},        {"31/12/2011 x", ""},             {"   ", "   "},
        {"", ""},                        {"31/12/11", "31122011"},         {" 31/12/2011 ", "31122011"},
        {"31/12/2011 11:59:58 PM", "31122011"},
    };
    for (const auto& c : casos) {
        std::string campo = c.recebido;
        Converte_Data(campo, plataforma::Configuracao_Brasileira);
        EXPECT_EQ(campo, c.esperado) << "from «" << c.recebido << "»";
    }
}

TEST(Converte_Data, LeOutraOrdemRegional) {
    const Configuracao_Regional eua = plataforma::Interpreta_Formatos_Posix("%m/%d/%Y", "%r", ".", ",");
    ASSERT_EQ(eua.ordem, Ordem_Data::MDA);
    // Month first: "02/01/2011" is 1 February, so 01022011. "31/12/2011" would need a month 31 and
    // is refused, not reread as day first.
    const Caso_Data casos[] = {{"12/31/2011", "31122011"}, {"31/12/2011", ""}, {"02/01/2011 10:00", "01022011"}};
    for (const auto& c : casos) {
        std::string campo = c.recebido;
        Converte_Data(campo, eua);
        EXPECT_EQ(campo, c.esperado) << "from «" << c.recebido << "»";
    }
    // %F puts the year first, yet the result is still day, month, year.
    const Configuracao_Regional iso = plataforma::Interpreta_Formatos_Posix("%F", "%T", ",", "");
    std::string campo = "2011-12-31";
    Converte_Data(campo, iso);
    EXPECT_EQ(campo, "31122011");
}

TEST(Regional, InterpretaFormatosPosix) {
    const auto br = plataforma::Interpreta_Formatos_Posix("%d/%m/%Y", "%H:%M:%S", ",", ".");
    EXPECT_EQ(br.ordem, Ordem_Data::DMA);
    EXPECT_EQ(br.separador_data, '/');
    EXPECT_EQ(br.separador_hora, ':');
    const auto de = plataforma::Interpreta_Formatos_Posix("%d.%m.%Y", "%T", ",", ".");
    EXPECT_EQ(de.separador_data, '.');
    // %D stands for %m/%d/%y, so the month-first order must be found inside a shorthand.
    const auto us = plataforma::Interpreta_Formatos_Posix("%D", "%r", ".", ",");
    EXPECT_EQ(us.ordem, Ordem_Data::MDA);
    EXPECT_EQ(us.separador_decimal, '.');
    EXPECT_EQ(us.separador_milhar, ',');
}

TEST(Regional, LocaleNeutroDaAsConfiguracoesBrasileiras) {
    // LC_ALL takes precedence over the other locale variables, so the machine's own settings do
    // not decide the result. The last name is of a locale not expected to exist, which must give
    // the same defaults.
    for (const char* nome : {"C", "POSIX", "C.UTF-8", "xx_YY.inexistente"}) {
        ::setenv("LC_ALL", nome, 1);
        const auto r = plataforma::Le_Configuracao_Regional();
        EXPECT_EQ(r.ordem, Ordem_Data::DMA) << nome;
        EXPECT_EQ(r.separador_data, '/') << nome;
        EXPECT_EQ(r.separador_hora, ':') << nome;
        EXPECT_EQ(r.separador_decimal, ',') << nome;
        EXPECT_EQ(r.separador_milhar, '.') << nome;
    }
    ::unsetenv("LC_ALL");
}

// The closing '|' is optional. 2000 is a leap year and 1900 is not, so 29 February passes only for
// the first. The seven digits of "0101201" are accepted, but year 0000 is not.
TEST(Valida_Data, DatasDDMMAAAA) {
    const std::pair<const char*, bool> casos[] = {
        {"29022012", true},  {"29022000|", true}, {"31122011|", true}, {"0101201", true},
        {"29022011", false}, {"29021900", false}, {"00012011", false}, {"01132011", false},
        {"01/01/2011", false}, {"", false},        {"   ", false},      {"3112", false},
        {"31042011", false}, {"01010000", false}, {"-1012011", false},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(Valida_Data(texto), esperado) << texto;
}

}  // namespace
}  // namespace tavrel::teste
