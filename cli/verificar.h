// `tavrel verificar`: the library's checker of finished FCONT files, for a terminal or a script.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::cli {

struct Opcoes_Verificar {
    std::filesystem::path arquivo;  // the FCONT file to check; "-" is standard input
    std::filesystem::path entrada;  // where municipio.res is read from
    bool json = false;              // one JSON object per line instead of the compiler form
    bool regras = false;            // list the rules instead of checking a file
    std::vector<std::string> sem;   // names of the rules turned off, each one a rule of the checker
};

// Exit code: Codigo_Ok without errors (warnings allowed), Codigo_Recusados with errors, Codigo_Erro
// when the file or the municipality list cannot be read, the file is a FIFO that nobody writes to
// or standard output itself, or the report cannot be written to standard output. With regras, the
// listing of the rules, Codigo_Ok unless it cannot be written.
int Verificar(const Opcoes_Verificar& opcoes);

}  // namespace tavrel::cli
