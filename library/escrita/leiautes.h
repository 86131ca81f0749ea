// The rows of every register type the library writes: one description per register (tipos_leiaute.h).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "tipos_leiaute.h"

namespace tavrel::leiautes {

// One row per register writer of the export list, named there: RI050 for RegistroI050.
#define TAVREL_ESCRITOR(nome, linha, ...) extern const Leiaute linha;
#include "exportacoes.def"

// How many rows there are: one per register writer of the export list. Whatever is kept per
// register type is sized by it.
inline constexpr std::size_t Quantos = 0
#define TAVREL_ESCRITOR(...) +1
#include "exportacoes.def"
    ;

// The rows in the order of the register table's slots: 0000, I001, I050, ... 9999.
std::span<const Leiaute* const> Todos();

// The row of a register code; nullptr when the library writes no such register.
const Leiaute* Procura(std::string_view codigo);

}  // namespace tavrel::leiautes
