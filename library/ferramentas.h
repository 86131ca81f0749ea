// What the tools need beyond Tavrel.h. The project's own programs (tavrel) link the library's static
// core and reach the library through the exports and through these functions, which no host gets:
// they serve a program whose data file must mean the same on every machine, and which reports what
// a run wrote. Like the exports, each takes the library's lock and lets no exception out.
#pragma once

#include <cstdint>

namespace tavrel::ferramentas {

// From now on, for the whole process, dates are read and the statistics' decimals written under
// Brazilian regional conventions (day/month/year with "/", time with ":", decimal comma), whatever
// the machine's settings are (LANG, LC_ALL, LC_TIME, LC_NUMERIC, the Windows user's settings). A
// date that does not read so is refused by its writer as ever, never read in another order. A run
// under way rereads its settings at its next date.
void Usa_Convencoes_Brasileiras() noexcept;

// The counts of the last run started, as its register table has them; they stay after
// Finaliza_SPEDFCONT until the next start.
struct Contagens {
    std::int64_t linhas = 0;      // lines the register writers put in SPEDFCONT.txt
    std::int64_t recusados = 0;   // register calls refused, for their content or an unwritable line
    std::int64_t observados = 0;  // register calls that left observations in erro.txt
};
Contagens Contagens_Da_Execucao() noexcept;

}  // namespace tavrel::ferramentas
