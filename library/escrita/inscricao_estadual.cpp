#include "inscricao_estadual.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>

#include "campos.h"

namespace tavrel {
namespace {

constexpr size_t Maximo_Digitos = 14;

// How the remainder of a check digit's sum becomes the digit.
enum class Calculo : std::uint8_t {
    Complemento,            // modulus - remainder; 10 or 11 give 0
    Complemento_Menos_Dez,  // 11 - remainder; 10 or 11 lose their ten (11 gives 1)
    Resto,                  // the remainder's last figure (10 gives 0)
    Especial,               // the unit's own routine decides
};

// How a position's product enters the sum.
enum class Soma : std::uint8_t {
    Produtos,                // the products themselves
    Algarismos_Dos_Produtos  // the figures of each product (14 counts 1 + 4)
};

// A unit's own rule for one check digit: given the whole number and the sum of its weighted
// positions, whether the written digit fits.
using Rotina_Especial = bool (*)(std::string_view numero, int soma);

struct Digito {
    std::uint8_t posicao = 0;  // where the check digit stands, from 0
    std::uint8_t modulo = 0;   // 0: no check digit in this slot
    std::array<std::uint8_t, Maximo_Digitos> pesos{};  // weight of every position; 0 leaves it out
    Calculo calculo = Calculo::Complemento;
    Soma soma = Soma::Produtos;
    Rotina_Especial especial = nullptr;
};

constexpr Digito Dv(std::uint8_t posicao, std::uint8_t modulo, std::initializer_list<std::uint8_t> pesos,
                    Calculo calculo = Calculo::Complemento, Soma soma = Soma::Produtos, Rotina_Especial especial = nullptr) {
    Digito d{posicao, modulo, {}, calculo, soma, especial};
    size_t i = 0;
    for (const std::uint8_t p : pesos) d.pesos[i++] = p;
    return d;
}

// Digits that must stand at a position: alternatives separated by blanks ("01 02 03 99").
struct Exigencia {
    std::uint8_t posicao = 0;
    std::string_view alternativas;
};

// One form of registration a unit issues: its length, the fixed digits it carries, its check digits.
struct Forma {
    std::uint8_t tamanho = 0;
    Exigencia exige{};
    std::array<Digito, 2> digitos{};
    char letra = '\0';                // a letter before the digits (São Paulo's rural producers: "P")
    bool completa_com_zeros = false;  // a shorter number is read with zeros on the left
};

// The most common rule: 8 digits weighted 9 down to 2, modulus 11, the check digit last.
constexpr Digito Modulo_11_Nove = Dv(8, 11, {9, 8, 7, 6, 5, 4, 3, 2});

// Goiás: a remainder of 1 gives 1 for the numbers 10103105 to 10119997 and 0 for the rest; the
// number 11094402 was issued with both check digits.
bool Digito_Goias(std::string_view numero, int soma) {
    long long base = 0;
    Le_Inteiro(numero.substr(0, 8), base);
    const int escrito = numero[8] - '0';
    if (base == 11094402) return escrito == 0 || escrito == 1;
    const int resto = soma % 11;
    int esperado = 11 - resto;
    if (resto == 0) esperado = 0;
    if (resto == 1) esperado = base >= 10103105 && base <= 10119997 ? 1 : 0;
    return escrito == esperado;
}

// Amapá: the sum starts at 5 for the numbers 03000001 to 03017000 and at 9 for 03017001 to
// 03019022, and in that second range a remainder of 0 gives 1.
bool Digito_Amapa(std::string_view numero, int soma) {
    long long base = 0;
    Le_Inteiro(numero.substr(0, 8), base);
    int inicio = 0, se_zero = 0;
    if (base >= 3000001 && base <= 3017000) inicio = 5;
    if (base >= 3017001 && base <= 3019022) inicio = 9, se_zero = 1;
    const int resto = (soma + inicio) % 11;
    const int esperado = resto == 0 ? se_zero : resto == 1 ? 0 : 11 - resto;
    return numero[8] - '0' == esperado;
}

// ---- The units --------------------------------------------------------------------------------------

constexpr Forma Formas_AC[] = {
    {13, {0, "01"}, {Dv(11, 11, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}), Dv(12, 11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}},
};
constexpr Forma Formas_AL[] = {{9, {0, "24"}, {Modulo_11_Nove}}};
constexpr Forma Formas_AP[] = {
    {9, {0, "03"}, {Dv(8, 11, {9, 8, 7, 6, 5, 4, 3, 2}, Calculo::Especial, Soma::Produtos, Digito_Amapa)}},
};
constexpr Forma Formas_AM[] = {{9, {}, {Modulo_11_Nove}}};
// Bahia: the first digit (the second in the 9-digit form) chooses modulus 10 or 11. The last digit
// is computed first; the one before it weighs the digits before both and the last one.
constexpr Forma Formas_BA[] = {
    {8, {0, "0 1 2 3 4 5 8"}, {Dv(7, 10, {7, 6, 5, 4, 3, 2}), Dv(6, 10, {8, 7, 6, 5, 4, 3, 0, 2})}},
    {8, {0, "6 7 9"}, {Dv(7, 11, {7, 6, 5, 4, 3, 2}), Dv(6, 11, {8, 7, 6, 5, 4, 3, 0, 2})}},
    {9, {1, "0 1 2 3 4 5 8"}, {Dv(8, 10, {8, 7, 6, 5, 4, 3, 2}), Dv(7, 10, {9, 8, 7, 6, 5, 4, 3, 0, 2})}},
    {9, {1, "6 7 9"}, {Dv(8, 11, {8, 7, 6, 5, 4, 3, 2}), Dv(7, 11, {9, 8, 7, 6, 5, 4, 3, 0, 2})}},
};
constexpr Forma Formas_CE[] = {{9, {}, {Modulo_11_Nove}}};
constexpr Forma Formas_DF[] = {
    {13, {}, {Dv(11, 11, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}), Dv(12, 11, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}},
};
constexpr Forma Formas_ES[] = {{9, {}, {Modulo_11_Nove}}};
constexpr Forma Formas_GO[] = {
    {9, {0, "10 11 15"}, {Dv(8, 11, {9, 8, 7, 6, 5, 4, 3, 2}, Calculo::Especial, Soma::Produtos, Digito_Goias)}},
};
constexpr Forma Formas_MA[] = {{9, {0, "12"}, {Modulo_11_Nove}}};
constexpr Forma Formas_MT[] = {{11, {}, {Dv(10, 11, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})}, '\0', true}};
constexpr Forma Formas_MS[] = {{9, {0, "28"}, {Modulo_11_Nove}}};
// Minas Gerais: the first check digit reads the 11 digits with a zero put after the third, weighted
// 1, 2, 1, 2 ... from the left and adding the figures of each product; on the 11 digits themselves
// those weights are 1 2 1, then 1 2 1 2 1 2 1 2.
constexpr Forma Formas_MG[] = {
    {13,
     {},
     {Dv(11, 10, {1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2}, Calculo::Complemento, Soma::Algarismos_Dos_Produtos),
      Dv(12, 11, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})}},
};
constexpr Forma Formas_PA[] = {{9, {0, "15"}, {Modulo_11_Nove}}};
constexpr Forma Formas_PB[] = {{9, {}, {Modulo_11_Nove}}};
constexpr Forma Formas_PR[] = {
    {10, {}, {Dv(8, 11, {3, 2, 7, 6, 5, 4, 3, 2}), Dv(9, 11, {4, 3, 2, 7, 6, 5, 4, 3, 2})}},
};
// Pernambuco: the 9-digit form, and the older 14-digit one with a single check digit.
constexpr Forma Formas_PE[] = {
    {9, {}, {Dv(7, 11, {8, 7, 6, 5, 4, 3, 2}), Modulo_11_Nove}},
    {14, {}, {Dv(13, 11, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}, Calculo::Complemento_Menos_Dez)}},
};
constexpr Forma Formas_PI[] = {{9, {}, {Modulo_11_Nove}}};
constexpr Forma Formas_RJ[] = {{8, {}, {Dv(7, 11, {2, 7, 6, 5, 4, 3, 2})}}};
constexpr Forma Formas_RN[] = {
    {9, {0, "20"}, {Modulo_11_Nove}},
    {10, {0, "20"}, {Dv(9, 11, {10, 9, 8, 7, 6, 5, 4, 3, 2})}},
};
constexpr Forma Formas_RS[] = {{10, {}, {Dv(9, 11, {2, 9, 8, 7, 6, 5, 4, 3, 2})}}};
// Rondônia: registrations issued before August 2000 have 9 digits, a 3-digit municipality that the
// check digit does not weigh; those since then have 14 digits.
constexpr Forma Formas_RO[] = {
    {9, {}, {Dv(8, 11, {0, 0, 0, 6, 5, 4, 3, 2}, Calculo::Complemento_Menos_Dez)}},
    {14, {}, {Dv(13, 11, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, Calculo::Complemento_Menos_Dez)}},
};
constexpr Forma Formas_RR[] = {{9, {0, "24"}, {Dv(8, 9, {1, 2, 3, 4, 5, 6, 7, 8}, Calculo::Resto)}}};
constexpr Forma Formas_SC[] = {{9, {}, {Modulo_11_Nove}}};
// São Paulo: trade and industry, 12 digits with check digits in the 9th and 12th places; rural
// producers, "P" and 12 digits with one check digit in the 9th place.
constexpr Forma Formas_SP[] = {
    {12,
     {},
     {Dv(8, 11, {1, 3, 4, 5, 6, 7, 8, 10}, Calculo::Resto), Dv(11, 11, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}, Calculo::Resto)}},
    {12, {}, {Dv(8, 11, {1, 3, 4, 5, 6, 7, 8, 10}, Calculo::Resto)}, 'P'},
};
constexpr Forma Formas_SE[] = {{9, {}, {Modulo_11_Nove}}};
// Tocantins: 11 digits whose 3rd and 4th give the kind of business (01, 02, 03 or 99) and are not
// weighed; and the 9-digit form without them.
constexpr Forma Formas_TO[] = {
    {11, {2, "01 02 03 99"}, {Dv(10, 11, {9, 8, 0, 0, 7, 6, 5, 4, 3, 2})}},
    {9, {}, {Modulo_11_Nove}},
};

struct Unidade {
    std::string_view sigla;
    std::span<const Forma> formas;
};

constexpr Unidade Unidades[] = {
    {"AC", Formas_AC}, {"AL", Formas_AL}, {"AP", Formas_AP}, {"AM", Formas_AM}, {"BA", Formas_BA},
    {"CE", Formas_CE}, {"DF", Formas_DF}, {"ES", Formas_ES}, {"GO", Formas_GO}, {"MA", Formas_MA},
    {"MT", Formas_MT}, {"MS", Formas_MS}, {"MG", Formas_MG}, {"PA", Formas_PA}, {"PB", Formas_PB},
    {"PR", Formas_PR}, {"PE", Formas_PE}, {"PI", Formas_PI}, {"RJ", Formas_RJ}, {"RN", Formas_RN},
    {"RS", Formas_RS}, {"RO", Formas_RO}, {"RR", Formas_RR}, {"SC", Formas_SC}, {"SP", Formas_SP},
    {"SE", Formas_SE}, {"TO", Formas_TO},
};

// A sum weighs no position beyond its form, nor the digit it checks.
constexpr bool Tabela_Coerente() {
    for (const Unidade& u : Unidades) {
        for (const Forma& f : u.formas) {
            if (f.tamanho == 0 || f.tamanho > Maximo_Digitos) return false;
            for (const Digito& d : f.digitos) {
                if (d.modulo == 0) continue;
                if (d.posicao >= f.tamanho || d.pesos[d.posicao] != 0) return false;
                if ((d.calculo == Calculo::Especial) != (d.especial != nullptr)) return false;
                for (size_t i = f.tamanho; i < Maximo_Digitos; ++i) {
                    if (d.pesos[i] != 0) return false;
                }
            }
        }
    }
    return true;
}
static_assert(std::size(Unidades) == 27 && Tabela_Coerente());

// ---- The check --------------------------------------------------------------------------------------

// A registration with what is ignored taken out. Longer than any form means no form fits, so the
// text stops growing there and nothing is allocated.
struct Texto_Curto {
    std::array<char, Maximo_Digitos + 2> letras{};
    size_t tamanho = 0;
    bool excedeu = false;

    void Acrescenta(char c) {
        if (tamanho < letras.size()) letras[tamanho++] = c;
        else excedeu = true;
    }
    std::string_view Vista() const { return {letras.data(), tamanho}; }
};

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Digito_Decimal(char c) { return c >= '0' && c <= '9'; }

bool Atende(std::string_view numero, const Exigencia& exige) {
    if (exige.alternativas.empty()) return true;
    std::string_view resto = exige.alternativas;
    while (!resto.empty()) {
        const size_t fim = resto.find(' ');
        const std::string_view alternativa = resto.substr(0, fim);
        if (numero.substr(exige.posicao, alternativa.size()) == alternativa) return true;
        resto = fim == std::string_view::npos ? std::string_view{} : resto.substr(fim + 1);
    }
    return false;
}

bool Confere(std::string_view numero, const Digito& d) {
    int soma = 0;
    for (size_t i = 0; i < numero.size(); ++i) {
        const int produto = d.pesos[i] * (numero[i] - '0');
        soma += d.soma == Soma::Algarismos_Dos_Produtos ? produto / 10 + produto % 10 : produto;
    }
    if (d.calculo == Calculo::Especial) return d.especial(numero, soma);
    const int resto = soma % d.modulo;
    int esperado = 0;
    switch (d.calculo) {
        case Calculo::Complemento: esperado = d.modulo - resto >= 10 ? 0 : d.modulo - resto; break;
        case Calculo::Complemento_Menos_Dez: esperado = (11 - resto) % 10; break;
        case Calculo::Resto: esperado = resto % 10; break;
        case Calculo::Especial: break;
    }
    return numero[d.posicao] - '0' == esperado;
}

bool Atende_Forma(std::string_view numero, char letra, const Forma& forma) {
    if (letra != forma.letra) return false;
    std::array<char, Maximo_Digitos> completo{};
    if (numero.size() < forma.tamanho && forma.completa_com_zeros) {
        const size_t zeros = forma.tamanho - numero.size();
        for (size_t i = 0; i < zeros; ++i) completo[i] = '0';
        for (size_t i = 0; i < numero.size(); ++i) completo[zeros + i] = numero[i];
        numero = std::string_view(completo.data(), forma.tamanho);
    }
    if (numero.size() != forma.tamanho || !Atende(numero, forma.exige)) return false;
    for (const Digito& d : forma.digitos) {
        if (d.modulo != 0 && !Confere(numero, d)) return false;
    }
    return true;
}

const Unidade* Procura_Unidade(std::string_view uf) {
    uf = Apara(uf);
    if (!uf.empty() && uf.back() == '|') uf = Apara(uf.substr(0, uf.size() - 1));
    if (uf.size() != 2) return nullptr;
    const char sigla[2] = {Maiuscula(uf[0]), Maiuscula(uf[1])};
    for (const Unidade& u : Unidades) {
        if (u.sigla == std::string_view(sigla, 2)) return &u;
    }
    return nullptr;
}

bool Isento(std::string_view texto) {
    constexpr std::string_view isento = "ISENTO";
    if (texto.size() != isento.size()) return false;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (Maiuscula(texto[i]) != isento[i]) return false;
    }
    return true;
}

}  // namespace

bool Inscricao_Estadual_Valida(std::string_view inscricao, std::string_view uf) {
    const Unidade* unidade = Procura_Unidade(uf);
    if (unidade == nullptr) return true;

    Texto_Curto texto;
    for (const char c : inscricao) {
        if (Caractere_Branco(c) || c == '.' || c == '-' || c == '/') continue;
        texto.Acrescenta(c);
    }
    if (texto.excedeu) return false;
    std::string_view limpo = texto.Vista();
    if (!limpo.empty() && limpo.back() == '|') limpo.remove_suffix(1);
    if (limpo.empty() || Isento(limpo)) return true;

    char letra = '\0';
    if (!Digito_Decimal(limpo.front())) {
        letra = Maiuscula(limpo.front());
        limpo.remove_prefix(1);
    }
    for (const char c : limpo) {
        if (!Digito_Decimal(c)) return false;
    }
    for (const Forma& forma : unidade->formas) {
        if (Atende_Forma(limpo, letra, forma)) return true;
    }
    return false;
}

}  // namespace tavrel
