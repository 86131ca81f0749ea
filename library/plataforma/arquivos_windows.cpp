// Files through the Win32 calls themselves, so that no C runtime text mode can touch a byte: the
// library writes its own CR LF and every other byte as it is. Paths are the host's ANSI texts; they
// reach the system through the wide calls, read in the ANSI code page as the ANSI calls would read
// them, because only the wide calls take paths longer than MAX_PATH.
#include <windows.h>

#include <climits>
#include <string>

#include "plataforma/chamadas_windows.h"
#include "plataforma/plataforma.h"

namespace tavrel::plataforma {

const Chamadas_Arquivo Chamadas_Do_Sistema = {
    ::CreateFileW, ::WriteFile,   ::CloseHandle,   ::ReadFile,         ::GetFileAttributesW,
    ::DeleteFileW, ::MoveFileExW, ::GetFileSizeEx, ::SetFilePointerEx, ::SetEndOfFile,
};

Chamadas_Arquivo Chamadas = Chamadas_Do_Sistema;

namespace {

// The longest path the system takes in the \\?\ form, and the longest name of one file in it.
constexpr size_t Limite_Longo = 32767;
constexpr size_t Maior_Nome = 255;

bool Comeca(const std::wstring& texto, const wchar_t* prefixo) { return texto.rfind(prefixo, 0) == 0; }

// The host's text in UTF-16, as the ANSI calls convert it: in the ANSI code page (Windows-1252 on a
// Brazilian Windows), or in the OEM one in a process that switched its file calls to it.
std::wstring Largo(const std::string& texto) {
    if (texto.empty() || texto.size() > INT_MAX) return {};
    const UINT pagina = ::AreFileApisANSI() ? CP_ACP : CP_OEMCP;
    const int n = ::MultiByteToWideChar(pagina, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring largo(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(pagina, 0, texto.data(), static_cast<int>(texto.size()), largo.data(), n);
    return largo;
}

std::wstring Caminho_Completo(const std::wstring& caminho) {
    std::wstring completo(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(caminho.c_str(), static_cast<DWORD>(completo.size()), completo.data(), nullptr);
        if (n == 0) return {};
        if (n < completo.size()) {
            completo.resize(n);
            return completo;
        }
        completo.resize(n);  // n counts the terminating NUL when the buffer was short
    }
}

// The text the wide calls receive. The \\?\ form goes to the system as it is: no relative parts,
// no "/", no doubled "\". A text the host gives in that form only loses the doubled separators,
// which the library itself adds to a folder given with its final "\". Any other path that fits in
// MAX_PATH goes exactly as the ANSI calls took it, so nothing changes for it; a longer one is made
// whole and tidied as the plain form would have been (GetFullPathNameW) and then prefixed with
// \\?\ (\\?\UNC\ for a network path). Empty when the system cannot take the path.
std::wstring Forma_Sistema(const std::wstring& largo) {
    std::wstring sistema;
    if (Comeca(largo, L"\\\\?\\")) {
        sistema = L"\\\\?\\";
        for (size_t i = sistema.size(); i < largo.size(); ++i) {
            if (largo[i] != L'\\' || sistema.back() != L'\\') sistema += largo[i];
        }
    } else if (largo.size() < MAX_PATH) {
        return largo;
    } else {
        const std::wstring completo = Caminho_Completo(largo);
        if (completo.empty()) return {};
        if (Comeca(completo, L"\\\\?\\")) {
            sistema = completo;
        } else if (Comeca(completo, L"\\\\.\\")) {
            sistema = L"\\\\?\\" + completo.substr(4);
        } else if (Comeca(completo, L"\\\\")) {
            sistema = L"\\\\?\\UNC\\" + completo.substr(2);
        } else {
            sistema = L"\\\\?\\" + completo;
        }
    }
    if (sistema.size() >= Limite_Longo) return {};
    return sistema;
}

// A host's path ready for the wide calls; !valido() when the system cannot take it, and then
// every function answers as for a path that leads nowhere.
class Caminho {
public:
    explicit Caminho(const std::string& texto) : largo_(Largo(texto)), sistema_(Forma_Sistema(largo_)) {}
    bool valido() const { return !sistema_.empty(); }
    const wchar_t* c_str() const { return sistema_.c_str(); }
    const std::wstring& largo() const { return largo_; }
    size_t tamanho() const { return sistema_.size(); }

private:
    std::wstring largo_;
    std::wstring sistema_;
};

// A directory text followed by "\" (or a doubled "\\") is accepted by the attribute query as well.
DWORD Atributos(const Caminho& caminho) {
    return caminho.valido() ? Chamadas.atributos(caminho.c_str()) : INVALID_FILE_ATTRIBUTES;
}

// True when nothing answers to the name any more. A file whose delete is only pending still
// does, until the last program that has it open lets go: its attributes still read, or (Windows
// itself) its opening is refused, but the error is not that the file is missing.
bool Nome_Livre(const Caminho& nome) {
    if (Chamadas.atributos(nome.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD erro = ::GetLastError();
    return erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND;
}

// Another program has the file open: a viewer, a backup agent or an antivirus scan. When it lets
// others delete the file (FILE_SHARE_DELETE), a delete only marks it, the name keeps leading to it
// until that program lets go, and a run that created its file anew would append to the doomed one.
bool Aberto_Por_Outro(const Caminho& nome) {
    const HANDLE so_nosso =
        Chamadas.cria(nome.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (so_nosso != INVALID_HANDLE_VALUE) {
        Chamadas.fecha(so_nosso);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Frees the name of a file that another program holds: the file is renamed, in its own folder so
// that it stays on its volume, to a name no other file has, and deleted there; it disappears when
// the other program lets go. Should the delete be refused (a read-only file), the file goes back
// to its name (or, if even that is refused, stays whole under the new one): nothing is lost, and
// the caller reports the failure.
bool Afasta_E_Apaga(const Caminho& nome) {
    static unsigned contador = 0;  // under the library's lock
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        wchar_t sufixo[64];
        ::wsprintfW(sufixo, L".apagando-%lx-%x", ::GetCurrentProcessId(), ++contador);
        const std::wstring afastado = Forma_Sistema(nome.largo() + sufixo);
        if (afastado.empty()) return false;
        if (!Chamadas.move(nome.c_str(), afastado.c_str(), 0)) {
            const DWORD erro = ::GetLastError();
            if (erro == ERROR_ALREADY_EXISTS || erro == ERROR_FILE_EXISTS) continue;
            return false;
        }
        if (!Chamadas.apaga(afastado.c_str())) {
            Chamadas.move(afastado.c_str(), nome.c_str(), 0);
            return false;
        }
        return Nome_Livre(nome);
    }
    return false;
}

// Writes the whole text, at most 1 GiB a call; false when the system takes no more of it, and then
// conteudo keeps the part that did not go in. Both writer paths go through here: kept inline, so
// that neither pays a call or a test more than its own loop.
[[gnu::always_inline]] inline bool Escreve_Inteiro(HANDLE arquivo, std::string_view& conteudo) {
    while (!conteudo.empty()) {
        const DWORD pedido = conteudo.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(conteudo.size());
        DWORD escrito = 0;
        if (!Chamadas.escreve(arquivo, conteudo.data(), pedido, &escrito, nullptr) || escrito == 0) return false;
        conteudo.remove_prefix(escrito);
    }
    return true;
}

// Takes the last bytes a call appended out of the file again, through a handle with write access;
// the file pointer follows the new end.
void Corta_Acrescimo(HANDLE arquivo, size_t acrescentados) {
    LARGE_INTEGER tamanho{};
    if (acrescentados > 0 && Chamadas.tamanho(arquivo, &tamanho) &&
        static_cast<unsigned long long>(tamanho.QuadPart) >= acrescentados) {
        LARGE_INTEGER corte{};
        corte.QuadPart = tamanho.QuadPart - static_cast<LONGLONG>(acrescentados);
        if (Chamadas.posiciona(arquivo, corte, nullptr, FILE_BEGIN)) Chamadas.corta(arquivo);
    }
}

}  // namespace

bool Diretorio_Existe(const std::string& caminho) {
    const Caminho diretorio(caminho);
    // A folder so deep that no file name fits under it within the system's limit is of no use: it
    // fails here, at the start, rather than in every writer afterwards.
    if (!diretorio.valido() || diretorio.tamanho() + 1 + Maior_Nome >= Limite_Longo) return false;
    const DWORD a = Atributos(diretorio);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Arquivo_Existe(const std::string& caminho) {
    const DWORD a = Atributos(Caminho(caminho));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// True only when the name is free: the run that follows must create its file anew, never append to
// the old one while some other program keeps it alive.
bool Apaga_Arquivo(const std::string& caminho) {
    const Caminho nome(caminho);
    if (!nome.valido()) return false;
    if (!Aberto_Por_Outro(nome)) {
        if (!Chamadas.apaga(nome.c_str())) return false;
        if (Nome_Livre(nome)) return true;
        // Opened by some program in between, or held in a way the check above does not see: moving
        // the marked file aside is the one way left to free the name. Where the system refuses to
        // move it, the start fails as for a file that cannot be deleted.
    }
    return Afasta_E_Apaga(nome);
}

bool Acrescenta_Arquivo(const std::string& caminho, std::string_view conteudo) noexcept {
    try {
        const Caminho nome(caminho);
        if (!nome.valido()) return false;
        // FILE_APPEND_DATA alone makes every write land at the current end of the file, even when
        // another program appended in between; OPEN_ALWAYS creates the file when it is missing.
        const HANDLE arquivo = Chamadas.cria(nome.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (arquivo == INVALID_HANDLE_VALUE) return false;
        const size_t total = conteudo.size();
        bool ok = Escreve_Inteiro(arquivo, conteudo);
        if (!Chamadas.fecha(arquivo)) ok = false;
        if (ok) return true;
        // A full disk, usually, halfway through the text: nothing of it may stay. An append-only
        // handle cannot shorten the file, so it is opened again for that; when it no longer opens
        // and all the text went in, the text stays whole and the caller counts it as written.
        const size_t acrescentados = total - conteudo.size();
        if (acrescentados == 0) return false;
        const HANDLE de_novo = Chamadas.cria(nome.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (de_novo == INVALID_HANDLE_VALUE) return conteudo.empty();
        Corta_Acrescimo(de_novo, acrescentados);
        Chamadas.fecha(de_novo);
        return false;
    } catch (...) {
        return false;  // the path could not be converted for want of memory: nothing was opened
    }
}

// Held open with write access rather than append-only, so that a failed write can be cut back
// through the same handle: no other program may write to it (FILE_SHARE_READ alone), so the file
// pointer, put at the end once, stays at the end. Readers are let in, as during a per-call run.
bool Acrescenta_Aberto(std::intptr_t& aberto, const std::string& caminho, std::string_view conteudo) noexcept {
    if (aberto == Aberto_Invalido) {
        try {
            const Caminho nome(caminho);
            if (!nome.valido()) return false;
            const HANDLE novo = Chamadas.cria(nome.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (novo == INVALID_HANDLE_VALUE) return false;
            LARGE_INTEGER zero{};
            if (!Chamadas.posiciona(novo, zero, nullptr, FILE_END)) {
                Chamadas.fecha(novo);
                return false;
            }
            aberto = reinterpret_cast<std::intptr_t>(novo);
        } catch (...) {
            return false;  // the path could not be converted for want of memory: nothing was opened
        }
    }
    const HANDLE arquivo = reinterpret_cast<HANDLE>(aberto);
    const size_t total = conteudo.size();
    if (Escreve_Inteiro(arquivo, conteudo)) return true;
    // The part of the text that went in comes out again, through the same handle.
    Corta_Acrescimo(arquivo, total - conteudo.size());
    return false;
}

bool Fecha_Aberto(std::intptr_t& aberto) noexcept {
    if (aberto == Aberto_Invalido) return true;
    const HANDLE arquivo = reinterpret_cast<HANDLE>(aberto);
    aberto = Aberto_Invalido;
    return Chamadas.fecha(arquivo) != FALSE;
}

bool Le_Arquivo(const std::string& caminho, std::string& conteudo) {
    conteudo.clear();
    const Caminho nome(caminho);
    if (!nome.valido()) return false;
    const HANDLE arquivo = Chamadas.cria(nome.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) return false;
    char bloco[65536];
    bool ok = true;
    try {
        for (;;) {
            DWORD lido = 0;
            if (!Chamadas.le(arquivo, bloco, sizeof bloco, &lido, nullptr)) {
                ok = false;
                break;
            }
            if (lido == 0) break;
            conteudo.append(bloco, lido);
        }
    } catch (...) {
        Chamadas.fecha(arquivo);
        throw;
    }
    Chamadas.fecha(arquivo);
    return ok;
}

namespace {

// Why a file could not be created, for a message in Windows-1252: the system's own text comes in
// the ANSI code page, Windows-1252 on a Brazilian Windows.
std::string Motivo_Criacao(DWORD erro) {
    switch (erro) {
        case ERROR_ACCESS_DENIED: return "permissão negada";
        case ERROR_WRITE_PROTECT: return "sistema de arquivos somente para leitura";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return "disco cheio";
        default: break;
    }
    char texto[512];
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, erro, 0, texto,
                               sizeof texto, nullptr);
    while (n > 0 && (texto[n - 1] == '\r' || texto[n - 1] == '\n' || texto[n - 1] == ' ' || texto[n - 1] == '.')) --n;
    if (n == 0) return "erro " + std::to_string(erro);
    return std::string(texto, n);
}

}  // namespace

// The file is created to be deleted when closed: the system removes it even should this process
// end in between.
bool Aceita_Arquivos_Novos(const std::string& diretorio, std::string& motivo) {
    static unsigned contador = 0;  // under the library's lock
    DWORD erro = ERROR_FILE_EXISTS;
    for (int tentativa = 0; tentativa < 100 && (erro == ERROR_FILE_EXISTS || erro == ERROR_ALREADY_EXISTS); ++tentativa) {
        char sufixo[64];
        ::wsprintfA(sufixo, ".tavrel-%lx-%x", ::GetCurrentProcessId(), ++contador);
        const Caminho nome(diretorio + sufixo);
        if (!nome.valido()) {
            erro = ERROR_FILENAME_EXCED_RANGE;
            break;
        }
        const HANDLE arquivo = Chamadas.cria(nome.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                             nullptr);
        if (arquivo != INVALID_HANDLE_VALUE) {
            Chamadas.fecha(arquivo);
            return true;
        }
        erro = ::GetLastError();
    }
    motivo = Motivo_Criacao(erro);
    return false;
}

std::intptr_t Abre_Leitura(const std::string& caminho, Falha_Abertura& falha) {
    falha = Falha_Abertura::Nenhuma;
    const Caminho nome(caminho);
    if (!nome.valido()) {
        falha = Falha_Abertura::Outra;
        return Leitura_Invalida;
    }
    const DWORD a = Atributos(nome);
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        falha = Falha_Abertura::Diretorio;
        return Leitura_Invalida;
    }
    const HANDLE arquivo = Chamadas.cria(nome.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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
    if (!Chamadas.le(reinterpret_cast<HANDLE>(arquivo), destino, pedido, &lido, nullptr)) return -1;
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

void Fecha_Leitura(std::intptr_t arquivo) { Chamadas.fecha(reinterpret_cast<HANDLE>(arquivo)); }

std::int64_t Posicao_Leitura(std::intptr_t arquivo) {
    if (!Regular(arquivo)) return -1;
    LARGE_INTEGER zero{}, posicao{};
    if (!::SetFilePointerEx(reinterpret_cast<HANDLE>(arquivo), zero, &posicao, FILE_CURRENT)) return -1;
    return static_cast<std::int64_t>(posicao.QuadPart);
}

bool Volta_Leitura(std::intptr_t arquivo, std::int64_t posicao) {
    LARGE_INTEGER alvo{};
    alvo.QuadPart = static_cast<LONGLONG>(posicao);
    return posicao >= 0 && ::SetFilePointerEx(reinterpret_cast<HANDLE>(arquivo), alvo, nullptr, FILE_BEGIN) != 0;
}

bool Identidade_Aberto(std::intptr_t aberto, Identidade& identidade) {
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE h = reinterpret_cast<HANDLE>(aberto);
    if (h == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(h, &info)) return false;
    identidade = {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

bool Identidade_Caminho(const std::string& caminho, Identidade& identidade) {
    const Caminho nome(caminho);
    if (!nome.valido()) return false;
    // No access asked: the query works on files opened by others, and on directories with
    // FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE h = Chamadas.cria(nome.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool lida = Identidade_Aberto(reinterpret_cast<std::intptr_t>(h), identidade);
    Chamadas.fecha(h);
    return lida;
}

bool Regular(std::intptr_t aberto) {
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE h = reinterpret_cast<HANDLE>(aberto);
    return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Mesmo_Destino(const std::string& a, const std::string& b) {
    Identidade ia, ib;
    const bool existe_a = Identidade_Caminho(a, ia), existe_b = Identidade_Caminho(b, ib);
    if (existe_a || existe_b) return existe_a && existe_b && ia == ib;
    // Neither exists: the same full path, compared without case as the file system names files.
    const std::wstring completo_a = Caminho_Completo(Caminho(a).largo());
    const std::wstring completo_b = Caminho_Completo(Caminho(b).largo());
    return !completo_a.empty() && !completo_b.empty() && ::lstrcmpiW(completo_a.c_str(), completo_b.c_str()) == 0;
}

}  // namespace tavrel::plataforma
