/*
 * Does exact decimal arithmetic on amounts held in three parts: alto * 10^18 + unidades + fracao /
 * 10^18. The sign lives in alto alone, while the other two stay from 0 to 10^18 - 1, so -0,5 is
 * alto -1, unidades 10^18 - 1 and fracao 5 * 10^17. Reading yields this form, adding and
 * subtracting keep it by carrying or borrowing, and writing turns it back into text.
 */
#include "verificacao/decimal.h"

#include <algorithm>
#include <charconv>

namespace tavrel::verificacao {

// Two parts below 10^18 plus a carry stay far under the 64-bit limit, so sums cannot wrap before
// the carry is taken.
constexpr std::uint64_t Base = 1'000'000'000'000'000'000ULL;

void Soma(Decimal& a, const Decimal& b) {
    a.fracao += b.fracao;
    const std::uint64_t vai_fracao = a.fracao >= Base ? 1 : 0;
    a.fracao -= vai_fracao * Base;
    a.unidades += b.unidades + vai_fracao;
    const std::uint64_t vai_unidades = a.unidades >= Base ? 1 : 0;
    a.unidades -= vai_unidades * Base;
    a.alto += b.alto + static_cast<std::int64_t>(vai_unidades);
}

void Subtrai(Decimal& a, const Decimal& b) {
    const std::uint64_t vem_fracao = a.fracao < b.fracao ? 1 : 0;
    // The borrowed Base is added before b is taken away, which keeps the unsigned result from
    // going below zero.
    a.fracao = a.fracao + vem_fracao * Base - b.fracao;
    const std::uint64_t tirar = b.unidades + vem_fracao;
    const std::uint64_t vem_unidades = a.unidades < tirar ? 1 : 0;
    a.unidades = a.unidades + vem_unidades * Base - tirar;
    a.alto -= b.alto + static_cast<std::int64_t>(vem_unidades);
}

// An amount as the layout writes it: digits, optionally a comma and more digits. Read in one pass;
// false for text that is not an amount. Digits beyond what a field of the layout can hold (19
// before the comma, 18 after) make it unreadable too: the size rule reports such a field.
static bool Le_Valor(std::string_view texto, Decimal* d) {
    const char* p = texto.data();
    const char* const fim = p + texto.size();
    std::uint64_t inteiro = 0;
    const char* const inicio = p;
    for (; p < fim && static_cast<unsigned>(*p - '0') <= 9; ++p) {
        // A very long number may wrap here, but the digit limit below rejects it before the value
        // is used.
        inteiro = inteiro * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const size_t digitos = static_cast<size_t>(p - inicio);
    if (digitos == 0) return false;
    std::uint64_t fracao = 0;
    size_t casas = 0;
    if (p < fim) {
        if (*p != ',' || p + 1 == fim) return false;
        for (++p; p < fim; ++p, ++casas) {
            if (static_cast<unsigned>(*p - '0') > 9) return false;
            if (casas < 18) fracao = fracao * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    }
    // With no destination only the form matters, so Forma_Valor accepts amounts too long for
    // Le_Decimal.
    if (d == nullptr) return true;
    if (digitos > 19 || casas > 18) return false;
    // Scales to 18 places: the 5 of 12,5 becomes 5 * 10^17.
    for (size_t i = casas; i < 18; ++i) fracao *= 10;
    d->alto = static_cast<std::int64_t>(inteiro / Base);
    d->unidades = inteiro % Base;
    d->fracao = fracao;
    return true;
}

bool Forma_Valor(std::string_view texto) { return Le_Valor(texto, nullptr); }
bool Le_Decimal(std::string_view texto, Decimal& d) { return Le_Valor(texto, &d); }

void Acrescenta_Numero(std::string& destino, std::uint64_t n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    destino.append(buf, r.ptr);
}

void Acrescenta_Modulo(std::string& destino, Decimal d) {
    if (Negativo(d)) {
        Decimal zero;
        Subtrai(zero, d);
        d = zero;
    }
    char buf[64];
    char* p = buf;
    if (d.alto > 0) {
        p = std::to_chars(p, buf + sizeof buf, d.alto).ptr;
        char unidades[24];
        const auto r = std::to_chars(unidades, unidades + sizeof unidades, d.unidades);
        const auto n = static_cast<size_t>(r.ptr - unidades);
        // Inner zeros must be restored: alto 1 with unidades 5 is 1, seventeen zeros and 5.
        p = std::fill_n(p, 18 - n, '0');
        p = std::copy(unidades, r.ptr, p);
    } else {
        p = std::to_chars(p, buf + sizeof buf, d.unidades).ptr;
    }
    *p++ = ',';
    char fracao[18];
    std::uint64_t f = d.fracao;
    for (int i = 17; i >= 0; --i, f /= 10) fracao[i] = static_cast<char>('0' + f % 10);
    // Trailing zeros are dropped down to two places, so 12,5 is written 12,50.
    size_t casas = 18;
    while (casas > 2 && fracao[casas - 1] == '0') --casas;
    p = std::copy(fracao, fracao + casas, p);
    destino.append(buf, p);
}

}  // namespace tavrel::verificacao
