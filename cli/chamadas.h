// `tavrel chamadas`: an FCONT file read back into the calls file that `tavrel gerar` turns into it
// again.
#pragma once

#include <filesystem>
#include <string>

namespace tavrel::cli {

struct Opcoes_Chamadas {
    std::filesystem::path arquivo;   // the FCONT file; "-" is standard input
    std::filesystem::path saida;     // the calls file; empty: standard output
    std::filesystem::path entrada;   // where municipio.res is read from (COD_MUN judged as the writer does)
    bool retifica = false;
    std::string recibo;              // with retifica: the receipt of the file rectified
};

// Exit code: Codigo_Ok when every line became a call the writer takes as it is; Codigo_Recusados
// when a line could not be read as a register or a field will be refused or changed by the writer
// (each named on standard error); Codigo_Erro when the file cannot be read or is no FCONT file, the
// output is one of the inputs or cannot be written, or the rectification cannot be declared.
int Chamadas(const Opcoes_Chamadas& opcoes);

}  // namespace tavrel::cli
