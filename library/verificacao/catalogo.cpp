// The registry as a table: the rules of regras.def, in its order.
#include "verificacao/familias.h"
#include "verificacao/verificador.h"

namespace tavrel::verificacao {
namespace {

constexpr Gravidade Erro = Gravidade::Erro;
constexpr Gravidade Aviso = Gravidade::Aviso;

#define TAVREL_FUNCAO_0(funcao) nullptr
#define TAVREL_FUNCAO_1(funcao) funcao
#define TAVREL_REGRA(id, nome, gravidade, linha, fim, familia, rotulo, etiqueta, descricao) \
    {nome, gravidade, TAVREL_FUNCAO_##linha(Regra_##id), TAVREL_FUNCAO_##fim(Fim_##id), familia, rotulo, etiqueta, descricao},
constexpr Regra Registro_De_Regras[] = {
#include "verificacao/regras.def"
};
#undef TAVREL_FUNCAO_0
#undef TAVREL_FUNCAO_1
static_assert(std::size(Registro_De_Regras) == Quantas_Regras);

}  // namespace

std::span<const Regra> Regras() { return Registro_De_Regras; }

const Regra* Procura_Regra(std::string_view nome) {
    for (const Regra& r : Regras()) {
        if (r.nome == nome) return &r;
    }
    return nullptr;
}

}  // namespace tavrel::verificacao
