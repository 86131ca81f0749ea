// The table of register types of a run: code, block, occurrence class, required flag and the
// counters per type, filled from the register rows (leiautes.h) at each start. Its slot order is
// the order of the statistics rows and of the 9900 lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel {

struct Info_Registro {
    std::string Codigo;
    std::string Bloco;
    std::int32_t Qtd_Gravados = 0;
    std::int32_t Qtd_Rejeitados = 0;
    std::int32_t Qtd_Observados = 0;
    bool Obrigatorio = false;
    std::string Ocorrencia;  // read by Registro0000's single-occurrence check only
};

inline constexpr int Total_Slots = 181;

// Slot 0 never gets a code: a code not in the table is counted there.
extern std::array<Info_Registro, Total_Slots> Tabela_Registros;

// The first slot whose code equals the text exactly; 0 when none does.
int Indice_Registro(std::string_view codigo);

void Inicializa_Tabela();

// The lines of the block (of the file, for '\0') that the register writers put in the file.
long long Linhas_Gravadas(char bloco);

}  // namespace tavrel
