#include "ferramentas.h"

#include "escrita/estado.h"
#include "plataforma/plataforma.h"
#include "escrita/tabela_registros.h"

namespace tavrel::ferramentas {

void Usa_Convencoes_Brasileiras() noexcept {
    try {
        const plataforma::Exclusao exclusao;
        plataforma::Fixa_Configuracao_Brasileira();
        Execucao.Regional_Lida = false;
    } catch (...) {
        // The lock itself failed: nothing changed.
    }
}

Contagens Contagens_Da_Execucao() noexcept {
    Contagens contagens;
    try {
        const plataforma::Exclusao exclusao;
        contagens.linhas = Linhas_Gravadas('\0');
        for (const Info_Registro& slot : Tabela_Registros) {
            contagens.recusados += slot.Qtd_Rejeitados;
            contagens.observados += slot.Qtd_Observados;
        }
    } catch (...) {
        return {};
    }
    return contagens;
}

}  // namespace tavrel::ferramentas
