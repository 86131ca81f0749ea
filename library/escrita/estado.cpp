/*
 * Keeps the state of the run and, for each thread, the text of its last refusal. A register call
 * must begin with Comeca_Chamada_Registro, which stamps the refusal with the run's number;
 * Anota_Recusa and Anota_Falha_De_Escrita only fill in the reasons. Copia_Ultima_Recusa gives them
 * out while that same run is active, and an empty text otherwise.
 */
#include "estado.h"

#include <algorithm>
#include <climits>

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

Recusa_Da_Thread& Recusa() {
    thread_local Recusa_Da_Thread recusa;
    return recusa;
}

void Comeca_Chamada_Registro() noexcept {
    Recusa_Da_Thread& r = Recusa();
    // Numero is at least 1 during a run, so 0 matches none.
    r.execucao = Execucao.Iniciado ? Execucao.Numero : 0;
    r.motivos.clear();
    r.escrita = false;
}

void Anota_Recusa(const Lista& erros) noexcept {
    Recusa_Da_Thread& r = Recusa();
    try {
        r.motivos.clear();
        for (size_t i = 0; i < erros.Tamanho(); ++i) {
            if (i > 0) r.motivos += Fim_Linha;
            std::string_view linha = erros.Linha(i);
            while (!linha.empty() && (linha.front() == ' ' || linha.front() == '\t')) linha.remove_prefix(1);
            r.motivos += linha;
        }
    } catch (...) {
        r.motivos.clear();
    }
}

void Anota_Falha_De_Escrita(std::string_view mensagem, std::string_view caminho) noexcept {
    Recusa_Da_Thread& r = Recusa();
    // Set before the try block, so the flag stands even when there is no memory for the text.
    r.escrita = true;
    try {
        r.motivos.assign(mensagem);
        r.motivos += caminho;
    } catch (...) {
        r.motivos.clear();
    }
}

int Copia_Ultima_Recusa(char* buffer, int tamanho) noexcept {
    const Recusa_Da_Thread& r = Recusa();
    const bool vale = Execucao.Iniciado && r.execucao == Execucao.Numero;
    const std::string_view motivos = vale ? std::string_view(r.motivos) : std::string_view();
    if (buffer != nullptr && tamanho > 0) {
        // One byte is kept for the NUL: with 8 characters and tamanho 5, 4 are copied and 8 is
        // returned, so the caller can tell the text was cut.
        const size_t cabe = std::min(motivos.size(), static_cast<size_t>(tamanho) - 1);
        motivos.copy(buffer, cabe);
        buffer[cabe] = '\0';
    }
    return static_cast<int>(std::min<size_t>(motivos.size(), INT_MAX));
}

}  // namespace tavrel
