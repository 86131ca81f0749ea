// Each piece of a report to its form's handler, and the pending text to the report's writer in pieces.
#include "verificacao/relator.h"

#include "windows_1252.h"

namespace tavrel::verificacao {
namespace {

// The report goes out in pieces of about this size.
constexpr size_t Maximo_Pendente = 64 * 1024;

// By Forma's value.
constexpr const Formatador* Formatadores[] = {&Forma_Compilador, &Forma_Json};

// The relator's form, its heading written the first time.
const Formatador& Forma_De(Relator& r) {
    const Formatador& f = *Formatadores[static_cast<size_t>(r.forma)];
    if (!r.iniciado) {
        r.iniciado = true;
        f.cabecalho(r);
    }
    return f;
}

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
    Forma_De(r).achado(r, a);
    r.pendente += r.fim_linha;
    Talvez_Esvazie(r);
}

void Relata_Regras(Relator& r, std::span<const Regra> regras) {
    Forma_De(r).regras(r, regras);
    Talvez_Esvazie(r);
}

void Relata_Resumo(Relator& r, const Resumo& resumo) {
    Forma_De(r).resumo(r, resumo);
    Talvez_Esvazie(r);
}

void Relata_Falha(Relator& r, std::string_view texto) {
    Forma_De(r).falha(r, texto);
    r.pendente += r.fim_linha;
    Talvez_Esvazie(r);
}

void Relata_Falha_Dita(Relator& r, std::string_view texto) {
    if (Formatadores[static_cast<size_t>(r.forma)]->falha_no_relatorio) Relata_Falha(r, texto);
}

bool Esvazia(Relator& r) {
    if (!r.pendente.empty() && !r.falhou) {
        if (r.escreve == nullptr || !r.escreve(r.destino, r.pendente)) r.falhou = true;
    }
    r.pendente.clear();
    return !r.falhou;
}

}  // namespace tavrel::verificacao
