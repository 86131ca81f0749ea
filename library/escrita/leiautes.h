// The rows of every register type the library writes.
#pragma once

#include <span>
#include <string_view>

#include "tipos_leiaute.h"

namespace tavrel::leiautes {

extern const Leiaute R0000, RI001, RI050, RI051, RI075, RI100, RI150, RI155, RI156, RI200, RI250, RI256, RI350,
    RI355, RI356, RI990, RJ001, RJ930, RJ990, RM001, RM020, RM025, RM030, RM155, RM355, RM990, R9001, R9900, R9990,
    R9999;

// The rows above in the order of the register table's slots: 0000, I001, I050, ... 9999.
std::span<const Leiaute* const> Todos();

// The row of a register code; nullptr when the library writes no such register.
const Leiaute* Procura(std::string_view codigo);

}  // namespace tavrel::leiautes
