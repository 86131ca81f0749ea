// The system calls behind the POSIX file functions, kept in a table: a test can make the disk fill
// up or a close fail by replacing an entry, and the library itself has no branch of its own for it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace tavrel::plataforma {

struct Chamadas_Arquivo {
    int (*abre)(const char* caminho, int opcoes, mode_t modo);
    ssize_t (*escreve)(int descritor, const void* dados, size_t tamanho);
    int (*fecha)(int descritor);
    ssize_t (*le)(int descritor, void* dados, size_t tamanho);
    int (*estado)(const char* caminho, struct stat* info);
    int (*estado_aberto)(int descritor, struct stat* info);
    int (*trunca)(int descritor, off_t tamanho);
    int (*apaga)(const char* caminho);
    int (*estado_vinculo)(const char* caminho, struct stat* info);
    ssize_t (*le_vinculo)(const char* caminho, char* destino, size_t capacidade);
    int (*opcoes)(int descritor);                     // F_GETFL
    int (*define_opcoes)(int descritor, int opcoes);  // F_SETFL
    int (*duplica)(int descritor);                    // F_DUPFD_CLOEXEC
};

// What the file functions call; starts as Chamadas_Do_Sistema.
extern Chamadas_Arquivo Chamadas;
extern const Chamadas_Arquivo Chamadas_Do_Sistema;

}  // namespace tavrel::plataforma
