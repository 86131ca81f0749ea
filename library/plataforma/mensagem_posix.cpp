// Without a screen of its own the library writes the message as one line on standard error, in the
// terminal's UTF-8, and goes on at once.
#include <cstdio>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {

void Exibe_Mensagem_Padrao(const std::string& texto) {
    std::string utf8;
    utf8.reserve(texto.size() + 8);
    for (const char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r' || b == '\n') {
            utf8 += ' ';  // one message, one line
        } else if (b < 0x80) {
            utf8 += static_cast<char>(b);
        } else {
            utf8 += static_cast<char>(0xC0 | (b >> 6));
            utf8 += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    utf8 += '\n';
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tavrel::plataforma
