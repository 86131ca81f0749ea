// The state of a generation run: one instance per loaded library, touched only under the lock
// every export holds.
#pragma once

#include <string>
#include <string_view>

#include "plataforma/plataforma.h"
#include "saida.h"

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
};

extern Estado_Execucao Execucao;

// 0 when the run started; -1 when a run is active already; -2 when a check failed (the message
// says which), and then no run is active.
int Inicia_SPEDFCONT(std::string_view diretorio_saida, std::string_view diretorio_entrada);
// Ends the run in every case, also when its statistics cannot be written.
void Finaliza_SPEDFCONT() noexcept;
// The guard of every writer: shows the start message when no run is active.
bool Verifica_Inicio();
// The user's regional settings, read on first use in each run.
const plataforma::Configuracao_Regional& Regional();

inline constexpr int Versao = 100;

}  // namespace tavrel
