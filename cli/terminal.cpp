/*
 * Bridges the command-line host to the operating system: stream handles, byte translation and
 * program location each have a Windows and a POSIX branch. Fluxo_No_Caminho builds on
 * Descritor_Nativo, and Diretorio_Dos_Municipios on Diretorio_Do_Programa, whose empty path means
 * the place is unknown.
 */
#include "terminal.h"

#include "ferramentas.h"

#include <system_error>

// The installed data directory seen from the installed program; the build gives the real one.
#ifndef TAVREL_DADOS_INSTALADOS
#define TAVREL_DADOS_INSTALADOS "../share/tavrel"
#endif

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tavrel::cli {

bool E_Terminal(std::FILE* fluxo) {
#if defined(_WIN32)
    return _isatty(_fileno(fluxo)) != 0;
#else
    return isatty(fileno(fluxo)) != 0;
#endif
}

void Modo_Binario(std::FILE* fluxo) {
#if defined(_WIN32)
    _setmode(_fileno(fluxo), _O_BINARY);
#else
    (void)fluxo;
#endif
}

std::intptr_t Descritor_Nativo(std::FILE* fluxo) {
#if defined(_WIN32)
    return _get_osfhandle(_fileno(fluxo));
#else
    return fileno(fluxo);
#endif
}

bool Fluxo_No_Caminho(std::FILE* aberto, const std::filesystem::path& caminho) {
    return ferramentas::Aberto_No_Caminho(Descritor_Nativo(aberto), caminho.string());
}

std::string Latin1_Para_Utf8(std::string_view texto) {
    std::string utf8;
    // A quarter more is only an estimate (400 bytes reserve 500); text with many accents makes the
    // string grow again.
    utf8.reserve(texto.size() + texto.size() / 4);
    Acrescenta_Windows_1252_Em_UTF8(utf8, texto);
    return utf8;
}

std::filesystem::path Diretorio_Do_Programa(const char* argv0) {
    std::error_code erro;
#if defined(_WIN32)
    char nome[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, nome, sizeof nome);
    // A name that does not fit fills the whole buffer, so a result equal to its size counts as
    // failure and argv0 is tried.
    if (n > 0 && n < sizeof nome) return std::filesystem::path(std::string(nome, n)).parent_path();
#else
    const auto programa = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (!erro) return programa.parent_path();
#endif
    // Without the system's answer, the name we were started with is the best guess.
    if (argv0 == nullptr || *argv0 == '\0') return {};
    const auto programa_argv = std::filesystem::absolute(argv0, erro);
    return erro ? std::filesystem::path{} : programa_argv.parent_path();
}

std::filesystem::path Diretorio_Dos_Municipios(const char* argv0) {
    const auto programa = Diretorio_Do_Programa(argv0);
    std::error_code erro;
    // An empty path is returned as it is: joined to the relative data directory it would point
    // below the current directory.
    if (programa.empty() || std::filesystem::is_regular_file(programa / "municipio.res", erro)) return programa;
    return (programa / TAVREL_DADOS_INSTALADOS).lexically_normal();
}

}  // namespace tavrel::cli
