/*
 * Converts text between Windows-1252 and UTF-8 in both directions and tells whether bytes are
 * valid UTF-8. The two loops that read UTF-8 alternate a fast skip over ASCII with one multi-byte
 * sequence, which Sequencia_UTF8 must accept before Decodifica may turn it into a code point. One
 * table serves both directions for bytes 0x80 to 0x9F, so Windows-1252 text comes back unchanged
 * from a round trip. Nothing is kept between calls.
 */
#include "windows_1252.h"

#include <cstdint>
#include <cstring>

namespace tavrel {
namespace {

// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t Faixa_80_9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Text is ASCII nearly always: eight bytes a step until the first one that is not.
std::size_t Prefixo_ASCII(const unsigned char* p, std::size_t resta) {
    // One high bit per byte: the AND is zero exactly when all eight bytes are below 0x80, whatever
    // the byte order. Copying with memcpy allows a p that is not aligned.
    constexpr std::uint64_t Altos = 0x8080808080808080u;
    std::size_t n = 0;
    std::uint64_t palavra;
    while (resta - n >= 8 && (std::memcpy(&palavra, p + n, 8), (palavra & Altos) == 0)) n += 8;
    while (n < resta && p[n] < 0x80) ++n;
    return n;
}

// Checks nothing itself: n must be the nonzero result of Sequencia_UTF8 for the same p. Example:
// C3 AD gives (0x03 << 6) | 0x2D = 0xED.
char32_t Decodifica(const unsigned char* p, std::size_t n) {
    if (n == 2) return static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
    if (n == 3) return static_cast<char32_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    return static_cast<char32_t>(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
}

// The Windows-1252 byte of a code point of U+0080 or more, or -1 when the code page lacks it.
int Byte_Windows_1252(char32_t ponto) {
    if (ponto >= 0xA0 && ponto <= 0xFF) return static_cast<int>(ponto);
    for (int i = 0; i < 32; ++i) {
        // U+0081 sits at index 1 and returns 0x81; U+0080 is not in the table, so it ends in -1.
        if (Faixa_80_9F[i] == ponto) return 0x80 + i;
    }
    return -1;
}

}  // namespace

std::size_t Sequencia_UTF8(const unsigned char* p, std::size_t resta) {
    // Read before resta is looked at, so the caller must have at least one byte left. An ASCII
    // byte gives 0 too, which is why callers skip ASCII first.
    const unsigned char b = p[0];
    std::size_t n;
    unsigned char min = 0x80, max = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // The second byte alone decides these cases: E0 9F would start an overlong form, ED A0 a
        // surrogate, F4 90 a code point past U+10FFFF.
        if (b == 0xE0) min = 0xA0;
        if (b == 0xED) max = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) min = 0x90;
        if (b == 0xF4) max = 0x8F;
    } else {
        return 0;
    }
    // The length test must come first, or a sequence cut short would be read past its end.
    if (resta < n || p[1] < min || p[1] > max) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return n;
}

bool UTF8_Valido(std::string_view texto) {
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    std::size_t resta = texto.size();
    while (resta > 0) {
        const std::size_t ascii = Prefixo_ASCII(p, resta);
        p += ascii;
        resta -= ascii;
        if (resta == 0) break;
        const std::size_t n = Sequencia_UTF8(p, resta);
        if (n == 0) return false;
        p += n;
        resta -= n;
    }
    return true;
}

bool Tem_Nao_ASCII(std::string_view texto) {
    return Prefixo_ASCII(reinterpret_cast<const unsigned char*>(texto.data()), texto.size()) < texto.size();
}

char32_t Ponto_Windows_1252(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? Faixa_80_9F[byte - 0x80] : byte;
}

void Acrescenta_Ponto_UTF8(std::string& destino, char32_t ponto) {
    if (ponto < 0x80) {
        destino += static_cast<char>(ponto);
        return;
    }
    if (ponto < 0x800) {
        destino += static_cast<char>(0xC0 | (ponto >> 6));
    } else if (ponto < 0x10000) {
        // Example: U+20AC becomes E2, then 82 here, and AC from the last line, which all the
        // longer forms share.
        destino += static_cast<char>(0xE0 | (ponto >> 12));
        destino += static_cast<char>(0x80 | ((ponto >> 6) & 0x3F));
    } else {
        destino += static_cast<char>(0xF0 | (ponto >> 18));
        destino += static_cast<char>(0x80 | ((ponto >> 12) & 0x3F));
        destino += static_cast<char>(0x80 | ((ponto >> 6) & 0x3F));
    }
    destino += static_cast<char>(0x80 | (ponto & 0x3F));
}

void Acrescenta_Windows_1252_Em_UTF8(std::string& destino, std::string_view texto) {
    for (const char c : texto) Acrescenta_Ponto_UTF8(destino, Ponto_Windows_1252(static_cast<unsigned char>(c)));
}

bool UTF8_Para_Windows_1252(std::string_view utf8, std::string& destino, char32_t& faltante) {
    // Cleared before the input is read, so utf8 must not view destino's own buffer. On failure
    // destino keeps what was converted up to the offending sequence.
    destino.clear();
    destino.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t resta = utf8.size();
    while (resta > 0) {
        const std::size_t ascii = Prefixo_ASCII(p, resta);
        destino.append(reinterpret_cast<const char*>(p), ascii);
        p += ascii;
        resta -= ascii;
        if (resta == 0) break;
        const std::size_t n = Sequencia_UTF8(p, resta);
        if (n == 0) {
            faltante = 0xFFFD;
            return false;
        }
        const char32_t ponto = Decodifica(p, n);
        const int byte = Byte_Windows_1252(ponto);
        if (byte < 0) {
            faltante = ponto;
            return false;
        }
        destino += static_cast<char>(byte);
        p += n;
        resta -= n;
    }
    return true;
}

}  // namespace tavrel
