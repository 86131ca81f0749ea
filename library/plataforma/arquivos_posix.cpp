#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "plataforma/chamadas_posix.h"
#include "plataforma/plataforma.h"
#include "windows_1252.h"

namespace tavrel::plataforma {

const Chamadas_Arquivo Chamadas_Do_Sistema = {
    [](const char* caminho, int opcoes, mode_t modo) { return ::open(caminho, opcoes, modo); },
    ::write,
    ::close,
    ::read,
    [](const char* caminho, struct stat* info) { return ::stat(caminho, info); },
    [](int descritor, struct stat* info) { return ::fstat(descritor, info); },
    ::ftruncate,
    ::unlink,
    [](const char* caminho, struct stat* info) { return ::lstat(caminho, info); },
    ::readlink,
    [](int descritor) { return ::fcntl(descritor, F_GETFL); },
    [](int descritor, int opcoes) { return ::fcntl(descritor, F_SETFL, opcoes); },
    [](int descritor) { return ::fcntl(descritor, F_DUPFD_CLOEXEC, 0); },
};

Chamadas_Arquivo Chamadas = Chamadas_Do_Sistema;

namespace {

// The text to hand to the system calls: the host's own when it can go as it is, which is the
// common case and costs no copy.
class Caminho_Nativo {
public:
    explicit Caminho_Nativo(const std::string& texto) {
        if (UTF8_Valido(texto)) {
            c_str_ = texto.c_str();
            return;
        }
        convertido_ = Caminho_Sistema(texto);
        c_str_ = convertido_.c_str();
    }
    const char* c_str() const { return c_str_; }

private:
    std::string convertido_;
    const char* c_str_ = nullptr;
};

// Gives the file back the size the call found it at: it loses the bytes this call appended, which
// are the last ones, as the file was opened for appending.
void Corta_Acrescimo(int descritor, size_t acrescentados) {
    if (acrescentados == 0) return;
    struct stat info {};
    if (Chamadas.estado_aberto(descritor, &info) != 0) return;
    const auto tamanho = static_cast<size_t>(info.st_size);
    if (tamanho >= acrescentados) Chamadas.trunca(descritor, static_cast<off_t>(tamanho - acrescentados));
}

// Appends the whole text, writing again after an interruption. Should the system take no more of it
// (a full disk, usually, halfway through the text), the part that went in comes out again, so that
// no half line stays, and the answer is false. Both writer paths go through here: kept inline, so
// that neither pays a call or a test more than its own loop.
[[gnu::always_inline]] inline bool Escreve_Inteiro(int descritor, std::string_view conteudo) {
    size_t escritos = 0;
    while (escritos < conteudo.size()) {
        const ssize_t n = Chamadas.escreve(descritor, conteudo.data() + escritos, conteudo.size() - escritos);
        if (n > 0) {
            escritos += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            Corta_Acrescimo(descritor, escritos);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string Caminho_Sistema(std::string_view texto) {
    if (UTF8_Valido(texto)) return std::string(texto);
    std::string utf8;
    utf8.reserve(texto.size() * 2);
    Acrescenta_Windows_1252_Em_UTF8(utf8, texto);
    return utf8;
}

bool Diretorio_Existe(const std::string& caminho) {
    struct stat info {};
    return Chamadas.estado(Caminho_Nativo(caminho).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Arquivo_Existe(const std::string& caminho) {
    struct stat info {};
    return Chamadas.estado(Caminho_Nativo(caminho).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool Apaga_Arquivo(const std::string& caminho) { return Chamadas.apaga(Caminho_Nativo(caminho).c_str()) == 0; }

bool Acrescenta_Arquivo(const std::string& caminho, std::string_view conteudo) noexcept {
    try {
        const Caminho_Nativo nativo(caminho);
        const int descritor = Chamadas.abre(nativo.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (descritor < 0) return false;
        if (!Escreve_Inteiro(descritor, conteudo)) {
            Chamadas.fecha(descritor);
            return false;
        }
        if (Chamadas.fecha(descritor) == 0) return true;
        // The text went in, but the system could not confirm it: take it out again. Should the file
        // no longer open, the text stays whole where it is, and the caller counts it as written.
        const int de_novo = Chamadas.abre(nativo.c_str(), O_WRONLY | O_CLOEXEC, 0);
        if (de_novo < 0) return true;
        Corta_Acrescimo(de_novo, conteudo.size());
        Chamadas.fecha(de_novo);
        return false;
    } catch (...) {
        return false;  // the path could not be converted for want of memory: nothing was opened
    }
}

bool Acrescenta_Aberto(std::intptr_t& aberto, const std::string& caminho, std::string_view conteudo) noexcept {
    if (aberto == Aberto_Invalido) {
        try {
            int descritor;
            do {
                descritor = Chamadas.abre(Caminho_Nativo(caminho).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
            } while (descritor < 0 && errno == EINTR);
            if (descritor < 0) return false;
            aberto = descritor;
        } catch (...) {
            return false;  // the path could not be converted for want of memory: nothing was opened
        }
    }
    // On a failed write the file stays open, and the next call writes after the last whole line.
    return Escreve_Inteiro(static_cast<int>(aberto), conteudo);
}

bool Fecha_Aberto(std::intptr_t& aberto) noexcept {
    if (aberto == Aberto_Invalido) return true;
    const int descritor = static_cast<int>(aberto);
    aberto = Aberto_Invalido;
    // A close interrupted by a signal has released the descriptor all the same on Linux: it is not
    // tried again, and its failure is reported like any other.
    return Chamadas.fecha(descritor) == 0;
}

bool Le_Arquivo(const std::string& caminho, std::string& conteudo) {
    conteudo.clear();
    const int descritor = Chamadas.abre(Caminho_Nativo(caminho).c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (descritor < 0) return false;
    char bloco[65536];
    bool ok = true;
    try {
        for (;;) {
            const ssize_t n = Chamadas.le(descritor, bloco, sizeof bloco);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            conteudo.append(bloco, static_cast<size_t>(n));
        }
    } catch (...) {
        Chamadas.fecha(descritor);
        throw;
    }
    Chamadas.fecha(descritor);
    return ok;
}

namespace {

// Why a file could not be created, for a message in Windows-1252. The system's own text is in the
// language of the host's locale, UTF-8 under a UTF-8 one.
std::string Motivo_Criacao(int erro) {
    switch (erro) {
        case EACCES:
        case EPERM: return "permissão negada";
        case EROFS: return "sistema de arquivos somente para leitura";
        case ENOSPC: return "disco cheio";
        default: break;
    }
    std::string texto = std::error_code(erro, std::generic_category()).message();
    std::string convertido;
    char32_t faltante = 0;
    if (Tem_Nao_ASCII(texto) && UTF8_Para_Windows_1252(texto, convertido, faltante)) texto.swap(convertido);
    return texto;
}

}  // namespace

bool Aceita_Arquivos_Novos(const std::string& diretorio, std::string& motivo) {
    static unsigned contador = 0;  // under the library's lock
    int erro = EEXIST;
    for (int tentativa = 0; tentativa < 100 && erro == EEXIST; ++tentativa) {
        const std::string caminho = diretorio + ".tavrel-" + std::to_string(::getpid()) + '-' + std::to_string(++contador);
        const Caminho_Nativo nome(caminho);
        int fd;
        do {
            fd = Chamadas.abre(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            Chamadas.fecha(fd);
            Chamadas.apaga(nome.c_str());
            return true;
        }
        erro = errno;
    }
    motivo = Motivo_Criacao(erro);
    return false;
}

std::intptr_t Abre_Leitura(const std::string& caminho, Falha_Abertura& falha) {
    falha = Falha_Abertura::Nenhuma;
    // O_NONBLOCK: a FIFO would otherwise keep the open waiting until some program opens it for
    // writing, forever when none ever does.
    int fd;
    do {
        fd = Chamadas.abre(Caminho_Nativo(caminho).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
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
    if (Chamadas.estado_aberto(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        Chamadas.fecha(fd);
        falha = Falha_Abertura::Diretorio;
        return Leitura_Invalida;
    }
    // Everything but a FIFO is read waiting as usual; a FIFO stays non-blocking until its first
    // read has told whether a program writes to it.
    if (!S_ISFIFO(info.st_mode)) {
        const int opcoes = Chamadas.opcoes(fd);
        if (opcoes >= 0) Chamadas.define_opcoes(fd, opcoes & ~O_NONBLOCK);
    }
    return fd;
}

std::intptr_t Abre_Entrada_Padrao() {
    const int fd = Chamadas.duplica(STDIN_FILENO);
    return fd < 0 ? Leitura_Invalida : fd;
}

std::ptrdiff_t Le_Bloco(std::intptr_t arquivo, char* destino, std::size_t capacidade) {
    const int fd = static_cast<int>(arquivo);
    for (;;) {
        const ssize_t n = Chamadas.le(fd, destino, capacidade);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        // Standard input left non-blocking by whoever started us, or a FIFO whose writer has not
        // written yet: the caller wants the bytes, so it waits for them.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            const int opcoes = Chamadas.opcoes(fd);
            if (opcoes >= 0 && (opcoes & O_NONBLOCK) != 0 && Chamadas.define_opcoes(fd, opcoes & ~O_NONBLOCK) == 0) continue;
        }
        return -1;
    }
}

std::ptrdiff_t Le_Primeiro_Bloco(std::intptr_t arquivo, char* destino, std::size_t capacidade) {
    const int fd = static_cast<int>(arquivo);
    struct stat info {};
    const int opcoes = Chamadas.opcoes(fd);
    if (opcoes < 0 || (opcoes & O_NONBLOCK) == 0 || Chamadas.estado_aberto(fd, &info) != 0 || !S_ISFIFO(info.st_mode))
        return Le_Bloco(arquivo, destino, capacidade);
    // A FIFO opened without waiting: with no writer its read ends at once, where a pipe with a
    // writer either has bytes or would wait for them.
    for (;;) {
        const ssize_t n = Chamadas.le(fd, destino, capacidade);
        if (n == 0) return Sem_Escritor;
        if (n > 0) {
            Chamadas.define_opcoes(fd, opcoes & ~O_NONBLOCK);
            return n;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Le_Bloco(arquivo, destino, capacidade);
        return -1;
    }
}

void Fecha_Leitura(std::intptr_t arquivo) { Chamadas.fecha(static_cast<int>(arquivo)); }

std::int64_t Posicao_Leitura(std::intptr_t arquivo) {
    if (!Regular(arquivo)) return -1;
    const off_t posicao = ::lseek(static_cast<int>(arquivo), 0, SEEK_CUR);
    return posicao < 0 ? -1 : static_cast<std::int64_t>(posicao);
}

bool Volta_Leitura(std::intptr_t arquivo, std::int64_t posicao) {
    return posicao >= 0 && ::lseek(static_cast<int>(arquivo), static_cast<off_t>(posicao), SEEK_SET) == posicao;
}

namespace {

Identidade Identidade_De(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Where writing to a path lands: an existing file, or a name to be created in a directory.
struct Destino {
    bool existe = false;
    Identidade identidade;  // of the file, or else of the directory
    std::string nome;       // the name to be created
};

// Links are followed as open() follows them, so that a link that leads nowhere stands for the name
// it would create; as many as the system itself follows.
bool Destino_De(std::string caminho, Destino& destino) {
    for (int saltos = 0; saltos <= 40; ++saltos) {
        struct stat info {};
        if (Chamadas.estado(caminho.c_str(), &info) == 0) {
            destino = {true, Identidade_De(info), {}};
            return true;
        }
        if (errno != ENOENT) return false;
        if (caminho.empty() || caminho.back() == '/') return false;  // such a name is never created
        const size_t barra = caminho.rfind('/');
        std::string pasta = barra == std::string::npos ? "." : barra == 0 ? "/" : caminho.substr(0, barra);
        if (Chamadas.estado_vinculo(caminho.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            char alvo[4096];
            const ssize_t n = Chamadas.le_vinculo(caminho.c_str(), alvo, sizeof alvo);
            if (n <= 0 || static_cast<size_t>(n) >= sizeof alvo) return false;
            std::string seguinte(alvo, static_cast<size_t>(n));
            caminho = seguinte.front() == '/' ? std::move(seguinte) : pasta + '/' + seguinte;
            continue;
        }
        if (Chamadas.estado(pasta.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
        destino = {false, Identidade_De(info), caminho.substr(barra == std::string::npos ? 0 : barra + 1)};
        return destino.nome != "." && destino.nome != "..";
    }
    return false;
}

}  // namespace

bool Identidade_Caminho(const std::string& caminho, Identidade& identidade) {
    struct stat info {};
    if (Chamadas.estado(Caminho_Nativo(caminho).c_str(), &info) != 0) return false;
    identidade = Identidade_De(info);
    return true;
}

bool Identidade_Aberto(std::intptr_t aberto, Identidade& identidade) {
    struct stat info {};
    if (Chamadas.estado_aberto(static_cast<int>(aberto), &info) != 0) return false;
    identidade = Identidade_De(info);
    return true;
}

bool Regular(std::intptr_t aberto) {
    struct stat info {};
    return Chamadas.estado_aberto(static_cast<int>(aberto), &info) == 0 && S_ISREG(info.st_mode);
}

bool Mesmo_Destino(const std::string& a, const std::string& b) {
    Destino da, db;
    if (!Destino_De(Caminho_Sistema(a), da) || !Destino_De(Caminho_Sistema(b), db)) return false;
    return da.existe == db.existe && da.identidade == db.identidade && da.nome == db.nome;
}

}  // namespace tavrel::plataforma
