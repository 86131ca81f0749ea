// A file read by its path: opened through the platform seam, never waited for, its reasons for not
// opening told as the reader's failure kinds, and closed on every way out.
#pragma once

#include <cstdint>
#include <string>

#include "leitura/leitor.h"
#include "plataforma/plataforma.h"

namespace tavrel::leitura {

inline Leitura Leitura_De(plataforma::Falha_Abertura falha) {
    switch (falha) {
        case plataforma::Falha_Abertura::Inexistente: return Leitura::Inexistente;
        case plataforma::Falha_Abertura::Diretorio: return Leitura::Diretorio;
        case plataforma::Falha_Abertura::Sem_Permissao: return Leitura::Sem_Permissao;
        default: return Leitura::Falha;
    }
}

struct Fecha_Ao_Sair {
    std::intptr_t arquivo;
    ~Fecha_Ao_Sair() {
        if (arquivo != plataforma::Leitura_Invalida) plataforma::Fecha_Leitura(arquivo);
    }
};

// Opens caminho and hands le the handle and how its first block is read: le(arquivo, primeiro)
// answers what the reading gave.
template <typename Le>
Leitura Abre_E_Le(const std::string& caminho, Le&& le) {
    plataforma::Falha_Abertura falha = plataforma::Falha_Abertura::Nenhuma;
    const std::intptr_t arquivo = plataforma::Abre_Leitura(caminho, falha);
    if (arquivo == plataforma::Leitura_Invalida) return Leitura_De(falha);
    const Fecha_Ao_Sair fecha{arquivo};
    return le(arquivo, plataforma::Le_Primeiro_Bloco);
}

// Le_Aberto on the file at caminho, from its start.
template <typename F>
Leitura Le_Arquivo(const std::string& caminho, const Perfis* perfis, F&& cada) {
    return Abre_E_Le(caminho, [&](std::intptr_t arquivo, Leitor_Bloco primeiro) {
        return Le_Aberto(arquivo, perfis, cada, primeiro);
    });
}

}  // namespace tavrel::leitura
