// The checks of every rule of the registry (regras.def): Regra_Id, run on the lines it reads, and Fim_Id,
// run at the file's end for the rules that keep state. Each is defined in the file of its rule's
// family.
#pragma once

namespace tavrel::leitura {
struct Linha;
}

namespace tavrel::verificacao {

struct Verificador;
using leitura::Linha;

#define TAVREL_DECLARA_LINHA_0(id)
#define TAVREL_DECLARA_LINHA_1(id) void Regra_##id(Verificador&, const Linha&);
#define TAVREL_DECLARA_FIM_0(id)
#define TAVREL_DECLARA_FIM_1(id) void Fim_##id(Verificador&);
#define TAVREL_REGRA(id, nome, gravidade, linha, fim, registros, familia, rotulo, etiqueta, descricao) \
    TAVREL_DECLARA_LINHA_##linha(id) TAVREL_DECLARA_FIM_##fim(id)
#include "verificacao/regras.def"
#undef TAVREL_DECLARA_LINHA_0
#undef TAVREL_DECLARA_LINHA_1
#undef TAVREL_DECLARA_FIM_0
#undef TAVREL_DECLARA_FIM_1

}  // namespace tavrel::verificacao
