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
// Ends the run in every case, also when its statistics cannot be written; a continuous run's files
// are checked and closed, and the next run is per call unless the host asks again.
void Finaliza_SPEDFCONT() noexcept;
// The mode of the next run: continuous (its files held open from their first line to the end of
// the run) or per call (each write opens, appends and closes). 0 when taken; -1 when a run is
// active, whose mode stays as it started.
int Define_Modo_Continuo(bool continuo) noexcept;

inline constexpr int Versao = 100;

}  // namespace tavrel
