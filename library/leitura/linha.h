// A line of the file, split in place: what the reader hands its client (every rule of the checker).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "leitura/perfis.h"

namespace tavrel::leitura {

// No line of the layout comes near this: a longer one is handed over by its start, and the rest of it
// skipped.
constexpr size_t Maximo_Linha = 64 * 1024;

struct Linha {
    std::uint64_t numero = 0;
    std::string_view texto;        // without its line end (LF, or CR LF); a CR elsewhere stays
    bool longa = false;            // beyond Maximo_Linha: texto is only its start
    bool sintaxe = false;          // starts and ends with "|"
    std::string_view codigo;       // the first field
    const Perfil* perfil = nullptr;  // null: no register of the profiles read with
    size_t quantos = 0;            // fields, REG included
    bool completa = false;         // as many fields as the row: the field rules may read them
    // Found while the bars are sought, so that the rules that look for such bytes skip the lines
    // without any (nearly all): a byte below 0x20 or 0x7F; a byte beyond ASCII. Set for lines with
    // their bars only.
    bool controle = false, nao_ascii = false;
    std::array<std::string_view, Maximo_Campos_Lidos> campos;  // campos[0] is REG

    // By the field's number in the line, REG being 1.
    std::string_view Campo(int n) const { return campos[static_cast<size_t>(n - 1)]; }
    bool Do_Registro(const Leiaute& l) const { return perfil != nullptr && perfil->leiaute == &l; }
};

}  // namespace tavrel::leitura
