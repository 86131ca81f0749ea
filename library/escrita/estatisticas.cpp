/*
 * Turns the counters in Tabela_Registros into a tab-separated report for log.txt.
 * Gera_Estatisticas builds the whole text in memory, one row for each type with a positive counter
 * and then the totals, and hands it over in a single append. Formata_Percentual works on whole
 * hundredths, so the integer part and both decimals come from one rounded number.
 */
#include "estatisticas.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "estado.h"
#include "saida.h"
#include "tabela_registros.h"

namespace tavrel {

std::string Formata_Percentual(double valor, const plataforma::Configuracao_Regional& regional) {
    // Rounding on the shortest decimal that names the double, so 0.125 -> 0.13 as a person expects.
    const bool negativo = valor < 0;
    char decimal[64];
    // Writing and reading back follow the same C locale, so its decimal mark survives the round
    // trip.
    std::snprintf(decimal, sizeof decimal, "%.15g", std::fabs(valor));
    const long double centesimos = std::round(std::strtold(decimal, nullptr) * 100.0L);
    const auto total = static_cast<unsigned long long>(centesimos);
    const std::string inteiro = std::to_string(total / 100);

    std::string r;
    // The sign depends on the rounded value: -0.001 gives 0 hundredths and shows no minus.
    if (negativo && total != 0) r += '-';
    for (size_t i = 0; i < inteiro.size(); ++i) {
        // A separator goes in when the digits left are a multiple of three: 1234.5 is 123450
        // hundredths, "1234" gets one before the 2, and the result is 1.234,50 with Brazilian
        // separators. '\0' means no grouping.
        if (i > 0 && (inteiro.size() - i) % 3 == 0 && regional.separador_milhar != '\0') r += regional.separador_milhar;
        r += inteiro[i];
    }
    r += regional.separador_decimal;
    r += static_cast<char>('0' + (total % 100) / 10);
    r += static_cast<char>('0' + total % 10);
    return r;
}

void Gera_Estatisticas() {
    if (!Verifica_Inicio()) return;
    const plataforma::Configuracao_Regional& regional = Regional();
    std::string texto;
    const auto linha = [&texto](std::string_view s) {
        texto += s;
        texto += Fim_Linha;
    };
    const std::string regra(53, '-');
    linha("Estastísticas dos Registros:");
    linha("");
    linha("REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL");
    linha(regra);

    long long ok = 0, obs = 0, erros = 0;
    for (const Info_Registro& slot : Tabela_Registros) {
        ok += slot.Qtd_Gravados;
        obs += slot.Qtd_Observados;
        erros += slot.Qtd_Rejeitados;
        if (slot.Qtd_Gravados <= 0 && slot.Qtd_Observados <= 0 && slot.Qtd_Rejeitados <= 0) continue;
        // Observations stay out of the total, which is accepted plus rejected.
        const long long total = static_cast<long long>(slot.Qtd_Gravados) + slot.Qtd_Rejeitados;
        // A slot with observations only cannot come from the writers; it shows 0,00%.
        const double parcela = total > 0 ? static_cast<double>(slot.Qtd_Rejeitados) / static_cast<double>(total) * 100 : 0;
        texto += "Registro " + slot.Codigo + '\t' + std::to_string(slot.Qtd_Gravados) + '\t' +
                 std::to_string(slot.Qtd_Observados) + '\t' + std::to_string(slot.Qtd_Rejeitados) + '\t' +
                 Formata_Percentual(parcela, regional) + "%\t" + std::to_string(total);
        texto += Fim_Linha;
    }
    linha(regra);

    double parcela_total = 0;
    // With nothing accepted or rejected the division is skipped and the share stays 0.
    if (ok + erros > 0) {
        parcela_total = static_cast<double>(erros * 100) / static_cast<double>(ok + erros);
        // Four decimals first, ties to the even digit, before the two shown.
        const int modo = std::fegetround();
        // nearbyint obeys the current rounding mode, which belongs to the calling thread, so it is
        // set here and put back afterwards. Rounding twice can differ from a row's single
        // rounding: 12.34496 becomes 12.345 and shows 12,35, where a row would show 12,34.
        std::fesetround(FE_TONEAREST);
        parcela_total = std::nearbyint(parcela_total * 10000) / 10000;
        std::fesetround(modo);
    }
    texto += "Total\t\t" + std::to_string(ok) + '\t' + std::to_string(obs) + '\t' + std::to_string(erros) + '\t' +
             Formata_Percentual(parcela_total, regional) + "%\t" + std::to_string(ok + erros);
    texto += Fim_Linha;
    Acrescenta_Ou_Avisa(Arquivo_Saida::Log, texto);
}

}  // namespace tavrel
