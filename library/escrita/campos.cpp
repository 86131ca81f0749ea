/*
 * Turns received text into the fields of a delimited record, and reads, converts and checks dates.
 * Formata_Campo is the main path: it filters the value straight into the destination, cuts it to
 * the field's width, closes it with the separator, and records excess length and echo lines in the
 * lists it is handed. Escrito_Como_Esta tells beforehand whether that path would leave a value as
 * it came. On the date side, Converte_Data produces the eight-digit day, month, year layout that
 * Valida_Data reads. No state is kept between calls; results go to strings and lists the caller
 * owns.
 */
#include "campos.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tavrel {

// Empty text counts as blank, so Converte_Data leaves it alone and Valida_Data refuses it.
bool Em_Branco(std::string_view texto) {
    for (const char c : texto) {
        if (!Caractere_Branco(c)) return false;
    }
    return true;
}

// The result is a view into the caller's text and lives no longer than it does.
std::string_view Apara(std::string_view texto) {
    while (!texto.empty() && Caractere_Branco(texto.front())) texto.remove_prefix(1);
    while (!texto.empty() && Caractere_Branco(texto.back())) texto.remove_suffix(1);
    return texto;
}

namespace {

// True when none of the eight bytes of the word is a control character, "!" or "|": the common case
// of text fields, checked a word at a time (the byte tests are exact for every value).
inline bool Palavra_Alfanumerica(std::uint64_t palavra) {
    // One in each byte (0x0101...01), so multiplying by a byte value repeats that value across the
    // word.
    constexpr std::uint64_t uns = ~std::uint64_t{0} / 255;
    constexpr std::uint64_t altos = uns * 0x80;
    const auto tem_zero = [](std::uint64_t v) { return (v - uns) & ~v & altos; };
    // Subtracting 0x20 sets the high bit of a byte below it (0x09 becomes 0xE9), and ~palavra
    // discards bytes that already had that bit, so accented letters pass. A borrow can wrongly
    // mark the next byte up, but only after a real hit below it, so comparing the whole with zero
    // stays exact.
    const std::uint64_t abaixo_do_espaco = (palavra - uns * 0x20) & ~palavra & altos;
    return (abaixo_do_espaco | tem_zero(palavra ^ (uns * '!')) | tem_zero(palavra ^ (uns * '|'))) == 0;
}

// Appends whole runs of accepted bytes at once: most values have nothing to drop.
template <Formato Tipo>
void Acrescenta_Filtrado(std::string_view texto, std::string& destino) {
    constexpr const std::array<bool, 256>& Classe =
        Tipo == Formato::Alfanumerico ? Classe_Alfanumerica : Classe_Numerica;
    const char* p = texto.data();
    const char* const fim = p + texto.size();
    while (p < fim) {
        const char* const inicio = p;
        if constexpr (Tipo == Formato::Alfanumerico) {
            // Copying through memcpy allows a read at any alignment. This loop stops before the
            // first word holding a rejected byte, and the byte loop then finds the exact spot.
            // Both tests must reject the same bytes, or the outcome would depend on where a byte
            // falls in the run.
            std::uint64_t palavra;
            while (fim - p >= 8 && (std::memcpy(&palavra, p, 8), Palavra_Alfanumerica(palavra))) p += 8;
        }
        while (p < fim && Classe[static_cast<unsigned char>(*p)]) ++p;
        destino.append(inicio, static_cast<size_t>(p - inicio));
        while (p < fim && !Classe[static_cast<unsigned char>(*p)]) ++p;
    }
}

void Acrescenta_Numero(std::string& destino, long long n) {
    // The longest long long takes 20 characters with its sign, so the conversion cannot run out of
    // room. No terminator is written; r.ptr marks the end.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    destino.append(buf, r.ptr);
}

// A label takes the register's width, or its own length when that is longer.
size_t Largura(Rotulo rotulo) {
    return std::max(rotulo.texto.size(), static_cast<size_t>(std::max(rotulo.largura, 0)));
}

void Acrescenta_Rotulo(std::string& destino, Rotulo rotulo) {
    destino += rotulo.texto;
    destino.append(Largura(rotulo) - rotulo.texto.size(), ' ');
}

}  // namespace

std::string Filtra_Alfanumerico(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    Acrescenta_Filtrado<Formato::Alfanumerico>(texto, r);
    return r;
}

std::string Filtra_Numerico(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    Acrescenta_Filtrado<Formato::Numerico>(texto, r);
    return r;
}

// Must stay in step with Formata_Campo: true means the value would be copied whole, with no length
// note. An empty value passes for any positive width, while a zero or negative width never does.
bool Escrito_Como_Esta(std::string_view recebido, Formato formato, int tamanho) {
    if (tamanho <= 0 || recebido.size() > static_cast<size_t>(tamanho)) return false;
    const char* p = recebido.data();
    const char* const fim = p + recebido.size();
    if (formato == Formato::Numerico) return std::all_of(p, fim, Caractere_Numerico);
    // Formata_Campo drops leading blanks from alphanumeric values, so one here means the text
    // would change. Trailing blanks are kept there and need no test.
    if (p < fim && Caractere_Branco(*p)) return false;
    std::uint64_t palavra;
    while (fim - p >= 8 && (std::memcpy(&palavra, p, 8), Palavra_Alfanumerica(palavra))) p += 8;
    return std::all_of(p, fim, Caractere_Alfanumerico);
}

void Acrescenta_Eco(Lista& destino, Rotulo rotulo, std::string_view recebido, std::string_view formatado) {
    // Sized once and copied piece by piece: a refused register writes one such line per field.
    const size_t largura = Largura(rotulo);
    std::string& eco = destino.Abre();
    const size_t base = eco.size();
    // Two tabs, the padded label, the received text, the four characters of the arrow and the
    // formatted text. A 4-character label in a width of 6, with 3 characters received and 3
    // formatted, takes 2 + 6 + 3 + 4 + 3 = 18. Neither view may point into this line's own buffer,
    // which resize can move.
    eco.resize(base + 2 + largura + recebido.size() + 4 + formatado.size());
    char* p = eco.data() + base;
    *p++ = '\t';
    p = std::copy(rotulo.texto.begin(), rotulo.texto.end(), p);
    p = std::fill_n(p, largura - rotulo.texto.size(), ' ');
    *p++ = '\t';
    p = std::copy(recebido.begin(), recebido.end(), p);
    p = std::copy_n(" -> ", 4, p);
    std::copy(formatado.begin(), formatado.end(), p);
    destino.Fecha();
}

// Returns false only for a zero width, leaving the destination untouched, without even a
// separator. Otherwise one field is appended after whatever the destination already holds.
bool Formata_Campo(std::string_view recebido, Formato formato, int tamanho, Rotulo rotulo, std::string& destino,
                   Anotacoes anotacoes, Eco eco) {
    if (tamanho == 0) return false;
    const size_t inicio = destino.size();
    if (formato == Formato::Alfanumerico) {
        std::string_view sem_brancos = recebido;
        while (!sem_brancos.empty() && Caractere_Branco(sem_brancos.front())) sem_brancos.remove_prefix(1);
        Acrescenta_Filtrado<Formato::Alfanumerico>(sem_brancos, destino);
    } else {
        Acrescenta_Filtrado<Formato::Numerico>(recebido, destino);
    }
    // Length is measured after filtering, so dropped characters don't count towards the limit. A
    // value that filters to 5 characters in a width of 3 is noted as 3 allowed, 5 passed, and
    // keeps its first 3. A negative width allows nothing: the note is always written and only the
    // separator remains.
    const size_t passados = destino.size() - inicio;
    const size_t permitido = tamanho > 0 ? static_cast<size_t>(tamanho) : 0;
    if (tamanho < 0 || passados > permitido) {
        std::string& obs = anotacoes.observacoes.Abre();
        Acrescenta_Rotulo(obs, rotulo);
        obs += "\tQuantidade de caracteres maior que o permitido - Permitido: ";
        Acrescenta_Numero(obs, tamanho);
        obs += "; Passados: ";
        Acrescenta_Numero(obs, static_cast<long long>(passados));
        anotacoes.observacoes.Fecha();
        destino.resize(inicio + std::min(passados, permitido));
    }
    // Added after the cut, so it never counts against the width, and an empty field still holds
    // its place in the record.
    destino += Separador_Campo;
    if (eco == Eco::Agora) Acrescenta_Eco(anotacoes.eco, rotulo, recebido, std::string_view(destino).substr(inicio));
    return true;
}

void Formata_Alfanumerico(std::string& campo, std::int32_t tamanho, std::string_view rotulo, Anotacoes anotacoes) {
    // The field is the source being read, so the result is built apart and moved in afterwards. It
    // includes the separator; with a zero width the field ends up empty.
    std::string novo;
    Formata_Campo(campo, Formato::Alfanumerico, tamanho, Rotulo{rotulo}, novo, anotacoes);
    campo = std::move(novo);
}

void Formata_Numerico(std::string& campo, std::uint8_t tamanho, std::string_view rotulo, Anotacoes anotacoes) {
    std::string novo;
    Formata_Campo(campo, Formato::Numerico, tamanho, Rotulo{rotulo}, novo, anotacoes);
    campo = std::move(novo);
}

bool Le_Inteiro(std::string_view texto, long long& valor) {
    if (texto.empty()) return false;
    // from_chars alone would accept a minus sign. Leading zeros are fine: "007" gives 7. A number
    // too large for long long is refused, with valor unchanged.
    for (const char c : texto) {
        if (c < '0' || c > '9') return false;
    }
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return r.ec == std::errc{} && r.ptr == texto.data() + texto.size();
}

namespace {

bool Ano_Bissexto(long long ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

}  // namespace

bool Data_Existe(long long dia, long long mes, long long ano) {
    static constexpr int dias_mes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes the table.
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1) return false;
    const long long limite = dias_mes[mes - 1] + (mes == 2 && Ano_Bissexto(ano) ? 1 : 0);
    return dia <= limite;
}

namespace {

// Reads 1 to 4 digits at the cursor.
bool Le_Numero_Data(std::string_view& cursor, long long& valor, size_t max_digitos) {
    size_t n = 0;
    while (n < cursor.size() && n < max_digitos && cursor[n] >= '0' && cursor[n] <= '9') ++n;
    // A digit left over after the maximum refuses the number instead of splitting it: "12345" with
    // a limit of 4 fails, and the cursor stays put.
    if (n == 0 || (n < cursor.size() && cursor[n] >= '0' && cursor[n] <= '9')) return false;
    Le_Inteiro(cursor.substr(0, n), valor);
    cursor.remove_prefix(n);
    return true;
}

bool Consome(std::string_view& cursor, char c) {
    if (cursor.empty() || cursor.front() != c) return false;
    cursor.remove_prefix(1);
    return true;
}

void Pula_Brancos(std::string_view& cursor) {
    while (!cursor.empty() && cursor.front() == ' ') cursor.remove_prefix(1);
}

// The optional time of day after a date: H[H]:MM[:SS[.mmm]] with an optional AM/PM marker.
bool Le_Hora(std::string_view cursor, char separador) {
    long long h = 0, m = 0, s = 0;
    if (!Le_Numero_Data(cursor, h, 2) || !Consome(cursor, separador) || !Le_Numero_Data(cursor, m, 2)) return false;
    if (Consome(cursor, separador)) {
        if (!Le_Numero_Data(cursor, s, 2)) return false;
        if (Consome(cursor, '.')) {
            long long ms = 0;
            if (!Le_Numero_Data(cursor, ms, 3)) return false;
        }
    }
    Pula_Brancos(cursor);
    bool meio_dia = false;
    if (cursor.size() >= 2) {
        // Clearing bit 0x20 turns lower-case letters into capitals, so "pm" and "PM" both match.
        const char a = static_cast<char>(cursor[0] & ~0x20);
        if ((a == 'A' || a == 'P') && (cursor[1] & ~0x20) == 'M') {
            meio_dia = true;
            cursor.remove_prefix(2);
            Pula_Brancos(cursor);
        }
    }
    if (!cursor.empty()) return false;
    // With a marker the hour runs from 1 to 12, without one from 0 to 23.
    return (meio_dia ? (h >= 1 && h <= 12) : h <= 23) && m <= 59 && s <= 59;
}

}  // namespace

// Rewrites the field from the regional order and separators to eight digits: with day first and
// "/" as separator, "5/3/49" becomes "05032049". A blank field is left as it is; one that cannot
// be read, or names no real date, is emptied.
void Converte_Data(std::string& campo, const plataforma::Configuracao_Regional& regional) {
    if (Em_Branco(campo)) return;
    std::string_view cursor = campo;
    Pula_Brancos(cursor);

    long long partes[3] = {0, 0, 0};
    size_t digitos[3] = {0, 0, 0};
    bool lida = true;
    for (int i = 0; i < 3 && lida; ++i) {
        if (i > 0 && !Consome(cursor, regional.separador_data)) {
            lida = false;
            break;
        }
        const size_t antes = cursor.size();
        lida = Le_Numero_Data(cursor, partes[i], 4);
        // Digits are counted as typed because the value alone cannot show them: "49" becomes 2049,
        // while "0049" stays year 49. The century is settled before the date check, so "29/2/00"
        // is tested against 2000, a leap year.
        digitos[i] = antes - cursor.size();
    }
    long long dia = 0, mes = 0, ano = 0;
    size_t digitos_ano = 0;
    if (lida) {
        switch (regional.ordem) {
            case plataforma::Ordem_Data::DMA: dia = partes[0]; mes = partes[1]; ano = partes[2]; digitos_ano = digitos[2]; break;
            case plataforma::Ordem_Data::MDA: mes = partes[0]; dia = partes[1]; ano = partes[2]; digitos_ano = digitos[2]; break;
            case plataforma::Ordem_Data::AMD: ano = partes[0]; mes = partes[1]; dia = partes[2]; digitos_ano = digitos[0]; break;
        }
        // Two-digit years fall in the window 1950 to 2049.
        if (digitos_ano <= 2) ano += ano < 50 ? 2000 : 1900;
        Pula_Brancos(cursor);
        lida = (cursor.empty() || Le_Hora(cursor, regional.separador_hora)) && Data_Existe(dia, mes, ano);
    }
    if (!lida) {
        campo.clear();
        return;
    }
    char texto[9];
    texto[0] = static_cast<char>('0' + dia / 10);
    texto[1] = static_cast<char>('0' + dia % 10);
    texto[2] = static_cast<char>('0' + mes / 10);
    texto[3] = static_cast<char>('0' + mes % 10);
    // Filled from the right, so years below 1000 get their leading zeros.
    for (int i = 7; i >= 4; --i, ano /= 10) texto[i] = static_cast<char>('0' + ano % 10);
    campo.assign(texto, 8);
}

bool Valida_Data(std::string_view texto) {
    if (Em_Branco(texto)) return false;
    long long dia = 0, mes = 0, ano = 0;
    // substr throws when the start lies past the end; an empty view is returned instead, which
    // Le_Inteiro refuses. "0102" therefore fails for want of a year.
    const auto parte = [&](size_t de, size_t n) { return de < texto.size() ? texto.substr(de, n) : std::string_view{}; };
    if (!Le_Inteiro(parte(0, 2), dia) || !Le_Inteiro(parte(2, 2), mes) || !Le_Inteiro(parte(4, 4), ano)) return false;
    return Data_Existe(dia, mes, ano);
}

}  // namespace tavrel
