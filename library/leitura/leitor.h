// The reader every part of the library that reads a SPED file shares (the checker, the reading of
// FCONT files back into calls, the converter of ECD files): the file in blocks through the platform
// seam, cut into lines, each line split in place and, given profiles, matched to its register's
// row. What a line means is its client's business; the reader only hands each one over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "leitura/linha.h"
#include "leitura/perfis.h"

namespace tavrel::leitura {

// Sem_Escritor: a FIFO that no program has open for writing, refused at once rather than waited for.
enum class Leitura : std::uint8_t { Lido, Inexistente, Diretorio, Sem_Permissao, Sem_Escritor, Falha };

// Why the file could not be read, as the reports say it (8-bit text).
std::string_view Descreve(Leitura leitura);

// How a block is read: plataforma::Le_Bloco, or Le_Primeiro_Bloco for the first block of a file
// Abre_Leitura opened (a FIFO that no program writes to is refused there).
using Leitor_Bloco = std::ptrdiff_t (*)(std::intptr_t arquivo, char* destino, std::size_t capacidade);

// Handed each line in turn; the line and its texts are valid only during the call. False stops the
// reading there.
using Trata_Linha = bool (*)(void* contexto, const Linha& linha);

// Reads the open file (plataforma::Abre_Leitura, Abre_Entrada_Padrao) from where it stands to its
// end and hands every line to trata: a last line without its line end is a line all the same. Each
// line with its bars at both ends is split in place; with perfis, its first field is looked up
// there (null: lines are only split, none has a profile). primeiro reads the first block (null: as
// every other, plataforma::Le_Bloco). Lido also when trata stopped it; the caller closes the file.
Leitura Le_Aberto(std::intptr_t arquivo, const Perfis* perfis, Trata_Linha trata, void* contexto,
                  Leitor_Bloco primeiro = nullptr);

// A callable's call through Trata_Linha: cada takes the line and answers false to stop, or nothing
// to read on to the end.
template <typename F>
bool Chama(void* cada, const Linha& linha) {
    F& f = *static_cast<F*>(cada);
    if constexpr (std::is_void_v<std::invoke_result_t<F&, const Linha&>>) {
        f(linha);
        return true;
    } else {
        return f(linha);
    }
}

// The callable as Trata_Linha's context.
template <typename F>
void* Contexto(F& cada) {
    return const_cast<void*>(static_cast<const void*>(&cada));
}

// The same with a callable: Le_Aberto(arquivo, &perfis, [&](const Linha& l) { ... }).
template <typename F>
Leitura Le_Aberto(std::intptr_t arquivo, const Perfis* perfis, F&& cada, Leitor_Bloco primeiro = nullptr) {
    return Le_Aberto(arquivo, perfis, Chama<std::remove_reference_t<F>>, Contexto(cada), primeiro);
}

}  // namespace tavrel::leitura
