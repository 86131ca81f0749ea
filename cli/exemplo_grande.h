// `tavrel exemplo-grande N`: a valid CHAMADAS file with N journal entry items, for load and memory
// checks of `tavrel gerar`.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tavrel::cli {

void Escreve_Exemplo_Grande(std::FILE* saida, std::uint64_t itens);

}  // namespace tavrel::cli
