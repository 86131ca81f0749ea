#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {

bool Diretorio_Existe(const std::string& caminho) {
    struct stat info {};
    return ::stat(caminho.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Arquivo_Existe(const std::string& caminho) {
    struct stat info {};
    return ::stat(caminho.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool Apaga_Arquivo(const std::string& caminho) { return ::unlink(caminho.c_str()) == 0; }

bool Acrescenta_Arquivo(const std::string& caminho, std::string_view conteudo) {
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    while (!conteudo.empty()) {
        const ssize_t n = ::write(fd, conteudo.data(), conteudo.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        conteudo.remove_prefix(static_cast<size_t>(n));
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool Le_Arquivo(const std::string& caminho, std::string& conteudo) {
    conteudo.clear();
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char bloco[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        conteudo.append(bloco, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

std::intptr_t Abre_Leitura(const std::string& caminho, Falha_Abertura& falha) {
    falha = Falha_Abertura::Nenhuma;
    int fd;
    do {
        fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        falha = errno == ENOENT || errno == ENOTDIR ? Falha_Abertura::Inexistente
                : errno == EACCES || errno == EPERM ? Falha_Abertura::Sem_Permissao
                : errno == EISDIR                   ? Falha_Abertura::Diretorio
                                                    : Falha_Abertura::Outra;
        return Leitura_Invalida;
    }
    // A directory opens for reading on POSIX; only its first read would fail.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        falha = Falha_Abertura::Diretorio;
        return Leitura_Invalida;
    }
    return fd;
}

std::ptrdiff_t Le_Bloco(std::intptr_t arquivo, char* destino, std::size_t capacidade) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(arquivo), destino, capacidade);
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

void Fecha_Leitura(std::intptr_t arquivo) { ::close(static_cast<int>(arquivo)); }

}  // namespace tavrel::plataforma
