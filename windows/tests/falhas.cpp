// Faults put into the Windows file functions through their table of system calls
// (plataforma/chamadas_windows.h), for the branches a real disk seldom reaches: a write that stops
// halfway on a full disk, a close that fails, a file that no longer opens to be cut back, a delete
// that only marks the file, a rename refused. Linked with the library's static core and run under
// Wine by windows/testa.sh:
//
//   falhas PASTA ENTRADA
//
// PASTA is an empty folder for the files of the cases; ENTRADA holds municipio.res. The exit status
// is the number of failed checks; each failure is printed on standard error.
//
//   falhas PASTA ENTRADA regional
//
// runs, under a user with American settings, the tools' Brazilian conventions alone instead.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Tavrel.h"
#include "ferramentas.h"
#include "plataforma/chamadas_windows.h"
#include "plataforma/plataforma.h"

namespace {

using tavrel::plataforma::Chamadas;
using tavrel::plataforma::Chamadas_Do_Sistema;

enum Chamada { Cria, Escreve, Fecha, Apaga, Move, Tipos_De_Chamada };
// Falha: the call fails with the error. Metade: a write stores half its bytes and says so.
// Finge: a delete answers that it deleted, and the file stays, as when another program holds it.
enum class Modo { Falha, Metade, Finge };

struct Defeito {
    Chamada chamada;
    int ordem;  // the call of that kind that goes wrong, counted from 1
    Modo modo;
    DWORD erro;
};

struct Injecao {
    const Defeito* defeitos = nullptr;
    int quantos = 0;
    int feitas[Tipos_De_Chamada] = {};
};
Injecao injecao;

const Defeito* Defeituosa(Chamada chamada) {
    const int n = ++injecao.feitas[chamada];
    for (int i = 0; i < injecao.quantos; ++i) {
        if (injecao.defeitos[i].chamada == chamada && injecao.defeitos[i].ordem == n) return &injecao.defeitos[i];
    }
    return nullptr;
}

HANDLE WINAPI Cria_Injetada(LPCWSTR caminho, DWORD acesso, DWORD partilha, LPSECURITY_ATTRIBUTES seguranca,
                            DWORD disposicao, DWORD atributos, HANDLE modelo) {
    if (const Defeito* d = Defeituosa(Cria)) {
        ::SetLastError(d->erro);
        return INVALID_HANDLE_VALUE;
    }
    return Chamadas_Do_Sistema.cria(caminho, acesso, partilha, seguranca, disposicao, atributos, modelo);
}

BOOL WINAPI Escreve_Injetada(HANDLE arquivo, LPCVOID dados, DWORD tamanho, LPDWORD escritos, LPOVERLAPPED sobreposto) {
    const Defeito* d = Defeituosa(Escreve);
    if (d == nullptr) return Chamadas_Do_Sistema.escreve(arquivo, dados, tamanho, escritos, sobreposto);
    if (d->modo == Modo::Metade) return Chamadas_Do_Sistema.escreve(arquivo, dados, tamanho / 2, escritos, sobreposto);
    *escritos = 0;
    ::SetLastError(d->erro);
    return FALSE;
}

BOOL WINAPI Fecha_Injetada(HANDLE arquivo) {
    const BOOL fechou = Chamadas_Do_Sistema.fecha(arquivo);
    if (const Defeito* d = Defeituosa(Fecha)) {
        ::SetLastError(d->erro);
        return FALSE;
    }
    return fechou;
}

BOOL WINAPI Apaga_Injetada(LPCWSTR caminho) {
    const Defeito* d = Defeituosa(Apaga);
    if (d == nullptr) return Chamadas_Do_Sistema.apaga(caminho);
    if (d->modo == Modo::Finge) return TRUE;
    ::SetLastError(d->erro);
    return FALSE;
}

BOOL WINAPI Move_Injetada(LPCWSTR de, LPCWSTR para, DWORD opcoes) {
    if (const Defeito* d = Defeituosa(Move)) {
        ::SetLastError(d->erro);
        return FALSE;
    }
    return Chamadas_Do_Sistema.move(de, para, opcoes);
}

int falhas = 0;

void Falha(const std::string& caso, const std::string& o_que) {
    std::fprintf(stderr, "FALHA [%s]: %s\n", caso.c_str(), o_que.c_str());
    ++falhas;
}

bool Le(const std::string& caminho, std::string& conteudo) {
    conteudo.clear();
    FILE* f = std::fopen(caminho.c_str(), "rb");
    if (f == nullptr) return false;
    char bloco[4096];
    size_t n;
    while ((n = std::fread(bloco, 1, sizeof bloco, f)) > 0) conteudo.append(bloco, n);
    std::fclose(f);
    return true;
}

bool Grava(const std::string& caminho, const std::string& conteudo) {
    FILE* f = std::fopen(caminho.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(conteudo.data(), 1, conteudo.size(), f) == conteudo.size();
    return std::fclose(f) == 0 && ok;
}

// Files in the folder besides the one named: what a move aside may have left behind.
int Outros_Arquivos(const std::string& pasta, const char* nome) {
    WIN32_FIND_DATAA dados;
    const HANDLE busca = ::FindFirstFileA((pasta + "\\*").c_str(), &dados);
    if (busca == INVALID_HANDLE_VALUE) return -1;
    int outros = 0;
    do {
        const std::string achado = dados.cFileName;
        if (achado != "." && achado != ".." && achado != nome) ++outros;
    } while (::FindNextFileA(busca, &dados));
    ::FindClose(busca);
    return outros;
}

// --- appending: every branch of the cut-back ----------------------------------------------------

const std::string Antes = "|linha que ja estava|\r\n";
const std::string Texto = "|linha nova do teste, inteira ou nada|\r\n";

enum class Fica { Antes, Antes_E_Metade, Antes_E_Texto };

const Defeito Cheio_Na_Metade[] = {{Escreve, 1, Modo::Metade, 0}, {Escreve, 2, Modo::Falha, ERROR_DISK_FULL}};
const Defeito Cheio_Na_Metade_Sem_Reabrir[] = {{Escreve, 1, Modo::Metade, 0},
                                               {Escreve, 2, Modo::Falha, ERROR_DISK_FULL},
                                               {Cria, 2, Modo::Falha, ERROR_SHARING_VIOLATION}};
const Defeito Cheio_De_Inicio[] = {{Escreve, 1, Modo::Falha, ERROR_DISK_FULL}};
const Defeito Fechamento[] = {{Fecha, 1, Modo::Falha, ERROR_DISK_FULL}};
const Defeito Fechamento_Sem_Reabrir[] = {{Fecha, 1, Modo::Falha, ERROR_DISK_FULL},
                                          {Cria, 2, Modo::Falha, ERROR_SHARING_VIOLATION}};
const Defeito Nao_Abre[] = {{Cria, 1, Modo::Falha, ERROR_ACCESS_DENIED}};

struct Caso_Acrescimo {
    const char* nome;
    const Defeito* defeitos;
    int quantos;
    bool gravou;
    Fica fica;
    int aberturas;  // CreateFileW calls: 2 when the file was opened again to be cut back
};

#define DEFEITOS(d) d, static_cast<int>(sizeof d / sizeof d[0])
const Caso_Acrescimo Casos_Acrescimo[] = {
    // The disk fills halfway through the text: the file is opened again and cut back.
    {"disco cheio na metade", DEFEITOS(Cheio_Na_Metade), false, Fica::Antes, 2},
    // ... and it no longer opens: half the text stays, and the writer reports the failure.
    {"disco cheio na metade, sem reabrir", DEFEITOS(Cheio_Na_Metade_Sem_Reabrir), false, Fica::Antes_E_Metade, 2},
    {"disco cheio antes do primeiro byte", DEFEITOS(Cheio_De_Inicio), false, Fica::Antes, 1},
    // Everything went in but the close failed: taken out again.
    {"fechamento recusado", DEFEITOS(Fechamento), false, Fica::Antes, 2},
    // ... and the file no longer opens: the text is whole where it is, and counts as written.
    {"fechamento recusado, sem reabrir", DEFEITOS(Fechamento_Sem_Reabrir), true, Fica::Antes_E_Texto, 2},
    {"arquivo que nao abre", DEFEITOS(Nao_Abre), false, Fica::Antes, 1},
};

// The table stays the system's everywhere but inside the call under test.
struct Tabela_Injetada {
    Tabela_Injetada(const Defeito* defeitos, int quantos) {
        injecao = Injecao{};
        injecao.defeitos = defeitos;
        injecao.quantos = quantos;
        Chamadas.cria = Cria_Injetada;
        Chamadas.escreve = Escreve_Injetada;
        Chamadas.fecha = Fecha_Injetada;
        Chamadas.apaga = Apaga_Injetada;
        Chamadas.move = Move_Injetada;
    }
    ~Tabela_Injetada() { Chamadas = Chamadas_Do_Sistema; }
    Tabela_Injetada(const Tabela_Injetada&) = delete;
    Tabela_Injetada& operator=(const Tabela_Injetada&) = delete;
};

void Acrescimos(const std::string& pasta) {
    const std::string arquivo = pasta + "\\acrescimo.txt";
    for (const Caso_Acrescimo& c : Casos_Acrescimo) {
        if (!Grava(arquivo, Antes)) {
            Falha(c.nome, "o arquivo inicial nao foi gravado");
            continue;
        }
        bool gravou;
        int aberturas;
        {
            const Tabela_Injetada tabela(c.defeitos, c.quantos);
            gravou = tavrel::plataforma::Acrescenta_Arquivo(arquivo, Texto);
            aberturas = injecao.feitas[Cria];
        }
        if (gravou != c.gravou) Falha(c.nome, gravou ? "gravou" : "nao gravou");
        if (aberturas != c.aberturas) Falha(c.nome, "o arquivo foi aberto " + std::to_string(aberturas) + " vezes");
        const std::string esperado = c.fica == Fica::Antes            ? Antes
                                     : c.fica == Fica::Antes_E_Metade ? Antes + Texto.substr(0, Texto.size() / 2)
                                                                      : Antes + Texto;
        std::string conteudo;
        if (!Le(arquivo, conteudo) || conteudo != esperado) Falha(c.nome, "o arquivo ficou com \"" + conteudo + "\"");
    }
    ::DeleteFileA(arquivo.c_str());
}

// --- deleting: a delete that only marks the file ------------------------------------------------

const Defeito Pendente[] = {{Apaga, 1, Modo::Finge, 0}};
const Defeito Pendente_Nomes_Ocupados[] = {{Apaga, 1, Modo::Finge, 0},
                                           {Move, 1, Modo::Falha, ERROR_ALREADY_EXISTS},
                                           {Move, 2, Modo::Falha, ERROR_ALREADY_EXISTS}};
const Defeito Pendente_Sem_Mover[] = {{Apaga, 1, Modo::Finge, 0}, {Move, 1, Modo::Falha, ERROR_ACCESS_DENIED}};
const Defeito Pendente_Afastado_Fica[] = {{Apaga, 1, Modo::Finge, 0}, {Apaga, 2, Modo::Falha, ERROR_ACCESS_DENIED}};

struct Caso_Apagamento {
    const char* nome;
    const Defeito* defeitos;
    int quantos;
    bool apagou;  // and then the name is free and nothing is left; else the file is whole at its name
};

const Caso_Apagamento Casos_Apagamento[] = {
    {"apagamento pendente: afastado e apagado", DEFEITOS(Pendente), true},
    {"apagamento pendente: nomes de afastamento ocupados", DEFEITOS(Pendente_Nomes_Ocupados), true},
    {"apagamento pendente: mover recusado", DEFEITOS(Pendente_Sem_Mover), false},
    // Moved aside, but the delete refused there: back to its name, nothing lost.
    {"apagamento pendente: o afastado nao se apaga", DEFEITOS(Pendente_Afastado_Fica), false},
};

void Apagamentos(const std::string& pasta) {
    const std::string arquivo = pasta + "\\antigo.txt";
    for (const Caso_Apagamento& c : Casos_Apagamento) {
        if (!Grava(arquivo, Antes)) {
            Falha(c.nome, "o arquivo inicial nao foi gravado");
            continue;
        }
        bool apagou;
        {
            const Tabela_Injetada tabela(c.defeitos, c.quantos);
            apagou = tavrel::plataforma::Apaga_Arquivo(arquivo);
        }
        if (apagou != c.apagou) Falha(c.nome, apagou ? "apagou" : "nao apagou");
        std::string conteudo;
        const bool existe = Le(arquivo, conteudo);
        if (c.apagou && existe) Falha(c.nome, "o nome ainda leva a um arquivo");
        if (!c.apagou && (!existe || conteudo != Antes)) Falha(c.nome, "o arquivo nao ficou inteiro no seu nome");
        const int outros = Outros_Arquivos(pasta, "antigo.txt");
        if (outros != 0) Falha(c.nome, std::to_string(outros) + " arquivo(s) afastado(s) ficaram na pasta");
        ::DeleteFileA(arquivo.c_str());
    }
}

// --- the start: an older file that cannot be freed fails it ------------------------------------

std::string mensagens;
void TAVREL_CALL Registra(const char* texto) {
    mensagens += texto;
    mensagens += '\n';
}

void Inicio(const std::string& pasta, const char* entrada) {
    const char* caso = "inicio sobre um arquivo pendente que nao se move";
    const std::string spedfcont = pasta + "\\SPEDFCONT.txt";
    if (!Grava(spedfcont, Antes)) {
        Falha(caso, "o SPEDFCONT.txt anterior nao foi gravado");
        return;
    }
    Define_Exibidor_Mensagem(Registra);
    int codigo;
    {
        const Tabela_Injetada tabela(DEFEITOS(Pendente_Sem_Mover));
        mensagens.clear();
        codigo = Inicia_SPEDFCONT(pasta.c_str(), entrada);
    }
    if (codigo != -2) Falha(caso, "Inicia_SPEDFCONT devolveu " + std::to_string(codigo) + ", esperado -2");
    if (mensagens != "Erro ao tentar escrever no arquivo " + spedfcont + "\n") {
        Falha(caso, "mensagens: " + mensagens);
    }
    // No run: a writer gets the no-run message, and the old file is as it was.
    mensagens.clear();
    if (RegistroI001("0") != -1 || mensagens.rfind("-0 ", 0) != 0) Falha(caso, "uma execucao ficou iniciada");
    std::string conteudo;
    if (!Le(spedfcont, conteudo) || conteudo != Antes) Falha(caso, "o SPEDFCONT.txt anterior mudou");

    // Moved aside, the old file no longer stands in the way: the start replaces it.
    caso = "inicio sobre um arquivo pendente afastado";
    {
        const Tabela_Injetada tabela(DEFEITOS(Pendente));
        mensagens.clear();
        codigo = Inicia_SPEDFCONT(pasta.c_str(), entrada);
    }
    if (codigo != 0) Falha(caso, "Inicia_SPEDFCONT devolveu " + std::to_string(codigo) + ", esperado 0");
    Trata_SPEDFCONT("|linha do hospedeiro|");
    Finaliza_SPEDFCONT();
    if (!Le(spedfcont, conteudo) || conteudo != "|linha do hospedeiro|\r\n") {
        Falha(caso, "SPEDFCONT.txt nao comeca pela linha nova: " + conteudo.substr(0, 40));
    }
    if (!mensagens.empty()) Falha(caso, "mensagens: " + mensagens);
    Define_Exibidor_Mensagem(nullptr);
}

// --- the start: a folder where no new file can be created fails it ------------------------------

struct Caso_Sonda {
    const char* nome;
    Defeito defeito;
    const char* motivo;  // nullptr: the start succeeds; "": the system's own text
};

const Caso_Sonda Casos_Sonda[] = {
    {"pasta sem permissao", {Cria, 1, Modo::Falha, ERROR_ACCESS_DENIED}, "permiss\xE3o negada"},
    {"pasta protegida contra escrita", {Cria, 1, Modo::Falha, ERROR_WRITE_PROTECT},
     "sistema de arquivos somente para leitura"},
    {"disco cheio", {Cria, 1, Modo::Falha, ERROR_DISK_FULL}, "disco cheio"},
    {"outro erro", {Cria, 1, Modo::Falha, ERROR_TOO_MANY_OPEN_FILES}, ""},
    {"nome de sonda ocupado", {Cria, 1, Modo::Falha, ERROR_FILE_EXISTS}, nullptr},
};

void Apaga_Saidas(const std::string& pasta) {
    for (const char* nome : {"\\SPEDFCONT.txt", "\\erro.txt", "\\log.txt"}) ::DeleteFileA((pasta + nome).c_str());
}

// Every case ends with the folder empty: the probe's file is gone, created or not.
void Sonda(const std::string& pasta, const char* entrada) {
    Apaga_Saidas(pasta);
    Define_Exibidor_Mensagem(Registra);
    const std::string inicio =
        "N\xE3o \xE9 poss\xEDvel criar arquivos no diret\xF3rio de sa\xED" "da informado. " + pasta + "\\: ";
    for (const Caso_Sonda& c : Casos_Sonda) {
        int codigo;
        {
            const Tabela_Injetada tabela(&c.defeito, 1);
            mensagens.clear();
            codigo = Inicia_SPEDFCONT(pasta.c_str(), entrada);
        }
        Finaliza_SPEDFCONT();
        Apaga_Saidas(pasta);
        if (c.motivo == nullptr) {
            if (codigo != 0) Falha(c.nome, "Inicia_SPEDFCONT devolveu " + std::to_string(codigo) + ", esperado 0");
            if (!mensagens.empty()) Falha(c.nome, "mensagens: " + mensagens);
        } else {
            if (codigo != -2) Falha(c.nome, "Inicia_SPEDFCONT devolveu " + std::to_string(codigo) + ", esperado -2");
            const bool do_sistema = *c.motivo == '\0';
            if (mensagens.rfind(inicio, 0) != 0 || mensagens.back() != '\n' ||
                (do_sistema ? mensagens.size() < inicio.size() + 3 || mensagens.find("disco") != std::string::npos
                            : mensagens != inicio + c.motivo + "\n"))
                Falha(c.nome, "mensagens: " + mensagens);
        }
        const int outros = Outros_Arquivos(pasta, "");
        if (outros != 0) Falha(c.nome, std::to_string(outros) + " arquivo(s) ficaram na pasta");
    }
    Define_Exibidor_Mensagem(nullptr);
}

// --- the tools' Brazilian conventions, under a user whose settings are American -----------------

// The I200 line of a run in the folder that reads "05/01/2011"; the share of log.txt as written.
std::string Linha_I200(const std::string& pasta, const char* entrada, std::string& log) {
    Apaga_Saidas(pasta);
    std::string linha;
    if (Inicia_SPEDFCONT(pasta.c_str(), entrada) != 0) return "(sem inicio)";
    RegistroI200("1", "05/01/2011", "1,00", "X");
    Finaliza_SPEDFCONT();
    Le(pasta + "\\SPEDFCONT.txt", linha);
    Le(pasta + "\\log.txt", log);
    Apaga_Saidas(pasta);
    return linha;
}

void Convencoes_Brasileiras(const std::string& pasta, const char* entrada) {
    const char* caso = "configuracao americana";
    std::string log;
    std::string linha = Linha_I200(pasta, entrada, log);
    if (linha != "|I200|1|01052011|1,00|X|\r\n" || log.find("\t0.00%\t") == std::string::npos)
        Falha(caso, "a configuracao do usuario nao e a americana: " + linha);
    caso = "convencoes brasileiras das ferramentas";
    tavrel::ferramentas::Usa_Convencoes_Brasileiras();
    linha = Linha_I200(pasta, entrada, log);
    if (linha != "|I200|1|05012011|1,00|X|\r\n") Falha(caso, "linha: " + linha);
    if (log.find("\t0,00%\t") == std::string::npos) Falha(caso, "log.txt: " + log);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[3]) == "regional") {
        Convencoes_Brasileiras(argv[1], argv[2]);
        if (falhas) std::fprintf(stderr, "%d verificacoes falharam\n", falhas);
        return falhas;
    }
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s PASTA ENTRADA [regional]\n", argv[0]);
        return 100;
    }
    Acrescimos(argv[1]);
    Apagamentos(argv[1]);
    Inicio(argv[1], argv[2]);
    Sonda(argv[1], argv[2]);
    if (falhas) std::fprintf(stderr, "%d verificacoes falharam\n", falhas);
    return falhas;
}
