// Register writers: one table of calls with the line they write or the errors they report.
#include <functional>

#include "apoio.h"
#include "escrita/leiautes.h"

namespace tavrel::teste {
namespace {

constexpr const char* Cnpj = "11222333000181";   // correct check digits
constexpr const char* Cpf = "52998224725";       // correct check digits

// One call and all it should leave behind. Confere runs it in a fresh run, so cases neither depend
// on their order nor use up each other's allowed occurrences.
struct Caso {
    const char* nome;
    std::function<int()> chamada;
    // Given without its CR LF, which Confere adds. It also decides the expected answer: 0 with a
    // line, -1 without one.
    std::string linha;                // the line written; empty when the register is refused
    std::vector<std::string> erros;   // the error lines of a refused register, in order
    // Independent of refusal: J001 with "x1" is cut to "x", which leaves an observation, and is
    // then refused for that "x".
    bool observado = false;           // the call left an observation block
    // Their answers are ignored, and Confere leaves their output out of the comparison. The
    // default lets a case end its braces early.
    std::function<void()> antes = {}; // calls that set the scene, in the same run
};

// Fits the registers allowed once. With "I001" it names RegistroI001 twice, as the register and as
// the function called. I150 may appear four times and has its own wording, so its case spells the
// text out.
std::string Ocorrencia(const std::string& codigo) {
    return "-1   Só deve haver 1(um) Registro" + codigo + " no arquivo do SPEDFCONT : Função Registro" + codigo +
           " chamada mais de 1(uma) vez";
}

// The error lines of the first error section of a piece of erro.txt.
std::vector<std::string> Erros(const std::string& texto) {
    std::vector<std::string> r;
    const std::string titulo = "\tErro(s) do Registro:\r\n";
    size_t p = texto.find(titulo);
    // No error section gives an empty list, which is what an accepted case expects in erros.
    if (p == std::string::npos) return r;
    p += titulo.size();
    // Error lines start with a tab and two blanks; the first line that does not, or the end of the
    // text, closes the section.
    while (texto.compare(p, 3, "\t  ") == 0) {
        const size_t fim = texto.find("\r\n", p);
        // Drops the three characters of indentation and the line end. For "\t  -1   X|\r\n" with p
        // at 0, fim is 10 and substr(3, 7) gives "-1   X|".
        r.push_back(texto.substr(p + 3, fim - p - 3));
        p = fim + 2;
    }
    return r;
}

class Registros : public Execucao_Teste {
protected:
    void Confere(const std::vector<Caso>& casos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            ::Finaliza_SPEDFCONT();
            // The run before is ended first, so that no run is writing here when the folder is
            // emptied. A new run also starts the occurrence counts again; without it the second
            // I001 case of the table would be refused as a repeated register.
            std::filesystem::remove_all(saida);
            std::filesystem::create_directories(saida);
            // A failure here leaves Confere, so the remaining cases of the table are not run.
            ASSERT_EQ(Inicia(), 0);
            if (c.antes) c.antes();
            // Taken after antes, so the sizes of both files mark where the output of the call
            // under test begins. In "I001 twice" the line of the first call is already in
            // linhas_antes, and novas_linhas comes out empty, as a refusal requires.
            const std::string linhas_antes = Arquivo("SPEDFCONT.txt");
            const std::string erro_antes = Arquivo("erro.txt");
            const int resultado = c.chamada();
            const std::string novas_linhas = Arquivo("SPEDFCONT.txt").substr(linhas_antes.size());
            const std::string novo_erro = Arquivo("erro.txt").substr(erro_antes.size());
            // A refused register must add nothing to SPEDFCONT.txt, not even part of a line.
            if (c.linha.empty()) {
                EXPECT_EQ(resultado, -1);
                EXPECT_EQ(novas_linhas, "");
            } else {
                EXPECT_EQ(resultado, 0);
                // Equality with the whole addition, so a second line or a missing CR LF fails too.
                EXPECT_EQ(novas_linhas, c.linha + "\r\n");
            }
            // Compares order as well as text. For an accepted case erros is empty, so an error
            // section written beside a good line also fails.
            EXPECT_EQ(Erros(novo_erro), c.erros);
            EXPECT_EQ(novo_erro.find("\tObservação do Registro:") != std::string::npos, c.observado) << novo_erro;
            // A refusal is reported in erro.txt and by the answer; it must not show a message as
            // well.
            EXPECT_TRUE(Mensagens.empty());
        }
    }
};

TEST_F(Registros, Bloco0EAberturaDoBlocoI) {
    // Takes eight of the ten arguments; the sixth and the eighth are passed empty, which is why
    // the expected lines have empty fields before and after the municipality.
    const auto r0000 = [](const char* di, const char* df, const char* nome, const char* cnpj, const char* uf,
                          const char* mun, const char* sit, const char* ini) {
        // Copies the pointers and not the text, and the call is made later, inside Confere. The
        // arguments must still exist then: literals do, and so does nome300, which is a named
        // variable for that reason.
        return [=] { return ::Registro0000(di, df, nome, cnpj, uf, "", mun, "", sit, ini); };
    };
    const std::string nome300(300, 'N');
    // Some results are easy to misread. A date without slashes, "01012011", is refused here and
    // echoed as an empty value. "ba" passes and is written in lower case as given. A refused 0000
    // does not use up the single one allowed, so the next is accepted. I001 drops the letter of
    // "1x" silently, but cutting "10" to "1" leaves an observation.
    Confere({
        {"0000 valid", r0000("01/01/2011", "31/12/2011", "Nome empresarial", "", "BA", "2927408", "1", "1"),
         "|0000|LALU|01012011|31122011|Nome empresarial||BA||2927408||1|1|", {}},
        {"0000 with CNPJ", r0000("01/01/2011", "31/12/2011", "N", "11.222.333/0001-81", "ba", "", "", "0"),
         std::string("|0000|LALU|01012011|31122011|N|") + Cnpj + "|ba|||||0|", {}},
        {"0000 twice", r0000("01/01/2011", "31/12/2011", "N", "", "BA", "", "", "1"), "", {Ocorrencia("0000")}, false,
         [] { ::Registro0000("01/01/2011", "31/12/2011", "N", "", "", "", "", "", "", "1"); }},
        {"0000 again after a refusal", r0000("01/01/2011", "31/12/2011", "N", "", "", "", "", "1"),
         "|0000|LALU|01012011|31122011|N|||||||1|", {}, false,
         [] { ::Registro0000("", "31/12/2011", "N", "", "", "", "", "", "", "1"); }},
        {"0000 unreadable dates", r0000("01012011", "31/02/2011", "N", "", "", "", "", "1"), "",
         {"-4   Data Inicial Inválida (DDMMAAAA) : |", "-5   Data Final Inválida (DDMMAAAA) : |"}},
        {"0000 every check", r0000("01/01/2011", "31/12/2011", "N", "11222333000182", "XX", "1234567", "5", ""), "",
         {"-2   CNPJ Inválido : 11222333000182|", "-3   Unidade da Federação Inválida : XX|",
          "-6   Código do município do domicílio fiscal Inválido : 1234567|",
          "-7   Indicador de situação especial Inválido : 5|", "-8   Indicador de início de período Inválido : |"}},
        {"0000 long name", r0000("01/01/2011", "31/12/2011", nome300.c_str(), "", "", "", "", "1"),
         "|0000|LALU|01012011|31122011|" + std::string(255, 'N') + "|||||||1|", {}, true},
        {"I001 letter filtered", [] { return ::RegistroI001("1x"); }, "|I001|1|", {}},
        {"I001 cut", [] { return ::RegistroI001("10"); }, "|I001|1|", {}, true},
        {"I001 invalid", [] { return ::RegistroI001("2"); }, "", {"-2   Indicador de movimento inválido : 2|"}},
        {"I001 empty", [] { return ::RegistroI001(""); }, "", {"-2   Indicador de movimento inválido : |"}},
        {"I001 twice", [] { return ::RegistroI001("0"); }, "", {Ocorrencia("I001")}, false, [] { ::RegistroI001("1"); }},
    });
}

TEST_F(Registros, BlocoIPlanoDeContasESaldos) {
    // The date rules differ by register. I050 keeps the digits, so "2010-01-01" passes as
    // 20100101, while I150 refuses "01012011" for want of slashes. Amounts lose the thousands
    // point: "1.000,00" is written 1000,00. I155 takes an empty indicator but not a lower-case
    // "d", whereas I050 refuses an empty type. For I150, three earlier calls leave room for a
    // fourth, and four make the next one fail.
    Confere({
        {"I050", [] { return ::RegistroI050("01/01/2010", "01", "S", "1", "10101010001", "", "Ativo"); },
         "|I050|01012010|01|S|1|10101010001||Ativo|", {}},
        {"I050 ISO date read as digits", [] { return ::RegistroI050("2010-01-01", "01", "A", "1", "1", "", "x"); },
         "|I050|20100101|01|A|1|1||x|", {}},
        {"I050 bad type and date", [] { return ::RegistroI050("", "01", "X", "1", "1", "", "x"); }, "",
         {"-2   Data da atualização (inclusão/alteração) da conta Inválida (DDMMAAAA) : |",
          "-3   Indicador do tipo de conta inválido: X|"}},
        {"I050 empty type", [] { return ::RegistroI050("01012010", "01", "", "1", "1", "", "x"); }, "",
         {"-3   Indicador do tipo de conta inválido: |"}},
        {"I051 cut", [] { return ::RegistroI051("100", "", "10101010001"); }, "|I051|10||10101010001|", {}, true},
        {"I075", [] { return ::RegistroI075("01012011", "Descricao"); }, "|I075|01012011|Descricao|", {}},
        {"I100", [] { return ::RegistroI100("01/01/2010", "13", "Nome"); }, "|I100|01012010|13|Nome|", {}},
        {"I100 empty date", [] { return ::RegistroI100("", "13", "Nome"); }, "",
         {"-1   Data da inclusão/alteração do centro de custos Inválida (DDMMAAAA) : |"}},
        {"I150", [] { return ::RegistroI150("01/01/2011", "31/12/2011"); }, "|I150|01012011|31122011|", {}},
        {"I150 digit date", [] { return ::RegistroI150("01012011", "31/12/2011"); }, "",
         {"-2   Data de início do período Inválida (DDMMAAAA) : |"}},
        {"I150 empty end", [] { return ::RegistroI150("01/01/2011", ""); }, "",
         {"-3   Data de fim do período Inválida (DDMMAAAA) : |"}},
        {"I150 fourth period", [] { return ::RegistroI150("01/10/2011", "31/12/2011"); }, "|I150|01102011|31122011|",
         {}, false, [] { for (int i = 0; i < 3; ++i) ::RegistroI150("01/01/2011", "31/03/2011"); }},
        {"I150 fifth period", [] { return ::RegistroI150("01/10/2011", "31/12/2011"); }, "",
         {"-1   Só deve haver 4(quatro) RegistroI150 no arquivo do SPEDFCONT : Função RegistroI150 chamada mais de "
          "4(quatro) vezes"},
         false, [] { for (int i = 0; i < 4; ++i) ::RegistroI150("01/01/2011", "31/03/2011"); }},
        {"I155", [] { return ::RegistroI155("10101010001", "", "1.000,00", "D", "0,00", "0,00", "1.000,00", "D"); },
         "|I155|10101010001||1000,00|D|0,00|0,00|1000,00|D|", {}},
        {"I155 bad indicators", [] { return ::RegistroI155("1", "", "1", "d", "0", "0", "1", "X"); }, "",
         {"-1   Indicador da situação do saldo inicial Inválido : d|",
          "-1   Indicador da situação do saldo final Inválido : X|"}},
        {"I155 empty indicators", [] { return ::RegistroI155("1", "", "1", "", "0", "0", "1", ""); },
         "|I155|1||1||0|0|1||", {}},
        {"I156", [] { return ::RegistroI156("01", "10", "12"); }, "|I156|01|10|12|", {}},
    });
}

TEST_F(Registros, BlocoILancamentosEResultados) {
    // "CC-02" is written as 02 in I250 and I355, and "1.500,75" as 1500,75. The nature of I250
    // must be an exact capital: "d" and an empty value are both refused, unlike the empty
    // indicators of I155. I350 refuses "31122011" for its missing slashes. Two errors of one call
    // can carry the same number, as the two -1 of I200 do, so a case cannot tell them apart by
    // number alone.
    Confere({
        {"I200", [] { return ::RegistroI200("1250", "01/01/2010", "12", "TR"); }, "|I200|1250|01012010|12|TR|", {}},
        {"I200 two errors", [] { return ::RegistroI200("1250", "", "12", "ZZ"); }, "",
         {"-1   Data do lançamento Inválida (DDMMAAAA) : |", "-1   Tipo lançamento inválido: ZZ|"}},
        {"I250", [] { return ::RegistroI250("10101010001", "02", "20", "D", "11235", "123", "05", "06"); },
         "|I250|10101010001|02|20|D|11235|123|05|06|", {}},
        {"I250 cost centre and amount", [] { return ::RegistroI250("1", "CC-02", "1.500,75", "C", "", "", "", ""); },
         "|I250|1|02|1500,75|C|||||", {}},
        {"I250 lower-case nature", [] { return ::RegistroI250("1", "", "1", "d", "", "", "", ""); }, "",
         {"-1   Indicador da natureza da partida Inválido : d|"}},
        {"I250 empty nature", [] { return ::RegistroI250("1", "", "1", "", "", "", "", ""); }, "",
         {"-1   Indicador da natureza da partida Inválido : |"}},
        {"I256", [] { return ::RegistroI256("125", "15", "C"); }, "|I256|125|15|C|", {}},
        {"I256 bad", [] { return ::RegistroI256("125", "15", "x"); }, "",
         {"-1   Indicador da natureza da partida Inválido : x|"}},
        {"I350", [] { return ::RegistroI350("31/12/2011"); }, "|I350|31122011|", {}},
        {"I350 bad", [] { return ::RegistroI350("31122011"); }, "",
         {"-1   Data da apuração do resultado Inválida (DDMMAAAA) : |"}},
        {"I355", [] { return ::RegistroI355("10101010001", "", "30", "C"); }, "|I355|10101010001||30|C|", {}},
        {"I355 cost centre", [] { return ::RegistroI355("1", "CC-02", "30", "D"); }, "|I355|1|02|30|D|", {}},
        {"I355 bad", [] { return ::RegistroI355("1", "", "30", "X"); }, "",
         {"-1   Indicador da situação do saldo final Inválido : X|"}},
        {"I356", [] { return ::RegistroI356("01", "123", "D"); }, "|I356|01|123|D|", {}},
        {"I356 bad", [] { return ::RegistroI356("01", "123", ""); }, "",
         {"-1   Indicador da natureza da partida Inválido : |"}},
    });
}

TEST_F(Registros, BlocosJEM) {
    // One empty string for each of the 33 arguments of RegistroM155. The lambda that uses it
    // captures by reference, which holds because Confere finishes before this goes out of scope.
    const std::vector<const char*> m155_vazio(33, "");
    // J001 keeps letters where I001 and M001 drop them, so "x1" is refused here but becomes 1 in
    // M001. In J930 the length of the number settles which check it gets: "123" and eleven digits
    // are judged as a CPF, twelve as a CNPJ, and an empty number passes. Fifteen digits are cut to
    // fourteen first, so "112223330001810" turns into the valid Cnpj and leaves an observation.
    Confere({
        {"J001", [] { return ::RegistroJ001("0"); }, "|J001|0|", {}},
        {"J001 leading blank", [] { return ::RegistroJ001(" 1"); }, "|J001|1|", {}},
        {"J001 letter kept", [] { return ::RegistroJ001("x1"); }, "", {"-2   Indicador de movimento inválido: x|"}, true},
        {"J001 cut", [] { return ::RegistroJ001("1x"); }, "|J001|1|", {}, true},
        {"J001 twice", [] { return ::RegistroJ001("0"); }, "", {Ocorrencia("J001")}, false, [] { ::RegistroJ001("1"); }},
        {"J930 CPF", [] { return ::RegistroJ930("Nome", Cpf, "Contador", "900", "10000"); },
         std::string("|J930|Nome|") + Cpf + "|Contador|900|10000|", {}},
        {"J930 CNPJ", [] { return ::RegistroJ930("Nome", "11.222.333/0001-81", "Empresa", "203", ""); },
         std::string("|J930|Nome|") + Cnpj + "|Empresa|203||", {}},
        {"J930 empty number", [] { return ::RegistroJ930("Nome", "", "Q", "900", ""); }, "|J930|Nome||Q|900||", {}},
        {"J930 bad CPF", [] { return ::RegistroJ930("Nome", "52998224726", "Q", "900", ""); }, "",
         {"-2   CPF Inválido : 52998224726|"}},
        {"J930 short CPF", [] { return ::RegistroJ930("Nome", "123", "Q", "900", ""); }, "",
         {"-2   CPF Inválido : 123|"}},
        // The formatter leaves no blank at the start of the code, so the code check always passes.
        {"J930 bad CNPJ, empty code", [] { return ::RegistroJ930("Nome", "112223330001", "Q", " ", ""); }, "",
         {"-1   CNPJ Inválido : 112223330001|"}},
        {"J930 long number", [] { return ::RegistroJ930("Nome", "112223330001810", "Q", "900", ""); },
         std::string("|J930|Nome|") + Cnpj + "|Q|900||", {}, true},
        {"M001", [] { return ::RegistroM001("x1"); }, "|M001|1|", {}},
        {"M001 bad", [] { return ::RegistroM001("2"); }, "", {"-2   Indicador de movimento inválido : 2|"}},
        {"M020", [] { return ::RegistroM020("10", "0", "", "", "", "1", "A", "1", "", ""); }, "|M020|10|0||||1|A|1|||",
         {}},
        {"M020 twice", [] { return ::RegistroM020("10", "0", "", "", "", "1", "A", "1", "", ""); }, "",
         {Ocorrencia("M020")}, false, [] { ::RegistroM020("10", "0", "", "", "", "1", "A", "1", "", ""); }},
        // An empty qualification is the lone "|", which its check lets through.
        {"M020 empty required", [] { return ::RegistroM020("", "", "", "", "X", "", "", "", "", ""); }, "",
         {"-3   Tipo de Escrituração inválido: |",
          "-4   Situação do saldo da escrituração do período anterior inválido: X|",
          "-5   Indicativo de permissão de lançamentos inválido: |", "-6   Forma de apuração inválido: |",
          "-7   Forma de Tributação inválido: |"}},
        {"M020 long receipt", [] {
             // The temporary string lives until the call returns, so its pointer is good for the
             // whole call. Its 50 digits are cut to 41, with an observation, and the register is
             // still written.
             return ::RegistroM020("10", "1", std::string(50, '7').c_str(), "", "R", "0", "T", "2", "", "");
         },
         "|M020|10|1|" + std::string(41, '7') + "||R|0|T|2|||", {}, true},
        {"M025", [] { return ::RegistroM025("10101010001", "", "10101010001", "0,00", "D", "0,00", "C"); },
         "|M025|10101010001||10101010001|0,00|D|0,00|C|", {}},
        {"M025 bad", [] { return ::RegistroM025("1", "", "1", "0", "", "0", "x"); }, "",
         {"-1   Indicador da situação do saldo fiscal inválido: |",
          "-2   Indicador da situação do saldo Societário inválido: x|"}},
        {"M030", [] { return ::RegistroM030("A00", "12,00", "C"); }, "|M030|A00|12,00|C|", {}},
        {"M030 bad", [] { return ::RegistroM030("", "12,00", "c"); }, "",
         {"-2   Indicador do resultado do período inválido: c|"}},
        {"M155", [] {
             // The amounts are mostly different from one another, so two arguments swapped on the
             // way to the line would show. The indicators are the 5th, 9th, 11th, 15th, 31st and
             // 33rd.
             return ::RegistroM155("10101010001", "02", "1", "15", "C", "06", "07", "08", "C", "10", "C", "12", "15",
                                   "20", "C", "25", "30", "35", "40", "45", "50", "55", "60", "65", "70", "75", "80",
                                   "85", "90", "95", "C", "20", "D");
         },
         "|M155|10101010001|02|1|15|C|06|07|08|C|10|C|12|15|20|C|25|30|35|40|45|50|55|60|65|70|75|80|85|90|95|C|20|D|",
         {}},
        {"M155 bad fifth", [] {
             // The other five indicators are valid and the remaining fields mostly empty, so the X
             // in fifth place must be the one error reported.
             return ::RegistroM155("1", "", "", "0", "X", "", "", "", "C", "", "C", "", "", "", "C", "", "", "", "",
                                   "", "", "", "", "", "", "", "", "", "", "", "C", "", "D");
         },
         "", {"-1   Indicador da situação do saldo inicial societário Inválido : X|"}},
        {"M155 all empty", [&] {
             // With everything empty the six indicators fail, numbered -1 to -6 in the order of
             // the arguments; the other 27 fields raise no error when empty.
             const auto& a = m155_vazio;
             return ::RegistroM155(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
                                   a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23], a[24],
                                   a[25], a[26], a[27], a[28], a[29], a[30], a[31], a[32]);
         },
         "",
         {"-1   Indicador da situação do saldo inicial societário Inválido : |",
          "-2   Indicador da situação do saldo inicial societário inválido: |",
          "-3   Indicador da situação do saldo inicial inválido: |", "-4   Indicador da situação do saldo inicial inválido: |",
          "-5   Indicador da situação do saldo final inválido: |",
          "-6   Indicador da situação do saldo Final societário inválido: |"}},
        {"M355", [] { return ::RegistroM355("10101010001", "02", "03", "10", "C", "12", "14", "16", "18", "20", "C"); },
         "|M355|10101010001|02|03|10|C|12|14|16|18|20|C|", {}},
        {"M355 bad", [] { return ::RegistroM355("1", "", "", "1", "", "", "", "", "", "", "d"); }, "",
         {"-1   Indicador da situação do saldo inicial societário inválido : |",
          "-2   Indicador da situação do saldo final inválido: d|"}},
    });
}

// The writer keeps room for two converted dates and forty fields a register; a row beyond that would
// go unconverted or be refused.
TEST(Leiautes, CabemNoEspacoDoEscritor) {
    using namespace leiautes;
    // The layouts are listed by hand: a new one is checked against the writer's limits once it is
    // added here.
    for (const Leiaute* l : {&R0000, &RI001, &RI050, &RI051, &RI075, &RI100, &RI150, &RI155, &RI156, &RI200, &RI250,
                             &RI256, &RI350, &RI355, &RI356, &RI990, &RJ001, &RJ930, &RJ990, &RM001, &RM020, &RM025,
                             &RM030, &RM155, &RM355, &RM990, &R9001, &R9900, &R9990, &R9999}) {
        int datas = 0;
        // Adds 1 for a field whose date is converted and 0 for any other, the comparison being
        // used as a number.
        for (const Campo& c : l->campos) datas += c.data == Data::Convertida;
        EXPECT_LE(datas, 2) << l->codigo;
        // M155, with 33 arguments, is the longest register called in these tests.
        EXPECT_LE(l->campos.size(), 40u) << l->codigo;
    }
}

// Heading, echo lines with labels padded to the register's width, errors and observations, byte for byte.
TEST_F(Registros, BlocosDeErroCompletos) {
    // All four calls share one run, so their blocks follow one another in erro.txt in call order.
    // The file is compared before Finaliza_SPEDFCONT, so each block must be there once its call
    // has returned. The "recusas" case of modos_test.cpp makes the same calls against the same
    // golden file: change an argument here and both the golden file and that test have to follow.
    ASSERT_EQ(Inicia(), 0);
    EXPECT_EQ(::Registro0000("01/01/2011", "31/12/2011", "Nome empresarial", "11222333000182", "BA", "", "2927408", "",
                             "1", "1"),
              -1);
    // Accepted, yet it belongs in the comparison: cutting "10" to "1" leaves an observation block
    // without an error section.
    EXPECT_EQ(::RegistroI001("10"), 0);
    // An empty date and the type X are two errors in one block, next to a description of 256
    // characters.
    EXPECT_EQ(::RegistroI050("", "01", "X", "1", "1.01", "1", std::string(256, 'c').c_str()), -1);
    EXPECT_EQ(::RegistroJ930("Ana", "52998224725", "Contadora", "900", ""), 0);
    EXPECT_TRUE(Mesmos_Bytes(Le(std::string(TAVREL_GOLDEN) + "/blocos_erro/erro.txt"), Arquivo("erro.txt")));
}

}  // namespace
}  // namespace tavrel::teste
