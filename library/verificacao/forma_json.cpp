// The JSON form: one object per finding, then the summary; always UTF-8.
#include "campos.h"
#include "verificacao/decimal.h"
#include "verificacao/relator.h"

namespace tavrel::verificacao {

bool Utf8_Valido(std::string_view t) {
    size_t i = 0;
    while (i < t.size()) {
        const auto b = static_cast<unsigned char>(t[i]);
        size_t seguintes = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            seguintes = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            seguintes = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            seguintes = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + seguintes >= t.size()) return false;
        for (size_t k = 1; k <= seguintes; ++k) {
            const auto c = static_cast<unsigned char>(t[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const bool curto_demais = (seguintes == 2 && cp < 0x800) || (seguintes == 3 && cp < 0x10000);
        if (curto_demais || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        i += seguintes + 1;
    }
    return true;
}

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
            destino += static_cast<char>(0xC0 | (b >> 6));
            destino += static_cast<char>(0x80 | (b & 0x3F));
        } else {
            destino += c;
        }
    }
    destino += '"';
}

void Relata_Json(Relator& r, const Achado& a) {
    std::string& s = r.pendente;
    const std::string_view gravidade = a.gravidade == Gravidade::Erro ? "erro" : "aviso";
    s += "{\"arquivo\": ";
    Acrescenta_Json(s, r.arquivo, Utf8_Valido(r.arquivo));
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
    s += gravidade;
    s += "\", \"regra\": ";
    Acrescenta_Json(s, a.regra);
    s += ", \"mensagem\": ";
    Acrescenta_Json(s, a.mensagem);
    s += '}';
}

void Regra_Json(Relator& r, const Regra& regra) {
    std::string& s = r.pendente;
    s += "{\"regra\": ";
    Acrescenta_Json(s, regra.nome);
    s += ", \"gravidade\": \"";
    s += regra.gravidade == Gravidade::Erro ? "erro" : "aviso";
    s += "\", \"familia\": ";
    Acrescenta_Json(s, regra.familia);
    s += ", \"rotulo\": ";
    Acrescenta_Json(s, regra.rotulo);
    s += ", \"etiqueta\": ";
    Acrescenta_Json(s, regra.etiqueta);
    s += ", \"descricao\": ";
    Acrescenta_Json(s, regra.descricao);
    s += '}';
}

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

}  // namespace tavrel::verificacao
