// Faults put into the library's file system calls through its platform table: the Nth open, write
// or close fails (once, or from then on, as a full disk does), a write stops halfway, a file will
// not be deleted. Restored when the object goes.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include "plataforma/chamadas_posix.h"

namespace tavrel::teste {

enum class Chamada { Abre, Escreve, Fecha };

struct Falha {
    Chamada chamada = Chamada::Escreve;
    int ordem = 0;              // the call of that kind that fails, counted from 1; 0: none
    bool persistente = false;   // every later call of that kind fails too
    int erro = ENOSPC;
    bool curta = false;         // the failing write first stores half its bytes and says so
    const char* nao_apaga = nullptr;  // a file name that cannot be deleted
};

class Falhas_Injetadas {
public:
    explicit Falhas_Injetadas(const Falha& falha) {
        atual() = Estado{falha, {0, 0, 0}};
        plataforma::Chamadas.abre = Abre;
        plataforma::Chamadas.escreve = Escreve;
        plataforma::Chamadas.fecha = Fecha;
        plataforma::Chamadas.apaga = Apaga;
    }
    ~Falhas_Injetadas() { plataforma::Chamadas = plataforma::Chamadas_Do_Sistema; }
    Falhas_Injetadas(const Falhas_Injetadas&) = delete;
    Falhas_Injetadas& operator=(const Falhas_Injetadas&) = delete;

    // Calls of each kind made so far.
    static int Feitas(Chamada c) { return atual().feitas[static_cast<int>(c)]; }

private:
    struct Estado {
        Falha falha;
        int feitas[3];
    };
    static Estado& atual() {
        static Estado estado;
        return estado;
    }
    // Counts the call; true when it must fail, and then whether it is the first that fails.
    static bool Falhou(Chamada c, bool* primeira = nullptr) {
        Estado& e = atual();
        const int n = ++e.feitas[static_cast<int>(c)];
        if (primeira != nullptr) *primeira = n == e.falha.ordem;
        return e.falha.ordem > 0 && c == e.falha.chamada && (n == e.falha.ordem || (e.falha.persistente && n > e.falha.ordem));
    }
    static int Abre(const char* caminho, int opcoes, mode_t modo) {
        if (Falhou(Chamada::Abre)) {
            errno = atual().falha.erro;
            return -1;
        }
        return plataforma::Chamadas_Do_Sistema.abre(caminho, opcoes, modo);
    }
    static ssize_t Escreve(int descritor, const void* dados, size_t tamanho) {
        bool primeira = false;
        if (!Falhou(Chamada::Escreve, &primeira)) return plataforma::Chamadas_Do_Sistema.escreve(descritor, dados, tamanho);
        if (atual().falha.curta && primeira && tamanho > 1) {
            return plataforma::Chamadas_Do_Sistema.escreve(descritor, dados, tamanho / 2);
        }
        errno = atual().falha.erro;
        return -1;
    }
    static int Fecha(int descritor) {
        const int r = plataforma::Chamadas_Do_Sistema.fecha(descritor);
        if (Falhou(Chamada::Fecha)) {
            errno = atual().falha.erro;
            return -1;
        }
        return r;
    }
    static int Apaga(const char* caminho) {
        const char* nome = atual().falha.nao_apaga;
        const size_t n = nome != nullptr ? std::strlen(nome) : 0;
        const size_t t = std::strlen(caminho);
        if (n > 0 && t >= n && std::strcmp(caminho + t - n, nome) == 0) {
            errno = EPERM;
            return -1;
        }
        return plataforma::Chamadas_Do_Sistema.apaga(caminho);
    }
};

}  // namespace tavrel::teste
