#include "tabela_registros.h"

#include <utility>

namespace tavrel {

std::array<Info_Registro, Total_Slots> Tabela_Registros;

namespace {

constexpr std::string_view Codigos[] = {
    "0000", "I001", "I050", "I051", "I075", "I100", "I150", "I155", "I156", "I200",
    "I250", "I256", "I350", "I355", "I356", "I990", "J001", "J930", "J990", "M001",
    "M020", "M025", "M030", "M155", "M355", "M990", "9001", "9900", "9990", "9999",
};

// M025 has no occurrence class of its own and keeps whatever the slot held.
constexpr std::pair<std::string_view, std::string_view> Ocorrencias[] = {
    {"0000", "1"}, {"I001", "1"}, {"I050", "V"}, {"I051", "1:N"}, {"I075", "V"}, {"I100", "V"},
    {"I150", "V"}, {"I155", "1:N"}, {"I156", "V"}, {"I200", "V"}, {"I250", "1:N"}, {"I256", "V"},
    {"I350", "V"}, {"I355", "V"}, {"I356", "V"}, {"I990", "1"}, {"J001", "1"}, {"J930", "1"},
    {"J990", "1"}, {"M001", "1"}, {"M020", "1"}, {"M030", "V"}, {"M155", "V"}, {"M355", "V"},
    {"M990", "1"}, {"9001", "1"}, {"9900", "V"}, {"9990", "1"}, {"9999", "1"},
};

bool Obrigatorio_No_Inicio(std::string_view codigo) {
    if (codigo == "0000" || codigo == "9999") return true;
    if (codigo.size() == 4 && (codigo.substr(1) == "001" || codigo.substr(1) == "990")) return true;
    for (const std::string_view c : {"I050", "I150", "I155", "J930", "M020", "M025", "M030"}) {
        if (codigo == c) return true;
    }
    return false;
}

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

void Inicializa_Tabela() {
    for (size_t i = 0; i < std::size(Codigos); ++i) Tabela_Registros[i + 1].Codigo = Codigos[i];
    for (const auto& [codigo, ocorrencia] : Ocorrencias) {
        Tabela_Registros[Indice_Registro(codigo)].Ocorrencia = ocorrencia;
    }
    for (Info_Registro& slot : Tabela_Registros) {
        if (slot.Codigo.size() == 4) slot.Bloco = slot.Codigo.substr(0, 1);
        slot.Obrigatorio = Obrigatorio_No_Inicio(slot.Codigo);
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
