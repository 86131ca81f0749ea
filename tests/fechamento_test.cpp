// Block closing and file totals: counts computed from what was written, the 9900 walk and the notices
// of missing register types.
#include "apoio.h"

namespace tavrel::teste {
namespace {

// Each test starts with a run already active and shares one set of counters, Tabela_Registros,
// with the library. Slot returns a reference into that table, so what it shows is the state after
// the latest call.
class Fechamento : public Execucao_Teste {
protected:
    void SetUp() override {
        Execucao_Teste::SetUp();
        // A fatal assertion in SetUp makes the framework skip the test body, so no writer is
        // called without a run.
        ASSERT_EQ(Inicia(), 0);
    }
    const Info_Registro& Slot(const char* codigo) const { return Tabela_Registros[Indice_Registro(codigo)]; }
};

TEST_F(Fechamento, ArquivoCompletoDeQuarentaLinhas) {
    const auto resultados = Exemplo_Quarenta_Linhas();
    for (const int r : resultados) EXPECT_EQ(r, 0);
    ::Finaliza_SPEDFCONT();
    // Compared byte for byte with the stored example, so line ends and encoding count as well as
    // the fields.
    EXPECT_TRUE(Mesmos_Bytes(Le(std::string(TAVREL_GOLDEN) + "/exemplo_completo/SPEDFCONT.txt"),
                             Arquivo("SPEDFCONT.txt")));
    EXPECT_FALSE(Existe("erro.txt"));
    EXPECT_EQ(Slot("9900").Qtd_Gravados, 18);
    // An observation on 9999 would mean that it found a required type missing; a complete file
    // gives none.
    EXPECT_EQ(Slot("9999").Qtd_Observados, 0);
    EXPECT_TRUE(Mensagens.empty());
}

TEST_F(Fechamento, ContagensDeBlocoSoDoQueFoiGravado) {
    // With nothing else in the block the closing line counts just itself, hence 1.
    EXPECT_EQ(::RegistroI990(), 0);  // before any block I register
    EXPECT_EQ(::RegistroI050("", "01", "S", "1", "1", "", "x"), -1);
    // A closed block still takes registers. The I990 line already written keeps its 1, but this
    // line enters the file total: I990, I050, J990, M001 and M990 make 5, and 9999 adds itself for
    // 6. The refused I050 adds nothing.
    EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "x"), 0);  // after the closing line
    EXPECT_EQ(::RegistroJ990(), 0);
    EXPECT_EQ(::RegistroM001("1"), 0);
    EXPECT_EQ(::RegistroM990(), 0);
    EXPECT_EQ(::Registro9999(), 0);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"),
              Linhas({"|I990|1|", "|I050|01012010|01|S|1|1||x|", "|J990|1|", "|M001|1|", "|M990|2|", "|9999|6|"}));
}

TEST_F(Fechamento, FechamentosSoUmaVez) {
    const std::pair<int (*)(), const char*> fechamentos[] = {
        {::RegistroI990, "I990"}, {::RegistroJ990, "J990"}, {::RegistroM990, "M990"}, {::Registro9990, "9990"}};
    for (const auto& [registro, codigo] : fechamentos) {
        EXPECT_EQ(registro(), 0) << codigo;
        EXPECT_EQ(registro(), -1) << codigo;
        EXPECT_EQ(Slot(codigo).Qtd_Rejeitados, 1) << codigo;
        // Read again for each code because erro.txt grows through the loop; the search text holds
        // the code, so an earlier register's block cannot satisfy it.
        const std::string erro = Arquivo("erro.txt");
        EXPECT_NE(erro.find(std::string("\t  -1   Só deve haver 1(um) Registro") + codigo +
                            " no arquivo do SPEDFCONT : Função Registro" + codigo + " chamada mais de 1(uma) vez\r\n"),
                  std::string::npos)
            << erro;
    }
    // 9990 gives 2 where the others give 1, as it also counts the 9999 line still to come.
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), Linhas({"|I990|1|", "|J990|1|", "|M990|1|", "|9990|2|"}));
}

TEST_F(Fechamento, Registro9001) {
    EXPECT_EQ(::Registro9001("2"), -1);
    // The refused "2" did not use up the single 9001 allowed, so this call is accepted, and "x1"
    // reaches the file as 1. The next call has a valid value and fails only for being the second.
    EXPECT_EQ(::Registro9001("x1"), 0);
    EXPECT_EQ(::Registro9001("0"), -1);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), "|9001|1|\r\n");
    EXPECT_TRUE(Mesmos_Bytes(
        Linhas({"", " REGISTRO 9001", "\tIndicador de movimento:\t2 -> 2|", "", "\tErro(s) do Registro:",
                "\t  -2   Indicador de movimento inválido: 2|", "", " REGISTRO 9001",
                "\tIndicador de movimento:\t0 -> 0|", "", "\tErro(s) do Registro:",
                "\t  -1   Só deve haver 1(um) Registro9001 no arquivo do SPEDFCONT : Função Registro9001 chamada mais de "
                "1(uma) vez"}),
        Arquivo("erro.txt")));
}

TEST_F(Fechamento, Registro9900ForaDeOrdemERepetido) {
    // Closing the file first does not block 9900: each call appends a whole set after the 9999
    // line, and the second set lists 9990 and 9999 again with their unchanged count of 1.
    EXPECT_EQ(::Registro9990(), 0);
    EXPECT_EQ(::Registro9999(), 0);
    EXPECT_EQ(::Registro9900(), 0);
    EXPECT_EQ(::Registro9900(), 0);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"),
              Linhas({"|9990|2|", "|9999|2|",                                   //
                      "|9900|9990|1|", "|9900|9999|1|", "|9900|9900|4|", "|9900|9990|1|", "|9900|9999|1|",  //
                      "|9900|9990|1|", "|9900|9999|1|", "|9900|9900|8|", "|9900|9990|1|", "|9900|9999|1|"}));
    EXPECT_EQ(Slot("9900").Qtd_Gravados, 7);
}

TEST_F(Fechamento, Registro9999AvisaTiposObrigatoriosAusentes) {
    // Writing an I050 is what makes I051 required, so I051 appears among the missing types below
    // while I050 does not.
    EXPECT_EQ(::RegistroI050("01012010", "01", "S", "1", "1", "", "x"), 0);
    EXPECT_EQ(::Registro9999(), 0);
    // Unlike the block closings, a repeated 9999 is written and returns 0; the repetition is only
    // an observation. Its total rises to 3 because the first 9999 line is now in the file.
    EXPECT_EQ(::Registro9999(), 0);
    EXPECT_EQ(Arquivo("SPEDFCONT.txt"), Linhas({"|I050|01012010|01|S|1|1||x|", "|9999|2|", "|9999|3|"}));

    // The number is the notice's code, printed with a minus sign; the order here is the order
    // expected in erro.txt.
    const std::pair<int, const char*> ausentes[] = {
        {2, "0000"},  {3, "I001"},  {5, "I051"},  {8, "I150"},  {9, "I155"},  {17, "I990"},
        {18, "J001"}, {19, "J930"}, {20, "J990"}, {21, "M001"}, {22, "M020"}, {23, "M025"},
        {24, "M030"}, {27, "M990"}, {28, "9001"}, {30, "9990"},
    };
    // Builds the block expected from one 9999 call. It has no " REGISTRO" title line, and the
    // repetition notice, -1, comes before the missing types.
    const auto bloco = [&](const char* total, bool repetido) {
        std::string b = "\r\n\tQuantidade total de linhas do arquivo digital:\t" + std::string(total) + " -> " + total +
                        "|\r\n\r\n\tObservação do Registro:\r\n";
        if (repetido) {
            b += "\t  -1   Só deve haver 1(um) Registro9999 no arquivo do SPEDFCONT : Função Registro9999 chamada mais "
                 "de 1(uma) vez\r\n";
        }
        for (const auto& [numero, codigo] : ausentes) {
            b += "\t  -" + std::to_string(numero) + " Registro" + codigo +
                 " obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo\r\n";
        }
        return b;
    };
    // The second call repeats the full list of missing types, since nothing was written between
    // the two to satisfy it.
    EXPECT_TRUE(Mesmos_Bytes(bloco("2", false) + bloco("3", true), Arquivo("erro.txt")));
    EXPECT_EQ(Slot("9999").Qtd_Observados, 2);
    EXPECT_EQ(Slot("9999").Qtd_Gravados, 2);
}

}  // namespace
}  // namespace tavrel::teste
