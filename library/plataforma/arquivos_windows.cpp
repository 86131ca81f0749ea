// Files through the Win32 calls themselves, so that no C runtime text mode can touch a byte: the
// library writes its own CR LF and every other byte as it is. Paths are ANSI texts, like the
// directory texts the host hands us.
#include <windows.h>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {
namespace {

// A directory text followed by "\" (or a doubled "\\") is accepted by the attribute query as well.
DWORD Atributos(const std::string& caminho) { return ::GetFileAttributesA(caminho.c_str()); }

}  // namespace

bool Diretorio_Existe(const std::string& caminho) {
    const DWORD a = Atributos(caminho);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Arquivo_Existe(const std::string& caminho) {
    const DWORD a = Atributos(caminho);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Apaga_Arquivo(const std::string& caminho) { return ::DeleteFileA(caminho.c_str()) != 0; }

bool Acrescenta_Arquivo(const std::string& caminho, std::string_view conteudo) noexcept {
    // FILE_APPEND_DATA alone makes every write land at the current end of the file, even when
    // another program appended in between; OPEN_ALWAYS creates the file when it is missing.
    const HANDLE arquivo = ::CreateFileA(caminho.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) return false;
    const size_t total = conteudo.size();
    bool ok = true;
    while (!conteudo.empty()) {
        const DWORD pedido = conteudo.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(conteudo.size());
        DWORD escrito = 0;
        if (!::WriteFile(arquivo, conteudo.data(), pedido, &escrito, nullptr) || escrito == 0) {
            ok = false;
            break;
        }
        conteudo.remove_prefix(escrito);
    }
    if (!::CloseHandle(arquivo)) ok = false;
    if (ok) return true;
    // A full disk, usually, halfway through the text: nothing of it may stay. An append-only handle
    // cannot shorten the file, so it is opened again for that; when it no longer opens and all the
    // text went in, the text stays whole and the caller counts it as written.
    const size_t acrescentados = total - conteudo.size();
    if (acrescentados == 0) return false;
    const HANDLE de_novo = ::CreateFileA(caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (de_novo == INVALID_HANDLE_VALUE) return conteudo.empty();
    LARGE_INTEGER tamanho{};
    if (::GetFileSizeEx(de_novo, &tamanho) && static_cast<unsigned long long>(tamanho.QuadPart) >= acrescentados) {
        LARGE_INTEGER corte{};
        corte.QuadPart = tamanho.QuadPart - static_cast<LONGLONG>(acrescentados);
        if (::SetFilePointerEx(de_novo, corte, nullptr, FILE_BEGIN)) ::SetEndOfFile(de_novo);
    }
    ::CloseHandle(de_novo);
    return false;
}

bool Le_Arquivo(const std::string& caminho, std::string& conteudo) {
    conteudo.clear();
    const HANDLE arquivo = ::CreateFileA(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) return false;
    char bloco[65536];
    bool ok = true;
    for (;;) {
        DWORD lido = 0;
        if (!::ReadFile(arquivo, bloco, sizeof bloco, &lido, nullptr)) {
            ok = false;
            break;
        }
        if (lido == 0) break;
        conteudo.append(bloco, lido);
    }
    ::CloseHandle(arquivo);
    return ok;
}

std::intptr_t Abre_Leitura(const std::string& caminho, Falha_Abertura& falha) {
    falha = Falha_Abertura::Nenhuma;
    const DWORD a = Atributos(caminho);
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        falha = Falha_Abertura::Diretorio;
        return Leitura_Invalida;
    }
    const HANDLE arquivo = ::CreateFileA(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) {
        const DWORD erro = ::GetLastError();
        falha = erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND ? Falha_Abertura::Inexistente
                : erro == ERROR_ACCESS_DENIED                                ? Falha_Abertura::Sem_Permissao
                                                                             : Falha_Abertura::Outra;
        return Leitura_Invalida;
    }
    return reinterpret_cast<std::intptr_t>(arquivo);
}

std::ptrdiff_t Le_Bloco(std::intptr_t arquivo, char* destino, std::size_t capacidade) {
    const DWORD pedido = capacidade > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacidade);
    DWORD lido = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(arquivo), destino, pedido, &lido, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(lido);
}

// Opening a named pipe never waits on Windows (no server: the open fails at once), so the first
// read is like any other.
std::ptrdiff_t Le_Primeiro_Bloco(std::intptr_t arquivo, char* destino, std::size_t capacidade) {
    return Le_Bloco(arquivo, destino, capacidade);
}

std::intptr_t Abre_Entrada_Padrao() {
    const HANDLE entrada = ::GetStdHandle(STD_INPUT_HANDLE);
    HANDLE copia = INVALID_HANDLE_VALUE;
    if (entrada == INVALID_HANDLE_VALUE || entrada == nullptr ||
        !::DuplicateHandle(::GetCurrentProcess(), entrada, ::GetCurrentProcess(), &copia, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return Leitura_Invalida;
    return reinterpret_cast<std::intptr_t>(copia);
}

void Fecha_Leitura(std::intptr_t arquivo) { ::CloseHandle(reinterpret_cast<HANDLE>(arquivo)); }

bool Identidade_Aberto(std::intptr_t aberto, Identidade& identidade) {
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE h = reinterpret_cast<HANDLE>(aberto);
    if (h == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(h, &info)) return false;
    identidade = {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

bool Identidade_Caminho(const std::string& caminho, Identidade& identidade) {
    // No access asked: the query works on files opened by others, and on directories with
    // FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE h = ::CreateFileA(caminho.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool lida = Identidade_Aberto(reinterpret_cast<std::intptr_t>(h), identidade);
    ::CloseHandle(h);
    return lida;
}

bool Regular(std::intptr_t aberto) {
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE h = reinterpret_cast<HANDLE>(aberto);
    return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Mesmo_Arquivo(std::intptr_t aberto, const std::string& caminho) {
    Identidade de_aberto, de_caminho;
    return Identidade_Aberto(aberto, de_aberto) && Identidade_Caminho(caminho, de_caminho) && de_aberto == de_caminho;
}

bool Mesmo_Destino(const std::string& a, const std::string& b) {
    Identidade ia, ib;
    const bool existe_a = Identidade_Caminho(a, ia), existe_b = Identidade_Caminho(b, ib);
    if (existe_a || existe_b) return existe_a && existe_b && ia == ib;
    // Neither exists: the same full path, in the file system's own case-insensitive comparison.
    char completo_a[MAX_PATH * 2], completo_b[MAX_PATH * 2];
    const DWORD na = ::GetFullPathNameA(a.c_str(), sizeof completo_a, completo_a, nullptr);
    const DWORD nb = ::GetFullPathNameA(b.c_str(), sizeof completo_b, completo_b, nullptr);
    if (na == 0 || na >= sizeof completo_a || nb == 0 || nb >= sizeof completo_b) return false;
    return ::lstrcmpiA(completo_a, completo_b) == 0;
}

}  // namespace tavrel::plataforma
