// tavrel: writes a SPED FCONT file from a text file of register calls, for users who have the data
// but no host program of their own, and for batch use.
#include "exemplo_grande.h"
#include "ferramentas.h"
#include "gerar.h"
#include "leiaute.h"
#include "terminal.h"
#include "verificar.h"
#include "verificacao.h"

#include <Tavrel.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace tavrel::cli;

// Each command's usage, shown by `tavrel COMANDO --help`; `tavrel --help` shows them all.
constexpr std::string_view Uso_Gerar =
    "  tavrel gerar CHAMADAS [--saida DIR] [--entrada DIR] [--codificacao windows-1252|utf-8]\n"
    "      Lê CHAMADAS (texto Windows-1252, uma chamada por linha: |CODIGO|arg1|arg2|...|, com os\n"
    "      argumentos na ordem da função RegistroCODIGO; linhas vazias e iniciadas por # são\n"
    "      ignoradas; - lê a entrada padrão) e grava SPEDFCONT.txt, erro.txt e log.txt em --saida\n"
    "      (padrão: diretório atual). As datas são lidas como dia/mês/ano em qualquer máquina.\n"
    "      --entrada é o diretório de municipio.res (padrão: o diretório do programa, ou o\n"
    "      diretório de dados instalado, ../share/tavrel a partir dele).\n"
    "      --codificacao utf-8 converte CHAMADAS de UTF-8 para Windows-1252 (uma linha com um\n"
    "      caractere que o Windows-1252 não tem é ignorada); sem ela, um CHAMADAS cujos bytes não\n"
    "      ASCII formam UTF-8 válido ganha um aviso.\n"
    "      O erro padrão nomeia cada chamada recusada (CHAMADAS:LINHA: REGISTRO recusado: e os\n"
    "      motivos) e cada linha ignorada, 20 ao todo; as demais são contadas. Um CHAMADAS sem\n"
    "      nenhuma chamada (vazio, ou só linhas vazias e comentários) não inicia a geração: os\n"
    "      arquivos de --saida ficam como estavam.\n"
    "      Código de saída: 0 cada chamada virou uma linha do arquivo; 1 registro recusado, linha\n"
    "      ignorada ou CHAMADAS sem nenhuma chamada; 2 arquivo ou diretório ausente, CHAMADAS é um\n"
    "      dos arquivos de saída, ou --saida não aceita arquivos novos (a mensagem diz por quê, e\n"
    "      nenhuma chamada é feita); 3 um arquivo de saída não pôde ser gravado (disco cheio, sem\n"
    "      permissão).\n";
constexpr std::string_view Uso_Leiaute =
    "  tavrel leiaute [CODIGO]\n"
    "      Mostra os campos do registro CODIGO (número na linha, nome no leiaute, natureza,\n"
    "      tamanho, rótulo e verificações), na ordem dos argumentos da função RegistroCODIGO;\n"
    "      sem CODIGO, lista os registros.\n";
constexpr std::string_view Uso_Verificar =
    "  tavrel verificar (ARQUIVO [--entrada DIR] [--sem REGRA[,REGRA...]] | --regras) [--json]\n"
    "      Confere um arquivo FCONT pronto (deste ou de outro programa; - lê a entrada padrão) e\n"
    "      lista cada achado como ARQUIVO:LINHA: erro: ... [regra], depois um resumo; --json dá um\n"
    "      objeto JSON por linha. --entrada é o diretório de municipio.res (padrão: como em gerar).\n"
    "      --sem desliga as regras nomeadas (a opção pode se repetir). --regras lista as regras:\n"
    "      nome, gravidade, família, rótulo e etiqueta de confiança das regras publicadas que segue,\n"
    "      descrição.\n"
    "      Código de saída: 0 sem erros (avisos permitidos); 1 com erros; 2 arquivo ilegível (ou\n"
    "      FIFO sem quem escreva nele), regra desconhecida em --sem, ou relatório que não pôde ser\n"
    "      escrito na saída padrão.\n";
constexpr std::string_view Uso_Exemplo_Grande =
    "  tavrel exemplo-grande N\n"
    "      Escreve na saída padrão um arquivo CHAMADAS válido com N partidas (I250).\n";
constexpr std::string_view Uso_Versao =
    "  tavrel --version | --versao\n"
    "      Mostra a versão do programa e a da biblioteca carregada.\n";

void Mostra_Uso(std::FILE* destino, std::string_view comando = {}) {
    std::fputs("Uso:\n", destino);
    for (const std::string_view uso : {Uso_Gerar, Uso_Leiaute, Uso_Verificar, Uso_Exemplo_Grande, Uso_Versao}) {
        if (comando.empty() || uso.starts_with("  tavrel " + std::string(comando) + " "))
            std::fwrite(uso.data(), 1, uso.size(), destino);
    }
}

bool Pede_Ajuda(std::string_view argumento) {
    return argumento == "--help" || argumento == "-h" || argumento == "--ajuda";
}

int Erro_De_Uso(const std::string& mensagem) {
    std::fprintf(stderr, "tavrel: %s\n\n", mensagem.c_str());
    Mostra_Uso(stderr);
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
        } else if (argumento == "--codificacao") {
            const std::string_view nome = i + 1 < argc ? argv[++i] : "";
            if (nome == "utf-8" || nome == "UTF-8" || nome == "utf8")
                opcoes.codificacao = Codificacao::UTF8;
            else if (nome == "windows-1252" || nome == "WINDOWS-1252" || nome == "cp1252")
                opcoes.codificacao = Codificacao::Windows_1252;
            else
                return Erro_De_Uso("--codificacao recebe windows-1252 ou utf-8");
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

int Comando_Verificar(int argc, char** argv) {
    Opcoes_Verificar opcoes;
    opcoes.entrada = Diretorio_Dos_Municipios(argv[0]);
    bool tem_arquivo = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argumento = argv[i];
        if (argumento == "--entrada") {
            if (i + 1 >= argc) return Erro_De_Uso("--entrada precisa de um diretório");
            opcoes.entrada = argv[++i];
        } else if (argumento == "--json") {
            opcoes.json = true;
        } else if (argumento == "--regras") {
            opcoes.regras = true;
        } else if (argumento == "--sem") {
            if (i + 1 >= argc) return Erro_De_Uso("--sem precisa de um ou mais nomes de regra, separados por vírgula");
            std::string_view nomes = argv[++i];
            while (true) {
                const size_t virgula = nomes.find(',');
                const std::string_view nome = nomes.substr(0, virgula);
                if (tavrel::verificacao::Procura_Regra(nome) == nullptr)
                    return Erro_De_Uso("regra desconhecida: \"" + std::string(nome) +
                                       "\"; tavrel verificar --regras lista as regras");
                opcoes.sem.emplace_back(nome);
                if (virgula == std::string_view::npos) break;
                nomes.remove_prefix(virgula + 1);
            }
        } else if (argumento.starts_with("--") || tem_arquivo) {
            return Erro_De_Uso((tem_arquivo ? "mais de um arquivo: " : "opção desconhecida: ") + std::string(argumento));
        } else {
            opcoes.arquivo = argv[i];
            tem_arquivo = true;
        }
    }
    if (opcoes.regras && tem_arquivo)
        return Erro_De_Uso("--regras lista as regras e não verifica arquivo: " + opcoes.arquivo.string());
    if (!opcoes.regras && !tem_arquivo) return Erro_De_Uso("falta o arquivo a verificar");
    return Verificar(opcoes);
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

int Comando_Leiaute(int argc, char** argv) {
    if (argc > 3) return Erro_De_Uso("leiaute recebe no máximo um código de registro");
    std::string codigo = argc == 3 ? argv[2] : "";
    for (char& c : codigo) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (argc == 2) {
        Lista_Leiautes(stdout);
    } else if (!Mostra_Leiaute(stdout, codigo)) {
        std::fprintf(stderr, "tavrel: registro desconhecido \"%s\"; tavrel leiaute lista os registros\n", argv[2]);
        return Saida_Erro;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? Saida_Ok : Saida_Erro;
}

struct Comando {
    std::string_view nome;
    int (*executa)(int argc, char** argv);
};
constexpr Comando Comandos[] = {
    {"gerar", Comando_Gerar},
    {"leiaute", Comando_Leiaute},
    {"exemplo-grande", Comando_Exemplo_Grande},
    {"verificar", Comando_Verificar},
};

}  // namespace

int main(int argc, char** argv) {
    // A calls file is data: its dates are day/month/year and the statistics' decimals a comma on
    // every machine, whatever the user's regional settings say.
    tavrel::ferramentas::Usa_Convencoes_Brasileiras();
    const std::string_view comando = argc > 1 ? argv[1] : "";
    for (const Comando& c : Comandos) {
        if (c.nome != comando) continue;
        for (int i = 2; i < argc; ++i) {
            if (!Pede_Ajuda(argv[i])) continue;
            Mostra_Uso(stdout, comando);
            return Saida_Ok;
        }
        return c.executa(argc, argv);
    }
    if (comando == "--version" || comando == "--versao") {
        // The program's version is the header's it was built with; the library's is the loaded one's.
        std::printf("tavrel %s (biblioteca Tavrel %s, Info_Versao %d)\n", TAVREL_VERSAO, Tavrel_Versao(), Info_Versao());
        return Saida_Ok;
    }
    if (Pede_Ajuda(comando)) {
        Mostra_Uso(stdout);
        return Saida_Ok;
    }
    return Erro_De_Uso(comando.empty() ? "falta o comando" : "comando desconhecido: " + std::string(comando));
}
