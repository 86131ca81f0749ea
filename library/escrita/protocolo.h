// The register writer protocol, written once: guard, heading, formatting with echo, occurrence rule,
// checks, observation count, write or refuse, counters. A register is a Leiaute row (leiautes.cpp);
// the few registers that depart from the common path name a Desvio that the protocol applies.
#pragma once

#include <initializer_list>

#include "tipos_leiaute.h"

namespace tavrel {

// Runs the protocol for one call. Missing arguments (fewer than the fields) read as empty text.
int Escreve_Registro(const Leiaute& leiaute, std::initializer_list<const char*> argumentos);

}  // namespace tavrel
