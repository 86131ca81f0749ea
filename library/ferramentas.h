// What the tools need beyond Tavrel.h, in one place. The project's own programs (tavrel) link the
// library's static core and reach the library through the exports, the export list, and this
// header, which no host gets: the functions below serve a program whose data file must mean the
// same on every machine and which reports what a run wrote, and the headers it includes are the
// parts of the library a tool reads as they are: the register rows (for `tavrel leiaute`), the
// checker with its options, inputs and report forms (for `tavrel verificar`), the reader of files
// line by line with the rows' profiles (leitura/leitor.h, the checker's own), the turning of a read
// FCONT file back into its calls (leitura/chamadas.h, for `tavrel chamadas`), and the reading of
// 8-bit text as Windows-1252. Like the exports, each function here takes the library's lock where it
// touches the run, and lets no exception out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "escrita/leiautes.h"
#include "leitura/chamadas.h"
#include "leitura/leitor.h"
#include "verificacao.h"
#include "verificacao/entradas.h"
#include "windows_1252.h"

namespace tavrel::ferramentas {

// From now on, for the whole process, dates are read and the statistics' decimals written under
// Brazilian regional conventions (day/month/year with "/", time with ":", decimal comma), whatever
// the machine's settings are (LANG, LC_ALL, LC_TIME, LC_NUMERIC, the Windows user's settings). A
// date that does not read so is refused by its writer as ever, never read in another order. A run
// under way rereads its settings at its next date.
void Usa_Convencoes_Brasileiras() noexcept;

// The writes of a run that failed, for one output file: the path as the library names it (8-bit
// text) and how many.
struct Falhas_Escrita {
    std::string caminho;
    std::int64_t vezes = 0;
};

// The counts of the last run started, as its register table and its state have them; they stay after
// Finaliza_SPEDFCONT until the next start.
struct Contagens {
    std::int64_t linhas = 0;      // lines the register writers put in SPEDFCONT.txt
    std::int64_t recusados = 0;   // register calls refused, for their content or an unwritable line
    std::int64_t observados = 0;  // register calls that left observations in erro.txt
    std::array<Falhas_Escrita, 3> falhas;  // SPEDFCONT.txt, erro.txt, log.txt
};
Contagens Contagens_Da_Execucao() noexcept;

// Why the calling thread's last register call answered -1: its content was refused (erro.txt has it),
// or its line could not reach SPEDFCONT.txt (the presenter was told).
// Nenhuma: no reason was recorded (no run, or no memory to record it).
enum class Tipo_Recusa : std::uint8_t { Nenhuma, Conteudo, Escrita };
Tipo_Recusa Tipo_Da_Ultima_Recusa() noexcept;

// The name a host knows a row's field check by: the exported validator that is that function, or
// the date check the writer runs on DDMMAAAA fields; empty for a check of the row's own.
std::string_view Nome_Da_Checagem(bool (*aceita)(std::string_view valor));

// Checks the file at caminho, or standard input when caminho is "-".
verificacao::Leitura Verifica_Caminho(const std::string& caminho, const verificacao::Opcoes& opcoes,
                                      verificacao::Relator& relator, verificacao::Resumo& resumo);

// Reads the file at caminho, or standard input when caminho is "-", with the checker's reader: each
// line split in place and, with perfis (leitura::Os_Perfis() for an FCONT file), matched to its
// register's row, then handed to trata, which answers false to stop.
leitura::Leitura Le_Caminho(const std::string& caminho, const leitura::Perfis* perfis, leitura::Trata_Linha trata,
                            void* contexto);
// The same with a callable taking the line: Le_Caminho(caminho, &leitura::Os_Perfis(), [&](const
// leitura::Linha& l) { ... }).
template <typename F>
leitura::Leitura Le_Caminho(const std::string& caminho, const leitura::Perfis* perfis, F&& cada) {
    return Le_Caminho(caminho, perfis, leitura::Chama<std::remove_reference_t<F>>, leitura::Contexto(cada));
}

// The codes of the municipality list municipio.res in diretorio, as the writer judges COD_MUN by
// them; false when the list cannot be read.
bool Le_Municipios(const std::string& diretorio, std::vector<std::string>& codigos);

// True when the open file (a descriptor on POSIX, a HANDLE on Windows) and the file at the path are
// one and the same.
bool Aberto_No_Caminho(std::intptr_t aberto, const std::string& caminho);

}  // namespace tavrel::ferramentas
