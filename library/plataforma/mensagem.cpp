// The host may take over every message (the demonstration window shows real boxes, tests record
// them); otherwise the platform's own presenter shows it.
#include "plataforma/plataforma.h"

#include "Tavrel.h"

namespace tavrel::plataforma {
namespace {
Tavrel_Exibidor_Mensagem exibidor_instalado = nullptr;
}

void Define_Exibidor(Tavrel_Exibidor_Mensagem exibidor) { exibidor_instalado = exibidor; }

void Exibe_Mensagem(std::string_view texto) {
    const std::string copia(texto);  // the presenter wants a NUL-terminated text
    if (exibidor_instalado != nullptr) {
        exibidor_instalado(copia.c_str());
    } else {
        Exibe_Mensagem_Padrao(copia);
    }
}

}  // namespace tavrel::plataforma
