// The only place that knows the operating system. Each concern has one source file per platform
// (mensagem_*, regional_*, arquivos_*); the rest of the library is the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::plataforma {

#if defined(_WIN32)
inline constexpr char Separador_Caminho = '\\';
#else
inline constexpr char Separador_Caminho = '/';
#endif

// --- Messages -----------------------------------------------------------------------------------
// A host's presenter: it receives the Latin-1 text, valid during the call. The public header names
// the same type Tavrel_Exibidor_Mensagem (Tavrel.cpp holds the two together), with the calling
// convention of the exports: __stdcall on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
using Exibidor_Mensagem = void(__stdcall*)(const char* texto);
#else
using Exibidor_Mensagem = void (*)(const char* texto);
#endif
// Shows a Latin-1 text the way a modal box would: the call returns when the user is done with it.
// Routed to the host's presenter when one is installed (mensagem.cpp), else to Exibe_Mensagem_Padrao.
// The text may come in two pieces, joined here, where no exception can leave.
void Exibe_Mensagem(std::string_view texto, std::string_view continuacao = {}) noexcept;
// The platform's own presenter: a message box on Windows, one UTF-8 line on standard error elsewhere.
void Exibe_Mensagem_Padrao(const std::string& texto);
// Installs the host's presenter; null restores the platform's own.
void Define_Exibidor(Exibidor_Mensagem exibidor);

// --- Regional settings --------------------------------------------------------------------------
enum class Ordem_Data { DMA, MDA, AMD };

struct Configuracao_Regional {
    Ordem_Data ordem = Ordem_Data::DMA;
    char separador_data = '/';
    char separador_hora = ':';
    char separador_decimal = ',';
    char separador_milhar = '.';
};

// The Brazilian settings, used whenever the user's own cannot be read.
inline constexpr Configuracao_Regional Configuracao_Brasileira{};

// The settings the library reads dates and writes decimals with: the user's, or the Brazilian ones
// once Fixa_Configuracao_Brasileira was called (regional.cpp).
Configuracao_Regional Le_Configuracao_Regional();
// Reads the user's settings afresh (the process environment's locale on POSIX, the user locale on
// Windows). Never touches the process-wide locale state.
Configuracao_Regional Le_Configuracao_Do_Usuario();
// From now on, for the whole process, Le_Configuracao_Regional answers the Brazilian settings
// whatever the user's are. Only the project's tools call it: their data files must mean the same
// on every machine, where a host's user expects the dates of their own settings.
void Fixa_Configuracao_Brasileira();

#if !defined(_WIN32)
// Reads the settings out of a POSIX locale's short-date (D_FMT) and time (T_FMT) patterns and its
// separators; what cannot be read keeps the Brazilian value.
Configuracao_Regional Interpreta_Formatos_Posix(std::string_view formato_data, std::string_view formato_hora,
                                               std::string_view decimal, std::string_view milhar);
#endif

// --- Files --------------------------------------------------------------------------------------
// Paths are the host's texts. On Windows they are read in the ANSI code page and go to the wide
// calls, in the \\?\ form when longer than MAX_PATH; elsewhere a text that is not valid UTF-8 is
// read as Windows-1252, the code page of the hosts, and converted.
bool Diretorio_Existe(const std::string& caminho);
bool Arquivo_Existe(const std::string& caminho);
// True only when the name is free afterwards: on Windows a file another program holds open is
// moved aside in its folder and deleted there, never left for a run to append to.
bool Apaga_Arquivo(const std::string& caminho);
// Opens for appending (creating the file when missing), writes the bytes, closes. All or nothing:
// true when every byte is in the file; false when the file could not be opened, written or closed,
// and then the file is cut back to the size this call found it at.
bool Acrescenta_Arquivo(const std::string& caminho, std::string_view conteudo) noexcept;
// The same contract for a file held open across calls, the continuous mode: the first call opens
// the file (creating it when missing; a failed open leaves aberto invalid for the next call to try
// again), every call makes one write of its whole text and leaves it in the file, or cuts the file
// back to the size it found it at and answers false. Other programs may read the file meanwhile.
inline constexpr std::intptr_t Aberto_Invalido = -1;
bool Acrescenta_Aberto(std::intptr_t& aberto, const std::string& caminho, std::string_view conteudo) noexcept;
// Lets the file go; aberto becomes invalid. False when the system reports that the close failed.
bool Fecha_Aberto(std::intptr_t& aberto) noexcept;
// Reads the whole file into conteudo. False when it cannot be opened or read.
bool Le_Arquivo(const std::string& caminho, std::string& conteudo);
// True when a new file can be created in the folder, whose text ends with its separator: a file of
// a name no other file has is created there and removed again, so nothing is left behind. False
// when it cannot, and then motivo says why, in Windows-1252: "permissão negada", "sistema de
// arquivos somente para leitura" or "disco cheio" for the common causes, else the system's text.
bool Aceita_Arquivos_Novos(const std::string& diretorio, std::string& motivo);

#if !defined(_WIN32)
// The path the file system receives for a host's text: the text itself when it is valid UTF-8,
// else its Windows-1252 reading in UTF-8 (the five bytes that code page leaves undefined keep
// their Latin-1 code points).
std::string Caminho_Sistema(std::string_view texto);
#endif

// --- Serialisation ------------------------------------------------------------------------------
// One recursive lock for every export: host threads take turns, and a presenter may call back
// into the library on the thread that holds it.
void Trava();
void Destrava();

struct Exclusao {
    Exclusao() { Trava(); }
    ~Exclusao() { Destrava(); }
    Exclusao(const Exclusao&) = delete;
    Exclusao& operator=(const Exclusao&) = delete;
};

// --- Reading a file a block at a time, for files too large to hold whole ---------------------------
enum class Falha_Abertura : std::uint8_t { Nenhuma, Inexistente, Diretorio, Sem_Permissao, Outra };
inline constexpr std::intptr_t Leitura_Invalida = -1;
// Opens an existing file for reading, never waiting for it: a FIFO opens at once even when no
// program has it open for writing (Le_Primeiro_Bloco tells). Leitura_Invalida, with the reason,
// when it cannot. The handle is a descriptor on POSIX and a HANDLE on Windows.
std::intptr_t Abre_Leitura(const std::string& caminho, Falha_Abertura& falha);
// A handle of the program's standard input for reading: a copy, which Fecha_Leitura closes while
// the program's own stays open. Leitura_Invalida when there is none.
std::intptr_t Abre_Entrada_Padrao();
// Reads up to capacidade bytes: how many were read, 0 at the end of the file, -1 on failure.
std::ptrdiff_t Le_Bloco(std::intptr_t arquivo, char* destino, std::size_t capacidade);
// The first read of a file Abre_Leitura opened: as Le_Bloco, but a FIFO that no program has open
// for writing answers Sem_Escritor at once. A pipe with a writer is waited for as usual.
inline constexpr std::ptrdiff_t Sem_Escritor = -2;
std::ptrdiff_t Le_Primeiro_Bloco(std::intptr_t arquivo, char* destino, std::size_t capacidade);
void Fecha_Leitura(std::intptr_t arquivo);
// Where the next read of a regular file starts, so that it can be read again from there; -1 for a
// file that cannot be read twice (a pipe, a FIFO, a terminal).
std::int64_t Posicao_Leitura(std::intptr_t arquivo);
// The next read starts at posicao (from Posicao_Leitura); false when it cannot.
bool Volta_Leitura(std::intptr_t arquivo, std::int64_t posicao);

// --- Identity of files ----------------------------------------------------------------------------
// What tells one file from another whatever name, link or spelling leads to it: the device and
// file number on POSIX, the volume serial number and file index on Windows.
struct Identidade {
    std::uint64_t volume = 0;
    std::uint64_t indice = 0;
    bool operator==(const Identidade&) const = default;
};
// The identity of the file the path names, links followed. False when it names none.
bool Identidade_Caminho(const std::string& caminho, Identidade& identidade);
// The identity of an open file (a descriptor on POSIX, a HANDLE on Windows).
bool Identidade_Aberto(std::intptr_t aberto, Identidade& identidade);
// True when the open file is a regular file: not a pipe, a device or a directory.
bool Regular(std::intptr_t aberto);
// True when the open file and the file at the path are one and the same. False when the path
// names no file.
inline bool Aberto_No_Caminho(std::intptr_t aberto, const std::string& caminho) {
    Identidade de_aberto, de_caminho;
    return Identidade_Aberto(aberto, de_aberto) && Identidade_Caminho(caminho, de_caminho) && de_aberto == de_caminho;
}
// True when writing to either path would write the same file: both lead to one existing file, or
// neither exists and both lead to the same name in the same directory (on POSIX a link that leads
// nowhere is followed to the name it would create). False when either cannot be told.
bool Mesmo_Destino(const std::string& a, const std::string& b);

}  // namespace tavrel::plataforma
