/*
 * Turns the library's register rows into aligned text on the stream the caller passes. One entry
 * point walks the whole list and prints a line per register; the other looks up a single row and
 * prints a title, a header and a line per field, with indented notes below a field that is
 * calculated, converted or checked. Both word their counts through the same helpers, and shared
 * width constants keep header, rows and notes in the same columns. Labels and messages are
 * converted from Latin-1 on the way out.
 */
#include "leiaute.h"

#include "terminal.h"

#include "ferramentas.h"

#include <algorithm>
#include <string>

namespace tavrel::cli {
namespace {

// The message as erro.txt starts the line, without the separator that precedes the value there.
std::string Mensagem(std::string_view mensagem) {
    while (!mensagem.empty() && (mensagem.back() == ' ' || mensagem.back() == ':')) mensagem.remove_suffix(1);
    return Latin1_Para_Utf8(mensagem);
}

std::string Argumentos(std::size_t n) {
    if (n == 0) return "sem argumentos";
    return std::to_string(n) + (n == 1 ? " argumento" : " argumentos");
}

// A maximum of 0 gives an empty string, which both callers test so that no dangling ", " is
// printed after the argument count.
std::string Ocorrencias(const Leiaute& leiaute) {
    const int maximo = Maximo_Do_Escritor(leiaute);
    if (maximo == 0) return "";
    if (maximo == 1) return "uma vez no arquivo";
    return "até " + std::to_string(maximo) + " vezes no arquivo";
}

constexpr int Largura_Nome = 18;  // IND_DC_INI_SOC_AJ, the longest name, and a blank
// The sum follows the format in Linha_Campo: number and gap 4, name 18 + 2, kind 9 + 2, size 5 +
// 2, so notes start after 42 blanks. A change to that format must be made here and in the header
// line too.
constexpr int Inicio_Rotulo = 4 + Largura_Nome + 2 + 9 + 2 + 5 + 2;  // notes stand under the label

void Linha_Campo(std::FILE* saida, int numero, std::string_view nome, std::string_view natureza,
                 const std::string& tamanho, const std::string& rotulo) {
    // The name and kind are views with no promised NUL at their end, so each is printed with its
    // own length as the precision.
    std::fprintf(saida, "%02d  %-*.*s  %-9.*s  %5s  %s\n", numero, Largura_Nome, static_cast<int>(nome.size()),
                 nome.data(), static_cast<int>(natureza.size()), natureza.data(), tamanho.c_str(), rotulo.c_str());
}

void Nota(std::FILE* saida, const std::string& texto) { std::fprintf(saida, "%*s%s\n", Inicio_Rotulo, "", texto.c_str()); }

}  // namespace

void Lista_Leiautes(std::FILE* saida) {
    std::fputs("Registros que a biblioteca grava (tavrel leiaute CODIGO mostra os campos de um deles):\n", saida);
    for (const Leiaute* l : leiautes::Todos()) {
        const std::string codigo(l->codigo);
        std::string linha = codigo + "  Registro" + codigo + "  " + Argumentos(Argumentos_Do_Escritor(*l));
        const std::string ocorrencias = Ocorrencias(*l);
        if (!ocorrencias.empty()) linha += ", " + ocorrencias;
        std::fprintf(saida, "%s\n", linha.c_str());
    }
}

bool Mostra_Leiaute(std::FILE* saida, std::string_view codigo) {
    const Leiaute* l = leiautes::Procura(codigo);
    // Nothing has been written at this point, so on false the caller can report the unknown code
    // with no partial table before it.
    if (l == nullptr) return false;
    const std::size_t argumentos = Argumentos_Do_Escritor(*l);
    const std::string nome_codigo(l->codigo);
    std::string titulo = "Registro " + nome_codigo + ": função Registro" + nome_codigo + ", " + Argumentos(argumentos);
    const std::string ocorrencias = Ocorrencias(*l);
    if (!ocorrencias.empty()) titulo += ", " + ocorrencias;
    std::fprintf(saida, "%s\n", titulo.c_str());
    if (l->desvio == Desvio::Exige_I051) {
        std::fputs("Cada I050 gravado exige ao menos um I051 depois dele.\n", saida);
    }
    std::fprintf(saida, "Nº  %-*s  %-9s  %5s  %s\n", Largura_Nome, "Nome", "Natureza", "Tam.", "Rótulo");

    // The number is the position in the written line, not the index in campos: the first campo is
    // 02, or 03 when the register has a constant after REG.
    int numero = 1;
    Linha_Campo(saida, numero++, "REG", Nome_Natureza(Natureza_Campo::Texto), std::to_string(l->codigo.size()),
                "o código do registro, \"" + nome_codigo + "\"");
    if (!l->nome_constante.empty()) {
        Linha_Campo(saida, numero++, l->nome_constante, Nome_Natureza(Natureza_Campo::Texto),
                    std::to_string(l->constante.size()), "constante \"" + Latin1_Para_Utf8(l->constante) + "\"");
    }
    for (std::size_t i = 0; i < l->campos.size(); ++i) {
        const Campo& c = l->campos[i];
        const std::string tamanho = c.tipo == Tipo_Campo::CPF_CNPJ ? "11/14" : std::to_string(c.tamanho);
        Linha_Campo(saida, numero++, c.nome, Nome_Natureza(c.natureza), tamanho, Latin1_Para_Utf8(c.rotulo));
        if (argumentos == 0) Nota(saida, "calculado pela biblioteca");
        if (c.data == Data::Convertida) {
            Nota(saida, "recebido no formato de data regional (31/12/2011 no Brasil), gravado como DDMMAAAA");
        }
        if (c.tipo == Tipo_Campo::CPF_CNPJ) Nota(saida, "CNPJ com mais de 11 dígitos, CPF com até 11");
        // A check names its field by index, so the whole list is scanned for each field; a field
        // with several checks gets one note for each, in list order.
        for (const Checagem& v : l->checagens) {
            if (v.campo != static_cast<int>(i)) continue;
            std::string nota = "verifica";
            const std::string validador(ferramentas::Nome_Da_Checagem(v.aceita));
            if (!validador.empty()) nota += " " + validador;
            nota += v.so_preenchido ? " (quando preenchido)" : " (também vazio)";
            nota += ": " + Mensagem(v.mensagem);
            Nota(saida, nota);
        }
    }
    return true;
}

}  // namespace tavrel::cli
