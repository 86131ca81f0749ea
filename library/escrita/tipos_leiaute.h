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
    Contagem_Bloco,  // the one field is the number of lines of the block, computed
    Totais_9900,     // one line per register type written, then three fixed lines
    Total_Arquivo,   // the file's line count; repeated call and missing types are observations
};

struct Leiaute {
    std::string_view codigo;
    std::string_view cabecalho;  // empty: no heading line
    std::string_view constante;  // fixed field after the code, without its "|"
    std::string_view nome_constante;  // its layout name; empty when there is no fixed field
    int largura_rotulo;
    std::span<const Campo> campos;
    int ocorrencias_maximas;  // 0: any number of lines
    std::span<const Checagem> checagens;
    Desvio desvio = Desvio::Nenhuma;
    char bloco = '\0';  // Contagem_Bloco: the block counted
    int acrescimo = 0;  // Contagem_Bloco, Total_Arquivo: lines counted beyond those already in the file
    std::string_view mensagem_ocorrencia = {};  // replaces the standard single-occurrence text
};

// How many texts the register's writer takes: none when the library computes every field.
constexpr std::size_t Argumentos_Do_Escritor(const Leiaute& leiaute) {
    const bool calculado = leiaute.desvio == Desvio::Contagem_Bloco || leiaute.desvio == Desvio::Totais_9900 ||
                           leiaute.desvio == Desvio::Total_Arquivo;
    return calculado ? 0 : leiaute.campos.size();
}

}  // namespace tavrel
