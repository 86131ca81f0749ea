// `tavrel gerar`: one FCONT run driven by a CHAMADAS file.
#pragma once

#include <filesystem>

namespace tavrel::cli {

struct Opcoes_Gerar {
    std::filesystem::path chamadas;  // one register per line: |CODE|arg1|...|
    std::filesystem::path saida;     // where SPEDFCONT.txt, erro.txt and log.txt go
    std::filesystem::path entrada;   // where municipio.res is read from
};

// Exit codes of the program.
inline constexpr int Saida_Ok = 0;
inline constexpr int Saida_Recusados = 1;  // at least one register was refused
inline constexpr int Saida_Erro = 2;       // the run could not be made (missing file or directory)

int Gerar(const Opcoes_Gerar& opcoes);

}  // namespace tavrel::cli
