// State registrations (inscrição estadual): each federative unit's forms and check digits.
#pragma once

#include <string_view>

namespace tavrel {

// True when the unit text is empty or names none of the 27 units, when the registration is empty or
// "ISENTO", or when the registration has a form and check digits that its unit's rule allows.
// Blanks, ".", "-", "/" and a trailing "|" are ignored in the registration; blanks and a trailing "|"
// around the unit code, which may be in either case.
bool Inscricao_Estadual_Valida(std::string_view inscricao, std::string_view uf);

}  // namespace tavrel
