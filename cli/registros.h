// The writers that a CHAMADAS line can name, found by register code.
#pragma once

#include <cstddef>
#include <string_view>

namespace tavrel::cli {

struct Registro {
    std::string_view codigo;  // "0000", "I050", ... as written after the first "|"
    std::size_t argumentos;   // how many texts the writer takes
    // The writer, kept under a neutral function-pointer type; `repassa` knows its real type.
    void (*escritor)();
    int (*repassa)(void (*escritor)(), const char* const* argumentos);

    // Calls the writer with exactly `argumentos` NUL-terminated Latin-1 texts.
    int Chama(const char* const* textos) const { return repassa(escritor, textos); }
};

// The writer of a register code (exact, case-sensitive), or nullptr when no writer has that code.
const Registro* Procura_Registro(std::string_view codigo);

}  // namespace tavrel::cli
