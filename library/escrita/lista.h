// A list of text lines, the unit in which a register call collects its echo, errors and
// observations before they reach a file.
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

}  // namespace tavrel
