// The checker's reading of a file already open, for the entry points that open it themselves.
#pragma once

#include <cstdint>

#include "leitura/leitor.h"
#include "verificacao.h"

namespace tavrel::verificacao {

// primeiro: how the first block is read (a FIFO this library opened is refused there when no
// program writes to it).
Leitura Le_E_Verifica(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo,
                      leitura::Leitor_Bloco primeiro);

}  // namespace tavrel::verificacao
