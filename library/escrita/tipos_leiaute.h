// The types of a register row (leiautes.cpp): its fields, what each holds, the checks on them and the
// departures from the common path. Data only: the protocol (protocolo.h) runs the rows, the file
// checker (verificacao.h) reads them, and both sit above this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavrel {

enum class Tipo_Campo : std::uint8_t {
    Numerico,
    Alfanumerico,
    CPF_CNPJ,  // numeric, 14 characters when the value holds more than 11 digits, else 11
};

enum class Data : std::uint8_t { Nenhuma, Convertida };  // digit dates need no conversion

// What a field holds, as a reader of finished files needs it; Tipo_Campo stays the formatter.
enum class Natureza_Campo : std::uint8_t {
    Texto,      // free text, at most `tamanho` bytes
    Inteiro,    // digits only: codes such as COD_MUN or CNPJ, counts such as QTD_LIN
    Valor,      // amount with a decimal comma, no sign, no thousands separator: "1234,56"
    Data,       // DDMMAAAA
    Indicador,  // a code: the one the row's Checagem on the field accepts, or one from the layout's list
};

// The kind's name as the header's comments and `tavrel leiaute` show it.
constexpr std::string_view Nome_Natureza(Natureza_Campo natureza) {
    switch (natureza) {
        case Natureza_Campo::Texto: return "Texto";
        case Natureza_Campo::Inteiro: return "Inteiro";
        case Natureza_Campo::Valor: return "Valor";
        case Natureza_Campo::Data: return "Data";
        case Natureza_Campo::Indicador: return "Indicador";
    }
    return "";
}

struct Campo {
    std::string_view nome;    // the layout's field name: "COD_CTA", "VL_DC", "IND_DC"
    std::string_view rotulo;  // unpadded; the row's width pads it
    Tipo_Campo tipo;
    int tamanho;
    Natureza_Campo natureza;
    Data data = Data::Nenhuma;
};

// A field check of the writer: the message of a refusal and the test the formatted value must pass.
// (The file checker's own rules are tavrel::verificacao::Regra.)
struct Checagem {
    std::string_view mensagem;  // "-3   Unidade da Federação Inválida : "; the field's value follows
    int campo;                  // index of the field, from 0
    bool (*aceita)(std::string_view valor_formatado);
    bool so_preenchido;  // skipped when the field is the lone "|"
};

// Where a register departs from the protocol's common path.
enum class Desvio : std::uint8_t {
    Nenhuma,
    Exige_I051,      // a written I050 makes I051 required
    Contagem_Bloco,  // the one field is the number of lines of its own block, computed
    Totais_9900,     // one line per register type written, then three fixed lines
    Total_Arquivo,   // the file's line count; repeated call and missing types are observations
};

// A register's one description. Everything else that knows registers reads it: the protocol writes
// by it, the run's table of register types (tabela_registros.h) takes its codes, blocks, occurrence
// classes and required flags from the rows, the file checker builds its profiles from it, and
// `tavrel leiaute` and the generated bindings print or declare its fields.
struct Leiaute {
    std::string_view codigo;
    std::string_view cabecalho;  // empty: no heading line
    std::string_view constante;  // fixed field after the code, without its "|"
    std::string_view nome_constante;  // its layout name; empty when there is no fixed field
    int largura_rotulo;
    std::span<const Campo> campos;
    std::span<const Checagem> checagens;
    char bloco;  // "0", "I", "J", "M" or "9": the first character of the code
    // The register a line of this one belongs to, in the groups the layout builds of a line and the
    // lines after it (I051 under its I050, I155 under its I150, I250 under its I200, ...); null for
    // a register that stands directly in its block.
    const Leiaute* pai;
    // How often it may occur, said twice and apart. The layout's occurrence class ("1", "V" or
    // "1:N"; empty where the layout's table gives none, as for M025) goes to the run's table, where
    // Registro0000 reads it; the writer's own limit is the number of lines a run may write.
    std::string_view ocorrencia;
    int maximo_escritor;  // 0: any number; Pela_Ocorrencia: one when the run's table has class "1"
    // Which registers a file must have, said twice and apart. The writer's list: Registro9999 notes
    // each one of them a run did not write (I051 joins it once an I050 is written: Exige_I051). The
    // published rules', which the file checker follows: at least one in the file, or, for a
    // register with a parent, under each line of its parent.
    bool obrigatorio_escritor;
    bool obrigatorio_publicado;
    Desvio desvio = Desvio::Nenhuma;
    int acrescimo = 0;  // Contagem_Bloco, Total_Arquivo: lines counted beyond those already in the file
    std::string_view mensagem_ocorrencia = {};  // replaces the standard single-occurrence text
};

// The writer's limit that the run's table decides: Registro0000 refuses a second 0000 when its slot's
// occurrence class is "1".
inline constexpr int Pela_Ocorrencia = -1;

// The writer's limit as a number of lines, as the rows give it (0: any number).
constexpr int Maximo_Do_Escritor(const Leiaute& leiaute) {
    if (leiaute.maximo_escritor != Pela_Ocorrencia) return leiaute.maximo_escritor;
    return leiaute.ocorrencia == "1" ? 1 : 0;
}

// How many texts the register's writer takes: none when the library computes every field.
constexpr std::size_t Argumentos_Do_Escritor(const Leiaute& leiaute) {
    const bool calculado = leiaute.desvio == Desvio::Contagem_Bloco || leiaute.desvio == Desvio::Totais_9900 ||
                           leiaute.desvio == Desvio::Total_Arquivo;
    return calculado ? 0 : leiaute.campos.size();
}

}  // namespace tavrel
