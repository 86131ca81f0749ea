#include "tabela_registros.h"

#include "leiautes.h"

namespace tavrel {

std::array<Info_Registro, Total_Slots> Tabela_Registros;

static_assert(leiautes::Quantos < Total_Slots, "the rows fill slots 1 on; slot 0 stays without a code");

namespace {

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int Indice_Registro(std::string_view codigo) {
    // Every register call looks its slot up. The slot last found for a code is tried first, and
    // used only when it still holds the code (a code stands in one slot at most); otherwise the
    // codes are compared in place, byte by byte: they are four characters and most slots differ early.
    const size_t n = codigo.size();
    static int achados[64];
    int& achado = achados[n == 0 ? 0 : (static_cast<unsigned char>(codigo[0]) * 7 + static_cast<unsigned char>(codigo[n - 1])) & 63];
    if (achado != 0 && Tabela_Registros[achado].Codigo == codigo) return achado;
    for (int i = 0; i < Total_Slots; ++i) {
        const std::string& c = Tabela_Registros[i].Codigo;
        if (c.size() != n) continue;
        size_t k = 0;
        while (k < n && c[k] == codigo[k]) ++k;
        if (k == n) return achado = i;
    }
    return 0;
}

// Slots 1 on take the rows in their order. M025's row has no occurrence class, so its slot keeps
// what it held (nothing, as every slot past the rows).
void Inicializa_Tabela() {
    const auto linhas = leiautes::Todos();
    for (size_t i = 0; i < linhas.size(); ++i) Tabela_Registros[i + 1].Codigo = linhas[i]->codigo;
    for (const Leiaute* linha : linhas) {
        if (!linha->ocorrencia.empty()) Tabela_Registros[Indice_Registro(linha->codigo)].Ocorrencia = linha->ocorrencia;
    }
    for (Info_Registro& slot : Tabela_Registros) {
        if (slot.Codigo.size() == 4) slot.Bloco = slot.Codigo.substr(0, 1);
        const Leiaute* linha = slot.Codigo.empty() ? nullptr : leiautes::Procura(slot.Codigo);
        slot.Obrigatorio = linha != nullptr && linha->obrigatorio_escritor;
        slot.Qtd_Gravados = 0;
        slot.Qtd_Rejeitados = 0;
        slot.Qtd_Observados = 0;
    }
}

// The counter of 9900 is one short of its set of lines, which is there whole or not at all.
long long Linhas_Gravadas(char bloco) {
    long long soma = 0;
    for (const Info_Registro& slot : Tabela_Registros) {
        if (bloco == '\0' || (slot.Bloco.size() == 1 && Maiuscula(slot.Bloco[0]) == Maiuscula(bloco))) {
            soma += slot.Qtd_Gravados;
            if (slot.Qtd_Gravados > 0 && slot.Codigo == "9900") ++soma;
        }
    }
    return soma;
}

}  // namespace tavrel
