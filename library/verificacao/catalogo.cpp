// The registry as a table: the rules of regras.def, in its order.
#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include <algorithm>

namespace tavrel::verificacao {
namespace {

constexpr Gravidade Erro = Gravidade::Erro;
constexpr Gravidade Aviso = Gravidade::Aviso;

// The 0 or 1 a rule gives for linha and fim is pasted onto this name. A 0 discards the argument,
// so that rule needs no Regra_ or Fim_ function declared.
#define TAVREL_FUNCAO_0(funcao) nullptr
#define TAVREL_FUNCAO_1(funcao) funcao
#define TAVREL_REGRA(id, nome, gravidade, linha, fim, registros, familia, rotulo, etiqueta, descricao) \
    {nome, gravidade, TAVREL_FUNCAO_##linha(Regra_##id), TAVREL_FUNCAO_##fim(Fim_##id), registros, familia, rotulo, etiqueta, descricao},
// With both functions null and registros empty, such a row matches no line in Le_Linhas_De; only
// these rows fill the last member, motivo.
#define TAVREL_NAO_VERIFICADA(nome, familia, rotulo, etiqueta, descricao, motivo) \
    {nome, Aviso, nullptr, nullptr, "", familia, rotulo, etiqueta, descricao, motivo},
constexpr Regra Registro_De_Regras[] = {
#include "verificacao/regras.def"
};
#undef TAVREL_FUNCAO_0
#undef TAVREL_FUNCAO_1
// A lower bound, not an equality: the table may hold more rows than Quantas_Regras, but not fewer.
static_assert(std::size(Registro_De_Regras) >= Quantas_Regras);

}  // namespace

std::span<const Regra> Regras() { return Registro_De_Regras; }

namespace {

constexpr std::pair<std::string_view, Natureza_Campo> Por_Natureza[] = {
    {"+texto", Natureza_Campo::Texto}, {"+inteiro", Natureza_Campo::Inteiro}, {"+valor", Natureza_Campo::Valor},
    {"+data", Natureza_Campo::Data},   {"+indicador", Natureza_Campo::Indicador},
};

// Each word of registros, in turn.
template <typename Visita>
void Cada_Palavra(std::string_view registros, Visita visita) {
    // For "I350 +data", espaco is 4, so five characters go and "+data" remains; the last word
    // finds no space and empties the view, ending the loop. Doubled spaces give empty words, which
    // are skipped.
    while (!registros.empty()) {
        const size_t espaco = registros.find(' ');
        const std::string_view palavra = registros.substr(0, espaco);
        if (!palavra.empty()) visita(palavra);
        registros.remove_prefix(espaco == std::string_view::npos ? registros.size() : espaco + 1);
    }
}

}  // namespace

// The words are alternatives: one match is enough, and an empty list matches nothing.
bool Le_Linhas_De(std::string_view registros, const Perfil* perfil) {
    bool le = false;
    Cada_Palavra(registros, [&](std::string_view palavra) {
        if (palavra == "*") {
            le = true;
        } else if (perfil == nullptr) {
            // Without a profile only "*" and "-" match. This test must precede the branches below,
            // which dereference perfil.
            le |= palavra == "-";
        } else if (palavra == "+" || palavra == perfil->leiaute->codigo) {
            le = true;
        } else {
            // A nature word matches only when the profile has at least one field of that nature.
            for (const auto& [nome, natureza] : Por_Natureza) {
                if (palavra == nome && !perfil->por_natureza[static_cast<size_t>(natureza)].empty()) le = true;
            }
        }
    });
    return le;
}

// An empty list is valid, since no word is visited to refuse it.
bool Registros_Validos(std::string_view registros, const Perfis& perfis) {
    bool validos = true;
    Cada_Palavra(registros, [&](std::string_view palavra) {
        const bool de_natureza = std::ranges::find(Por_Natureza, palavra, &std::pair<std::string_view, Natureza_Campo>::first) !=
                                 std::end(Por_Natureza);
        if (palavra != "*" && palavra != "-" && palavra != "+" && !de_natureza && perfis.Procura(palavra) == nullptr)
            validos = false;
    });
    return validos;
}

// Names match exactly, and the pointer returned points into the static table, so it stays usable;
// an unknown name gives null.
const Regra* Procura_Regra(std::string_view nome) {
    for (const Regra& r : Regras()) {
        if (r.nome == nome) return &r;
    }
    return nullptr;
}

}  // namespace tavrel::verificacao
