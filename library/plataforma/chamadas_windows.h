// The system calls behind the Windows file functions, kept in a table as on POSIX
// (chamadas_posix.h): a test host can make the disk fill up, a close fail, a file refuse to open
// again or a delete stay pending by replacing an entry, and the library itself has no branch of
// its own for it.
#pragma once

#include <windows.h>

namespace tavrel::plataforma {

struct Chamadas_Arquivo {
    HANDLE(WINAPI* cria)(LPCWSTR caminho, DWORD acesso, DWORD partilha, LPSECURITY_ATTRIBUTES seguranca,
                         DWORD disposicao, DWORD atributos, HANDLE modelo);
    BOOL(WINAPI* escreve)(HANDLE arquivo, LPCVOID dados, DWORD tamanho, LPDWORD escritos, LPOVERLAPPED sobreposto);
    BOOL(WINAPI* fecha)(HANDLE arquivo);
    BOOL(WINAPI* le)(HANDLE arquivo, LPVOID dados, DWORD tamanho, LPDWORD lidos, LPOVERLAPPED sobreposto);
    DWORD(WINAPI* atributos)(LPCWSTR caminho);
    BOOL(WINAPI* apaga)(LPCWSTR caminho);
    BOOL(WINAPI* move)(LPCWSTR de, LPCWSTR para, DWORD opcoes);
    BOOL(WINAPI* tamanho)(HANDLE arquivo, PLARGE_INTEGER tamanho);
    BOOL(WINAPI* posiciona)(HANDLE arquivo, LARGE_INTEGER distancia, PLARGE_INTEGER nova, DWORD origem);
    BOOL(WINAPI* corta)(HANDLE arquivo);
};

// What the file functions call; starts as Chamadas_Do_Sistema.
extern Chamadas_Arquivo Chamadas;
extern const Chamadas_Arquivo Chamadas_Do_Sistema;

}  // namespace tavrel::plataforma
