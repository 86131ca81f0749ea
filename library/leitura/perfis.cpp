/*
 * Turns register rows into the profiles by which a line read is matched and checked. The Perfis
 * constructor builds one Perfil per row through Monta_Perfil, which sorts the row's checks with
 * Classifica, then enters the row's index in the hash table that Procura walks. Profiles keep
 * pointers and views into the rows and the block letters, so both must outlive them.
 */
#include "leitura/perfis.h"

#include <stdexcept>

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/validadores.h"

namespace tavrel::leitura {
namespace {

enum class Conferencia : std::uint8_t { Indicador, Documento, Data, Municipio };

// Told by the validator's address; a CPF_CNPJ field counts as a document whatever validator it
// has, unless that is the date or municipality one.
Conferencia Classifica(const Checagem& v, const Campo& campo) {
    if (v.aceita == Valida_Data) return Conferencia::Data;
    if (v.aceita == vCod_Municipio) return Conferencia::Municipio;
    if (campo.tipo == Tipo_Campo::CPF_CNPJ || v.aceita == vCNPJ || v.aceita == vCPF) return Conferencia::Documento;
    return Conferencia::Indicador;
}

Perfil Monta_Perfil(const Leiaute& l, int slot, std::string_view blocos) {
    Perfil p;
    p.leiaute = &l;
    p.slot = slot;
    // A letter absent from blocos gives -1.
    p.bloco = static_cast<int>(blocos.find(l.bloco));
    p.abertura = l.codigo.substr(1) == "001";
    p.fechamento = l.codigo.substr(1) == "990";
    if (!l.constante.empty()) {
        Info_Campo c;
        c.nome = l.nome_constante;
        c.tamanho = static_cast<int>(l.constante.size());
        c.natureza = Natureza_Campo::Indicador;
        c.constante = l.constante;
        p.campos.push_back(c);
    }
    // Checks count fields from the row's first, without the constant: after a constant, v.campo 0
    // is campos[1], line field 3.
    const size_t primeiro = p.campos.size();
    for (const Campo& campo : l.campos) {
        Info_Campo c;
        c.nome = campo.nome;
        c.tamanho = campo.tamanho;
        c.natureza = campo.natureza;
        c.cpf_cnpj = campo.tipo == Tipo_Campo::CPF_CNPJ;
        p.campos.push_back(c);
    }
    for (const Checagem& v : l.checagens) {
        Info_Campo& c = p.campos[primeiro + static_cast<size_t>(v.campo)];
        switch (Classifica(v, l.campos[static_cast<size_t>(v.campo)])) {
            case Conferencia::Data: c.data_obrigatoria = !v.so_preenchido; break;
            case Conferencia::Municipio: c.municipio = true; break;
            default:
                // The first two such checks are kept, in the row's order.
                for (const Checagem*& livre : c.checagens) {
                    if (livre == nullptr) {
                        livre = &v;
                        break;
                    }
                }
        }
    }
    // REG is field 1 and has no entry, so campos[0] is field 2; por_natureza keeps the index, not
    // this number.
    for (size_t i = 0; i < p.campos.size(); ++i) {
        p.campos[i].numero = static_cast<int>(i) + 2;
        p.por_natureza[static_cast<size_t>(p.campos[i].natureza)].push_back(static_cast<std::uint8_t>(i));
    }
    p.total = p.campos.size() + 1;
    return p;
}

}  // namespace

Perfis::Perfis(std::span<const Leiaute* const> linhas, std::string_view blocos_) : blocos(blocos_) {
    // At most 127 rows: one place stays at -1, which ends Procura's search for an unknown code,
    // and each index fits an int8_t.
    if (linhas.size() >= tabela.size()) throw std::length_error("perfis: registros demais");
    // Zero would be a valid index, the first row's.
    tabela.fill(-1);
    for (size_t i = 0; i < linhas.size(); ++i) {
        // Chave copies four bytes without looking at the length.
        if (linhas[i]->codigo.size() != 4) throw std::length_error("perfis: código sem quatro caracteres");
        Perfil p = Monta_Perfil(*linhas[i], static_cast<int>(i), blocos);
        // Between a child and its parent's line may stand the child's siblings and their own
        // children: the I250 and I256 of an entry between its I200 and its next I250.
        p.pai = linhas[i]->pai;
        if (p.pai != nullptr) {
            p.irmaos[0] = linhas[i];
            for (const Leiaute* neto : linhas) {
                if (neto->pai == linhas[i]) p.irmaos[1] = neto;
            }
        }
        todos.push_back(std::move(p));
        // The same steps as Procura's; of two equal codes, the first row is the one found.
        size_t pos = Posicao(Chave(linhas[i]->codigo));
        while (tabela[pos] >= 0) pos = (pos + 1) % tabela.size();
        tabela[pos] = static_cast<std::int8_t>(i);
    }
}

const Perfis& Os_Perfis() {
    // Built on the first call, then shared.
    static const Perfis perfis(leiautes::Todos(), Blocos);
    return perfis;
}

}  // namespace tavrel::leitura
