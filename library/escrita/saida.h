// The three line lists of a register call and the two ways a call ends: its line appended to the
// FCONT file, or the refused register recorded in erro.txt.
#pragma once

#include <string>
#include <string_view>

#include "estado.h"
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

// Appends text to one of the run's files, all of it or nothing, in the run's mode: the file opened
// and closed around the write (per call), or held open (continuous). On failure counts it and shows
// the write message for that path. True when written.
bool Acrescenta_Ou_Avisa(Arquivo_Saida arquivo, std::string_view conteudo) noexcept;

// The end of a continuous run: each file held open is checked to be still the one at its path (a
// file another program deleted or replaced meanwhile has lost the run's lines, and is reported as
// a failed write with its own message), then closed (a close the system reports failed is a failed
// write too). Nothing to do in a per-call run.
void Fecha_Saidas() noexcept;

// The message of a file that another program deleted or replaced during a continuous run.
inline constexpr std::string_view Arquivo_Substituido = "Arquivo apagado ou substituído por outro programa durante a geração: ";

}  // namespace tavrel
