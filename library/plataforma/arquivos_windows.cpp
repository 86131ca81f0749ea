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

void Fecha_Leitura(std::intptr_t arquivo) { ::CloseHandle(reinterpret_cast<HANDLE>(arquivo)); }

}  // namespace tavrel::plataforma
