// The three line lists of a register call and the two ways a call ends: its line appended to the
// FCONT file, or the refused register recorded in erro.txt.
#pragma once

#include <string>
#include <string_view>

#include "lista.h"

namespace tavrel {

// Appends the line to SPEDFCONT.txt and, when there are observations, the register's block to
// erro.txt; empties the lists. True only when the line reached the file; when it did not, the file
// is as the call found it. Out of memory it throws before it writes anything.
bool Trata_SPEDFCONT(std::string_view linha);
// The same for text that already ends with CR LF, as the writers build theirs: no copy. The text
// may hold several lines, which then reach the file all together or not at all.
bool Trata_Linha_Terminada(std::string_view linha_com_fim);

// Records the refused register (its log, errors and observations) in erro.txt; empties the lists.
// Out of memory it throws before it writes anything.
void Grava_Erros(Lista& erros);

// Empties the three lists and the one given.
void Esvazia_Listas(Lista& erros) noexcept;

// The message of a file that could not be written, before its path: shown, kept as the refusal's
// reason, and what hosts look for.
inline constexpr std::string_view Falha_De_Escrita = "Erro ao tentar escrever no arquivo ";

// Appends text to a file, all of it or nothing; on failure shows the write message for that path.
// True when written.
bool Acrescenta_Ou_Avisa(const std::string& caminho, std::string_view conteudo) noexcept;

}  // namespace tavrel
