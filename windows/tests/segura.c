/*
 * Holds a file open the way a viewer, a backup agent or an antivirus scan does: for reading, and
 * letting others read, write and delete it. A delete by another process then only marks the file
 * for deletion, and the name goes on resolving to it until this handle is closed.
 *
 *   segura ARQUIVO PRONTO SOLTA
 *
 * Creates PRONTO once the file is held, and closes the file when SOLTA appears (or after two
 * minutes). Exit status: 0 held and let go, 1 the file did not open, 2 SOLTA never appeared.
 */
#include <windows.h>
#include <stdio.h>

int main(int argc, char **argv) {
    HANDLE arquivo, pronto;
    int espera;
    if (argc != 4) {
        fprintf(stderr, "uso: %s ARQUIVO PRONTO SOLTA\n", argv[0]);
        return 100;
    }
    arquivo = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (arquivo == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "segura: %s nao abriu (erro %lu)\n", argv[1], (unsigned long)GetLastError());
        return 1;
    }
    pronto = CreateFileA(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (pronto != INVALID_HANDLE_VALUE) CloseHandle(pronto);
    for (espera = 0; espera < 1200; ++espera) {
        if (GetFileAttributesA(argv[3]) != INVALID_FILE_ATTRIBUTES) {
            CloseHandle(arquivo);
            return 0;
        }
        Sleep(100);
    }
    CloseHandle(arquivo);
    return 2;
}
