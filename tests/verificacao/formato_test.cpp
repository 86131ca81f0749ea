// The formato rules: the shape of lines and fields.
// One case per finding in the tables; the tests below them look at what a table cannot show.
#include "casos.h"

namespace tavrel::teste {

const Casos_Da_Familia Casos_Formato = {
    // One line of the base file replaced, or inserted before it.
    {
        {"sintaxe", 17, false, "|I350|31122011", 17},
        {"registro", 17, false, "|I351|31122011|", 17},
        {"campos", 17, false, "|I350|31122011|x|", 17},
        {"tamanho", 21, false, "|J930|" + std::string(256, 'M') + "|52998224725|Contador|900|BA-012345/O-6|", 21},
        {"numero", 3, false, "|I050|01012011|01|S|1a|1||ATIVO|", 3},
        {"valor", 12, false, "|I250|1.01||100.00|D|NF 1||Venda||", 12},
        {"data", 11, false, "|I200|1|30022011|100,00|X|", 11},
        {"documento", 21, false, "|J930|Maria Souza|52998224724|Contador|900|BA-012345/O-6|", 21},
        {"casas", 12, false, "|I250|1.01||100,000|D|NF 1||Venda||", 12},
        {"controle", 12, false, "|I250|1.01||100,00|D|NF\x01 1||Venda||", 12},
    },
    // Several lines edited.
    {
        // A file whose letters beyond ASCII are UTF-8: one warning, at the first such line.
        {"codificacao", {{6, "|I050|01012011|04|S|1|3||RESULTADO OPERACIONAL \xC3\x81|"},
                         {21, "|J930|M\xC3\xA1ria Souza|52998224725|Contador|900|BA-012345/O-6|"}}, 6, true},
    },
};

namespace {

TEST_F(Verificacao, CasosFormato) { Confere_Casos(Casos_Formato, "formato"); }

}  // namespace
}  // namespace tavrel::teste
