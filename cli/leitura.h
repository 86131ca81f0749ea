// Reading a calls file: its lines, from a file, a pipe or standard input, and the progress shown
// while a person watches.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tavrel::cli {

// Progress on standard error, only for a person watching a terminal; redirected runs stay quiet.
class Progresso {
public:
    Progresso(bool ativo, std::uintmax_t total_bytes) : ativo_(ativo), total_(total_bytes) {}

    void Avanca(std::uintmax_t bytes_lidos, std::uintmax_t linha);
    // Clears the progress line so that other messages start at the margin.
    void Limpa();

private:
    bool ativo_;
    std::uintmax_t total_;
    bool visivel_ = false;
    std::chrono::steady_clock::time_point ultimo_{};
};

// Lines of a stream (a file, a pipe, standard input), read piece by piece. LF, CR LF and a lone CR
// each end a line, as the editors of every platform write them.
class Leitor_Linhas {
public:
    explicit Leitor_Linhas(std::FILE* fluxo) : fluxo_(fluxo) {}

    // The next line, without its end; false at the end of the stream.
    bool Proxima(std::string& linha);
    std::uintmax_t Lidos() const { return lidos_; }
    bool Falhou() const { return std::ferror(fluxo_) != 0; }

private:
    bool Enche();

    std::FILE* fluxo_;
    char bloco_[1 << 16];
    std::size_t inicio_ = 0, fim_ = 0;
    bool pula_lf_ = false;
    std::uintmax_t lidos_ = 0;
};

}  // namespace tavrel::cli
