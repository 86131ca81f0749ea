#include "gera_regras.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>

#include "windows_1252.h"
#include "verificacao.h"

namespace tavrel::listas {
namespace {

struct Etiqueta {
    std::string_view id, significado;
};
struct Fonte {
    std::string_view id, titulo, endereco;
};
struct Familia {
    std::string_view id, forma, descricao;
};
struct Rotulo {
    std::string_view rotulo, familia, assunto, fontes;
};

// Each table takes its own lines of rotulos.def and lets the others pass.
#define TAVREL_IGNORA(...)
#define TAVREL_FONTE TAVREL_IGNORA
#define TAVREL_FAMILIA TAVREL_IGNORA
#define TAVREL_ROTULO TAVREL_IGNORA
#define TAVREL_ETIQUETA(id, significado) {id, significado},
constexpr Etiqueta Etiquetas[] = {
#include "verificacao/rotulos.def"
};
#undef TAVREL_ETIQUETA
#define TAVREL_ETIQUETA TAVREL_IGNORA
#undef TAVREL_FONTE
#define TAVREL_FONTE(id, titulo, endereco) {id, titulo, endereco},
constexpr Fonte Fontes[] = {
#include "verificacao/rotulos.def"
};
#undef TAVREL_FONTE
#define TAVREL_FONTE TAVREL_IGNORA
#undef TAVREL_FAMILIA
#define TAVREL_FAMILIA(id, forma, descricao) {id, forma, descricao},
constexpr Familia Familias[] = {
#include "verificacao/rotulos.def"
};
#undef TAVREL_FAMILIA
#define TAVREL_FAMILIA TAVREL_IGNORA
#undef TAVREL_ROTULO
#define TAVREL_ROTULO(rotulo, familia, assunto, fontes) {rotulo, familia, assunto, fontes},
constexpr Rotulo Rotulos[] = {
#include "verificacao/rotulos.def"
};
#undef TAVREL_ETIQUETA
#undef TAVREL_FONTE
#undef TAVREL_FAMILIA
#undef TAVREL_ROTULO
#undef TAVREL_IGNORA

// "A.3, A.4" -> {"A.3", "A.4"}; "" -> {}.
std::vector<std::string_view> Lista(std::string_view texto) {
    std::vector<std::string_view> itens;
    while (!texto.empty()) {
        const size_t virgula = texto.find(", ");
        itens.push_back(texto.substr(0, virgula));
        if (virgula == std::string_view::npos) break;
        texto.remove_prefix(virgula + 2);
    }
    return itens;
}

// A table cell: "|" would end it.
std::string Celula(std::string_view texto) {
    std::string c;
    for (const char ch : texto) {
        if (ch == '|') c += '\\';
        c += ch;
    }
    return c;
}

std::string Codigos(const std::vector<std::string_view>& itens, std::string_view vazio = "nenhuma") {
    if (itens.empty()) return std::string(vazio);
    std::string s;
    for (const std::string_view item : itens) s += (s.empty() ? "`" : ", `") + std::string(item) + '`';
    return s;
}

template <typename T>
bool Tem(const T& tabela, std::string_view id) {
    return std::ranges::any_of(tabela, [id](const auto& linha) { return linha.id == id; });
}

const Rotulo* Procura_Rotulo(std::string_view rotulo) {
    for (const Rotulo& r : Rotulos) {
        if (r.rotulo == rotulo) return &r;
    }
    return nullptr;
}

// What the registry and rotulos.def must agree on.
void Confere(std::vector<std::string>& problemas) {
    std::set<std::string_view> citados, fontes_citadas;
    for (const verificacao::Regra& regra : verificacao::Regras()) {
        const std::string nome(regra.nome);
        if (!Tem(Etiquetas, regra.etiqueta))
            problemas.push_back("rule " + nome + ": tag \"" + std::string(regra.etiqueta) + "\" has no TAVREL_ETIQUETA");
        for (const std::string_view rotulo : Lista(regra.rotulo)) {
            citados.insert(rotulo);
            if (Procura_Rotulo(rotulo) == nullptr)
                problemas.push_back("rule " + nome + ": label " + std::string(rotulo) + " has no TAVREL_ROTULO");
        }
    }
    for (const Rotulo& r : Rotulos) {
        const std::string rotulo(r.rotulo);
        if (!citados.contains(r.rotulo)) problemas.push_back("label " + rotulo + ": no rule cites it");
        if (!Tem(Familias, r.familia))
            problemas.push_back("label " + rotulo + ": family \"" + std::string(r.familia) + "\" has no TAVREL_FAMILIA");
        for (const std::string_view fonte : Lista(r.fontes)) {
            fontes_citadas.insert(fonte);
            if (!Tem(Fontes, fonte)) problemas.push_back("label " + rotulo + ": source " + std::string(fonte) + " has no TAVREL_FONTE");
        }
    }
    for (const Fonte& f : Fontes) {
        if (!fontes_citadas.contains(f.id)) problemas.push_back("source " + std::string(f.id) + ": no label cites it");
    }
}

void Escreve_Regras(std::ostringstream& s) {
    s << "## Regras\n\n"
      << "| regra | gravidade | família | etiqueta | rótulos | descrição |\n"
      << "|---|---|---|---|---|---|\n";
    for (const verificacao::Regra& regra : verificacao::Regras()) {
        s << "| `" << regra.nome << "` | "
          << (!regra.Verificada() ? "não verificada" : regra.gravidade == verificacao::Gravidade::Erro ? "erro" : "aviso")
          << " | " << regra.familia << " | `[" << regra.etiqueta << "]` | " << Codigos(Lista(regra.rotulo)) << " | "
          << Celula(regra.descricao);
        if (!regra.Verificada()) s << " (não verificada: " << Celula(regra.motivo) << ")";
        s << " |\n";
    }
}

void Escreve_Rotulos(std::ostringstream& s) {
    s << "\n## Rótulos\n\n"
      << "Um rótulo é um lugar desta referência, não dos atos: os rótulos `R-` são nomes do projeto para\n"
      << "regras isoladas, porque nenhuma cópia pública dos atos deixa ler os identificadores oficiais das\n"
      << "regras. Um rótulo cuja regra vem só da família de leiautes da ECD (`[K]`) cita o ato da ECD, S8.\n";
    for (const Familia& familia : Familias) {
        std::vector<std::string_view> fontes;
        for (const Rotulo& r : Rotulos) {
            if (r.familia != familia.id) continue;
            for (const std::string_view f : Lista(r.fontes)) {
                if (std::ranges::find(fontes, f) == fontes.end()) fontes.push_back(f);
            }
        }
        std::ranges::sort(fontes, [](std::string_view a, std::string_view b) {
            return std::ranges::find(Fontes, a, &Fonte::id) < std::ranges::find(Fontes, b, &Fonte::id);
        });
        s << "\n### `" << familia.forma << "`: " << familia.descricao << "\n\n"
          << "Fontes: " << Codigos(fontes) << ".\n\n"
          << "| rótulo | o que nomeia | fontes | regras |\n"
          << "|---|---|---|---|\n";
        for (const Rotulo& r : Rotulos) {
            if (r.familia != familia.id) continue;
            std::vector<std::string_view> regras;
            for (const verificacao::Regra& regra : verificacao::Regras()) {
                const std::vector<std::string_view> seus = Lista(regra.rotulo);
                if (std::ranges::find(seus, r.rotulo) != seus.end()) regras.push_back(regra.nome);
            }
            s << "| `" << r.rotulo << "` | " << Celula(r.assunto) << " | " << Codigos(Lista(r.fontes)) << " | "
              << Codigos(regras) << " |\n";
        }
    }
}

void Escreve_Fontes(std::ostringstream& s) {
    s << "\n## Fontes\n\n"
      << "As fontes públicas que os rótulos citam. Nenhum texto delas está neste projeto.\n\n"
      << "| fonte | o que é | endereço |\n"
      << "|---|---|---|\n";
    for (const Fonte& f : Fontes) {
        s << "| `" << f.id << "` | " << Celula(f.titulo) << " | "
          << (f.endereco.empty() ? "endereço não registrado" : Celula(f.endereco)) << " |\n";
    }
}

}  // namespace

std::string Referencia_Regras(std::vector<std::string>& problemas) {
    Confere(problemas);
    std::ostringstream s;
    s << "<!-- Generated by tavrel_gera_listas (tests/gera_listas.cpp) from library/verificacao/regras.def and "
         "library/verificacao/rotulos.def: do not edit. -->\n"
      << "# As regras de `tavrel verificar`\n\n"
      << "`tavrel verificar` confere um arquivo FCONT pronto contra as regras abaixo, as que\n"
      << "`tavrel verificar --regras` lista. Cada achado termina com o nome da sua regra entre colchetes\n"
      << "(`[saldo]`), e `--sem NOME` a desliga. Os rótulos de uma regra (`A.2`, `R-I155-SALDO`...) dizem\n"
      << "quais regras publicadas do FCONT ela segue: a seção Rótulos diz o que cada um nomeia e quais\n"
      << "fontes públicas cita, a seção Fontes dá os endereços delas. A etiqueta diz quão certa é a regra\n"
      << "publicada que a regra segue. As regras publicadas que nenhuma verificação do arquivo pode julgar\n"
      << "(porque dependem do que está fora dele, descrevem o que um programa faz, ou as fontes as deixam\n"
      << "em aberto) estão na lista como \"não verificada\", com o motivo.\n\n"
      << "## Etiquetas\n\n"
      << "| etiqueta | a regra publicada é |\n"
      << "|---|---|\n";
    for (const Etiqueta& e : Etiquetas) s << "| `[" << e.id << "]` | " << Celula(e.significado) << " |\n";
    s << '\n';
    Escreve_Regras(s);
    Escreve_Rotulos(s);
    Escreve_Fontes(s);
    // Built from Latin-1 texts (the registry's and this file's, compiled as the library is); the
    // page is UTF-8.
    std::string pagina;
    Acrescenta_Windows_1252_Em_UTF8(pagina, s.str());
    return pagina;
}

}  // namespace tavrel::listas
