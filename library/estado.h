// The state of a generation run: one instance per loaded library, touched only under the lock
// every export holds. Below everything that reads or writes it: the output lists (saida), the
// statistics, the protocol and the lifecycle (execucao), which starts and ends it.
#pragma once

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
};

extern Estado_Execucao Execucao;

// The guard of every writer: shows the start message when no run is active.
bool Verifica_Inicio();
// The user's regional settings, read on first use in each run.
const plataforma::Configuracao_Regional& Regional();

}  // namespace tavrel
