// The run's lifecycle: start, finish and release. It calls down into the output lists (saida) and
// the statistics, which never call back into it; the state they share lives below all three
// (estado.h).
#pragma once

#include <string_view>

#include "estado.h"

namespace tavrel {

// 0 when the run started; -1 when a run is active already; -2 when a check failed (the message
// says which), and then no run is active.
int Inicia_SPEDFCONT(std::string_view diretorio_saida, std::string_view diretorio_entrada);
// Ends the run in every case, also when its statistics cannot be written.
void Finaliza_SPEDFCONT() noexcept;

inline constexpr int Versao = 100;

}  // namespace tavrel
