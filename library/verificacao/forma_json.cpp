// The JSON form: one object per finding, then the summary; always UTF-8.
#include "verificacao/decimal.h"
#include "verificacao/relator.h"
#include "windows_1252.h"

namespace tavrel::verificacao {

// Writes texto as a quoted JSON string. The caller must say whether the text is UTF-8 already:
// converting it a second time would turn each byte of a multi-byte character into a character of
// its own.
void Acrescenta_Json(std::string& destino, std::string_view texto, bool ja_utf8) {
    static constexpr char Hex[] = "0123456789abcdef";
    destino += '"';
    for (const char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            destino += '\\';
            destino += c;
        } else if (b < 0x20 || b == 0x7F) {
            destino += "\\u00";
            destino += Hex[b >> 4];
            destino += Hex[b & 15];
        } else if (b >= 0x80 && !ja_utf8) {
            // The byte is taken as Windows-1252 and written as the UTF-8 of its code point: 0xE9
            // is U+00E9 and becomes the bytes C3 A9.
            Acrescenta_Ponto_UTF8(destino, Ponto_Windows_1252(b));
        } else {
            destino += c;
        }
    }
    destino += '"';
}

namespace {

void Cabecalho(Relator&) {}

constexpr std::string_view Nome_Gravidade(Gravidade g) { return g == Gravidade::Erro ? "erro" : "aviso"; }

// The file's name: read as Windows-1252 unless it is UTF-8 already (a name the system gave).
void Acrescenta_Nome_Arquivo(std::string& s, std::string_view arquivo) { Acrescenta_Json(s, arquivo, UTF8_Valido(arquivo)); }

// The keys are the same for every finding, with null where there is no register or field, so a
// reader need not test for their presence. No line end is written here, unlike in Resumo_Json.
void Achado_Json(Relator& r, const Achado& a) {
    std::string& s = r.pendente;
    const std::string_view gravidade = Nome_Gravidade(a.gravidade);
    s += "{\"arquivo\": ";
    Acrescenta_Nome_Arquivo(s, r.arquivo);
    s += ", \"linha\": ";
    Acrescenta_Numero(s, a.linha);
    s += ", \"registro\": ";
    if (a.registro.empty()) {
        s += "null";
    } else {
        Acrescenta_Json(s, a.registro);
    }
    s += ", \"campo\": ";
    if (a.campo == 0) {
        s += "null, \"nome_campo\": null";
    } else {
        Acrescenta_Numero(s, static_cast<std::uint64_t>(a.campo));
        s += ", \"nome_campo\": ";
        Acrescenta_Json(s, a.nome_campo);
    }
    s += ", \"gravidade\": \"";
    // Goes in without escaping because Nome_Gravidade returns one of two fixed words.
    s += gravidade;
    s += "\", \"regra\": ";
    Acrescenta_Json(s, a.regra);
    s += ", \"mensagem\": ";
    Acrescenta_Json(s, a.mensagem);
    s += '}';
}

// The outer key "falha" sets this object apart from a finding, which starts with "arquivo", and
// from the summary under "resumo".
void Falha_Json(Relator& r, std::string_view texto) {
    std::string& s = r.pendente;
    s += "{\"falha\": {\"arquivo\": ";
    Acrescenta_Nome_Arquivo(s, r.arquivo);
    s += ", \"mensagem\": ";
    Acrescenta_Json(s, texto);
    s += "}}";
}

void Regra_Json(Relator& r, const Regra& regra) {
    std::string& s = r.pendente;
    s += "{\"regra\": ";
    Acrescenta_Json(s, regra.nome);
    // A rule not checked has no severity, and says why it is not checked.
    if (regra.Verificada()) {
        s += ", \"gravidade\": \"";
        s += Nome_Gravidade(regra.gravidade);
        s += "\", \"verificada\": true";
    } else {
        s += ", \"gravidade\": null, \"verificada\": false, \"motivo\": ";
        Acrescenta_Json(s, regra.motivo);
    }
    s += ", \"familia\": ";
    Acrescenta_Json(s, regra.familia);
    s += ", \"rotulo\": ";
    Acrescenta_Json(s, regra.rotulo);
    s += ", \"etiqueta\": ";
    Acrescenta_Json(s, regra.etiqueta);
    s += ", \"descricao\": ";
    Acrescenta_Json(s, regra.descricao);
    s += '}';
}

void Regras_Json(Relator& r, std::span<const Regra> regras) {
    for (const Regra& regra : regras) {
        Regra_Json(r, regra);
        r.pendente += r.fim_linha;
        // Comes after the line end, so pendente does not stop in the middle of an object at this
        // point.
        Talvez_Esvazie(r);
    }
}

// The counts are written as bare JSON numbers, and the function ends its own line.
void Resumo_Json(Relator& r, const Resumo& resumo) {
    std::string& s = r.pendente;
    s += "{\"resumo\": {\"linhas\": ";
    Acrescenta_Numero(s, resumo.linhas);
    s += ", \"erros\": ";
    Acrescenta_Numero(s, resumo.erros);
    s += ", \"avisos\": ";
    Acrescenta_Numero(s, resumo.avisos);
    s += "}}";
    s += r.fim_linha;
}

}  // namespace

// The entries are matched to the members of Formatador by position, so they must follow its order.
const Formatador Forma_Json = {Cabecalho, Achado_Json, Falha_Json, Resumo_Json, Regras_Json, true};

}  // namespace tavrel::verificacao
