#pragma once

#include <string>

#include "plataforma/plataforma.h"

namespace tavrel {

// Appends the run's per-type statistics to log.txt.
void Gera_Estatisticas();

// "###,##0.00": at least one integer digit, two decimals rounded half away from zero, the regional
// decimal and thousands separators.
std::string Formata_Percentual(double valor, const plataforma::Configuracao_Regional& regional);

}  // namespace tavrel
