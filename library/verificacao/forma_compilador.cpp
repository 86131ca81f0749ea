// The compiler form: "ARQUIVO:LINHA: erro: REGISTRO campo NN (NOME): MENSAGEM [regra]", then the
// summary lines.
#include "verificacao/decimal.h"
#include "verificacao/relator.h"

#include <algorithm>

namespace tavrel::verificacao {
namespace {

void Acrescenta_Dois_Digitos(std::string& destino, int n) {
    if (n < 10) destino += '0';
    Acrescenta_Numero(destino, static_cast<std::uint64_t>(n));
}

void Cabecalho(Relator&) {}

void Achado_Compilador(Relator& r, const Achado& a) {
    std::string& s = r.pendente;
    const std::string_view gravidade = a.gravidade == Gravidade::Erro ? "erro" : "aviso";
    s += r.arquivo;
    s += ':';
    Acrescenta_Numero(s, a.linha);
    s += ": ";
    s += gravidade;
    s += ": ";
    if (!a.registro.empty()) {
        s += a.registro;
        if (a.campo != 0) {
            s += " campo ";
            Acrescenta_Dois_Digitos(s, a.campo);
            s += " (";
            s += a.nome_campo;
            s += ')';
        }
        s += ": ";
    }
    Acrescenta_Texto(s, a.mensagem, r.utf8);
    s += " [";
    s += a.regra;
    s += ']';
}

// A published rule the checker does not check, in the severity column: one word, as the column's
// others are.
constexpr std::string_view Nao_Verificada = "não-verificada";

// The widths of the aligned columns: the longest entry of each.
struct Larguras_Regras {
    size_t nome = 0;
    size_t gravidade = 5;  // "aviso", or Nao_Verificada's width when the list has such a rule
    size_t familia = 0;
    size_t etiqueta = 0;   // with its brackets
};

Larguras_Regras Mede_Regras(std::span<const Regra> regras) {
    Larguras_Regras l;
    for (const Regra& regra : regras) {
        l.nome = std::max(l.nome, regra.nome.size());
        l.familia = std::max(l.familia, regra.familia.size());
        l.etiqueta = std::max(l.etiqueta, regra.etiqueta.size() + 2);
        if (!regra.Verificada()) l.gravidade = std::max(l.gravidade, Nao_Verificada.size());
    }
    return l;
}

void Regras_Compilador(Relator& r, std::span<const Regra> regras) {
    const Larguras_Regras larguras = Mede_Regras(regras);
    std::string& s = r.pendente;
    // Two spaces between columns, however long the longest entry of a column; widths in characters,
    // each one byte of the 8-bit text.
    const auto coluna = [&s, &r](std::string_view texto, size_t largura) {
        Acrescenta_Texto(s, texto, r.utf8);
        s.append(largura - std::min(largura, texto.size()) + 2, ' ');
    };
    for (const Regra& regra : regras) {
        coluna(regra.nome, larguras.nome);
        coluna(!regra.Verificada() ? Nao_Verificada : regra.gravidade == Gravidade::Erro ? "erro" : "aviso",
               larguras.gravidade);
        coluna(regra.familia, larguras.familia);
        coluna('[' + std::string(regra.etiqueta) + ']', larguras.etiqueta);
        s += regra.rotulo;
        s += ": ";
        Acrescenta_Texto(s, regra.descricao, r.utf8);
        if (!regra.Verificada()) {
            Acrescenta_Texto(s, " (não verificada: ", r.utf8);
            Acrescenta_Texto(s, regra.motivo, r.utf8);
            s += ')';
        }
        s += r.fim_linha;
        Talvez_Esvazie(r);
    }
}

void Falha_Compilador(Relator& r, std::string_view texto) {
    std::string& s = r.pendente;
    s += r.arquivo;
    s += ": erro: ";
    Acrescenta_Texto(s, texto, r.utf8);
}

void Resumo_Compilador(Relator& r, const Resumo& resumo) {
    std::string& s = r.pendente;
    s += "Linhas lidas: ";
    Acrescenta_Numero(s, resumo.linhas);
    s += r.fim_linha;
    s += "Erros:        ";
    Acrescenta_Numero(s, resumo.erros);
    s += r.fim_linha;
    s += "Avisos:       ";
    Acrescenta_Numero(s, resumo.avisos);
    s += r.fim_linha;
}

}  // namespace

const Formatador Forma_Compilador = {Cabecalho, Achado_Compilador, Falha_Compilador, Resumo_Compilador,
                                     Regras_Compilador, false};

}  // namespace tavrel::verificacao
