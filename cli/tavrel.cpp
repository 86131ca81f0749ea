// tavrel: writes a SPED FCONT file from a text file of register calls, for users who have the data
// but no host program of their own, and for batch use.
#include "exemplo_grande.h"
#include "gerar.h"
#include "terminal.h"

#include <Tavrel.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace tavrel::cli;

constexpr const char* Uso =
    "Uso:\n"
    "  tavrel gerar CHAMADAS [--saida DIR] [--entrada DIR]\n"
    "      Lê CHAMADAS (texto Latin-1, uma chamada por linha: |CODIGO|arg1|arg2|...|, com os\n"
    "      argumentos na ordem da função RegistroCODIGO; linhas vazias e iniciadas por # são\n"
    "      ignoradas) e grava SPEDFCONT.txt, erro.txt e log.txt em --saida (padrão: diretório atual).\n"
    "      --entrada é o diretório de municipio.res (padrão: o diretório do programa, ou o diretório\n"
    "      de dados instalado, ../share/tavrel a partir dele).\n"
    "      Código de saída: 0 tudo gravado; 1 algum registro recusado; 2 arquivo ou diretório ausente.\n"
    "  tavrel exemplo-grande N\n"
    "      Escreve na saída padrão um arquivo CHAMADAS válido com N partidas (I250).\n"
    "  tavrel --versao\n";

int Erro_De_Uso(const std::string& mensagem) {
    std::fprintf(stderr, "tavrel: %s\n\n%s", mensagem.c_str(), Uso);
    return Saida_Erro;
}

int Comando_Gerar(int argc, char** argv) {
    Opcoes_Gerar opcoes;
    opcoes.saida = ".";
    opcoes.entrada = Diretorio_Dos_Municipios(argv[0]);
    bool tem_chamadas = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argumento = argv[i];
        if (argumento == "--saida" || argumento == "--entrada") {
            if (i + 1 >= argc) return Erro_De_Uso(std::string(argumento) + " precisa de um diretório");
            (argumento == "--saida" ? opcoes.saida : opcoes.entrada) = argv[++i];
        } else if (argumento.starts_with("--")) {
            return Erro_De_Uso("opção desconhecida: " + std::string(argumento));
        } else if (tem_chamadas) {
            return Erro_De_Uso("mais de um arquivo de chamadas: " + std::string(argumento));
        } else {
            opcoes.chamadas = argv[i];
            tem_chamadas = true;
        }
    }
    if (!tem_chamadas) return Erro_De_Uso("falta o arquivo de chamadas");
    return Gerar(opcoes);
}

int Comando_Exemplo_Grande(int argc, char** argv) {
    if (argc != 3) return Erro_De_Uso("exemplo-grande recebe o número de partidas");
    std::uint64_t itens = 0;
    const char* fim = argv[2] + std::strlen(argv[2]);
    const auto [parou, erro] = std::from_chars(argv[2], fim, itens);
    if (erro != std::errc{} || parou != fim) return Erro_De_Uso("número de partidas inválido: " + std::string(argv[2]));
    Modo_Binario(stdout);
    Escreve_Exemplo_Grande(stdout, itens);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? Saida_Ok : Saida_Erro;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view comando = argc > 1 ? argv[1] : "";
    if (comando == "gerar") return Comando_Gerar(argc, argv);
    if (comando == "exemplo-grande") return Comando_Exemplo_Grande(argc, argv);
    if (comando == "--versao") {
        std::printf("tavrel, biblioteca Tavrel versão %d\n", Info_Versao());
        return Saida_Ok;
    }
    if (comando == "--ajuda" || comando == "-h" || comando == "--help") {
        std::fputs(Uso, stdout);
        return Saida_Ok;
    }
    return Erro_De_Uso(comando.empty() ? "falta o comando" : "comando desconhecido: " + std::string(comando));
}
