#include "exemplo_grande.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>

namespace tavrel::cli {
namespace {

// Amounts travel as text with a decimal comma.
std::string Valor(std::uint64_t centavos) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%" PRIu64 ",%02u", centavos / 100, static_cast<unsigned>(centavos % 100));
    return texto;
}

// A day of 2011 (0 to 364) in the short date form the host passes for converted dates.
std::string Data_2011(std::uint64_t dia_do_ano) {
    static constexpr std::array<unsigned, 12> Dias_Do_Mes{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto dia = static_cast<unsigned>(dia_do_ano % 365);
    unsigned mes = 0;
    while (dia >= Dias_Do_Mes[mes]) dia -= Dias_Do_Mes[mes++];
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02u/%02u/2011", dia + 1, mes + 1);
    return texto;
}

}  // namespace

// Sales on cash: every entry debits the cash account and credits revenue with the same amount, so
// the balances below add up whatever the number of items (an odd number ends with an entry of three
// items). An entry has a debit and a credit, each above zero: one item alone makes no entry, and
// the file then has none. The text is plain ASCII, hence Latin-1.
void Escreve_Exemplo_Grande(std::FILE* saida, std::uint64_t itens) {
    constexpr std::uint64_t Centavos_Por_Item = 10000;
    const std::uint64_t item_centavos = Centavos_Por_Item;
    const std::uint64_t total = itens < 2 ? 0 : (itens + 1) / 2 * Centavos_Por_Item;
    const std::string total_txt = Valor(total);

    std::fputs("# Arquivo de carga gerado por tavrel exemplo-grande\n"
               "|0000|01/01/2011|31/12/2011|Comercio Exemplo Grande Ltda|07123456000198|BA||2927408|||0|\n"
               "|I001|0|\n"
               "|I050|01012011|01|S|1|1||ATIVO|\n"
               "|I050|01012011|01|A|2|1.01|1|Caixa|\n"
               "|I051|10||1.01.01.01.00|\n"
               "|I050|01012011|04|S|1|3||RESULTADO|\n"
               "|I050|01012011|04|A|2|3.01|3|Receita de vendas|\n"
               "|I051|10||3.01.01.01.01.03.00|\n"
               "|I150|01/01/2011|31/12/2011|\n",
               saida);
    // Only the balance-sheet account has a period balance; revenue's is in I355.
    std::fprintf(saida, "|I155|1.01||0,00|D|%s|0,00|%s|D|\n", total_txt.c_str(), total_txt.c_str());

    const std::string item = Valor(item_centavos), dois_itens = Valor(2 * item_centavos);
    const std::uint64_t lancamentos = itens / 2;
    for (std::uint64_t i = 0; i < lancamentos; ++i) {
        const bool tres_itens = itens % 2 == 1 && itens > 1 && i + 1 == lancamentos;
        const std::string& debito = tres_itens ? dois_itens : item;
        std::fprintf(saida, "|I200|%" PRIu64 "|%s|%s|X|\n", i + 1, Data_2011(i).c_str(), debito.c_str());
        std::fprintf(saida, "|I250|1.01||%s|D|NF %" PRIu64 "||Venda a vista||\n", debito.c_str(), i + 1);
        for (int credito = 0; credito < (tres_itens ? 2 : 1); ++credito) {
            std::fprintf(saida, "|I250|3.01||%s|C|NF %" PRIu64 "||Venda a vista||\n", item.c_str(), i + 1);
        }
    }

    std::fprintf(saida, "|I350|31/12/2011|\n|I355|3.01||%s|C|\n|I990|\n", total_txt.c_str());
    // The company's director signs, and its accountant.
    std::fputs("|J001|0|\n"
               "|J930|Joao Almeida|11144477735|Diretor|203||\n"
               "|J930|Maria Souza|52998224725|Contador|900|BA-012345/O-6|\n"
               "|J990|\n"
               "|M001|0|\n"
               "|M020|10|0||||0|A|1|||\n"
               "|M025|1.01||1.01.01.01.00|0,00|D|0,00|D|\n",
               saida);
    std::fprintf(saida, "|M030|A00|%s|C|\n", total_txt.c_str());
    std::fputs("|M990|\n"
               "|9001|0|\n"
               "|9900|\n"
               "|9990|\n"
               "|9999|\n",
               saida);
}

}  // namespace tavrel::cli
