// Format: the shape of lines and fields, as the register rows give it.

#include <algorithm>

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"
#include "escrita/validadores.h"
#include "verificacao/relator.h"
#include "windows_1252.h"

namespace tavrel::verificacao {

// Gives one finding at most for a line, so the order of the cases matters. A long line comes
// first, whatever else is wrong with it; the empty text must be ruled out before front(), which is
// undefined on an empty view; and the BOM comes before the general test of the first byte, which
// it would also fail.
void Regra_Sintaxe(Verificador& v, const Linha& l) {
    if (l.sintaxe && !l.longa) return;
    std::string& m = Nova_Mensagem(v);
    if (l.longa) {
        m += "linha com mais de ";
        Acrescenta_Numero(m, Maximo_Linha);
        m += " bytes, ignorada: ";
        Cita(m, l.texto);
    } else if (l.texto.empty()) {
        m += "linha vazia";
    } else if (l.texto == "|") {
        m += "linha sem registro: só \"|\"";
    } else if (l.numero == 1 && l.texto.starts_with("\xEF\xBB\xBF")) {
        m += "a linha começa pela marca de ordem de bytes do UTF-8 (BOM, bytes EF BB BF), que um arquivo Latin-1 não tem";
    } else if (l.texto.front() != '|') {
        m += "a linha não começa com \"|\": ";
        Cita(m, l.texto);
    } else {
        // Reached by elimination: the syntax is bad, yet the line starts with "|" and holds more
        // than that.
        m += "a linha não termina com \"|\": ";
        // The fault is at the end, so the tail is quoted: a text 10 bytes over Maximo_Citacao is
        // cut from offset 10.
        Cita(m, l.texto.size() > Maximo_Citacao ? l.texto.substr(l.texto.size() - Maximo_Citacao) : l.texto);
    }
    Reporta(v, Sintaxe, l);
}

// A line with bad syntax is left to Regra_Sintaxe, so that one fault does not give two findings.
void Regra_Registro(Verificador& v, const Linha& l) {
    if (!l.sintaxe || l.longa || l.perfil != nullptr) return;
    std::string& m = Nova_Mensagem(v);
    m += "registro ";
    Cita(m, l.codigo);
    m += " desconhecido: não é um dos registros do FCONT";
    Reporta(v, Registro, l);
}

// The rules on single fields below return unless l.completa is set. A line reported here therefore
// gets no findings from them, which could otherwise blame values that stand in the wrong field.
void Regra_Campos(Verificador& v, const Linha& l) {
    if (l.perfil == nullptr || l.completa) return;
    std::string& m = Nova_Mensagem(v);
    Acrescenta_Numero(m, l.quantos);
    m += " campos; o registro ";
    m += l.perfil->leiaute->codigo;
    m += " tem ";
    Acrescenta_Numero(m, l.perfil->total);
    m += " (contando REG)";
    // The search runs only on lines flagged as holding control bytes. The position is shown
    // counting from 1, so a CR at offset 12 is reported as byte 13.
    const size_t cr = l.controle ? l.texto.find('\r') : std::string_view::npos;
    if (cr != std::string_view::npos) {
        m += "; um CR solto, no byte ";
        Acrescenta_Numero(m, cr + 1);
        m += ", une esta linha à seguinte";
    }
    Reporta(v, Campos, l);
}

// Covers text fields only, as Regra_Numero and Regra_Valor measure their own. The entries of
// por_natureza are indexes into campos, while Campo and Reporta take the field's number; the two
// must not be mixed up.
void Regra_Tamanho(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Texto)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        // Lengths are in bytes and the limit is inclusive: with a tamanho of 10, a value of 10
        // bytes passes and one of 11 is reported.
        if (valor.size() <= static_cast<size_t>(c.tamanho)) continue;
        std::string& m = Nova_Mensagem(v);
        Cita_Longo_Demais(m, valor, c.tamanho);
        Reporta(v, Tamanho, l, c.numero);
    }
}

void Regra_Numero(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Inteiro)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        // Whether a number may be empty is not decided here; Regra_Preenchido looks at the
        // required fields.
        if (valor.empty()) continue;
        // The message is begun before the value is known to be wrong, so the branch that accepts
        // it has to continue before Reporta.
        std::string& m = Nova_Mensagem(v);
        if (!So_Digitos(valor)) {
            Cita(m, valor);
            m += " não é um número: só dígitos são aceitos";
        } else if (c.cpf_cnpj ? valor.size() != 11 && valor.size() != 14
                              : valor.size() > static_cast<size_t>(c.tamanho)) {
            // A CPF or CNPJ must have exactly 11 or 14 digits and its tamanho is not consulted, so
            // 12 digits are reported. Other numbers have only a maximum: with a tamanho of 4, 3
            // digits pass and 5 are reported.
            Cita(m, valor);
            m += " tem ";
            Acrescenta_Numero(m, valor.size());
            m += c.cpf_cnpj ? " dígitos; um CPF tem 11 e um CNPJ 14" : " dígitos; o máximo é ";
            if (!c.cpf_cnpj) Acrescenta_Numero(m, static_cast<std::uint64_t>(c.tamanho));
        } else {
            continue;
        }
        Reporta(v, Numero, l, c.numero);
    }
}

void Regra_Valor(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Valor)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        if (valor.empty()) continue;
        std::string& m = Nova_Mensagem(v);
        // The form is tested before the length, so a value wrong in both ways gets a single
        // finding, about its form.
        if (!Forma_Valor(valor)) {
            Cita(m, valor);
            m += " não é um valor: dígitos com no máximo uma vírgula decimal, sem sinal nem separador de milhar";
        } else if (valor.size() > static_cast<size_t>(c.tamanho)) {
            // The comma counts towards the length: "1234,50" takes 7 bytes of the field.
            Cita_Longo_Demais(m, valor, c.tamanho);
        } else {
            continue;
        }
        Reporta(v, Valor, l, c.numero);
    }
}

void Regra_Data(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Data)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        std::string& m = Nova_Mensagem(v);
        std::uint32_t data = 0;
        if (valor.empty()) {
            // An empty date that is required is reported here, and Vazio_Ja_Recusado keeps the
            // same field out of Regra_Preenchido.
            if (!c.data_obrigatoria) continue;
            m += "data ausente";
        } else if (valor.size() != 8 || !So_Digitos(valor)) {
            Cita(m, valor);
            m += " não é uma data DDMMAAAA";
        } else if (!Le_Data(valor, data)) {
            Cita(m, valor);
            m += " não é um dia do calendário";
        } else {
            continue;
        }
        Reporta(v, Data, l, c.numero);
    }
}

namespace {

// The fields the layout marks required (S), by register: conditional (C) and optional (N) fields may
// stay empty. Fields another rule already refuses when empty (a date the writer requires, an
// indicator its validator refuses empty, a fixed text) are left to it.
constexpr std::pair<std::string_view, std::string_view> Obrigatorios[] = {
    {"0000", "DT_INI DT_FIN NOME CNPJ UF COD_MUN IND_INI_PER"},
    {"I001", "IND_DAD"},
    {"I050", "DT_ALT COD_NAT IND_CTA NIVEL COD_CTA CTA"},
    {"I051", "COD_ENT_REF COD_CTA_REF"},
    {"I075", "COD_HIST DESCR_HIST"},
    {"I100", "DT_ALT COD_CCUS CCUS"},
    {"I150", "DT_INI DT_FIN"},
    {"I155", "COD_CTA VL_SLD_INI IND_DC_INI VL_DEB VL_CRED VL_SLD_FIN IND_DC_FIN"},
    {"I200", "NUM_LCTO DT_LCTO VL_LCTO IND_LCTO"},
    {"I250", "COD_CTA VL_DC IND_DC HIST"},
    {"I350", "DT_RES"},
    {"I355", "COD_CTA VL_CTA IND_DC"},
    {"I990", "QTD_LIN_I"},
    {"J001", "IND_DAD"},
    {"J930", "IDENT_NOM IDENT_CPF_CNPJ IDENT_QUALIF COD_ASSIN"},
    {"J990", "QTD_LIN_J"},
    {"M001", "IND_DAD"},
    {"M020", "QUALI_PJ TIPO_ESCRIT FORM_APUR FORM_TRIBUT"},
    {"M025", "COD_CTA VL_SLD_FIN_FC IND_DC_FIN_FC VL_SLD_FIN_SOC IND_DC_FIN_SOC"},
    {"M030", "IND_PER VL_LUC_LIQ IND_LUC_LIQ"},
    {"M990", "QTD_LIN_M"},
    {"9001", "IND_DAD"},
    {"9900", "REG_BLC QTD_REG_BLC"},
    {"9990", "QTD_LIN_9"},
    {"9999", "QTD_LIN"},
};

// Tries the field's own checks on an empty value, and skips the unused entries of checagens, which
// are null. A field for which this is true is dropped by Os_Obrigatorios, so its empty value does
// not get a second finding.
bool Vazio_Ja_Recusado(const Info_Campo& c) {
    if (!c.constante.empty() || c.data_obrigatoria) return true;
    for (const Checagem* checagem : c.checagens) {
        if (checagem != nullptr && !Aceita(*checagem, std::string_view(""))) return true;
    }
    return false;
}

// By register slot, the required fields this rule looks at, as indexes into the profile's fields.
using Campos_Obrigatorios = Por_Tipo<std::vector<std::uint8_t>>;

// The table is built once, on the first call, and the perfis of later calls are ignored. The
// indexes it holds are valid only for profiles with the same slots and the same order of fields.
const Campos_Obrigatorios& Os_Obrigatorios(const Perfis& perfis) {
    static const Campos_Obrigatorios campos = [&perfis] {
        Campos_Obrigatorios r;
        for (const auto& [codigo, nomes] : Obrigatorios) {
            const Perfil* p = perfis.Procura(codigo);
            // A register or a field name that matches nothing is passed over silently here;
            // Obrigatorios_Desconhecidos is what brings such names to light.
            if (p == nullptr) continue;
            std::string_view resto = nomes;
            while (!resto.empty()) {
                // Takes one name at a time off the front. In "NUM_LCTO DT_LCTO" the space is at 8,
                // so the name is the first 8 bytes and 9 are removed. The last name has no space:
                // substr then takes all that is left, and the whole size is removed, since
                // remove_prefix must not go past the end.
                const size_t espaco = resto.find(' ');
                const std::string_view nome = resto.substr(0, espaco);
                resto.remove_prefix(espaco == std::string_view::npos ? resto.size() : espaco + 1);
                for (size_t i = 0; i < p->campos.size(); ++i) {
                    // The index is stored in one byte, so a profile may have at most 256 fields.
                    if (p->campos[i].nome == nome && !Vazio_Ja_Recusado(p->campos[i]))
                        r[static_cast<size_t>(p->slot)].push_back(static_cast<std::uint8_t>(i));
                }
            }
        }
        return r;
    }();
    return campos;
}

}  // namespace

// Checks the table of required fields against the profiles and returns an entry such as "I200
// NUM_LCTO" for each name not found, or nothing when they agree. A register without a profile has
// all its names listed.
std::vector<std::string> Obrigatorios_Desconhecidos(const Perfis& perfis) {
    std::vector<std::string> r;
    for (const auto& [codigo, nomes] : Obrigatorios) {
        const Perfil* p = perfis.Procura(codigo);
        std::string_view resto = nomes;
        while (!resto.empty()) {
            const size_t espaco = resto.find(' ');
            const std::string_view nome = resto.substr(0, espaco);
            resto.remove_prefix(espaco == std::string_view::npos ? resto.size() : espaco + 1);
            if (p == nullptr || std::none_of(p->campos.begin(), p->campos.end(), [&](const Info_Campo& c) { return c.nome == nome; }))
                r.push_back(std::string(codigo) + " " + std::string(nome));
        }
    }
    return r;
}

void Regra_Preenchido(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : Os_Obrigatorios(v.perfis)[static_cast<size_t>(l.perfil->slot)]) {
        const Info_Campo& c = l.perfil->campos[i];
        // Only a value of no bytes counts as empty; one made of spaces passes this rule.
        if (!l.Campo(c.numero).empty()) continue;
        Nova_Mensagem(v) += "campo obrigatório vazio";
        Reporta(v, Preenchido, l, c.numero);
    }
}

void Regra_Documento(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Inteiro)]) {
        const Info_Campo& c = l.perfil->campos[i];
        // A field without a check in the first position is taken to have none, so the checks must
        // fill checagens from the start.
        if (c.checagens[0] == nullptr) continue;
        const std::string_view valor = l.Campo(c.numero);
        // A number that is not one is the numero rule's finding.
        if (!So_Digitos(valor) || (c.cpf_cnpj && !valor.empty() && valor.size() != 11 && valor.size() != 14)) continue;
        // Every check present must accept the value, and a refusal by several still gives one
        // finding.
        bool aceito = true;
        for (const Checagem* checagem : c.checagens) {
            if (checagem != nullptr && !Aceita(*checagem, valor)) aceito = false;
        }
        if (aceito) continue;
        std::string& m = Nova_Mensagem(v);
        Cita(m, valor);
        // The length tells the two documents apart: 11 digits in a CPF or CNPJ field are a CPF,
        // and whatever else is refused here is worded as a CNPJ.
        m += c.cpf_cnpj && valor.size() == 11 ? ": dígitos verificadores de CPF errados"
                                              : ": dígitos verificadores de CNPJ errados";
        Reporta(v, Documento, l, c.numero);
    }
}

void Regra_Casas(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Valor)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        const size_t virgula = valor.find(',');
        // In "1234,567" the comma is at 4 and the size is 8, so there are 8 - 4 - 1 = 3 decimals
        // and the value is reported; "1234,56" has 2 and passes. A malformed value is left to
        // Regra_Valor.
        if (virgula == std::string_view::npos || valor.size() - virgula - 1 <= 2 || !Forma_Valor(valor)) continue;
        std::string& m = Nova_Mensagem(v);
        Cita(m, valor);
        m += " tem ";
        Acrescenta_Numero(m, valor.size() - virgula - 1);
        m += " casas decimais; o leiaute dá 2";
        Reporta(v, Casas, l, c.numero);
    }
}

void Regra_Controle(Verificador& v, const Linha& l) {
    if (!l.completa || !l.controle) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Texto)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        const auto controle = std::find_if(valor.begin(), valor.end(), [](char ch) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // accented letters would pass for control bytes.
            const auto b = static_cast<unsigned char>(ch);
            return b < 0x20 || b == 0x7F;
        });
        if (controle == valor.end()) continue;
        std::string& m = Nova_Mensagem(v);
        m += "byte de controle dentro do campo: ";
        Cita(m, valor);
        Reporta(v, Controle, l, c.numero);
        return;  // one a line
    }
}

namespace {

// The first UTF-8 sequence of two bytes or more in the text; empty when there is none.
std::string_view Sequencia_UTF8_Em(std::string_view texto) {
    // Bytes below 0xC2 cannot start a sequence of two bytes or more: they are ASCII, continuation
    // bytes or the invalid leads C0 and C1. The result is a view into texto, so Regra_Codificacao
    // copies it for use at the file's end.
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    for (size_t i = 0; i < texto.size(); ++i) {
        if (p[i] < 0xC2) continue;
        const size_t n = Sequencia_UTF8(p + i, texto.size() - i);
        if (n >= 2) return texto.substr(i, n);
    }
    return {};
}

}  // namespace

// Windows-1252 puts printable characters where Latin-1 has control codes (0x80 to 0x9F): a file
// that holds them was written in Windows-1252. UTF-8 sequences are codificacao's.
void Regra_Latin(Verificador& v, const Linha& l) {
    if (!l.completa || !l.nao_ascii) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Texto)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        const auto* p = reinterpret_cast<const unsigned char*>(valor.data());
        for (size_t j = 0; j < valor.size(); ++j) {
            if (p[j] >= 0xC2) {
                const size_t n = Sequencia_UTF8(p + j, valor.size() - j);
                // Steps over the rest of the sequence, whose later bytes may fall in 0x80 to 0x9F.
                // For E2 80 9C, n is 3 and j moves on by 2, then by 1 in the loop; otherwise 80
                // would be reported as a Windows-1252 character. A lone byte from 0xC2 up is a
                // Latin-1 letter, and only that byte is passed.
                if (n >= 2) j += n - 1;
                continue;
            }
            if (p[j] < 0x80 || p[j] > 0x9F) continue;
            static constexpr char Hex[] = "0123456789ABCDEF";
            const char32_t ponto = Ponto_Windows_1252(p[j]);
            std::string& m = Nova_Mensagem(v);
            m += "caractere \"";
            m += static_cast<char>(p[j]);
            m += "\" (byte 0x";
            m += Hex[p[j] >> 4];
            m += Hex[p[j] & 15];
            m += ", U+";
            // Writes four hex digits from the highest down: byte 0x80 is U+20AC, and the shifts
            // 12, 8, 4 and 0 give 2, 0, A and C. Four are enough because the characters of
            // Windows-1252 all lie below U+10000.
            for (int d = 12; d >= 0; d -= 4) m += Hex[(ponto >> d) & 15];
            m += " em Windows-1252) fora do Latin-1 (ISO 8859-1), o texto do FCONT";
            Reporta(v, Latin, l, c.numero);
            return;  // one a line
        }
    }
}

// Reports nothing itself: it gathers in v what Fim_Codificacao needs to judge the file as a whole.
// Lines must come in file order, since the first ones found are the ones reported.
void Regra_Codificacao(Verificador& v, const Linha& l) {
    if (l.longa) return;  // a long line's text is cut: it decides nothing
    // Once one line is not valid UTF-8 and a sequence has been found, no later line can change the
    // outcome.
    if (!v.todas_utf8 && v.primeira_utf8 != 0) return;  // both findings are settled
    // The nao_ascii flag is relied on only for lines with good syntax; the others have their bytes
    // examined below.
    if (l.sintaxe && !l.nao_ascii) return;
    // A BOM is sintaxe's finding.
    const std::string_view texto =
        l.numero == 1 && l.texto.starts_with("\xEF\xBB\xBF") ? l.texto.substr(3) : l.texto;
    const bool ascii = std::all_of(texto.begin(), texto.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (ascii) return;
    // Zero stands for "none yet", which works because lines are counted from 1.
    if (v.primeira_nao_ascii == 0) v.primeira_nao_ascii = l.numero;
    if (v.primeira_utf8 == 0) {
        const std::string_view sequencia = Sequencia_UTF8_Em(texto);
        if (!sequencia.empty()) {
            v.primeira_utf8 = l.numero;
            v.sequencia_utf8.assign(sequencia);
        }
    }
    // One line that is not valid UTF-8 settles it for the whole file, and the flag is not set back
    // here.
    if (v.todas_utf8 && !UTF8_Valido(texto)) v.todas_utf8 = false;
}

// Gives one finding at most for the file. Pure ASCII gives none, nor does a file with invalid
// UTF-8 and no sequence, which is what ordinary Latin-1 looks like. Invalid UTF-8 with a sequence
// somewhere points to pasted text, and a file valid throughout is reported as UTF-8.
void Fim_Codificacao(Verificador& v) {
    if (v.primeira_nao_ascii == 0) return;
    if (!v.todas_utf8) {
        // Latin-1 text seldom holds a byte of 0xC2 to 0xF4 followed by the bytes a UTF-8 sequence
        // needs: a few such sequences are text pasted from UTF-8.
        if (v.primeira_utf8 == 0) return;
        static constexpr char Hex[] = "0123456789ABCDEF";
        std::string& m = Nova_Mensagem(v);
        m += "sequência UTF-8 (bytes";
        for (const char c : v.sequencia_utf8) {
            // For the bytes C3 A9 this adds " C3 A9". The casts keep a negative char from giving
            // an index outside Hex.
            m += ' ';
            m += Hex[static_cast<unsigned char>(c) >> 4];
            m += Hex[static_cast<unsigned char>(c) & 15];
        }
        m += ") num arquivo Latin-1, a primeira nesta linha: o texto colado de um programa em UTF-8 aparece com "
             "caracteres errados";
        Reporta(v, Codificacao, v.primeira_utf8, nullptr, 0);
        return;
    }
    std::string& m = Nova_Mensagem(v);
    m += "os bytes não ASCII do arquivo formam UTF-8 válido, a começar desta linha: o arquivo parece gravado em "
         "UTF-8; o FCONT é texto Latin-1 (ISO 8859-1)";
    // The finding concerns the file, so it carries a line number but no line and no field.
    Reporta(v, Codificacao, v.primeira_nao_ascii, nullptr, 0);
}

}  // namespace tavrel::verificacao
