// The checker's side of the reading: each line the reader splits is counted where it belongs and
// handed to every rule.
#include "verificacao/leitor.h"

#include "leitura/abertura.h"
#include "plataforma/plataforma.h"
#include "verificacao/verificador.h"

namespace tavrel::verificacao {
namespace {

void Anota(Ocorrencias& n, std::uint64_t linha) {
    if (n.quantas++ == 0) n.primeira = linha;
}

// A line that is no register is counted nowhere. Its first field, when it names a register (a line
// that lost its last bar), says which count it is missing from; otherwise the block it stands in.
void Anota_Nao_Lida(Verificador& v, const Linha& l) {
    v.ultima_nao_lida = l.numero;
    const Perfil* parece = nullptr;
    std::string_view texto = l.texto;
    if (l.numero == 1 && texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);  // sintaxe names the BOM
    if (texto.size() > 1 && texto.front() == '|') {
        const std::string_view resto = texto.substr(1);
        parece = v.perfis.Procura(resto.substr(0, resto.find('|')));
    }
    const int bloco = parece != nullptr ? parece->bloco : v.bloco_atual;
    if (bloco >= 0) Anota(v.blocos[static_cast<size_t>(bloco)].nao_lidas, l.numero);
    if (parece != nullptr) Anota(v.nao_lidas_por_tipo[static_cast<size_t>(parece->slot)], l.numero);
}

using Verifica_Linha = void (*)(Verificador&, const Linha&);

// The rules each kind of line goes to, in the registry's order, each list ending with a null: one
// list per register of the profiles, by its place, and a last one for the lines that are no register.
// A line goes to a handful of rules instead of to every rule of the registry.
struct Despacho {
    std::array<std::array<Verifica_Linha, Quantas_Regras + 1>, leiautes::Quantos + 1> listas{};
    explicit Despacho(const Perfis& perfis) {
        for (size_t tipo = 0; tipo < listas.size(); ++tipo) {
            const Perfil* perfil = tipo < perfis.todos.size() ? &perfis.todos[tipo] : nullptr;
            size_t n = 0;
            for (const Regra& r : Regras().first(Quantas_Regras)) {
                if (r.verifica != nullptr && Le_Linhas_De(r.registros, perfil)) listas[tipo][n++] = r.verifica;
            }
        }
    }
    const Verifica_Linha* De(const Linha& l) const {
        return listas[l.perfil != nullptr ? static_cast<size_t>(l.perfil->slot) : listas.size() - 1].data();
    }
};

const Despacho& O_Despacho() {
    static const Despacho despacho(Os_Perfis());
    return despacho;
}

// Hands the line, split, to the rules that read it.
bool Processa(void* verificador, const Linha& l) {
    Verificador& v = *static_cast<Verificador*>(verificador);
    v.resumo.linhas = l.numero;
    if (l.perfil != nullptr) {
        const Perfil& p = *l.perfil;
        ++v.por_tipo[static_cast<size_t>(p.slot)];
        Estado_Bloco& b = v.blocos[static_cast<size_t>(p.bloco)];
        ++b.linhas;
        if (!p.abertura && !p.fechamento) ++b.dados;
    }
    if (l.perfil == nullptr) Anota_Nao_Lida(v, l);
    if (l.controle && l.texto.find('\r') != std::string_view::npos) v.ultima_com_cr = l.numero;
    for (const Verifica_Linha* regra = O_Despacho().De(l); *regra != nullptr; ++regra) (*regra)(v, l);
    v.anterior = l.perfil;
    return true;
}

void Termina(Verificador& v) {
    for (const Regra& r : Regras()) {
        if (r.fim != nullptr) r.fim(v);
    }
}

}  // namespace

Leitura Le_E_Verifica(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo,
                      leitura::Leitor_Bloco primeiro) {
    resumo = {};
    Verificador v(relator, opcoes, resumo);
    v.arquivo = arquivo;
    v.inicio_arquivo = plataforma::Posicao_Leitura(arquivo);
    const Leitura lida = leitura::Le_Aberto(arquivo, &v.perfis, Processa, &v, primeiro);
    if (lida == Leitura::Lido) Termina(v);
    return lida;
}

Leitura Verifica(const std::string& caminho, const Opcoes& opcoes, Relator& relator, Resumo& resumo) {
    resumo = {};
    return leitura::Abre_E_Le(caminho, [&](std::intptr_t arquivo, leitura::Leitor_Bloco primeiro) {
        return Le_E_Verifica(arquivo, opcoes, relator, resumo, primeiro);
    });
}

Leitura Verifica_Aberto(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo) {
    return Le_E_Verifica(arquivo, opcoes, relator, resumo, plataforma::Le_Bloco);
}

}  // namespace tavrel::verificacao
