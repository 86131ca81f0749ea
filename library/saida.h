// The three line lists of a register call and the two ways a call ends: its line appended to the
// FCONT file, or the refused register recorded in erro.txt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

inline constexpr std::string_view Fim_Linha = "\r\n";

// An ordered list of text lines kept in one buffer, each line already followed by CR LF as the
// files want it, so that a register call reuses the memory of the previous one and a list is
// written out with a single copy. Lines may hold any byte.
struct Lista {
    std::string dados;
    std::vector<size_t> fins;  // where each line's CR LF ends

    bool Vazia() const { return fins.empty(); }
    size_t Tamanho() const { return fins.size(); }
    std::string_view Linha(size_t i) const {
        const size_t inicio = i == 0 ? 0 : fins[i - 1];
        return std::string_view(dados).substr(inicio, fins[i] - Fim_Linha.size() - inicio);
    }
    // Every line, each followed by CR LF.
    std::string_view Texto() const { return dados; }
    void Adiciona(std::string_view linha) {
        dados += linha;
        Fecha();
    }
    // Builds a line in place: append its pieces to the returned buffer, then call Fecha.
    std::string& Abre() { return dados; }
    void Fecha() {
        dados += Fim_Linha;
        fins.push_back(dados.size());
    }
    void Limpa() {
        dados.clear();
        fins.clear();
    }
};

// Appends the line to SPEDFCONT.txt and, when there are observations, the register's block to
// erro.txt; empties the lists. True only when the line reached the file; when it did not, the file
// is as the call found it. Out of memory it throws before it writes anything.
bool Trata_SPEDFCONT(std::string_view linha);
// The same for text that already ends with CR LF, as the writers build theirs: no copy. The text
// may hold several lines, which then reach the file all together or not at all.
bool Trata_Linha_Terminada(std::string_view linha_com_fim);

// Records the refused register (its log, errors and observations) in erro.txt; empties the lists.
// Out of memory it throws before it writes anything.
void Grava_Erros(Lista& erros);

// Empties the three lists and the one given.
void Esvazia_Listas(Lista& erros) noexcept;

// Appends text to a file, all of it or nothing; on failure shows the write message for that path.
// True when written.
bool Acrescenta_Arquivo(const std::string& caminho, std::string_view conteudo) noexcept;

}  // namespace tavrel
