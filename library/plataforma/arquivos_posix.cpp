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

}  // namespace tavrel::plataforma
