// The host may take over every message (the demonstration window shows real boxes, tests record
// them); otherwise the platform's own presenter shows it.
#include "plataforma/plataforma.h"

namespace tavrel::plataforma {
namespace {
Exibidor_Mensagem exibidor_instalado = nullptr;
}

void Define_Exibidor(Exibidor_Mensagem exibidor) { exibidor_instalado = exibidor; }

void Exibe_Mensagem(std::string_view texto, std::string_view continuacao) noexcept {
    // Some messages come after a file was written: out of memory such a message is lost, rather
    // than leave the counts behind what the file holds.
    try {
        std::string copia;  // the presenter wants a NUL-terminated text
        copia.reserve(texto.size() + continuacao.size());
        copia += texto;
        copia += continuacao;
        if (exibidor_instalado != nullptr) {
            exibidor_instalado(copia.c_str());
        } else {
            Exibe_Mensagem_Padrao(copia);
        }
    } catch (...) {
    }
}

}  // namespace tavrel::plataforma
