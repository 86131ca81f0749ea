// The rules reference, doc/regras.md, for tavrel_gera_listas: every rule the checker's registry holds
// (read through Regras(), whatever its rows), what its labels name and the public sources they cite
// (library/verificacao/rotulos.def).
#pragma once

#include <string>
#include <vector>

namespace tavrel::listas {

// The page. A label, tag, family or source that does not add up between the registry and
// rotulos.def is named in problemas; the page is then not to be written.
std::string Referencia_Regras(std::vector<std::string>& problemas);

}  // namespace tavrel::listas
