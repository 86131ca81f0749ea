// tavrel: writes a SPED FCONT file from a text file of register calls, for users who have the data
// but no host program of their own, and for batch use.
#include "chamadas.h"
#include "exemplo_grande.h"
#include "ferramentas.h"
#include "gerar.h"
#include "leiaute.h"
#include "opcoes.h"
#include "terminal.h"
#include "verificar.h"

#include <Tavrel.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace {

using namespace tavrel::cli;

// Each command's usage, shown by `tavrel COMANDO --help`; `tavrel --help` shows them all.
constexpr std::string_view Uso_Gerar =
    "  tavrel gerar CHAMADAS [--saida DIR] [--entrada DIR] [--codificacao windows-1252|utf-8] [--por-chamada]\n"
    "      Lê CHAMADAS (texto Windows-1252, uma chamada por linha: |CODIGO|arg1|arg2|...|, com os\n"
    "      argumentos na ordem da função RegistroCODIGO; linhas vazias e iniciadas por # são\n"
    "      ignoradas; - lê a entrada padrão) e grava SPEDFCONT.txt, erro.txt e log.txt em --saida\n"
    "      (padrão: diretório atual). As datas são lidas como dia/mês/ano em qualquer máquina.\n"
    "      --entrada é o diretório de municipio.res (padrão: o diretório do programa, ou o\n"
    "      diretório de dados instalado, ../share/tavrel a partir dele).\n"
    "      --codificacao utf-8 converte CHAMADAS de UTF-8 para Windows-1252 (uma linha com um\n"
    "      caractere que o Windows-1252 não tem é ignorada); sem ela, um CHAMADAS cujos bytes não\n"
    "      ASCII formam UTF-8 válido ganha um aviso.\n"
    "      Os três arquivos ficam abertos do primeiro registro ao fim da geração (outros programas\n"
    "      podem lê-los enquanto isso); --por-chamada os abre e fecha a cada chamada, como a\n"
    "      biblioteca faz por padrão: o mesmo conteúdo, mais devagar.\n"
    "      O erro padrão nomeia cada chamada recusada (CHAMADAS:LINHA: REGISTRO recusado: e os\n"
    "      motivos) e cada linha ignorada, 20 ao todo; as demais são contadas. Um CHAMADAS sem\n"
    "      nenhuma chamada (vazio, ou só linhas vazias e comentários) não inicia a geração: os\n"
    "      arquivos de --saida ficam como estavam.\n"
    "      Código de saída: 0 cada chamada virou uma linha do arquivo; 1 registro recusado, linha\n"
    "      ignorada ou CHAMADAS sem nenhuma chamada; 2 arquivo ou diretório ausente, CHAMADAS é um\n"
    "      dos arquivos de saída, ou --saida não aceita arquivos novos (a mensagem diz por quê, e\n"
    "      nenhuma chamada é feita); 3 um arquivo de saída não pôde ser gravado (disco cheio, sem\n"
    "      permissão).\n";
// Each usage text must begin with two blanks, "tavrel", the command's name and a blank, since
// Mostra_Uso and Erro_De_Uso pick texts by that prefix. Its first line must hold the whole
// synopsis, because Erro_De_Uso prints up to the first line break.
constexpr std::string_view Uso_Chamadas =
    "  tavrel chamadas FCONT [-o CHAMADAS] [--retificadora RECIBO] [--entrada DIR]\n"
    "      Lê um arquivo FCONT pronto (deste ou de outro programa; - lê a entrada padrão) e escreve o\n"
    "      arquivo de chamadas que tavrel gerar transforma nele de novo: para um arquivo desta\n"
    "      biblioteca, o mesmo SPEDFCONT.txt byte a byte. Datas regionais saem DD/MM/AAAA; o bloco 9 e\n"
    "      os X990 saem como chamadas sem argumentos, que a biblioteca recalcula; comentários (#)\n"
    "      dizem o que cada bloco traz. -o (--saida) grava em CHAMADAS, nunca no arquivo lido (padrão:\n"
    "      a saída padrão). --retificadora põe TIPO_ESCRIT 1 e NRO_REC_ANTERIOR RECIBO no M020.\n"
    "      O erro padrão nomeia cada linha que não é um registro (ARQUIVO:LINHA: e por quê; a linha\n"
    "      fica de fora) e cada campo que o gravador recusará ou mudará (ARQUIVO:LINHA: campo NOME:\n"
    "      o que ele fará). --entrada é o diretório de municipio.res (padrão: como em gerar).\n"
    "      Código de saída: 0 cada linha virou uma chamada que o gravador aceita como está; 1 linha\n"
    "      não convertida ou campo recusado ou mudado; 2 arquivo ilegível, primeira linha que não é\n"
    "      |0000|LALU|, saída que é o arquivo lido ou não pôde ser gravada, RECIBO que o M020 não\n"
    "      guarda ou arquivo sem M020 com --retificadora.\n";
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
    "      --sem desliga as regras nomeadas (a opção pode se repetir). --regras lista as regras, uma\n"
    "      por linha, em colunas: nome, gravidade, família, etiqueta, os rótulos das regras\n"
    "      publicadas que segue e a descrição. A etiqueta diz de onde vem a regra publicada:\n"
    "        [V]        lida num texto oficial\n"
    "        [C]        duas fontes independentes concordam\n"
    "        [K]        da família de leiautes (a ECD), não confirmada\n"
    "        [?]        desconhecida\n"
    "        [leiaute]  do leiaute do registro\n"
    "      Um rótulo (A.2, C.7, D.1, R-I155-SALDO, I075) é o de uma regra publicada na referência\n"
    "      das regras, regras.md (em share/doc/tavrel instalado, em doc/ nas fontes), que diz o que\n"
    "      cada rótulo nomeia e o endereço das fontes públicas que ele cita.\n"
    "      Código de saída: 0 sem erros (avisos permitidos); 1 com erros; 2 arquivo ilegível (ou\n"
    "      FIFO sem quem escreva nele), regra desconhecida em --sem, ou relatório que não pôde ser\n"
    "      escrito na saída padrão.\n";
constexpr std::string_view Uso_Exemplo_Grande =
    "  tavrel exemplo-grande N\n"
    "      Escreve na saída padrão um arquivo CHAMADAS válido com N partidas (I250).\n";
constexpr std::string_view Uso_Versao =
    "  tavrel --version | --versao\n"
    "      Mostra a versão do programa e a da biblioteca carregada.\n";

// Without a command it prints every usage text. The blank that closes the prefix makes the name
// match as a whole word, so a name that merely begins another one would not select it.
void Mostra_Uso(std::FILE* destino, std::string_view comando = {}) {
    std::fputs("Uso:\n", destino);
    for (const std::string_view uso : {Uso_Gerar, Uso_Chamadas, Uso_Leiaute, Uso_Verificar, Uso_Exemplo_Grande, Uso_Versao}) {
        if (comando.empty() || uso.starts_with("  tavrel " + std::string(comando) + " "))
            std::fwrite(uso.data(), 1, uso.size(), destino);
    }
    std::fputs("Uma opção com valor se escreve --opcao VALOR ou --opcao=VALOR; -- termina as opções (o que\n"
               "vem depois é operando, mesmo que comece por -).\n",
               destino);
}

// A usage error, as GNU tools give it: one line naming the problem, the command's synopsis (every
// command's, for the program itself) and where the whole usage is.
int Erro_De_Uso(std::string_view comando, const std::string& problema) {
    std::fprintf(stderr, "tavrel: %s\n", problema.c_str());
    // With no command the prefix is just "  tavrel ", which every text starts with, so all the
    // synopses are listed.
    const std::string prefixo = comando.empty() ? "  tavrel " : "  tavrel " + std::string(comando) + " ";
    bool primeira = true;
    for (const std::string_view uso : {Uso_Gerar, Uso_Chamadas, Uso_Leiaute, Uso_Verificar, Uso_Exemplo_Grande, Uso_Versao}) {
        if (!uso.starts_with(prefixo)) continue;
        // Drops the two leading blanks and stops before the first line break. For leiaute the
        // break is at 25, so 23 characters are taken: "tavrel leiaute [CODIGO]".
        const std::string_view sinopse = uso.substr(2, uso.find('\n') - 2);
        // The five blanks are as wide as "Uso: ", so further synopses line up under the first.
        std::fprintf(stderr, "%s%.*s\n", primeira ? "Uso: " : "     ", static_cast<int>(sinopse.size()), sinopse.data());
        primeira = false;
    }
    std::fprintf(stderr, "Tente 'tavrel%s%s --help' para mais informações.\n", comando.empty() ? "" : " ",
                 std::string(comando).c_str());
    return Codigo_Erro;
}

// A problem with a command's arguments found while reading them, for main to report.
struct Uso_Errado {
    // One line without the "tavrel: " prefix or a line break; Erro_De_Uso adds both.
    std::string problema;
};

// A command's run from its arguments; throws Uso_Errado.
using Executa = int (*)(const Argumentos& argumentos, const char* programa);

// Sets the defaults first and lets the options overwrite them in the order given, so the last of a
// repeated option wins. Option names need no check here, because Le_Argumentos has already refused
// those outside the command's table.
int Comando_Gerar(const Argumentos& argumentos, const char* programa) {
    Opcoes_Gerar opcoes;
    opcoes.saida = ".";
    opcoes.entrada = Diretorio_Dos_Municipios(programa);
    for (const auto& [nome, valor] : argumentos.opcoes) {
        if (nome == "saida") {
            opcoes.saida = valor;
        } else if (nome == "entrada") {
            opcoes.entrada = valor;
        } else if (nome == "por-chamada") {
            // A flag comes with an empty value; its presence in the list is what counts.
            opcoes.por_chamada = true;
        } else if (valor == "utf-8" || valor == "UTF-8" || valor == "utf8") {  // --codificacao
            opcoes.codificacao = Codificacao::UTF8;
        } else if (valor == "windows-1252" || valor == "WINDOWS-1252" || valor == "cp1252") {
            opcoes.codificacao = Codificacao::Windows_1252;
        } else {
            // The branches before this one handle the other three names, so whatever arrives here
            // is a --codificacao value. An option added to Opcoes_Gerar_ needs its own branch
            // above them, or its value would be read as an encoding.
            throw Uso_Errado{"--codificacao recebe windows-1252 ou utf-8, não \"" + std::string(valor) + "\""};
        }
    }
    if (argumentos.operandos.empty()) {
        throw Uso_Errado{"falta o arquivo de chamadas"};
    }
    if (argumentos.operandos.size() > 1) {
        throw Uso_Errado{"mais de um arquivo de chamadas: " + std::string(argumentos.operandos[1])};
    }
    opcoes.chamadas = argumentos.operandos[0];
    return Gerar(opcoes);
}

// Fills the options in the same way as Comando_Gerar. The final branch stands for --retificadora,
// the one name left in the table, and retifica records that the option was given even when its
// value is empty.
int Comando_Chamadas(const Argumentos& argumentos, const char* programa) {
    Opcoes_Chamadas opcoes;
    opcoes.entrada = Diretorio_Dos_Municipios(programa);
    for (const auto& [nome, valor] : argumentos.opcoes) {
        if (nome == "saida") {
            opcoes.saida = valor;
        } else if (nome == "entrada") {
            opcoes.entrada = valor;
        } else {
            opcoes.retifica = true;
            opcoes.recibo = valor;
        }
    }
    if (argumentos.operandos.empty()) throw Uso_Errado{"falta o arquivo FCONT"};
    if (argumentos.operandos.size() > 1) throw Uso_Errado{"mais de um arquivo: " + std::string(argumentos.operandos[1])};
    // An empty path alone does not tell whether the option was left out or given with an empty
    // value, so the option list is searched. "--saida=" is refused, while leaving -o out passes.
    if (opcoes.saida.empty() && std::ranges::any_of(argumentos.opcoes, [](const auto& o) { return o.first == "saida"; }))
        throw Uso_Errado{"-o recebe o nome de um arquivo"};
    opcoes.arquivo = argumentos.operandos[0];
    return Chamadas(opcoes);
}

// Accepts either one file or --regras, not both and not neither. The combination is checked after
// all options are read, so their order on the command line does not matter.
int Comando_Verificar(const Argumentos& argumentos, const char* programa) {
    Opcoes_Verificar opcoes;
    opcoes.entrada = Diretorio_Dos_Municipios(programa);
    for (const auto& [nome, valor] : argumentos.opcoes) {
        if (nome == "entrada") {
            opcoes.entrada = valor;
        } else if (nome == "json") {
            opcoes.json = true;
        } else if (nome == "regras") {
            opcoes.regras = true;
        } else {
            // Cuts the list at each comma. For "a,b" the first pass takes "a" and removes two
            // characters, leaving "b"; the next finds no comma, takes the whole rest and ends the
            // loop. A repeated --sem adds to the names already gathered.
            std::string_view nomes = valor;
            while (true) {
                const size_t virgula = nomes.find(',');
                const std::string_view regra = nomes.substr(0, virgula);
                // Each name is looked up before it is stored, so a mistyped rule stops the command
                // before any file is checked instead of leaving that rule on unnoticed.
                if (tavrel::verificacao::Procura_Regra(regra) == nullptr) {
                    throw Uso_Errado{"regra desconhecida: \"" + std::string(regra) +
                                     "\"; tavrel verificar --regras lista as regras"};
                }
                opcoes.sem.emplace_back(regra);
                if (virgula == std::string_view::npos) break;
                nomes.remove_prefix(virgula + 1);
            }
        }
    }
    if (argumentos.operandos.size() > 1) {
        throw Uso_Errado{"mais de um arquivo: " + std::string(argumentos.operandos[1])};
    }
    // The operand is stored before the two checks below because the --regras message quotes it.
    if (!argumentos.operandos.empty()) opcoes.arquivo = argumentos.operandos[0];
    if (opcoes.regras && !argumentos.operandos.empty()) {
        throw Uso_Errado{"--regras lista as regras e não verifica arquivo: " + opcoes.arquivo.string()};
    }
    if (!opcoes.regras && argumentos.operandos.empty()) {
        throw Uso_Errado{"falta o arquivo a verificar"};
    }
    return Verificar(opcoes);
}

// Takes exactly one operand, the count, and writes the example to standard output. Its table row
// has no options, so any option but help has been refused by then.
int Comando_Exemplo_Grande(const Argumentos& argumentos, const char*) {
    if (argumentos.operandos.size() != 1) {
        throw Uso_Errado{"exemplo-grande recebe o número de partidas"};
    }
    const std::string_view texto = argumentos.operandos[0];
    std::uint64_t itens = 0;
    const auto [parou, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), itens);
    // Both tests are needed: the error code catches empty text, a sign such as "-5" and numbers
    // beyond 64 bits, while the end position catches trailing text, as in "12x", where 12 is read
    // and parsing stops at the x.
    if (erro != std::errc{} || parou != texto.data() + texto.size()) {
        throw Uso_Errado{"número de partidas inválido: " + std::string(texto)};
    }
    Modo_Binario(stdout);
    Escreve_Exemplo_Grande(stdout, itens);
    // The flush brings out a failure still waiting in the buffer, and ferror remembers one from an
    // earlier write, so a full disk or a closed pipe does not end in exit code 0.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? Codigo_Ok : Codigo_Erro;
}

// Without an operand it lists the registers, with one it shows that register. An unknown code goes
// to standard error with Codigo_Erro but without the synopsis, since the command itself was well
// formed.
int Comando_Leiaute(const Argumentos& argumentos, const char*) {
    if (argumentos.operandos.size() > 1) {
        throw Uso_Errado{"leiaute recebe no máximo um código de registro"};
    }
    if (argumentos.operandos.empty()) {
        Lista_Leiautes(stdout);
    } else {
        std::string codigo(argumentos.operandos[0]);
        // Lets "i050" find I050. Only a to z are changed, independently of the locale, and the
        // error message below still quotes the code as it was typed.
        for (char& c : codigo) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (!Mostra_Leiaute(stdout, codigo)) {
            std::fprintf(stderr, "tavrel: registro desconhecido \"%s\"; tavrel leiaute lista os registros\n",
                         std::string(argumentos.operandos[0]).c_str());
            return Codigo_Erro;
        }
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? Codigo_Ok : Codigo_Erro;
}

// An empty second text marks a flag; otherwise it names the expected value and completes the
// "precisa de" message. The names must match the strings compared in the command's function.
constexpr Opcao Opcoes_Gerar_[] = {{"saida", "um diretório"}, {"entrada", "um diretório"},
                                   {"codificacao", "windows-1252 ou utf-8"}, {"por-chamada", ""}};
// "-o" is stored under the name "saida", so Comando_Chamadas sees a single option for both
// spellings.
constexpr Opcao Opcoes_Chamadas_[] = {{"saida", "um arquivo", "-o"}, {"entrada", "um diretório"},
                                      {"retificadora", "o número do recibo da escrituração retificada"}};
// "sem" is the name that falls to the last branch of Comando_Verificar; another option here needs
// a branch of its own before it.
constexpr Opcao Opcoes_Verificar_[] = {{"entrada", "um diretório"}, {"json", ""}, {"regras", ""},
                                       {"sem", "um ou mais nomes de regra, separados por vírgula"}};

// Ties a command's name to the options it accepts and the function that runs it, so main can treat
// all commands alike.
struct Comando {
    std::string_view nome;
    std::span<const Opcao> opcoes;
    Executa executa;
};
// A new command needs a row here and a usage text in the lists of both Mostra_Uso and Erro_De_Uso;
// without the text its help and its usage errors would show no synopsis.
constexpr Comando Comandos[] = {
    {"gerar", Opcoes_Gerar_, Comando_Gerar},
    {"chamadas", Opcoes_Chamadas_, Comando_Chamadas},
    {"leiaute", {}, Comando_Leiaute},
    {"exemplo-grande", {}, Comando_Exemplo_Grande},
    {"verificar", Opcoes_Verificar_, Comando_Verificar},
};

}  // namespace

// Finds the command in the table, reads its arguments against its options and returns what its
// function returns as the exit code. The version and general help options are looked at only when
// no command matched. The regional conventions are set first so that they hold for whatever
// command runs.
int main(int argc, char** argv) {
    // A calls file is data: its dates are day/month/year and the statistics' decimals a comma on
    // every machine, whatever the user's regional settings say.
    tavrel::ferramentas::Usa_Convencoes_Brasileiras();
    // With no arguments the name is empty, matches no row and ends in "falta o comando" at the
    // bottom.
    const std::string_view comando = argc > 1 ? argv[1] : "";
    for (const Comando& c : Comandos) {
        if (c.nome != comando) continue;
        // Reading starts at 2, after the program and the command names.
        const Argumentos argumentos = Le_Argumentos(argc, argv, 2, c.opcoes);
        // Help is tested before the error, so "tavrel gerar --xyz --help" prints the usage and
        // returns 0.
        if (argumentos.ajuda) {
            Mostra_Uso(stdout, comando);
            return Codigo_Ok;
        }
        if (!argumentos.erro.empty()) return Erro_De_Uso(comando, argumentos.erro);
        try {
            // argv[0] goes along because some commands derive the default directory of
            // municipio.res from it.
            return c.executa(argumentos, argv[0]);
        } catch (const Uso_Errado& uso) {
            return Erro_De_Uso(comando, uso.problema);
        } catch (const std::bad_alloc&) {
            // A command's reading, checking or listing keeps its data in memory: without memory the
            // command stops and says so, rather than ending the program without a word.
            std::fprintf(stderr, "tavrel %s: memória insuficiente\n", argv[1]);
            return Codigo_Erro;
        }
    }
    if (comando == "--version" || comando == "--versao") {
        // The program's version is the header's it was built with; the library's is the loaded one's.
        std::printf("tavrel %s (biblioteca Tavrel %s, Info_Versao %d)\n", TAVREL_VERSAO, Tavrel_Versao(), Info_Versao());
        return Codigo_Ok;
    }
    // Reached only when help stands in the command's place, so it shows the usage of every
    // command; "tavrel gerar --help" was answered in the loop above.
    if (Pede_Ajuda(comando)) {
        Mostra_Uso(stdout);
        return Codigo_Ok;
    }
    // The empty command name makes Erro_De_Uso list every synopsis and suggest plain "tavrel
    // --help".
    return Erro_De_Uso({}, comando.empty() ? "falta o comando" : "comando desconhecido: " + std::string(comando));
}
