// The state of a generation run: one instance per loaded library, touched only under the lock
// every export holds. Below everything that reads or writes it: the output lists (saida), the
// statistics, the protocol and the lifecycle (execucao), which starts and ends it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lista.h"
#include "plataforma/plataforma.h"

namespace tavrel {

struct Estado_Execucao {
    bool Iniciado = false;
    std::string Caminho_SPEDFCONT;
    std::string Caminho_Erro;
    std::string Caminho_Log;
    std::string Caminho_Municipio;
    Lista Lista_Erros;
    Lista Lista_Log;
    Lista Lista_Observacoes;
    // Read once per run: the reader loads locale data, far too slow for every date field.
    plataforma::Configuracao_Regional Regional = plataforma::Configuracao_Brasileira;
    bool Regional_Lida = false;
    // Counts the runs started in this process (the first is 1): a thread's refusal belongs to the
    // run of this number, and an earlier run's no longer answers.
    std::uint64_t Numero = 0;
    // The writes of this run that failed, by file: SPEDFCONT.txt, erro.txt, log.txt (each failure
    // is also the presenter's message). They stay after the run ends, until the next start.
    std::array<std::int64_t, 3> Falhas_Escrita{};
    // The continuous mode: asked for by the host before a start (Continuo_Pedido), it holds for the
    // run that start begins (Continuo), whose three files then stay open in Abertos, in the order
    // above, from their first line to the end of the run. The next run is per call again unless
    // the host asks anew.
    bool Continuo_Pedido = false;
    bool Continuo = false;
    std::array<std::intptr_t, 3> Abertos{plataforma::Aberto_Invalido, plataforma::Aberto_Invalido,
                                         plataforma::Aberto_Invalido};
};

// The run's three output files, in the order of Falhas_Escrita and Abertos.
enum class Arquivo_Saida { SPEDFCONT, Erro, Log };

extern Estado_Execucao Execucao;

// Why the calling thread's last register call was refused, for Ultima_Recusa. Per thread, so that
// another thread's call, which may take the lock in between, cannot replace it.
struct Recusa_Da_Thread {
    std::uint64_t execucao = 0;  // the run of that call; 0: none
    std::string motivos;         // its error lines, CR LF between them; empty when it was accepted
    bool escrita = false;        // it was refused because its line could not reach SPEDFCONT.txt
};
Recusa_Da_Thread& Recusa();

// A register call begins: it forgets the thread's previous refusal.
void Comeca_Chamada_Registro() noexcept;
// Records the reasons of the refusal of the call under way. Out of memory it records none: the
// register is refused all the same.
void Anota_Recusa(const Lista& erros) noexcept;
// A line that could not reach the file: the write error message and the file's path.
void Anota_Falha_De_Escrita(std::string_view mensagem, std::string_view caminho) noexcept;
// Ultima_Recusa: the reasons into the buffer, cut to fit and NUL-terminated when tamanho > 0; the
// length of the whole text.
int Copia_Ultima_Recusa(char* buffer, int tamanho) noexcept;

// The guard of every writer: shows the start message when no run is active.
bool Verifica_Inicio();
// The user's regional settings, read on first use in each run.
const plataforma::Configuracao_Regional& Regional();

}  // namespace tavrel
