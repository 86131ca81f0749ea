// Field rules: the two character classes, the filters, the formatters that turn a received value
// into what stands in the line, and the date reading and checking.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lista.h"
#include "plataforma/plataforma.h"

namespace tavrel {

inline constexpr char Separador_Campo = '|';

namespace detalhe {
constexpr std::array<bool, 256> Monta_Classe_Alfanumerica() {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = c >= 0x20 && c != '!' && c != '|';
    return t;
}
constexpr std::array<bool, 256> Monta_Classe_Numerica() {
    std::array<bool, 256> t{};
    for (int c = '0'; c <= '9'; ++c) t[c] = true;
    t[','] = true;
    return t;
}
}  // namespace detalhe

inline constexpr std::array<bool, 256> Classe_Alfanumerica = detalhe::Monta_Classe_Alfanumerica();
inline constexpr std::array<bool, 256> Classe_Numerica = detalhe::Monta_Classe_Numerica();

inline bool Caractere_Alfanumerico(char c) { return Classe_Alfanumerica[static_cast<unsigned char>(c)]; }
inline bool Caractere_Numerico(char c) { return Classe_Numerica[static_cast<unsigned char>(c)]; }
// Blank: a byte of code 0x20 or lower.
inline bool Caractere_Branco(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// True when the text is empty or made only of blanks.
bool Em_Branco(std::string_view texto);
std::string_view Apara(std::string_view texto);  // blanks removed at both ends

std::string Filtra_Alfanumerico(std::string_view texto);
std::string Filtra_Numerico(std::string_view texto);


enum class Formato : std::uint8_t { Numerico, Alfanumerico };

// A field's label as the log shows it: the text padded with blanks to the register's width.
struct Rotulo {
    std::string_view texto;
    int largura = 0;
};

// Where the field rules leave what they have to say about a field: its echo line and, when it was
// cut, an observation. A writer hands its run's lists; the rules themselves know no run.
struct Anotacoes {
    Lista& eco;
    Lista& observacoes;
};

// Whether the formatter writes the field's echo line itself, or leaves it to the caller, who then
// writes it with Acrescenta_Eco in field order should the register's block go to erro.txt.
enum class Eco : std::uint8_t { Agora, Adiada };

// Appends the formatted value (filtered, cut to size, followed by "|") to destino; adds the echo
// line to anotacoes.eco and, when the value was cut, an observation to anotacoes.observacoes. Size 0
// appends nothing at all and answers false: there is no echo line to write for such a field.
bool Formata_Campo(std::string_view recebido, Formato formato, int tamanho, Rotulo rotulo, std::string& destino,
                   Anotacoes anotacoes, Eco eco = Eco::Agora);

// True when Formata_Campo writes the received text as it is: within the size, nothing its filter
// drops, no leading blank in an alphanumeric field. The common case, told without building the field.
bool Escrito_Como_Esta(std::string_view recebido, Formato formato, int tamanho);

// The echo line of a field: a tab, the padded label, a tab, the value received, " -> ", the field.
void Acrescenta_Eco(Lista& eco, Rotulo rotulo, std::string_view recebido, std::string_view formatado);

// In-place forms of the two formatters.
void Formata_Alfanumerico(std::string& campo, std::int32_t tamanho, std::string_view rotulo, Anotacoes anotacoes);
void Formata_Numerico(std::string& campo, std::uint8_t tamanho, std::string_view rotulo, Anotacoes anotacoes);

// Rewrites a date read by the regional settings as DDMMAAAA; an unreadable date becomes empty.
void Converte_Data(std::string& campo, const plataforma::Configuracao_Regional& regional);

// True when the text starts with a valid DDMMAAAA date.
bool Valida_Data(std::string_view texto);
// True when the day exists in the calendar (years 1 to 9999).
bool Data_Existe(long long dia, long long mes, long long ano);

// Reads a whole decimal number made only of digits; false for anything else or an overflow.
bool Le_Inteiro(std::string_view texto, long long& valor);

}  // namespace tavrel
