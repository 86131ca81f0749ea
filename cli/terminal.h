// What the command-line host needs from the operating system beyond the standard library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrel::cli {

// True when the stream is an interactive terminal (progress is shown only there).
bool E_Terminal(std::FILE* fluxo);

// Writes the stream's bytes unchanged (no CR LF translation), for the Latin-1 files we generate.
void Modo_Binario(std::FILE* fluxo);

// The stream's file as the library's platform layer takes it: a descriptor on POSIX, a HANDLE on
// Windows.
std::intptr_t Descritor_Nativo(std::FILE* fluxo);

// True when the open stream and the file at the path are one and the same file (by the platform
// layer's identity: device and file number, or volume and file index), whatever names lead to
// them. False when the path names no file.
bool Fluxo_No_Caminho(std::FILE* aberto, const std::filesystem::path& caminho);

// Everything the library reads and writes is 8-bit Windows-1252 text; the terminal speaks UTF-8.
std::string Latin1_Para_Utf8(std::string_view texto);

// The directory of the running program. Empty when it cannot be found out.
std::filesystem::path Diretorio_Do_Programa(const char* argv0);

// Where the municipality list is read by default: beside the program when it is there (the build
// tree), otherwise the installed data directory, found relative to the program (../share/tavrel).
std::filesystem::path Diretorio_Dos_Municipios(const char* argv0);

}  // namespace tavrel::cli
