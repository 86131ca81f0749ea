// The periodos rules: dates and periods.
// One case per finding in the table.
#include "casos.h"

namespace tavrel::teste {

const Casos_Da_Familia Casos_Periodos = {
    // One line of the base file replaced, or inserted before it.
    {
        {"periodo", 14, false, "|I200|2|16012012|50,00|X|", 14},
        {"periodos", 9, false, "|I150|02012011|31122011|", 9},
        {"alteracao", 3, false, "|I050|01012012|01|S|1|1||ATIVO|", 3},
        {"ano", 1, false, "|0000|LALU|01012011|31012012|Empresa Teste Ltda|11222333000181|BA||2927408|||0|", 1},
    },
    // Several lines edited.
    {
        {"periodos", {{9, "|I150|01012011|30062011|"},
                      {10, "|I155|1.01||0,00|D|150,00|0,00|150,00|D|\r\n|I150|01062011|31122011|\r\n"
                           "|I155|1.01||150,00|D|0,00|0,00|150,00|D|"}}, 11},
        {"periodos", {{9, "|I150|01012011|30112011|"}}, 9},
        // 0000's period against its situation indicators: a normal start on 1 January, an end on 31
        // December unless an event.
        {"situacao", {{1, "|0000|LALU|02012011|31122011|Empresa Teste Ltda|11222333000181|BA||2927408|||0|"}, {9, "|I150|02012011|31122011|"}}, 1, true},
        {"situacao", {{1, "|0000|LALU|01012011|30122011|Empresa Teste Ltda|11222333000181|BA||2927408|||0|"}, {9, "|I150|01012011|30122011|"}, {17, "|I350|30122011|"}}, 1, true},
    },
};

namespace {

TEST_F(Verificacao, CasosPeriodos) { Confere_Casos(Casos_Periodos, "periodos"); }

}  // namespace
}  // namespace tavrel::teste
