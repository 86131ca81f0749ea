// Field validators. Each judges its own copy of the value and answers true or false; only
// vCod_Municipio needs an active run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// Identity and location
bool vCNPJ(std::string_view valor);
bool vCPF(std::string_view valor);
bool vInscEst(std::string_view inscricao, std::string_view uf);
bool vUF(std::string_view valor);
bool vCEP(std::string_view valor);
bool vCod_Municipio(std::string_view valor);
bool vCod_Leiaute(std::string_view valor);
bool vMovimento(std::string_view valor);

// The codes of a municipality list (the text of municipio.res): the first seven characters of every
// line after the heading, sorted. vCod_Municipio and the file checker both judge by it.
std::vector<std::string> Codigos_Municipios(std::string_view lista);
bool Municipio_Listado(const std::vector<std::string>& codigos, std::string_view codigo);

// Indicator codes
bool vIND_SIT_ESP(std::string_view valor);
bool vIND_INI_PER(std::string_view valor);
bool vIND_LCTO(std::string_view valor);
bool vIND_DC(std::string_view valor);
bool vCOD_ASSIN(std::string_view valor);
bool vQUALI_PJ(std::string_view valor);
bool vTIPO_ESCRIT(std::string_view valor);
bool vSit_Saldo_Escrituracao(std::string_view valor);
bool vIndicativo_Permissao(std::string_view valor);
bool vForma_Apuracao(std::string_view valor);
bool vIND_CTA(std::string_view valor);
bool vForma_Tributacao(std::string_view valor);
bool vIndicador_Situacao(std::string_view valor);
bool vIND_PER(std::string_view valor);
bool vIndicador_Lucro(std::string_view valor);
bool vIND_MOV(std::string_view valor);

}  // namespace tavrel
