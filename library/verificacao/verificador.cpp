/*
 * Assembles the findings of one check and the wording they carry. The order is Nova_Mensagem, then
 * the functions that append to the buffer, then Reporta, which puts the buffer in a finding,
 * counts it by severity and hands it to Relata. Reporta does not empty the buffer, so text left
 * there would run into the next finding. The remaining functions judge or convert single field
 * values and keep no state.
 */
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"
#include "escrita/validadores.h"

namespace tavrel::verificacao {

// Reporta indexes desligada by rule id without a bounds check, so each id needs a place in it.
static_assert(Quantas_Regras <= std::tuple_size_v<decltype(Verificador::desligada)>);

Verificador::Verificador(Relator& r, const Opcoes& o, Resumo& s) : relator(r), opcoes(o), resumo(s) {
    const auto regras = Regras().first(Quantas_Regras);  // the others have no findings to turn off
    for (const std::string& nome : o.sem) {
        for (size_t i = 0; i < regras.size(); ++i) {
            // The search goes on after a match, so rules sharing a name are all turned off; a name
            // that matches no rule is passed over silently.
            if (regras[i].nome == nome) desligada[i] = true;
        }
    }
}


std::string& Nova_Mensagem(Verificador& v) {
    v.mensagem.clear();
    return v.mensagem;
}

void Reporta(Verificador& v, Id regra, std::uint64_t linha, const Perfil* perfil, int campo) {
    // Leaving here keeps a rule that is turned off out of the totals as well as out of the report.
    if (v.desligada[regra]) return;
    Achado a;
    a.linha = linha;
    const Regra& r = Regras()[regra];
    a.regra = r.nome;
    a.gravidade = r.gravidade;
    a.mensagem = v.mensagem;
    if (perfil != nullptr) {
        a.registro = perfil->leiaute->codigo;
        // The profile's fields start at field 2, since REG is not among them: campo 4 is
        // campos[2]. Testing campo >= 2 first keeps a smaller number from wrapping in the cast. A
        // number past the last field leaves the finding about the whole line.
        if (campo >= 2 && static_cast<size_t>(campo - 2) < perfil->campos.size()) {
            a.campo = campo;
            a.nome_campo = perfil->campos[static_cast<size_t>(campo - 2)].nome;
        } else if (campo == 1) {
            a.campo = 1;
            a.nome_campo = "REG";
        }
    }
    (a.gravidade == Gravidade::Erro ? v.resumo.erros : v.resumo.avisos) += 1;
    Relata(v.relator, a);
}

void Reporta(Verificador& v, Id regra, const Linha& l, int campo) { Reporta(v, regra, l.numero, l.perfil, campo); }

// The quoted piece of the file: at most Maximo_Citacao bytes, control bytes as \xNN, so that the
// message stays one line.
void Cita(std::string& m, std::string_view texto) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    m += '"';
    const bool cortado = texto.size() > Maximo_Citacao;
    for (const char c : texto.substr(0, Maximo_Citacao)) {
        // Where char is signed, bytes from 0x80 up would be negative, pass for control bytes and
        // index Hex out of range; unsigned, they are copied as they are. A tab becomes \x09.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            m += "\\x";
            m += Hex[b >> 4];
            m += Hex[b & 15];
        } else {
            m += c;
        }
    }
    m += '"';
    // The dots go outside the quotes, so they cannot be taken for part of the file's text.
    if (cortado) m += "...";
}

void Explica_Faltas(std::string& m, const Ocorrencias& f, std::string_view tipo) {
    if (f.quantas == 0) return;
    if (f.quantas == 1) {
        m += " (segue da falta ";
        m += tipo.empty() ? "de um registro" : "do ";
        m += tipo;
        m += " relatada na linha ";
    } else {
        m += " (segue da falta de ";
        Acrescenta_Numero(m, f.quantas);
        m += tipo.empty() ? " registros" : " ";
        m += tipo;
        m += "; a primeira relatada na linha ";
    }
    Acrescenta_Numero(m, f.primeira);
    m += ')';
}

void Explica_Linha_Anterior(std::string& m, const Verificador& v, std::uint64_t linha) {
    if (linha < 2) return;
    if (v.ultima_nao_lida == linha - 1) {
        m += " (depois da linha ";
        Acrescenta_Numero(m, linha - 1);
        m += ", que não pôde ser lida)";
    } else if (v.ultima_com_cr == linha - 1) {
        m += " (depois da linha ";
        Acrescenta_Numero(m, linha - 1);
        m += ", onde um CR solto une duas linhas)";
    }
}

void Explica_Nao_Lidas(std::string& m, const Ocorrencias& n) {
    if (n.quantas == 0) return;
    if (n.quantas == 1) {
        m += " (a linha ";
        Acrescenta_Numero(m, n.primeira);
        m += ", que não pôde ser lida, não foi contada)";
        return;
    }
    m += " (";
    Acrescenta_Numero(m, n.quantas);
    m += " linhas que não puderam ser lidas não foram contadas; a primeira é a ";
    Acrescenta_Numero(m, n.primeira);
    m += ')';
}

void Cita_Longo_Demais(std::string& m, std::string_view valor, int maximo) {
    Cita(m, valor);
    m += " tem ";
    // The size is that of the whole value in bytes, though the quote before it may be cut short.
    Acrescenta_Numero(m, valor.size());
    m += " caracteres; o máximo é ";
    Acrescenta_Numero(m, static_cast<std::uint64_t>(maximo));
}

// True for an empty text, so a caller that needs a number must test for emptiness itself.
bool So_Digitos(std::string_view t) {
    for (const char c : t) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A DDMMAAAA date as AAAAMMDD; false when it is not eight digits naming a real day.
bool Le_Data(std::string_view t, std::uint32_t& aaaammdd) {
    if (t.size() != 8) return false;
    std::uint32_t d[8];
    for (size_t i = 0; i < 8; ++i) {
        d[i] = static_cast<std::uint32_t>(t[i] - '0');
        if (d[i] > 9) return false;
    }
    const std::uint32_t dia = d[0] * 10 + d[1], mes = d[2] * 10 + d[3];
    const std::uint32_t ano = ((d[4] * 10 + d[5]) * 10 + d[6]) * 10 + d[7];
    // The digits alone would let day 31 of month 02 through. aaaammdd is written only after this
    // test, so a failed read leaves the caller's value as it was.
    if (!Data_Existe(dia, mes, ano)) return false;
    aaaammdd = (ano * 100 + mes) * 100 + dia;
    return true;
}

void Acrescenta_Data(std::string& m, std::uint32_t data) {
    // Day, then month: 20140305 gives 5 and 3, each padded to two digits, and the year follows as
    // 2014, for "05/03/2014".
    const std::uint32_t partes[] = {data % 100, data / 100 % 100};
    for (const std::uint32_t p : partes) {
        if (p < 10) m += '0';
        Acrescenta_Numero(m, p);
        m += '/';
    }
    Acrescenta_Numero(m, data / 10000);
}

// What each indicator validator accepts, for the message.
std::string_view Aceitos(bool (*aceita)(std::string_view)) {
    struct Descricao {
        bool (*aceita)(std::string_view);
        std::string_view texto;
    };
    static constexpr Descricao Descricoes[] = {
        {vIND_DC, "não é D nem C"},
        {vIndicador_Situacao, "não é D nem C"},
        {vIndicador_Lucro, "não é D nem C"},
        {vIND_CTA, "não é A nem S"},
        {vMovimento, "não é 0 nem 1"},
        {vIND_MOV, "não é 0 nem 1"},
        {vTIPO_ESCRIT, "não é 0 nem 1"},
        {vIndicativo_Permissao, "não é 0 nem 1"},
        {vIND_SIT_ESP, "não é 1, 2, 3 nem 4"},
        {vForma_Tributacao, "não é 1, 2, 3 nem 4"},
        {vIND_INI_PER, "não é 0, 1, 2 nem 3"},
        {vIND_LCTO, "não é X, F, TR, TF, TS, EF, IF nem IS"},
        {vSit_Saldo_Escrituracao, "não é E, I, N nem R"},
        {vForma_Apuracao, "não é A nem T"},
        {vUF, "não é a sigla de uma unidade da federação"},
        {vCOD_ASSIN, "não tem os dois primeiros caracteres preenchidos"},
        {vQUALI_PJ, "não tem os dois primeiros caracteres preenchidos"},
        {vIND_PER, "não tem os dois primeiros caracteres preenchidos"},
    };
    // Validators are told apart by their address, so one without a row above gets the general
    // wording below. The texts are literals, and the returned view never expires.
    for (const Descricao& d : Descricoes) {
        if (d.aceita == aceita) return d.texto;
    }
    return "não é aceito";
}

// The validators judge a formatted field, which ends with its "|": in the line, the bar that
// follows the field.
bool Aceita(const Checagem& checagem, std::string_view valor) {
    // With so_preenchido set, an empty field passes without the validator being asked.
    if (checagem.so_preenchido && valor.empty()) return true;
    // Reads one byte past valor, so valor must be a slice of a line in which its bar follows: "D"
    // is judged as "D|". A value copied out on its own would not bring the bar along.
    return checagem.aceita(std::string_view(valor.data(), valor.size() + 1));
}

}  // namespace tavrel::verificacao
