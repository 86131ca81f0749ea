// Windows-1252, the code page of every text the library reads and writes, against UTF-8, the text of
// Linux file names and terminals. Stands alone: the platform seam and the command-line host use it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel {

// Length of the valid UTF-8 sequence of two to four bytes that starts at p (resta bytes left), or 0
// when none starts there: overlong forms, surrogates and code points beyond U+10FFFF are not valid.
std::size_t Sequencia_UTF8(const unsigned char* p, std::size_t resta);

// True when the text is valid UTF-8 (ASCII included).
bool UTF8_Valido(std::string_view texto);

// True when the text holds a byte of 0x80 or more.
bool Tem_Nao_ASCII(std::string_view texto);

// The Unicode code point of a Windows-1252 byte. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) keep their own code points, as Windows itself converts them.
char32_t Ponto_Windows_1252(unsigned char byte);

// Appends the code point to destino in UTF-8 (one to four bytes).
void Acrescenta_Ponto_UTF8(std::string& destino, char32_t ponto);

// Appends the Windows-1252 text to destino as UTF-8.
void Acrescenta_Windows_1252_Em_UTF8(std::string& destino, std::string_view texto);

// Converts UTF-8 text to Windows-1252 into destino (replaced). False when the text is not valid
// UTF-8 (faltante is then 0xFFFD) or holds a character Windows-1252 lacks (faltante names it).
bool UTF8_Para_Windows_1252(std::string_view utf8, std::string& destino, char32_t& faltante);

}  // namespace tavrel
