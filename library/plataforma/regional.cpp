// Which settings count: the user's, read by the platform's own file (regional_*), unless the
// process is one of the project's tools, which fixes the Brazilian ones for its data files.
#include <atomic>

#include "plataforma/plataforma.h"

namespace tavrel::plataforma {
namespace {
std::atomic<bool> brasileira_fixa{false};
}

void Fixa_Configuracao_Brasileira() { brasileira_fixa = true; }

Configuracao_Regional Le_Configuracao_Regional() {
    return brasileira_fixa ? Configuracao_Brasileira : Le_Configuracao_Do_Usuario();
}

}  // namespace tavrel::plataforma
