// The reader of a file already open, for the entry points that open it themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plataforma/plataforma.h"
#include "verificacao.h"

namespace tavrel::verificacao {

// primeiro: how the first block is read (a FIFO this library opened is refused there when no
// program writes to it).
Leitura Le_E_Verifica(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo,
                      std::ptrdiff_t (*primeiro)(std::intptr_t, char*, std::size_t));

Leitura Leitura_De(plataforma::Falha_Abertura falha);

struct Fecha_Ao_Sair {
    std::intptr_t arquivo;
    ~Fecha_Ao_Sair() {
        if (arquivo != plataforma::Leitura_Invalida) plataforma::Fecha_Leitura(arquivo);
    }
};

}  // namespace tavrel::verificacao
