// A command's arguments read the GNU way: --nome valor, --nome=valor, flags, "--" ending the
// options, and --help (-h, --ajuda) wherever it stands among them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrel::cli {

struct Opcao {
    std::string_view nome;   // without the leading "--"
    std::string_view valor;  // what its value is, for a message ("um diretório"); empty: a flag
    std::string_view curto = {};  // its one-letter spelling ("-o"), if it has one: -o VALOR
};

struct Argumentos {
    std::vector<std::pair<std::string_view, std::string_view>> opcoes;  // name and value, as given
    std::vector<std::string_view> operandos;                            // in order; "-" is one
    bool ajuda = false;
    std::string erro;  // the first problem met, one line; empty when there was none
};

// Reads argv[primeiro] onwards against the command's options. An unknown option, a flag given a
// value or an option without its value is the error; help asked for anywhere before "--" counts
// even then.
Argumentos Le_Argumentos(int argc, char** argv, int primeiro, std::span<const Opcao> opcoes);

// True for --help, -h and --ajuda.
bool Pede_Ajuda(std::string_view argumento);

}  // namespace tavrel::cli
