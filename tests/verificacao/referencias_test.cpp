// The referencias rules: codes that must name what the file defines.
// One case per finding in the tables; the tests below them look at what a table cannot show.
#include "casos.h"

namespace tavrel::teste {

const Casos_Da_Familia Casos_Referencias = {
    // One line of the base file replaced, or inserted before it.
    {
        {"conta", 10, false, "|I155|3.01||0,00|D|150,00|0,00|150,00|D|", 10},
        {"mapeamento", 26, false, "|M025|1.01||1.01.01.02.00|0,00|D|0,00|D|", 26},
        {"naturezasuperior", 4, false, "|I050|01012011|02|A|2|1.01|1|Caixa|", 4},
        {"participante", 12, false, "|I250|1.01||100,00|D|NF 1||Venda|C01|", 12},
        {"referencia", 4, false, "|I050|01012011|01|A|2|1.01|9|Caixa|", 4},
    },
    // Several lines edited.
    {
        // An account mapped by cost centre: its items carry it, its balance does not.
        {"centros", {{5, "|I051|10|7|1.01.01.01.00|"}, {9, "|I100|01012011|7|Vendas|\r\n|I150|01012011|31122011|"},
                     {12, "|I250|1.01|7|100,00|D|NF 1||Venda||"}, {15, "|I250|1.01|7|50,00|D|NF 2||Venda||"}}, 11},
        // A synthetic account with nothing under it, found when the file ends; a parent that comes
        // after its child still has it (referencia reports the order alone).
        {"sintetica", {{6, "|I050|01012011|02|S|1|2||PASSIVO|\r\n|I050|01012011|04|S|1|3||RESULTADO|"}}, 6},
        {"referencia", {{3, "|I050|01012011|01|A|2|1.01|1|Caixa|\r\n|I051|10||1.01.01.01.00|\r\n|I050|01012011|01|S|1|1||ATIVO|"},
                        {4, ""}, {5, ""}}, 3},
        // Parents: level 1 without one, the parent synthetic and one level up.
        {"referencia", {{3, "|I050|01012011|01|S|1|1|0|ATIVO|"}}, 3},
        {"referencia", {{4, "|I050|01012011|01|A|3|1.01|1|Caixa|"}}, 4},
        // (the parent keeps another child, or it would be a synthetic account without any)
        {"referencia", {{3, "|I050|01012011|01|S|1|1||ATIVO|\r\n|I050|01012011|01|A|2|1.02|1|Banco|\r\n|I051|10||1.01.01.02.00|"},
                        {4, "|I050|01012011|01|A|2|1.01||Caixa|"}}, 6},
        {"referencia", {{6, "|I050|01012011|04|S|1|3||RESULTADO|\r\n|I050|01012011|04|A|2|3.00|3|Outras|\r\n|I051|10||3.01.01.01.01.03.00|"},
                        {7, "|I050|01012011|04|A|3|3.01|3.00|Receitas|"}}, 9},
        // An I051 only under natures 01 to 04.
        {"referencia", {{8, "|I051|10||3.01.01.01.01.03.00|\r\n|I050|01012011|05|A|1|5||Compensação|\r\n|I051|10||3.01.01.01.01.03.00|"}}, 10},
        // Cost centres: an I051's, known only once the I100 are read; an I250's; history codes.
        {"referencia", {{5, "|I051|10|7|1.01.01.01.00|"}}, 5},
        {"referencia", {{12, "|I250|1.01|7|100,00|D|NF 1||Venda||"}}, 12},
        {"referencia", {{12, "|I250|1.01||100,00|D|NF 1|001|Venda||"}}, 12},
        // Block M's accounts: in the chart, analytic, of the register's kind.
        {"referencia", {{26, "|M025|1.02||1.01.01.01.00|0,00|D|0,00|D|"}}, 26},
        {"referencia", {{26, "|M025|3.01||1.01.01.01.00|0,00|D|0,00|D|"}}, 26},
        {"referencia", {{26, "|M025|1||1.01.01.01.00|0,00|D|0,00|D|"}}, 26},
    },
};

namespace {

TEST_F(Verificacao, CasosReferencias) { Confere_Casos(Casos_Referencias, "referencias"); }

}  // namespace
}  // namespace tavrel::teste
