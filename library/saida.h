// The three line lists of a register call and the two ways a call ends: its line appended to the
// FCONT file, or the refused register recorded in erro.txt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// An ordered list of text lines kept in one buffer, so that a register call reuses the memory of the
// previous one instead of allocating a string per line. Lines may hold any byte.
struct Lista {
    std::string dados;
    std::vector<size_t> fins;

    bool Vazia() const { return fins.empty(); }
    size_t Tamanho() const { return fins.size(); }
    std::string_view Linha(size_t i) const {
        const size_t inicio = i == 0 ? 0 : fins[i - 1];
        return std::string_view(dados).substr(inicio, fins[i] - inicio);
    }
    void Adiciona(std::string_view linha) {
        dados += linha;
        fins.push_back(dados.size());
    }
    // Builds a line in place: append its pieces to the returned buffer, then call Fecha.
    std::string& Abre() { return dados; }
    void Fecha() { fins.push_back(dados.size()); }
    void Limpa() {
        dados.clear();
        fins.clear();
    }
};

// Appends the line to SPEDFCONT.txt and, when there are observations, the register's block to
// erro.txt; empties the lists. True only when the line reached the file.
bool Trata_SPEDFCONT(std::string_view linha);

// Records the refused register (its log, errors and observations) in erro.txt; empties the lists.
void Grava_Erros(Lista& erros);

// Appends text to a file; on failure shows the write message for that path. True when written.
bool Acrescenta_Arquivo(const std::string& caminho, std::string_view conteudo);

inline constexpr std::string_view Fim_Linha = "\r\n";

}  // namespace tavrel
