// Exact decimals for the amounts of the layout, and numbers as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::verificacao {

// A signed decimal with up to 18 decimals, in three limbs of base 10^18 (fraction, units, and
// units above 10^18), so that sums are exact without floating point: an amount of the layout has
// at most 19 characters, and billions of them still fit.
struct Decimal {
    std::int64_t alto = 0;
    std::uint64_t unidades = 0;  // 0 .. 10^18 - 1
    std::uint64_t fracao = 0;    // 0 .. 10^18 - 1, in units of 10^-18
    bool operator==(const Decimal&) const = default;
};

void Soma(Decimal& a, const Decimal& b);
void Subtrai(Decimal& a, const Decimal& b);
inline bool Negativo(const Decimal& a) { return a.alto < 0; }
// An amount as the layout writes it: digits, optionally a comma and more digits.
bool Forma_Valor(std::string_view texto);
bool Le_Decimal(std::string_view texto, Decimal& d);
void Acrescenta_Numero(std::string& destino, std::uint64_t n);
// Without sign: "1234,5" shows as "1234,50"; more decimals only when there are any.
void Acrescenta_Modulo(std::string& destino, Decimal d);

}  // namespace tavrel::verificacao
