// What the register rows say, arranged for reading a line: each register's fields with their
// kinds, sizes and checks, its block and its parent, found by the line's first field. Built from any
// list of rows: the FCONT's (Os_Perfis) or, for another SPED file, that file's own.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "escrita/tipos_leiaute.h"

namespace tavrel::leitura {

// The fields of a line read that are kept: every row has fewer; beyond this a line's fields are only
// counted.
constexpr size_t Maximo_Campos_Lidos = 48;

// The FCONT's blocks, in the order the file has them.
constexpr std::string_view Blocos = "0IJM9";

struct Info_Campo {
    std::string_view nome;
    int numero = 0;  // in the line, REG being 1
    int tamanho = 0;
    Natureza_Campo natureza = Natureza_Campo::Texto;
    bool cpf_cnpj = false;             // 11 or 14 digits, by how many there are
    bool data_obrigatoria = false;     // the writer checks the date even when empty
    bool municipio = false;            // the writer checks it against municipio.res
    std::string_view constante;        // the fixed field's only value
    const Checagem* checagens[2] = {nullptr, nullptr};  // indicators and documents
};

struct Perfil {
    const Leiaute* leiaute = nullptr;
    int slot = 0;     // place in the rows the profiles were built from
    int bloco = 0;    // place in the blocks they were built with
    size_t total = 0; // fields of the line, REG included
    bool abertura = false, fechamento = false;  // X001, X990
    const Leiaute* pai = nullptr;                // the register a line of this one must follow
    std::array<const Leiaute*, 2> irmaos{};      // registers that may stand between the two
    std::vector<Info_Campo> campos;              // line fields 2 ... total
    std::array<std::vector<std::uint8_t>, 5> por_natureza;  // indexes into campos
};

inline std::uint32_t Chave(std::string_view codigo) {
    std::uint32_t k = 0;
    std::memcpy(&k, codigo.data(), 4);
    return k;
}

struct Perfis {
    std::vector<Perfil> todos;
    std::string_view blocos;
    // Open addressing on the four bytes of the code: a line's register is found in a step or two.
    std::array<std::int8_t, 128> tabela{};
    static size_t Posicao(std::uint32_t chave) { return (chave * 2654435761u) >> 25; }

    // linhas: the registers, each with a code of four characters, fewer than the table's places (the
    // open addressing needs free ones; std::length_error otherwise); blocos: the letters of their
    // blocks, in the file's order.
    Perfis(std::span<const Leiaute* const> linhas, std::string_view blocos);
    const Perfil* Procura(std::string_view codigo) const {
        if (codigo.size() != 4) return nullptr;
        const std::uint32_t chave = Chave(codigo);
        for (size_t pos = Posicao(chave);; pos = (pos + 1) % tabela.size()) {
            if (tabela[pos] < 0) return nullptr;
            const Perfil& p = todos[static_cast<size_t>(tabela[pos])];
            if (Chave(p.leiaute->codigo) == chave) return &p;
        }
    }
    const Perfil& De(const Leiaute& l) const { return *Procura(l.codigo); }
    // A field's number in the line, by its layout name.
    int Numero(const Leiaute& l, std::string_view nome) const {
        for (const Info_Campo& c : De(l).campos) {
            if (c.nome == nome) return c.numero;
        }
        return 0;
    }
};

// The FCONT's: the rows of the registers the library writes (leiautes::Todos()), in Blocos.
const Perfis& Os_Perfis();

}  // namespace tavrel::leitura
