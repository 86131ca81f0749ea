// Findings to their form, and the pending text to the report's writer in pieces.
#include "verificacao/relator.h"

#include "windows_1252.h"

namespace tavrel::verificacao {
namespace {

// The report goes out in pieces of about this size.
constexpr size_t Maximo_Pendente = 64 * 1024;

}  // namespace

void Acrescenta_Texto(std::string& destino, std::string_view texto, bool utf8) {
    if (utf8) {
        Acrescenta_Windows_1252_Em_UTF8(destino, texto);
    } else {
        destino += texto;
    }
}

void Talvez_Esvazie(Relator& r) {
    if (r.pendente.size() >= Maximo_Pendente) Esvazia(r);
}

void Relata(Relator& r, const Achado& a) {
    if (r.forma == Forma::JSON) {
        Relata_Json(r, a);
    } else {
        Relata_Compilador(r, a);
    }
    r.pendente += r.fim_linha;
    Talvez_Esvazie(r);
}

void Relata_Regras(Relator& r, std::span<const Regra> regras) {
    const Larguras_Regras larguras = Mede_Regras(regras);
    for (const Regra& regra : regras) {
        if (r.forma == Forma::JSON) {
            Regra_Json(r, regra);
        } else {
            Regra_Compilador(r, regra, larguras);
        }
        r.pendente += r.fim_linha;
        Talvez_Esvazie(r);
    }
}

void Relata_Resumo(Relator& r, const Resumo& resumo) {
    if (r.forma == Forma::JSON) {
        Resumo_Json(r, resumo);
    } else {
        Resumo_Compilador(r, resumo);
    }
    Talvez_Esvazie(r);
}

void Relata_Falha(Relator& r, std::string_view texto) {
    std::string& s = r.pendente;
    s += r.arquivo;
    s += ": erro: ";
    Acrescenta_Texto(s, texto, r.utf8);
    s += r.fim_linha;
    Talvez_Esvazie(r);
}

bool Esvazia(Relator& r) {
    if (!r.pendente.empty() && !r.falhou) {
        if (r.escreve == nullptr || !r.escreve(r.destino, r.pendente)) r.falhou = true;
    }
    r.pendente.clear();
    return !r.falhou;
}

}  // namespace tavrel::verificacao
