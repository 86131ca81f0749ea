/*
 * Holds the one run state that the writers share, the guard telling them whether a run is active,
 * and regional settings that are read lazily and then cached.
 */
#include "estado.h"

namespace tavrel {

Estado_Execucao Execucao;

bool Verifica_Inicio() {
    if (!Execucao.Iniciado) {
        plataforma::Exibe_Mensagem(
            "-0   Função Inicia_SPEDFCONT não foi chamada antes de chamar uma função de registro");
    }
    return Execucao.Iniciado;
}

const plataforma::Configuracao_Regional& Regional() {
    if (!Execucao.Regional_Lida) {
        Execucao.Regional = plataforma::Le_Configuracao_Regional();
        Execucao.Regional_Lida = true;
    }
    return Execucao.Regional;
}

}  // namespace tavrel
