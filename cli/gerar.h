// `tavrel gerar`: one FCONT run driven by a CHAMADAS file.
#pragma once

#include <filesystem>

namespace tavrel::cli {

// The text of the calls file. Windows-1252 goes to the library as it is; UTF-8 is converted first.
enum class Codificacao { Windows_1252, UTF8 };

struct Opcoes_Gerar {
    std::filesystem::path chamadas;  // one register per line: |CODE|arg1|...|; "-" is standard input
    std::filesystem::path saida;     // where SPEDFCONT.txt, erro.txt and log.txt go
    std::filesystem::path entrada;   // where municipio.res is read from
    Codificacao codificacao = Codificacao::Windows_1252;
    // Nobody reads the files between two calls of this host, so its run holds them open
    // (Define_Modo_Continuo); --por-chamada gives back the library's default, a file opened and
    // closed by every call.
    bool por_chamada = false;
};

// Exit codes of the program.
inline constexpr int Codigo_Ok = 0;
inline constexpr int Codigo_Recusados = 1;       // a register was refused or a line ignored
inline constexpr int Codigo_Erro = 2;            // the run could not be made (missing file or directory)
inline constexpr int Codigo_Falha_Escrita = 3;   // an output file could not be written; wins over 1

int Gerar(const Opcoes_Gerar& opcoes);

}  // namespace tavrel::cli
