/*
 * Checks a file of bar-separated register lines in one pass and writes its findings to a report.
 * Le_E_Verifica reads blocks and cuts them into lines, Processa splits a line in place and hands
 * it to the rules of Tabela in order, and Termina runs the end rules for what only the whole file
 * can tell. The rules share one Verificador: Processa advances its counters before they run, and
 * later rules rely on what Regra_Ordem has counted. Reporta turns a message into an Achado, Relata
 * buffers it, and Esvazia hands the buffer to the Relator's writer.
 */
#include "verificacao.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "campos.h"
#include "leiautes.h"
#include "plataforma/plataforma.h"
#include "tipos_leiaute.h"
#include "validadores.h"

namespace tavrel::verificacao {
namespace {

// Every row has fewer fields; beyond this a line's fields are only counted.
constexpr size_t Maximo_Campos = 48;
// No line of the layout comes near this: a longer one is reported by its start and skipped.
constexpr size_t Maximo_Linha = 64 * 1024;
// Must stay above Maximo_Linha: at most that many bytes are carried over to the next read, so at
// least 192 KiB are free and a read of 0 bytes means the end of the file, not a full buffer.
constexpr size_t Tamanho_Bloco = 256 * 1024;
// The longest piece of a line or field a message quotes.
constexpr size_t Maximo_Citacao = 40;
// The report goes out in pieces of about this size.
constexpr size_t Maximo_Pendente = 64 * 1024;

// The order the blocks must have in the file. A block's place here is its number elsewhere: '0' is
// 0, 'I' 1, 'J' 2, 'M' 3 and '9' 4. Some rules use the 4 literally and the block arrays hold five,
// so a new block touches those too.
constexpr std::string_view Blocos = "0IJM9";

// ---- Exact decimals ---------------------------------------------------------------------------

// A signed decimal with up to 18 decimals, in three limbs of base 10^18 (fraction, units, and
// units above 10^18), so that sums are exact without floating point: an amount of the layout has
// at most 19 characters, and billions of them still fit.
struct Decimal {
    // Carries the sign alone, as the two lower limbs are not negative: -0,5 is alto -1, unidades
    // 10^18 - 1 and fracao 5 * 10^17. A number has one such form, which lets the default
    // comparison decide equality.
    std::int64_t alto = 0;
    std::uint64_t unidades = 0;  // 0 .. 10^18 - 1
    std::uint64_t fracao = 0;    // 0 .. 10^18 - 1, in units of 10^-18
    bool operator==(const Decimal&) const = default;
};
// Twice this value and a carry stay below 2^64, so two limbs can be added before Base is taken
// off.
constexpr std::uint64_t Base = 1'000'000'000'000'000'000ULL;

// Adds from the fraction up, and a carry is at most 1 because both limbs are below Base. 0,70 +
// 0,50 makes a fraction of 1.2 * 10^18, which leaves 2 * 10^17 and carries 1 to the units: 1,20.
void Soma(Decimal& a, const Decimal& b) {
    a.fracao += b.fracao;
    const std::uint64_t vai_fracao = a.fracao >= Base ? 1 : 0;
    a.fracao -= vai_fracao * Base;
    a.unidades += b.unidades + vai_fracao;
    const std::uint64_t vai_unidades = a.unidades >= Base ? 1 : 0;
    a.unidades -= vai_unidades * Base;
    a.alto += b.alto + static_cast<std::int64_t>(vai_unidades);
}

// Borrows from the limb above where needed. 1,00 - 2,50: the fraction borrows and becomes 5 *
// 10^17, the units must give 3 and borrow too, becoming 10^18 - 2, and alto falls to -1, which
// together is -1,50.
void Subtrai(Decimal& a, const Decimal& b) {
    const std::uint64_t vem_fracao = a.fracao < b.fracao ? 1 : 0;
    a.fracao = a.fracao + vem_fracao * Base - b.fracao;
    const std::uint64_t tirar = b.unidades + vem_fracao;
    const std::uint64_t vem_unidades = a.unidades < tirar ? 1 : 0;
    a.unidades = a.unidades + vem_unidades * Base - tirar;
    a.alto -= b.alto + static_cast<std::int64_t>(vem_unidades);
}

bool Negativo(const Decimal& a) { return a.alto < 0; }

// An amount as the layout writes it: digits, optionally a comma and more digits. Read in one pass;
// false for text that is not an amount. Digits beyond what a field of the layout can hold (19
// before the comma, 18 after) make it unreadable too: the size rule reports such a field.
bool Le_Valor(std::string_view texto, Decimal* d) {
    const char* p = texto.data();
    const char* const fim = p + texto.size();
    std::uint64_t inteiro = 0;
    const char* const inicio = p;
    // The unsigned cast turns a character below '0' into a huge number, so one comparison tests
    // both ends of the range.
    for (; p < fim && static_cast<unsigned>(*p - '0') <= 9; ++p) {
        inteiro = inteiro * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const size_t digitos = static_cast<size_t>(p - inicio);
    if (digitos == 0) return false;
    std::uint64_t fracao = 0;
    size_t casas = 0;
    if (p < fim) {
        // A comma needs digits on both sides: ",50" has already failed for want of a first digit,
        // "12," fails here, and so does "1.234,00", whose point is not a comma.
        if (*p != ',' || p + 1 == fim) return false;
        for (++p; p < fim; ++p, ++casas) {
            if (static_cast<unsigned>(*p - '0') > 9) return false;
            // Digits past the 18th are still counted and tested but no longer added, so fracao
            // cannot overflow while the form is judged.
            if (casas < 18) fracao = fracao * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    }
    // Without a destination only the form is judged, before the digit limits: a number of 25
    // digits passes, and Regra_Valor then reports its size instead of calling it no amount.
    if (d == nullptr) return true;
    if (digitos > 19 || casas > 18) return false;
    // Scales to units of 10^-18: "1234,5" arrives with casas 1 and fracao 5, and 17
    // multiplications make it 5 * 10^17.
    for (size_t i = casas; i < 18; ++i) fracao *= 10;
    // Nineteen digits can exceed one limb: 1234567890123456789 gives alto 1 and unidades
    // 234567890123456789.
    d->alto = static_cast<std::int64_t>(inteiro / Base);
    d->unidades = inteiro % Base;
    d->fracao = fracao;
    return true;
}

bool Forma_Valor(std::string_view texto) { return Le_Valor(texto, nullptr); }
// d is written only when the answer is true; after a false it holds what it held before.
bool Le_Decimal(std::string_view texto, Decimal& d) { return Le_Valor(texto, &d); }

// A 64-bit number has at most 20 digits, so to_chars cannot run out of room and its error code is
// not looked at.
void Acrescenta_Numero(std::string& destino, std::uint64_t n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    destino.append(buf, r.ptr);
}

// Without sign: "1234,5" shows as "1234,50"; more decimals only when there are any.
void Acrescenta_Modulo(std::string& destino, Decimal d) {
    // The sign is dropped by taking 0 - d. A caller that shows it asks Negativo itself, as
    // Acrescenta_Saldo does.
    if (Negativo(d)) {
        Decimal zero;
        Subtrai(zero, d);
        d = zero;
    }
    char buf[64];
    char* p = buf;
    // Below alto the units need their leading zeros: alto 1 and unidades 5 must show as a 1,
    // seventeen zeros and a 5, not as "15".
    if (d.alto > 0) {
        p = std::to_chars(p, buf + sizeof buf, d.alto).ptr;
        char unidades[24];
        const auto r = std::to_chars(unidades, unidades + sizeof unidades, d.unidades);
        const auto n = static_cast<size_t>(r.ptr - unidades);
        p = std::fill_n(p, 18 - n, '0');
        p = std::copy(unidades, r.ptr, p);
    } else {
        p = std::to_chars(p, buf + sizeof buf, d.unidades).ptr;
    }
    *p++ = ',';
    // Filled from the right so that leading zeros survive: a fraction of 5 * 10^16 becomes "05"
    // and sixteen zeros, and the cut below stops at two places, leaving "05".
    char fracao[18];
    std::uint64_t f = d.fracao;
    for (int i = 17; i >= 0; --i, f /= 10) fracao[i] = static_cast<char>('0' + f % 10);
    size_t casas = 18;
    while (casas > 2 && fracao[casas - 1] == '0') --casas;
    p = std::copy(fracao, fracao + casas, p);
    destino.append(buf, p);
}

// ---- What the rows say, arranged for reading --------------------------------------------------

enum class Conferencia : std::uint8_t { Indicador, Documento, Data, Municipio };

// One field of a line as the rules need it: the layout's data with the writer's checks already
// sorted into flags and pointers. The pointers lead into the Leiaute rows, which must outlive the
// profile.
struct Info_Campo {
    std::string_view nome;
    int numero = 0;  // in the line, REG being 1
    int tamanho = 0;
    Natureza_Campo natureza = Natureza_Campo::Texto;
    bool cpf_cnpj = false;             // 11 or 14 digits, by how many there are
    bool data_obrigatoria = false;     // the writer checks the date even when empty
    bool municipio = false;            // the writer checks it against municipio.res
    std::string_view constante;        // the fixed field's only value
    const Checagem* checagens[2] = {nullptr, nullptr};  // indicators and documents
};

// What can be known of a register without the file, worked out once so that a line costs lookups
// only. por_natureza is indexed by the value of Natureza_Campo, so a nature whose value is 5 or
// more would fall outside it.
struct Perfil {
    const Leiaute* leiaute = nullptr;
    int slot = 0;     // place in leiautes::Todos()
    int bloco = 0;    // place in Blocos
    size_t total = 0; // fields of the line, REG included
    bool abertura = false, fechamento = false;  // X001, X990
    const Leiaute* pai = nullptr;                // the register a line of this one must follow
    std::array<const Leiaute*, 2> irmaos{};      // registers that may stand between the two
    std::vector<Info_Campo> campos;              // line fields 2 ... total
    std::array<std::vector<std::uint8_t>, 5> por_natureza;  // indexes into campos
};

// A check is recognised by the address of its validator or the field's type, not by the field's
// name. What is not recognised counts as an indicator, so a new date, municipality or document
// validator has to be added here.
Conferencia Classifica(const Checagem& v, const Campo& campo) {
    if (v.aceita == Valida_Data) return Conferencia::Data;
    if (v.aceita == vCod_Municipio) return Conferencia::Municipio;
    if (campo.tipo == Tipo_Campo::CPF_CNPJ || v.aceita == vCNPJ || v.aceita == vCPF) return Conferencia::Documento;
    return Conferencia::Indicador;
}

Perfil Monta_Perfil(const Leiaute& l, int slot) {
    Perfil p;
    p.leiaute = &l;
    p.slot = slot;
    // A code whose first character is not in Blocos would get no usable number here, and Processa
    // indexes blocos with it.
    p.bloco = static_cast<int>(Blocos.find(l.codigo[0]));
    p.abertura = l.codigo.substr(1) == "001";
    p.fechamento = l.codigo.substr(1) == "990";
    // The row keeps its fixed field apart from campos, but in the line it comes right after REG,
    // so it takes the first place.
    if (!l.constante.empty()) {
        Info_Campo c;
        c.nome = l.nome_constante;
        c.tamanho = static_cast<int>(l.constante.size());
        c.natureza = Natureza_Campo::Indicador;
        c.constante = l.constante;
        p.campos.push_back(c);
    }
    // Checks number the fields within the row's own campos, so a fixed field shifts them by one:
    // with one, the check of field 0 belongs to p.campos[1], which is field 3 of the line.
    const size_t primeiro = p.campos.size();
    for (const Campo& campo : l.campos) {
        Info_Campo c;
        c.nome = campo.nome;
        c.tamanho = campo.tamanho;
        c.natureza = campo.natureza;
        c.cpf_cnpj = campo.tipo == Tipo_Campo::CPF_CNPJ;
        p.campos.push_back(c);
    }
    for (const Checagem& v : l.checagens) {
        Info_Campo& c = p.campos[primeiro + static_cast<size_t>(v.campo)];
        switch (Classifica(v, l.campos[static_cast<size_t>(v.campo)])) {
            // A check that also runs on an empty field makes the date mandatory; Regra_Data needs
            // to know just that.
            case Conferencia::Data: c.data_obrigatoria = !v.so_preenchido; break;
            case Conferencia::Municipio: c.municipio = true; break;
            default:
                // Places are filled in order, and Regra_Documento relies on it when it looks at
                // the first alone. There are two: a third indicator or document check of one field
                // would be left out.
                for (const Checagem*& livre : c.checagens) {
                    if (livre == nullptr) {
                        livre = &v;
                        break;
                    }
                }
        }
    }
    for (size_t i = 0; i < p.campos.size(); ++i) {
        // REG is field 1 and has no entry in campos, so index 0 is field 2 of the line.
        p.campos[i].numero = static_cast<int>(i) + 2;
        // Pushed in line order, so a rule that walks one nature reports its fields from left to
        // right.
        p.por_natureza[static_cast<size_t>(p.campos[i].natureza)].push_back(static_cast<std::uint8_t>(i));
    }
    p.total = p.campos.size() + 1;
    return p;
}

// Reads exactly four bytes, so the code must have that many. The number depends on the machine's
// byte order, which does not matter as it is compared only with others made here.
std::uint32_t Chave(std::string_view codigo) {
    std::uint32_t k = 0;
    std::memcpy(&k, codigo.data(), 4);
    return k;
}

struct Perfis {
    std::vector<Perfil> todos;
    // Open addressing on the four bytes of the code: a line's register is found in a step or two.
    std::array<std::int8_t, 128> tabela{};
    // Keeps the top 7 bits of the 32-bit product, 0 to 127, one value for each place of tabela.
    // Another table size needs another shift.
    static size_t Posicao(std::uint32_t chave) { return (chave * 2654435761u) >> 25; }

    Perfis() {
        using namespace leiautes;
        struct Filiacao {
            const Leiaute* filho;
            const Leiaute* pai;
            std::array<const Leiaute*, 2> irmaos;
        };
        // Child, parent, and the registers that may stand just before the child instead of the
        // parent. The child is among them so that it can repeat: an I155 may follow the I150,
        // another I155, or the I156 of the I155 before.
        const Filiacao Filiacoes[] = {
            {&RI051, &RI050, {&RI051, nullptr}}, {&RI155, &RI150, {&RI155, &RI156}},
            {&RI156, &RI155, {&RI156, nullptr}}, {&RI250, &RI200, {&RI250, &RI256}},
            {&RI256, &RI250, {&RI256, nullptr}}, {&RI355, &RI350, {&RI355, &RI356}},
            {&RI356, &RI355, {&RI356, nullptr}},
        };
        // -1 marks a free place; 0 would mean the first row.
        tabela.fill(-1);
        const auto linhas = Todos();
        for (size_t i = 0; i < linhas.size(); ++i) {
            Perfil p = Monta_Perfil(*linhas[i], static_cast<int>(i));
            for (const Filiacao& f : Filiacoes) {
                if (f.filho != linhas[i]) continue;
                p.pai = f.pai;
                p.irmaos = f.irmaos;
            }
            todos.push_back(std::move(p));
            size_t pos = Posicao(Chave(linhas[i]->codigo));
            while (tabela[pos] >= 0) pos = (pos + 1) % tabela.size();
            // Codes that meet at one place move on to the next free one. At least one place must
            // stay free, since Procura ends a failed search there, and an int8_t cannot number a
            // row beyond 127.
            tabela[pos] = static_cast<std::int8_t>(i);
        }
    }
    const Perfil* Procura(std::string_view codigo) const {
        // Chave would read past a shorter text; a line may hold a first field of whatever length.
        if (codigo.size() != 4) return nullptr;
        const std::uint32_t chave = Chave(codigo);
        for (size_t pos = Posicao(chave);; pos = (pos + 1) % tabela.size()) {
            if (tabela[pos] < 0) return nullptr;
            const Perfil& p = todos[static_cast<size_t>(tabela[pos])];
            if (Chave(p.leiaute->codigo) == chave) return &p;
        }
    }
    const Perfil& De(const Leiaute& l) const { return *Procura(l.codigo); }
    // A field's number in the line, by its layout name.
    int Numero(const Leiaute& l, std::string_view nome) const {
        for (const Info_Campo& c : De(l).campos) {
            if (c.nome == nome) return c.numero;
        }
        // A name the row does not have gives 0, and Linha::Campo(0) would index before the array.
        // Renaming a field in the layout therefore means renaming it in As_Posicoes.
        return 0;
    }
};

const Perfis& Os_Perfis() {
    // Built on the first call, which C++ lets one thread do while others wait, and only read from
    // then on.
    static const Perfis perfis;
    return perfis;
}

// The fields the stateful rules read, found once by their layout names.
struct Posicoes {
    // Line positions with REG as 1, ready for Linha::Campo. They hold for the register named in
    // the member, or in the assignment below where the member names none.
    int dt_ini_0000, dt_fin_0000, ind_dad;
    int cod_nat_i050, ind_cta_i050, cod_cta_i050;
    int dt_ini_i150, dt_fin_i150;
    int cod_cta_i155, vl_sld_ini, ind_dc_ini, vl_deb, vl_cred, vl_sld_fin, ind_dc_fin;
    int dt_lcto, vl_lcto;
    int cod_cta_i250, vl_dc, ind_dc;
    int dt_res, cod_cta_i355;
    int qtd_lin, reg_blc, qtd_reg_blc;
    int cod_assin, ind_crc;
};

const Posicoes& As_Posicoes() {
    static const Posicoes p = [] {
        using namespace leiautes;
        const Perfis& f = Os_Perfis();
        Posicoes r{};
        r.dt_ini_0000 = f.Numero(R0000, "DT_INI");
        r.dt_fin_0000 = f.Numero(R0000, "DT_FIN");
        // Looked up in I001 but used by Regra_Movimento for J001 and M001 as well, so IND_DAD must
        // stand at the same place in those rows.
        r.ind_dad = f.Numero(RI001, "IND_DAD");
        r.cod_nat_i050 = f.Numero(RI050, "COD_NAT");
        r.ind_cta_i050 = f.Numero(RI050, "IND_CTA");
        r.cod_cta_i050 = f.Numero(RI050, "COD_CTA");
        r.dt_ini_i150 = f.Numero(RI150, "DT_INI");
        r.dt_fin_i150 = f.Numero(RI150, "DT_FIN");
        r.cod_cta_i155 = f.Numero(RI155, "COD_CTA");
        r.vl_sld_ini = f.Numero(RI155, "VL_SLD_INI");
        r.ind_dc_ini = f.Numero(RI155, "IND_DC_INI");
        r.vl_deb = f.Numero(RI155, "VL_DEB");
        r.vl_cred = f.Numero(RI155, "VL_CRED");
        r.vl_sld_fin = f.Numero(RI155, "VL_SLD_FIN");
        r.ind_dc_fin = f.Numero(RI155, "IND_DC_FIN");
        r.dt_lcto = f.Numero(RI200, "DT_LCTO");
        r.vl_lcto = f.Numero(RI200, "VL_LCTO");
        r.cod_cta_i250 = f.Numero(RI250, "COD_CTA");
        r.vl_dc = f.Numero(RI250, "VL_DC");
        r.ind_dc = f.Numero(RI250, "IND_DC");
        r.dt_res = f.Numero(RI350, "DT_RES");
        r.cod_cta_i355 = f.Numero(RI355, "COD_CTA");
        r.qtd_lin = 2;  // the one field of every closing register
        r.reg_blc = f.Numero(R9900, "REG_BLC");
        r.qtd_reg_blc = f.Numero(R9900, "QTD_REG_BLC");
        r.cod_assin = f.Numero(RJ930, "COD_ASSIN");
        r.ind_crc = f.Numero(RJ930, "IND_CRC");
        return r;
    }();
    return p;
}

}  // namespace

// ---- A line, split in place -------------------------------------------------------------------

struct Linha {
    std::uint64_t numero = 0;
    // The views of a line point into the read buffer, whose contents Le_E_Verifica moves after a
    // block. What a rule keeps for later lines must be copied; pointers to profiles may be kept.
    std::string_view texto;        // without its line end
    bool longa = false;            // beyond Maximo_Linha: texto is only its start
    bool sintaxe = false;          // starts and ends with "|"
    std::string_view codigo;       // the first field
    const Perfil* perfil = nullptr;  // null: not a register the library writes
    size_t quantos = 0;            // fields, REG included
    bool completa = false;         // as many fields as the row: the field rules may read them
    // Not cleared between lines: places beyond the current line's fields still hold views of
    // earlier lines. Read them only when completa is true, or the first one when sintaxe is.
    std::array<std::string_view, Maximo_Campos> campos;  // campos[0] is REG

    // By the field's number in the line, REG being 1.
    std::string_view Campo(int n) const { return campos[static_cast<size_t>(n - 1)]; }
    // Compares addresses, so it holds for the row objects of leiautes themselves, not for copies.
    bool E(const Leiaute& l) const { return perfil != nullptr && perfil->leiaute == &l; }
};

namespace {

// What an I050 declared of its account, held by value because that line has left the buffer by the
// time a balance or posting names the account.
struct Conta {
    char natureza[2] = {0, 0};
    std::uint8_t tamanho_natureza = 0;
    bool analitica = false;
    std::string_view Natureza() const { return std::string_view(natureza, tamanho_natureza); }
};

struct Hash_Texto {
    using is_transparent = void;
    // Together with std::equal_to<> this lets plano be searched with a string_view, so a line that
    // names an account needs no std::string built for the lookup.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Processa counts linhas and dados for known registers wherever they stand; the openings and
// closings are counted by Regra_Ordem, which leaves out lines it has already turned away as
// misplaced.
struct Estado_Bloco {
    std::uint64_t linhas = 0;       // lines of its registers
    std::uint64_t dados = 0;        // of those, neither its opening nor its closing
    std::uint64_t linha_abertura = 0, aberturas = 0;
    std::uint64_t linha_fechamento = 0, fechamentos = 0;
    bool visto = false;
    char ind_dad = 0;               // the opening's indicator
};

}  // namespace

// The whole state of one run over one file. The relator, options and summary belong to the caller
// and must outlive it.
struct Verificador {
    Relator& relator;
    const Opcoes& opcoes;
    Resumo& resumo;
    const Perfis& perfis = Os_Perfis();
    const Posicoes& pos = As_Posicoes();
    // One object serves the whole run, so Processa has to reset what a malformed line would not
    // fill in.
    Linha linha;
    // One buffer for the findings' texts, so its memory is reused; see Nova_Mensagem.
    std::string mensagem;
    // The register of the line just before, set after the rules have run. Null before the first
    // line and after a line of no known register.
    const Perfil* anterior = nullptr;

    // ordem
    std::uint64_t linha_0000 = 0, vezes_0000 = 0;
    // Starts below block 0 so that entering block 0 counts as a step forward like the others.
    int bloco_atual = -1;
    std::array<Estado_Bloco, 5> blocos{};
    // Lines are numbered from 1, so 0 means not seen yet.
    std::uint64_t linha_9990 = 0, linha_9999 = 0;
    // Set once a register other than the 0000 has been reported as opening the file, so that
    // neither later lines nor Fim_Ordem repeat it.
    bool primeira_avisada = false;

    // hierarquia: what the last I050 said of its account (-1 unknown)
    int i050_analitica = -1;

    // totais
    std::array<std::uint64_t, 32> por_tipo{};
    // What a 9900 states for one register; linha 0 means none has been read. legivel is false when
    // its count was not a number, and then it is not compared.
    struct Total_9900 {
        std::uint64_t linha = 0, quantidade = 0;
        bool legivel = false;
    };
    // Indexed by the profile's slot, as por_tipo is. Both have 32 places, so a layout with more
    // rows than that needs larger arrays.
    std::array<Total_9900, 32> totais_9900{};
    std::uint64_t ultima_9900 = 0;

    // contas; the cache remembers where recent codes are in the plan (its nodes never move)
    std::unordered_map<std::string, Conta, Hash_Texto, std::equal_to<>> plano;
    // codigo is a view of the key held in plano, not of the line, so it stays valid when the read
    // buffer moves.
    struct Lembrada {
        std::string_view codigo;
        const Conta* conta = nullptr;
    };
    // A code's hash picks one place. Two codes that share it push each other out, which costs a
    // search in plano but changes no answer.
    std::array<Lembrada, 64> lembradas{};

    // lancamento: the entry being read
    struct {
        // legivel turns false as soon as one part of the entry cannot be read, and then none of it
        // is judged. valor_legivel speaks for VL_LCTO alone: without it debits and credits are
        // still compared.
        bool aberto = false, legivel = false, valor_legivel = false;
        std::uint64_t linha = 0;
        Decimal valor, debitos, creditos;
    } lancamento;

    // periodo: 0000's, as AAAAMMDD
    bool periodo = false;
    // In this form dates compare as numbers in calendar order: 20081231 is below 20090101.
    // Meaningful only while periodo is true.
    std::uint32_t inicio = 0, fim = 0;

    // signatario
    bool contador = false;
    // Where Fim_Signatario places its finding when the accountant's J930 is missing; 0 until a
    // J990 is read.
    std::uint64_t linha_j990 = 0;

    Verificador(Relator& r, const Opcoes& o, Resumo& s) : relator(r), opcoes(o), resumo(s) {}
};

namespace {

// ---- The rules, in the order they run ---------------------------------------------------------

enum Id : std::uint8_t {
    // Must list the rules in the order of Tabela, because Reporta uses these values as indexes
    // into it to find a rule's name and gravity.
    Sintaxe, Registro, Campos, Ordem, Tamanho, Numero, Valor, Data, Indicador, Documento, Municipio,
    Hierarquia, Totais, Contas, Lancamento, Saldo, Periodo, Movimento, Signatario, Quantas_Regras
};

// Declared ahead because Tabela takes their addresses while their bodies reach Tabela through
// Reporta.
void Regra_Sintaxe(Verificador&, const Linha&);
void Regra_Registro(Verificador&, const Linha&);
void Regra_Campos(Verificador&, const Linha&);
void Regra_Ordem(Verificador&, const Linha&);
void Fim_Ordem(Verificador&);
void Regra_Tamanho(Verificador&, const Linha&);
void Regra_Numero(Verificador&, const Linha&);
void Regra_Valor(Verificador&, const Linha&);
void Regra_Data(Verificador&, const Linha&);
void Regra_Indicador(Verificador&, const Linha&);
void Regra_Documento(Verificador&, const Linha&);
void Regra_Municipio(Verificador&, const Linha&);
void Regra_Hierarquia(Verificador&, const Linha&);
void Regra_Totais(Verificador&, const Linha&);
void Fim_Totais(Verificador&);
void Regra_Contas(Verificador&, const Linha&);
void Regra_Lancamento(Verificador&, const Linha&);
void Fim_Lancamento(Verificador&);
void Regra_Saldo(Verificador&, const Linha&);
void Regra_Periodo(Verificador&, const Linha&);
void Regra_Movimento(Verificador&, const Linha&);
void Regra_Signatario(Verificador&, const Linha&);
void Fim_Signatario(Verificador&);

constexpr Gravidade Erro = Gravidade::Erro;
constexpr Gravidade Aviso = Gravidade::Aviso;

// The order is part of how the rules work: ordem counts openings, closings and the 0000 before
// periodo and movimento read those counts for the same line.
constexpr Regra Tabela[] = {
    {"sintaxe", Erro, Regra_Sintaxe, nullptr},        // "|" at both ends, a line of sane length
    {"registro", Erro, Regra_Registro, nullptr},      // one of the registers the library writes
    {"campos", Erro, Regra_Campos, nullptr},          // as many fields as the row
    {"ordem", Erro, Regra_Ordem, Fim_Ordem},          // 0000 first, blocks in order, opened and closed once
    {"tamanho", Erro, Regra_Tamanho, nullptr},        // text within its size
    {"numero", Erro, Regra_Numero, nullptr},          // digits only, within the size
    {"valor", Erro, Regra_Valor, nullptr},            // amounts: digits and one decimal comma
    {"data", Erro, Regra_Data, nullptr},              // DDMMAAAA, a real day
    {"indicador", Erro, Regra_Indicador, nullptr},    // codes the writer's validator accepts
    {"documento", Erro, Regra_Documento, nullptr},    // CNPJ and CPF check digits
    {"municipio", Erro, Regra_Municipio, nullptr},    // 0000's municipality in the list
    {"hierarquia", Erro, Regra_Hierarquia, nullptr},  // each child register under its parent
    {"totais", Erro, Regra_Totais, Fim_Totais},       // 990, 9900, 9990 and 9999 counts
    {"conta", Erro, Regra_Contas, nullptr},           // accounts in the chart, analytic, of the right nature
    {"lancamento", Erro, Regra_Lancamento, Fim_Lancamento},  // an entry's debits, credits and value agree
    {"saldo", Erro, Regra_Saldo, nullptr},            // I155: final = initial + debits - credits
    {"periodo", Erro, Regra_Periodo, nullptr},        // dates within 0000's period
    {"movimento", Erro, Regra_Movimento, nullptr},    // X001 says whether its block holds data
    {"signatario", Aviso, Regra_Signatario, Fim_Signatario},  // the accountant signs, with a CRC
};
// Catches a missing or extra row; two rows in the wrong order would pass and give findings another
// rule's name.
static_assert(std::size(Tabela) == Quantas_Regras);

// ---- Reporting ----------------------------------------------------------------------------------

std::string& Nova_Mensagem(Verificador& v) {
    // Clears the text but keeps its memory. The reference is v.mensagem itself: a rule fills it
    // and Reporta reads it, so a second call in between would lose the text.
    v.mensagem.clear();
    return v.mensagem;
}

// Needs v.mensagem filled beforehand. The line and profile are parameters because some findings
// concern a line read earlier, such as an I200 judged after its postings; without a profile,
// register and field stay out of the finding.
void Reporta(Verificador& v, Id regra, std::uint64_t linha, const Perfil* perfil, int campo) {
    Achado a;
    a.linha = linha;
    a.regra = Tabela[regra].nome;
    a.gravidade = Tabela[regra].gravidade;
    a.mensagem = v.mensagem;
    if (perfil != nullptr) {
        a.registro = perfil->leiaute->codigo;
        // Field 2 is campos[0]. A number beyond the profile is left out of the finding rather than
        // read out of range.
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

// The current line's finding, about one of its fields or (campo 0) the whole line.
void Reporta(Verificador& v, Id regra, const Linha& l, int campo = 0) { Reporta(v, regra, l.numero, l.perfil, campo); }

// A quoted piece of the file: at most Maximo_Citacao bytes, control bytes as \xNN, so that the
// message stays one line.
void Cita(std::string& m, std::string_view texto) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    m += '"';
    // The limit applies to the file's bytes before they are escaped, so forty control bytes still
    // take 160 characters in the message.
    const bool cortado = texto.size() > Maximo_Citacao;
    for (const char c : texto.substr(0, Maximo_Citacao)) {
        const auto b = static_cast<unsigned char>(c);
        // A tab, byte 0x09, comes out as \x09. Latin-1 letters pass as they are and are converted
        // when the report is written.
        if (b < 0x20 || b == 0x7F) {
            m += "\\x";
            m += Hex[b >> 4];
            m += Hex[b & 15];
        } else {
            m += c;
        }
    }
    m += '"';
    if (cortado) m += "...";
}

// True for an empty text too; callers test for that where it matters.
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
        // A character below '0' wraps to a huge unsigned number, so the test that follows refuses
        // it as well.
        d[i] = static_cast<std::uint32_t>(t[i] - '0');
        if (d[i] > 9) return false;
    }
    const std::uint32_t dia = d[0] * 10 + d[1], mes = d[2] * 10 + d[3];
    const std::uint32_t ano = ((d[4] * 10 + d[5]) * 10 + d[6]) * 10 + d[7];
    if (!Data_Existe(dia, mes, ano)) return false;
    // "31122008" gives day 31, month 12 and year 2008, and so 20081231.
    aaaammdd = (ano * 100 + mes) * 100 + dia;
    return true;
}

// ---- Line rules -----------------------------------------------------------------------------------

void Regra_Sintaxe(Verificador& v, const Linha& l) {
    if (l.sintaxe && !l.longa) return;
    std::string& m = Nova_Mensagem(v);
    // The order of the cases matters: an empty text must be caught before front() is called on it,
    // and a single bar before the tests of start and end, since it passes both.
    if (l.longa) {
        m += "linha com mais de ";
        Acrescenta_Numero(m, Maximo_Linha);
        m += " bytes, ignorada: ";
        Cita(m, l.texto);
    } else if (l.texto.empty()) {
        m += "linha vazia";
    } else if (l.texto == "|") {
        m += "linha sem registro: só \"|\"";
    } else if (l.texto.front() != '|') {
        m += "a linha não começa com \"|\": ";
        Cita(m, l.texto);
    } else {
        m += "a linha não termina com \"|\": ";
        // The end is what is wrong here, so the last bytes are quoted. They are cut before Cita
        // sees them, which is why no "..." follows.
        Cita(m, l.texto.size() > Maximo_Citacao ? l.texto.substr(l.texto.size() - Maximo_Citacao) : l.texto);
    }
    Reporta(v, Sintaxe, l);
}

void Regra_Registro(Verificador& v, const Linha& l) {
    // Malformed and overlong lines have no code to judge and are Regra_Sintaxe's findings.
    if (!l.sintaxe || l.longa || l.perfil != nullptr) return;
    std::string& m = Nova_Mensagem(v);
    m += "registro ";
    Cita(m, l.codigo);
    m += " desconhecido: não é um dos registros do FCONT";
    Reporta(v, Registro, l);
}

void Regra_Campos(Verificador& v, const Linha& l) {
    // With the wrong number of fields completa is false, and the rules that read fields by number
    // skip the line: one missing bar would otherwise shift the later fields and have them reported
    // in turn.
    if (l.perfil == nullptr || l.completa) return;
    std::string& m = Nova_Mensagem(v);
    Acrescenta_Numero(m, l.quantos);
    m += " campos; o registro ";
    m += l.perfil->leiaute->codigo;
    m += " tem ";
    Acrescenta_Numero(m, l.perfil->total);
    m += " (contando REG)";
    Reporta(v, Campos, l);
}

void Regra_Tamanho(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Texto)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        // Counts bytes, which in Latin-1 are characters. An empty text field passes.
        if (valor.size() <= static_cast<size_t>(c.tamanho)) continue;
        std::string& m = Nova_Mensagem(v);
        Cita(m, valor);
        m += " tem ";
        Acrescenta_Numero(m, valor.size());
        m += " caracteres; o máximo é ";
        Acrescenta_Numero(m, static_cast<std::uint64_t>(c.tamanho));
        Reporta(v, Tamanho, l, c.numero);
    }
}

void Regra_Numero(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Inteiro)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        // An empty number is not this rule's business, whatever the register.
        if (valor.empty()) continue;
        std::string& m = Nova_Mensagem(v);
        // Form is tested before length, so a field gets one finding. A CPF or CNPJ field is
        // measured by its two possible lengths instead of its tamanho: 12 digits are refused
        // though 14 would fit.
        if (!So_Digitos(valor)) {
            Cita(m, valor);
            m += " não é um número: só dígitos são aceitos";
        } else if (c.cpf_cnpj ? valor.size() != 11 && valor.size() != 14
                              : valor.size() > static_cast<size_t>(c.tamanho)) {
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
        // The size test below counts the whole text, comma included: "1234,50" takes 7 characters
        // of the field.
        if (!Forma_Valor(valor)) {
            Cita(m, valor);
            m += " não é um valor: dígitos com no máximo uma vírgula decimal, sem sinal nem separador de milhar";
        } else if (valor.size() > static_cast<size_t>(c.tamanho)) {
            Cita(m, valor);
            m += " tem ";
            Acrescenta_Numero(m, valor.size());
            m += " caracteres; o máximo é ";
            Acrescenta_Numero(m, static_cast<std::uint64_t>(c.tamanho));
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
        // Shape and calendar have their own messages: "311208" is not DDMMAAAA, while "31022009"
        // has the shape but names no day.
        std::uint32_t data = 0;
        if (valor.empty()) {
            // An empty date is reported only where the writer's own check also runs on an empty
            // field.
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

// What each indicator validator accepts, for the message.
std::string_view Aceitos(bool (*aceita)(std::string_view)) {
    struct Descricao {
        bool (*aceita)(std::string_view);
        std::string_view texto;
    };
    // The key is the validator's address. One that is not listed still works in Regra_Indicador,
    // but its findings read just "não é aceito".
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
    for (const Descricao& d : Descricoes) {
        if (d.aceita == aceita) return d.texto;
    }
    return "não é aceito";
}

// The validators judge a formatted field, which ends with its "|": in the line, the bar that
// follows the field.
bool Aceita(const Checagem& checagem, std::string_view valor) {
    // The row may ask for a check only when the field is filled; the validator is then not called
    // for an empty one.
    if (checagem.so_preenchido && valor.empty()) return true;
    // The view is made one byte longer to take in the bar. valor must therefore be a field of the
    // current line, where a bar does follow; with another string this would read past its end.
    return checagem.aceita(std::string_view(valor.data(), valor.size() + 1));
}

void Regra_Indicador(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Indicador)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        std::string& m = Nova_Mensagem(v);
        // A fixed field has one possible value, so neither size nor validators apply, and an empty
        // one is reported too.
        if (!c.constante.empty()) {
            if (valor == c.constante) continue;
            Cita(m, valor);
            m += " não é ";
            m += c.constante;
        } else if (valor.size() > static_cast<size_t>(c.tamanho)) {
            Cita(m, valor);
            m += " tem ";
            Acrescenta_Numero(m, valor.size());
            m += " caracteres; o máximo é ";
            Acrescenta_Numero(m, static_cast<std::uint64_t>(c.tamanho));
        } else {
            const Checagem* recusou = nullptr;
            // Stops at the first check that refuses, so a field gives one finding, worded after
            // that check.
            for (const Checagem* checagem : c.checagens) {
                if (checagem != nullptr && !Aceita(*checagem, valor)) {
                    recusou = checagem;
                    break;
                }
            }
            if (recusou == nullptr) continue;
            Cita(m, valor);
            m += ' ';
            m += Aceitos(recusou->aceita);
        }
        Reporta(v, Indicador, l, c.numero);
    }
}

void Regra_Documento(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Inteiro)]) {
        const Info_Campo& c = l.perfil->campos[i];
        // Places are filled from the first, so an empty first place means the field has no
        // document check.
        if (c.checagens[0] == nullptr) continue;
        const std::string_view valor = l.Campo(c.numero);
        // A number that is not one is the numero rule's finding.
        if (!So_Digitos(valor) || (c.cpf_cnpj && !valor.empty() && valor.size() != 11 && valor.size() != 14)) continue;
        // Both checks must accept. Which one refused is not kept, since the message goes by
        // length: eleven digits in a CPF or CNPJ field speak of a CPF, the rest of a CNPJ.
        bool aceito = true;
        for (const Checagem* checagem : c.checagens) {
            if (checagem != nullptr && !Aceita(*checagem, valor)) aceito = false;
        }
        if (aceito) continue;
        std::string& m = Nova_Mensagem(v);
        Cita(m, valor);
        m += c.cpf_cnpj && valor.size() == 11 ? ": dígitos verificadores de CPF errados"
                                              : ": dígitos verificadores de CNPJ errados";
        Reporta(v, Documento, l, c.numero);
    }
}

void Regra_Municipio(Verificador& v, const Linha& l) {
    // Without a list from the caller the rule is off and the code goes unchecked.
    if (!l.completa || v.opcoes.municipios == nullptr || !l.E(leiautes::R0000)) return;
    for (const Info_Campo& c : l.perfil->campos) {
        if (!c.municipio) continue;
        const std::string_view valor = l.Campo(c.numero);
        // Only a filled code made of digits is looked up; other texts are passed over here.
        if (valor.empty() || !So_Digitos(valor) || Municipio_Listado(*v.opcoes.municipios, valor)) continue;
        std::string& m = Nova_Mensagem(v);
        Cita(m, valor);
        m += " não está na lista de municípios";
        Reporta(v, Municipio, l, c.numero);
    }
}

// ---- Stateful rules -------------------------------------------------------------------------------

void Regra_Ordem(Verificador& v, const Linha& l) {
    // After the 9999 a line gets this one finding from the rule, whether its register is known or
    // not, and returns before it can change the state of the blocks.
    if (v.linha_9999 != 0) {
        std::string& m = Nova_Mensagem(v);
        m += "linha depois do 9999 (linha ";
        Acrescenta_Numero(m, v.linha_9999);
        m += "), que encerra o arquivo";
        Reporta(v, Ordem, l);
        return;
    }
    if (l.perfil == nullptr) return;
    const Perfil& p = *l.perfil;
    const std::string_view codigo = p.leiaute->codigo;
    if (l.E(leiautes::R0000)) {
        // A repeated 0000 is reported with the line of the first, which stays the one that counts.
        if (++v.vezes_0000 > 1) {
            std::string& m = Nova_Mensagem(v);
            m += "segundo 0000; o arquivo tem um só, na linha ";
            Acrescenta_Numero(m, v.linha_0000);
            Reporta(v, Ordem, l);
            return;
        }
        v.linha_0000 = l.numero;
        if (l.numero != 1) {
            Nova_Mensagem(v) += "o 0000 deve estar na primeira linha";
            Reporta(v, Ordem, l);
        }
    } else if (l.numero == 1 || (v.vezes_0000 == 0 && !v.primeira_avisada)) {
        v.primeira_avisada = true;
        Nova_Mensagem(v) += "o arquivo deve começar pelo 0000";
        Reporta(v, Ordem, l);
    }
    // A step back is reported without moving bloco_atual, so the lines that return to the current
    // block are judged as before. An I250 after J001 gives one finding, and the J lines after it
    // none.
    if (p.bloco < v.bloco_atual) {
        std::string& m = Nova_Mensagem(v);
        m += "registro do bloco ";
        m += Blocos[static_cast<size_t>(p.bloco)];
        m += " depois do bloco ";
        m += Blocos[static_cast<size_t>(v.bloco_atual)];
        m += "; a ordem é 0, I, J, M, 9";
        Reporta(v, Ordem, l);
        return;
    }
    Estado_Bloco& b = v.blocos[static_cast<size_t>(p.bloco)];
    if (p.bloco > v.bloco_atual) {
        for (int pulado = std::max(v.bloco_atual + 1, 1); pulado < p.bloco; ++pulado) {
            if (v.blocos[static_cast<size_t>(pulado)].visto) continue;
            v.blocos[static_cast<size_t>(pulado)].visto = true;  // reported once
            std::string& m = Nova_Mensagem(v);
            m += "falta o bloco ";
            m += Blocos[static_cast<size_t>(pulado)];
            m += " antes deste registro";
            Reporta(v, Ordem, l);
        }
        // The block being left is judged here, on the first line of the next; the one the file
        // ends in is left to Fim_Ordem. A block without an opening is not also called unclosed.
        if (v.bloco_atual > 0) {
            const Estado_Bloco& anterior = v.blocos[static_cast<size_t>(v.bloco_atual)];
            if (anterior.aberturas > 0 && anterior.fechamentos == 0) {
                std::string& m = Nova_Mensagem(v);
                m += "o bloco ";
                m += Blocos[static_cast<size_t>(v.bloco_atual)];
                m += " não foi fechado pelo seu ";
                m += Blocos[static_cast<size_t>(v.bloco_atual)];
                m += "990";
                Reporta(v, Ordem, l);
            }
        }
        // Moved only now, since the checks above need the block that is being left.
        v.bloco_atual = p.bloco;
        b.visto = true;
        // Block 0 is exempt: it starts with the 0000 itself, not with an opening register.
        if (p.bloco > 0 && !p.abertura) {
            std::string& m = Nova_Mensagem(v);
            m += "o bloco ";
            m += codigo[0];
            m += " deve começar pelo ";
            m += codigo[0];
            m += "001";
            Reporta(v, Ordem, l);
        }
    }
    if (p.abertura) {
        // An opening leaves the rule in either case, so a second one gives this finding and not
        // also the one for lines after the closing.
        if (++b.aberturas > 1) {
            std::string& m = Nova_Mensagem(v);
            m += "segundo ";
            m += codigo;
            m += "; o bloco já foi aberto na linha ";
            Acrescenta_Numero(m, b.linha_abertura);
            Reporta(v, Ordem, l);
        } else {
            b.linha_abertura = l.numero;
        }
        return;
    }
    // The 9999 is the exception: it belongs to block 9 but stands after that block's closing, the
    // 9990.
    if (b.fechamentos > 0 && !(codigo == "9999" && v.linha_9990 != 0)) {
        std::string& m = Nova_Mensagem(v);
        m += p.fechamento ? "segundo " : "registro depois do fechamento do bloco, ";
        m += codigo[0];
        m += "990 na linha ";
        Acrescenta_Numero(m, b.linha_fechamento);
        Reporta(v, Ordem, l);
        // Leaves linha_fechamento at the first closing, the one that messages point to.
        if (p.fechamento) return;
    }
    if (p.fechamento) {
        ++b.fechamentos;
        b.linha_fechamento = l.numero;
        if (codigo == "9990") v.linha_9990 = l.numero;
    }
    // Set at the very end of the rule, so the 9999 is not itself taken for a line after the 9999.
    if (codigo == "9999") v.linha_9999 = l.numero;
}

void Fim_Ordem(Verificador& v) {
    // What is missing has no line of its own, so most of these findings point to the last line
    // read.
    const std::uint64_t ultima = std::max<std::uint64_t>(v.resumo.linhas, 1);
    // One finding is enough for an empty file: the missing blocks and 9999 would only repeat it.
    if (v.resumo.linhas == 0) {
        Nova_Mensagem(v) += "arquivo vazio: falta o 0000";
        Reporta(v, Ordem, 1, nullptr, 0);
        return;
    }
    // Reached when the file has lines but no known register; otherwise Regra_Ordem has already
    // complained.
    if (v.vezes_0000 == 0 && !v.primeira_avisada) {
        Nova_Mensagem(v) += "falta o 0000";
        Reporta(v, Ordem, 1, nullptr, 0);
    }
    // Starts at 1, as block 0 is the 0000's matter. Blocks that were skipped or left open on the
    // way are already reported, so what remains are those after the last one reached and that last
    // one itself.
    for (size_t b = 1; b < Blocos.size(); ++b) {
        const Estado_Bloco& e = v.blocos[b];
        std::string& m = Nova_Mensagem(v);
        if (!e.visto) {
            m += "falta o bloco ";
            m += Blocos[b];
        } else if (e.aberturas > 0 && e.fechamentos == 0 && static_cast<int>(b) == v.bloco_atual) {
            m += "o bloco ";
            m += Blocos[b];
            m += " não foi fechado pelo seu ";
            m += Blocos[b];
            m += "990";
        } else {
            continue;
        }
        Reporta(v, Ordem, ultima, nullptr, 0);
    }
    if (v.linha_9999 == 0) {
        Nova_Mensagem(v) += "falta o 9999 na última linha";
        Reporta(v, Ordem, ultima, nullptr, 0);
    }
}

void Regra_Hierarquia(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.perfil == nullptr) return;
    const Leiaute& r = *l.perfil->leiaute;
    if (&r == &RI050) {
        // 1 for an analytic account, 0 for a synthetic one, and -1 when the line cannot be read,
        // in which case the I051 below it are not judged by it.
        v.i050_analitica = l.completa ? (l.Campo(v.pos.ind_cta_i050) == "A" ? 1 : 0) : -1;
        return;
    }
    if (l.perfil->pai == nullptr) return;
    // Only the line directly before counts. A run such as I050, I051, I051 holds because each I051
    // follows its parent or another I051; a line of no known register in between breaks it, and
    // the next child is reported.
    const Leiaute* antes = v.anterior != nullptr ? v.anterior->leiaute : nullptr;
    const Leiaute* pai = l.perfil->pai;
    const auto& irmaos = l.perfil->irmaos;
    // antes is tested for null first, so the empty places in irmaos cannot match a missing
    // previous register.
    const bool sob_o_pai = antes != nullptr && (antes == pai || antes == irmaos[0] || antes == irmaos[1]);
    std::string& m = Nova_Mensagem(v);
    if (!sob_o_pai) {
        m += "fora de um ";
        m += pai->codigo;
        m += ": deve seguir o seu ";
        m += pai->codigo;
    } else if (&r == &RI051 && v.i050_analitica == 0) {
        m += "sob uma conta sintética: só contas analíticas (IND_CTA \"A\") têm I051";
    } else {
        return;
    }
    Reporta(v, Hierarquia, l);
}

// The count in a closing register's field; false when it is not a number (numero reports that).
bool Le_Contagem(std::string_view t, std::uint64_t& n) {
    // Nineteen digits fit in 64 bits; twenty may not.
    if (t.empty() || t.size() > 19 || !So_Digitos(t)) return false;
    n = 0;
    for (const char c : t) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
}

// Callers make sure the line is completa, as the count is read by its position.
void Confere_Contagem(Verificador& v, const Linha& l, std::uint64_t esperado, std::string_view o_que) {
    std::uint64_t n = 0;
    if (!Le_Contagem(l.Campo(v.pos.qtd_lin), n) || n == esperado) return;
    std::string& m = Nova_Mensagem(v);
    Acrescenta_Numero(m, n);
    m += " linhas informadas; ";
    m += o_que;
    m += " tem ";
    Acrescenta_Numero(m, esperado);
    Reporta(v, Totais, l, v.pos.qtd_lin);
}

void Regra_Totais(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    const Perfil& p = *l.perfil;
    const std::string_view codigo = p.leiaute->codigo;
    if (p.fechamento && codigo != "9990") {
        // The closing line counts itself, and Processa has already counted it: an I001, ten data
        // lines and the I990 make 12.
        std::string o_que = "o bloco ";
        o_que += codigo[0];
        Confere_Contagem(v, l, v.blocos[static_cast<size_t>(p.bloco)].linhas, o_que);
    } else if (codigo == "9990") {
        // The 9999 that must follow is one of block 9's lines.
        Confere_Contagem(v, l, v.blocos[4].linhas + 1, "o bloco 9 (com o 9999)");
    } else if (codigo == "9999") {
        // This line is already in resumo.linhas, so nothing is added; lines after it are not
        // counted and are Regra_Ordem's findings.
        Confere_Contagem(v, l, v.resumo.linhas, "o arquivo");
    } else if (l.E(leiautes::R9900)) {
        v.ultima_9900 = l.numero;
        const std::string_view tipo = l.Campo(v.pos.reg_blc);
        const Perfil* totalizado = v.perfis.Procura(tipo);
        std::string& m = Nova_Mensagem(v);
        if (totalizado == nullptr) {
            m += "9900 de um registro desconhecido: ";
            Cita(m, tipo);
            Reporta(v, Totais, l, v.pos.reg_blc);
            return;
        }
        // The count is only stored here, because lines of the register may still follow, as the
        // 9990 and 9999 do. Fim_Totais compares it.
        Verificador::Total_9900& t = v.totais_9900[static_cast<size_t>(totalizado->slot)];
        // The first 9900 of a register stands; a repeated one is reported and its count ignored.
        if (t.linha != 0) {
            m += "segundo 9900 do ";
            m += totalizado->leiaute->codigo;
            m += "; o primeiro está na linha ";
            Acrescenta_Numero(m, t.linha);
            Reporta(v, Totais, l, v.pos.reg_blc);
            return;
        }
        t.linha = l.numero;
        t.legivel = Le_Contagem(l.Campo(v.pos.qtd_reg_blc), t.quantidade);
    }
}

void Fim_Totais(Verificador& v) {
    const auto& todos = v.perfis.todos;
    // A register falls in one of three cases: it has lines but no 9900, a 9900 but no lines, or
    // both with counts that differ. One absent from both is passed over.
    for (const Perfil& p : todos) {
        const std::uint64_t n = v.por_tipo[static_cast<size_t>(p.slot)];
        const Verificador::Total_9900& t = v.totais_9900[static_cast<size_t>(p.slot)];
        std::string& m = Nova_Mensagem(v);
        const Perfil& p9900 = v.perfis.De(leiautes::R9900);
        if (t.linha == 0) {
            if (n == 0) continue;
            m += "falta o 9900 do ";
            m += p.leiaute->codigo;
            m += ", que tem ";
            Acrescenta_Numero(m, n);
            m += n == 1 ? " linha" : " linhas";
            // The missing line has no place of its own, so the finding goes to the last 9900 read
            // or, when there is none, to the last line of the file.
            Reporta(v, Totais, std::max<std::uint64_t>(v.ultima_9900 != 0 ? v.ultima_9900 : v.resumo.linhas, 1),
                    nullptr, 0);
        } else if (n == 0) {
            m += "9900 de um registro ausente do arquivo: ";
            m += p.leiaute->codigo;
            // The profile is given as the 9900's because the finding concerns that earlier line,
            // not the register it counts.
            Reporta(v, Totais, t.linha, &p9900, v.pos.reg_blc);
        } else if (t.legivel && t.quantidade != n) {
            Acrescenta_Numero(m, t.quantidade);
            m += " linhas informadas para o ";
            m += p.leiaute->codigo;
            m += "; o arquivo tem ";
            Acrescenta_Numero(m, n);
            Reporta(v, Totais, t.linha, &p9900, v.pos.qtd_reg_blc);
        }
    }
}

void Regra_Contas(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    const Leiaute& r = *l.perfil->leiaute;
    if (&r == &RI050) {
        // The plan grows as the I050 lines go by, so an account has to be declared above the lines
        // that use it.
        Conta c;
        const std::string_view natureza = l.Campo(v.pos.cod_nat_i050);
        c.tamanho_natureza = static_cast<std::uint8_t>(std::min<size_t>(natureza.size(), 2));
        std::copy_n(natureza.begin(), c.tamanho_natureza, c.natureza);
        c.analitica = l.Campo(v.pos.ind_cta_i050) == "A";
        const std::string_view codigo = l.Campo(v.pos.cod_cta_i050);
        const auto achada = v.plano.find(codigo);
        if (achada != v.plano.end()) {
            // A repeated code takes its latest declaration. It is replaced in place, so pointers
            // held in lembradas stay valid and see the new values.
            achada->second = c;
        } else {
            v.plano.emplace(std::string(codigo), c);
        }
        return;
    }
    // Picks the field that names the account in the three registers checked; other registers leave
    // the rule here.
    int campo = 0;
    if (&r == &RI155) campo = v.pos.cod_cta_i155;
    else if (&r == &RI250) campo = v.pos.cod_cta_i250;
    else if (&r == &RI355) campo = v.pos.cod_cta_i355;
    else return;
    const std::string_view codigo = l.Campo(campo);
    // The hash only chooses a place among the 64. The comparison of codes below decides, so two
    // codes with one hash are not confused.
    std::uint32_t h = 2166136261u;
    for (const char c : codigo) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    Verificador::Lembrada& lembrada = v.lembradas[h % v.lembradas.size()];
    const Conta* conta = lembrada.conta;
    if (conta == nullptr || lembrada.codigo != codigo) {
        const auto achada = v.plano.find(codigo);
        conta = achada != v.plano.end() ? &achada->second : nullptr;
        // An account that was not found is not remembered, since a later I050 may still declare
        // it.
        if (conta != nullptr) lembrada = {achada->first, conta};
    }
    std::string& m = Nova_Mensagem(v);
    if (conta == nullptr) {
        m += "conta ";
        Cita(m, codigo);
        m += " ausente do plano de contas (I050)";
    } else if (!conta->analitica) {
        m += "conta ";
        Cita(m, codigo);
        m += " é sintética; só contas analíticas recebem saldos e partidas";
    } else {
        const std::string_view natureza = conta->Natureza();
        // I155 takes natures 01 to 03 and I355 only 04. An I250 matches neither test, so its
        // account may have whatever nature.
        const bool patrimonial = natureza == "01" || natureza == "02" || natureza == "03";
        if (&r == &RI155 && !patrimonial) {
            m += "I155 só para contas patrimoniais (COD_NAT 01, 02 ou 03); a conta ";
            Cita(m, codigo);
            m += " tem COD_NAT ";
            Cita(m, natureza);
        } else if (&r == &RI355 && natureza != "04") {
            m += "I355 só para contas de resultado (COD_NAT 04); a conta ";
            Cita(m, codigo);
            m += " tem COD_NAT ";
            Cita(m, natureza);
        } else {
            return;
        }
    }
    Reporta(v, Contas, l, campo);
}

// Judges the open entry and does nothing when none is open, so it can be called on any line.
// Debits are compared with credits first and with the stated value only if those agree, so an
// entry gives at most one finding: value 100,00 with debits of 60,00 and 40,00 passes if the
// credits make 100,00.
void Fecha_Lancamento(Verificador& v) {
    auto& e = v.lancamento;
    if (!e.aberto) return;
    e.aberto = false;
    // Sums that lack an unreadable posting would differ for that reason alone, so nothing is said
    // of them.
    if (!e.legivel) return;
    const Perfil& p = v.perfis.De(leiautes::RI200);
    if (!(e.debitos == e.creditos)) {
        std::string& m = Nova_Mensagem(v);
        m += "as partidas não fecham: débitos ";
        Acrescenta_Modulo(m, e.debitos);
        m += ", créditos ";
        Acrescenta_Modulo(m, e.creditos);
        // Points back to the I200, so in the report this finding can stand after those of later
        // lines.
        Reporta(v, Lancamento, e.linha, &p, v.pos.vl_lcto);
    } else if (e.valor_legivel && !(e.debitos == e.valor)) {
        std::string& m = Nova_Mensagem(v);
        m += "VL_LCTO ";
        Acrescenta_Modulo(m, e.valor);
        m += " difere da soma das partidas, ";
        Acrescenta_Modulo(m, e.debitos);
        Reporta(v, Lancamento, e.linha, &p, v.pos.vl_lcto);
    }
}

void Regra_Lancamento(Verificador& v, const Linha& l) {
    using namespace leiautes;
    auto& e = v.lancamento;
    if (l.E(RI250)) {
        if (!e.aberto) return;  // hierarquia reports it
        Decimal valor;
        // The view may be an earlier line's when this one is incomplete; it is compared below only
        // after completa has been tested.
        const std::string_view natureza = l.Campo(v.pos.ind_dc);
        if (!l.completa || !Le_Decimal(l.Campo(v.pos.vl_dc), valor) || (natureza != "D" && natureza != "C")) {
            e.legivel = false;
            return;
        }
        Soma(natureza == "D" ? e.debitos : e.creditos, valor);
        return;
    }
    // An I256 stands between the postings of an entry and does not end it.
    if (l.E(RI256)) return;
    // Another register, or a line of none, ends the entry. This must come before the state is
    // reset for a new I200.
    Fecha_Lancamento(v);
    if (!l.E(RI200)) return;
    // Starts the sums from zero. An I200 without postings is then judged with both sums at 0,
    // which differ from a value above zero.
    e = {};
    e.aberto = true;
    e.linha = l.numero;
    e.legivel = l.completa;
    e.valor_legivel = l.completa && Le_Decimal(l.Campo(v.pos.vl_lcto), e.valor);
}

// The file may end while an entry is still open, with no later line to close it.
void Fim_Lancamento(Verificador& v) { Fecha_Lancamento(v); }

// D counts up, C down.
bool Le_Saldo(std::string_view valor, std::string_view indicador, Decimal& d) {
    if (!Le_Decimal(valor, d) || (indicador != "D" && indicador != "C")) return false;
    // A credit balance is held as 0 - d. Zero gives the same number either way, so a balance of
    // "0,00" C equals one of "0,00" D.
    if (indicador == "C") {
        Decimal zero;
        Subtrai(zero, d);
        d = zero;
    }
    return true;
}

void Acrescenta_Saldo(std::string& m, const Decimal& d) {
    Acrescenta_Modulo(m, d);
    // The letter follows the sign, so zero shows as D whatever letter the line had.
    m += Negativo(d) ? " C" : " D";
}

void Regra_Saldo(Verificador& v, const Linha& l) {
    if (!l.completa || !l.E(leiautes::RI155)) return;
    const Posicoes& p = v.pos;
    Decimal inicial, debitos, creditos, final;
    // One number that cannot be read leaves the equation unjudged; the rules for amounts and
    // indicators look at the fields themselves.
    if (!Le_Saldo(l.Campo(p.vl_sld_ini), l.Campo(p.ind_dc_ini), inicial) || !Le_Decimal(l.Campo(p.vl_deb), debitos) ||
        !Le_Decimal(l.Campo(p.vl_cred), creditos) || !Le_Saldo(l.Campo(p.vl_sld_fin), l.Campo(p.ind_dc_fin), final)) {
        return;
    }
    // Starting at 100,00 D, debits of 50,00 and credits of 200,00 make 100 + 50 - 200 = -50, shown
    // as "50,00 C". The arithmetic is exact, so a difference of one cent is reported.
    Decimal calculado = inicial;
    Soma(calculado, debitos);
    Subtrai(calculado, creditos);
    if (calculado == final) return;
    std::string& m = Nova_Mensagem(v);
    m += "saldo final ";
    Acrescenta_Saldo(m, final);
    m += " difere de inicial + débitos - créditos = ";
    Acrescenta_Saldo(m, calculado);
    Reporta(v, Saldo, l, p.vl_sld_fin);
}

// For use only while v.periodo is true. The first and last day belong to the period, and a date
// that cannot be read is passed over, being Regra_Data's finding.
void Confere_Data(Verificador& v, const Linha& l, int campo) {
    std::uint32_t data = 0;
    if (!Le_Data(l.Campo(campo), data) || (data >= v.inicio && data <= v.fim)) return;
    std::string& m = Nova_Mensagem(v);
    Cita(m, l.Campo(campo));
    m += " fora do período do 0000";
    Reporta(v, Periodo, l, campo);
}

void Regra_Periodo(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    const Posicoes& p = v.pos;
    if (l.E(R0000)) {
        std::uint32_t inicio = 0, fim = 0;
        if (!Le_Data(l.Campo(p.dt_ini_0000), inicio) || !Le_Data(l.Campo(p.dt_fin_0000), fim)) return;
        // A reversed period is not stored. If this is the first 0000, periodo stays false and no
        // other date is judged against it.
        if (inicio > fim) {
            Nova_Mensagem(v) += "o período termina antes de começar";
            Reporta(v, Periodo, l, p.dt_fin_0000);
            return;
        }
        // Regra_Ordem has run for this line, so the first 0000 has been counted as 1 and turns the
        // date checks on; a second counted there turns them off for the lines that follow.
        v.periodo = v.vezes_0000 <= 1;
        v.inicio = inicio;
        v.fim = fim;
        return;
    }
    if (l.E(RI150)) {
        std::uint32_t inicio = 0, fim = 0;
        // The I150's own order needs no 0000, so it is tested before periodo. A reversed one gets
        // this finding alone.
        if (Le_Data(l.Campo(p.dt_ini_i150), inicio) && Le_Data(l.Campo(p.dt_fin_i150), fim) && inicio > fim) {
            Nova_Mensagem(v) += "o período do I150 termina antes de começar";
            Reporta(v, Periodo, l, p.dt_fin_i150);
            return;
        }
        if (!v.periodo) return;
        Confere_Data(v, l, p.dt_ini_i150);
        Confere_Data(v, l, p.dt_fin_i150);
    } else if (v.periodo && l.E(RI200)) {
        Confere_Data(v, l, p.dt_lcto);
    } else if (v.periodo && l.E(RI350)) {
        Confere_Data(v, l, p.dt_res);
    }
}

void Regra_Movimento(Verificador& v, const Linha& l) {
    // Block 0 has no opening to state it, and block 9 is left out of this rule.
    if (l.perfil == nullptr || l.perfil->bloco == 0 || l.perfil->bloco == 4) return;
    Estado_Bloco& b = v.blocos[static_cast<size_t>(l.perfil->bloco)];
    if (l.perfil->abertura) {
        // Regra_Ordem has already counted this line, so the first opening is seen as 1 and its
        // indicator is the one that stays.
        if (b.aberturas > 1) return;
        const std::string_view ind = l.completa ? l.Campo(v.pos.ind_dad) : std::string_view{};
        // An indicator that is missing or longer than one character becomes '\0', and the closing
        // then judges nothing.
        b.ind_dad = ind.size() == 1 ? ind[0] : '\0';
        return;
    }
    // The judgement waits for the closing, when the data lines above it have been counted. A block
    // without an opening has no indicator to compare.
    if (!l.perfil->fechamento || b.fechamentos > 1 || b.aberturas == 0) return;
    const bool com_dados = b.dados > 0;
    // '0' announces data and '1' none: a block of opening and closing alone must say '1'.
    if ((b.ind_dad == '0' && com_dados) || (b.ind_dad == '1' && !com_dados)) return;
    if (b.ind_dad != '0' && b.ind_dad != '1') return;  // indicador reports it
    // The finding belongs to the opening, read earlier, so its profile is looked up by name: 'I'
    // and "001" give I001.
    const Perfil& abertura = *v.perfis.Procura(std::string{l.perfil->leiaute->codigo[0]} + "001");
    std::string& m = Nova_Mensagem(v);
    if (com_dados) {
        m += "IND_DAD \"1\" (sem dados), mas o bloco tem ";
        Acrescenta_Numero(m, b.dados);
        m += b.dados == 1 ? " linha de dados; deve ser \"0\"" : " linhas de dados; deve ser \"0\"";
    } else {
        m += "IND_DAD \"0\" (com dados), mas o bloco só tem abertura e fechamento; deve ser \"1\"";
    }
    Reporta(v, Movimento, b.linha_abertura, &abertura, v.pos.ind_dad);
}

void Regra_Signatario(Verificador& v, const Linha& l) {
    if (l.E(leiautes::RJ990)) v.linha_j990 = l.numero;
    if (!l.completa || !l.E(leiautes::RJ930) || l.Campo(v.pos.cod_assin) != "900") return;
    // Set even when the CRC number is missing, so that Fim_Signatario does not add that the
    // accountant has not signed.
    v.contador = true;
    if (!l.Campo(v.pos.ind_crc).empty()) return;
    Nova_Mensagem(v) += "o contador (COD_ASSIN 900) assina sem o número do CRC";
    Reporta(v, Signatario, l, v.pos.ind_crc);
}

void Fim_Signatario(Verificador& v) {
    // An empty file already has its finding from Fim_Ordem.
    if (v.contador || v.resumo.linhas == 0) return;
    Nova_Mensagem(v) += "nenhum J930 do contador (COD_ASSIN 900)";
    // Points to the end of block J, where the signature should have come before; without a J990,
    // to the last line.
    Reporta(v, Signatario, v.linha_j990 != 0 ? v.linha_j990 : v.resumo.linhas, nullptr, 0);
}

// ---- The scanner ------------------------------------------------------------------------------------

// Splits the line in place and hands it to every rule.
void Processa(Verificador& v, std::string_view texto, bool longa) {
    Linha& l = v.linha;
    // Counted before the rules run, so lines number from 1 and Regra_Totais finds the 9999 already
    // included in the total.
    l.numero = ++v.resumo.linhas;
    if (!longa && !texto.empty() && texto.back() == '\r') texto.remove_suffix(1);
    l.texto = texto;
    l.longa = longa;
    l.sintaxe = !longa && texto.size() >= 2 && texto.front() == '|' && texto.back() == '|';
    // Cleared because l is reused: a malformed line would otherwise be judged as the register
    // before it.
    l.perfil = nullptr;
    l.codigo = {};
    l.quantos = 0;
    l.completa = false;
    if (l.sintaxe) {
        // Fields lie between bars; the last bar ends the line.
        // Fields are short: the bars are found eight bytes at a time, not by a library search per field.
        const char* campo = texto.data() + 1;
        const char* const fim = texto.data() + texto.size();
        size_t n = 0;
        // Ends the current field at p and starts the next after it. "|I001|0|" gives "I001" and
        // "0" with n at 2; fields past Maximo_Campos are counted but not stored, so the message
        // can still tell how many there were.
        const auto barra = [&](const char* p) {
            if (n < Maximo_Campos) l.campos[n] = std::string_view(campo, static_cast<size_t>(p - campo));
            ++n;
            campo = p + 1;
        };
        const char* p = campo;
        // Needs the first byte in memory to be the lowest of the word, so that bars are met from
        // left to right. On other machines the plain loop below does the whole line.
        if constexpr (std::endian::native == std::endian::little) {
            // ~0 / 255 is 0x0101010101010101, and multiplying it by a byte repeats that byte in
            // all eight places.
            constexpr std::uint64_t baixos = ~std::uint64_t{0} / 255 * 0x7F;
            constexpr std::uint64_t altos = ~std::uint64_t{0} / 255 * 0x80;
            constexpr std::uint64_t barras = ~std::uint64_t{0} / 255 * '|';
            for (; fim - p >= 8; p += 8) {
                std::uint64_t palavra;
                std::memcpy(&palavra, p, 8);
                const std::uint64_t x = palavra ^ barras;  // zero where the byte is a bar
                // In a byte, adding 0x7F to the low seven bits sets the top bit unless they are
                // zero, and x adds its own top bit; inverted, the top bit is left just where the
                // byte is zero. The sum is at most 0xFE, so nothing carries into the next byte and
                // there are no false hits.
                std::uint64_t achadas = ~(((x & baixos) + baixos) | x) & altos;
                // Takes the lowest mark and clears it in turn. A mark is the top bit of its byte,
                // so bit 15 divided by 8 gives byte 1.
                for (; achadas != 0; achadas &= achadas - 1) barra(p + std::countr_zero(achadas) / 8);
            }
        }
        // The last bytes, fewer than eight after the loop above, are read one by one so that
        // nothing past the line is touched.
        for (; p < fim; ++p) {
            if (*p == '|') barra(p);
        }
        l.quantos = n;
        // The text after the first bar ends with a bar, so at least one field was stored and this
        // one is the current line's.
        l.codigo = l.campos[0];
        l.perfil = v.perfis.Procura(l.codigo);
        // The field rules may read by position because the count matches a row and no row has more
        // than Maximo_Campos fields.
        l.completa = l.perfil != nullptr && n == l.perfil->total;
    }
    if (l.perfil != nullptr) {
        const Perfil& p = *l.perfil;
        // The totals are advanced before the rules, which expect the current line to be among
        // them: a closing counts itself.
        ++v.por_tipo[static_cast<size_t>(p.slot)];
        Estado_Bloco& b = v.blocos[static_cast<size_t>(p.bloco)];
        ++b.linhas;
        if (!p.abertura && !p.fechamento) ++b.dados;
    }
    for (const Regra& r : Tabela) r.verifica(v, l);
    // Changed only after the rules, since Regra_Hierarquia has to see the line before this one.
    v.anterior = l.perfil;
}

// To be called once, after the last line, when the counts are final. A read that fails does not
// get here, so the missing rest of a file is not reported as missing registers.
void Termina(Verificador& v) {
    for (const Regra& r : Tabela) {
        if (r.fim != nullptr) r.fim(v);
    }
}

// ---- Reports ----------------------------------------------------------------------------------------

void Acrescenta_Latin1(std::string& destino, std::string_view texto, bool utf8) {
    if (utf8) {
        Acrescenta_Utf8(destino, texto);
    } else {
        destino += texto;
    }
}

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
            // Continuation bytes, 0xC0, 0xC1 and those above 0xF4 cannot start a character. The
            // first two could only spell ASCII in two bytes, which is why no length test for
            // two-byte forms is needed below.
            return false;
        }
        // The last byte of the character must lie inside the text: E2 82 at the very end has i 0,
        // seguintes 2 and size 2, and is refused.
        if (i + seguintes >= t.size()) return false;
        for (size_t k = 1; k <= seguintes; ++k) {
            const auto c = static_cast<unsigned char>(t[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // A character must use its shortest form: E0 80 80 would decode to 0. Surrogates, such as
        // ED A0 80 for D800, and values above 10FFFF are refused next.
        const bool curto_demais = (seguintes == 2 && cp < 0x800) || (seguintes == 3 && cp < 0x10000);
        if (curto_demais || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        i += seguintes + 1;
    }
    return true;
}

// A JSON string of Latin-1 text (or of UTF-8 text, left as it is).
void Acrescenta_Json(std::string& destino, std::string_view texto, bool ja_utf8 = false) {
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
            // A Latin-1 byte is its own code point, so two UTF-8 bytes hold it: 0xE3 gives 0xC0 |
            // 3 = 0xC3 and 0x80 | 0x23 = 0xA3.
            destino += static_cast<char>(0xC0 | (b >> 6));
            destino += static_cast<char>(0x80 | (b & 0x3F));
        } else {
            destino += c;
        }
    }
    destino += '"';
}

void Talvez_Esvazie(Relator& r) {
    if (r.pendente.size() >= Maximo_Pendente) Esvazia(r);
}

void Acrescenta_Dois_Digitos(std::string& destino, int n) {
    // Field 4 shows as "04" and field 12 as it is. n must not be negative.
    if (n < 10) destino += '0';
    Acrescenta_Numero(destino, static_cast<std::uint64_t>(n));
}

}  // namespace

std::span<const Regra> Regras() { return Tabela; }

// A finding is appended whole before the buffer may be handed on, so the pieces the writer
// receives end at a line end.
void Relata(Relator& r, const Achado& a) {
    std::string& s = r.pendente;
    const std::string_view gravidade = a.gravidade == Gravidade::Erro ? "erro" : "aviso";
    if (r.forma == Forma::JSON) {
        s += "{\"arquivo\": ";
        // The name comes from the caller in either encoding: valid UTF-8 is kept, and other bytes
        // are read as Latin-1 so that the JSON stays valid.
        Acrescenta_Json(s, r.arquivo, Utf8_Valido(r.arquivo));
        s += ", \"linha\": ";
        Acrescenta_Numero(s, a.linha);
        s += ", \"registro\": ";
        // Findings about the file as a whole have no register, and the key is still written, as
        // null, so that the objects keep one set of keys.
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
    } else {
        // Builds file, line, gravity, then register, field and field name when known, the message,
        // and the rule's name in brackets at the end.
        s += r.arquivo;
        s += ':';
        Acrescenta_Numero(s, a.linha);
        s += ": ";
        s += gravidade;
        s += ": ";
        if (!a.registro.empty()) {
            s += a.registro;
            if (a.campo != 0) {
                s += " campo ";
                Acrescenta_Dois_Digitos(s, a.campo);
                s += " (";
                s += a.nome_campo;
                s += ')';
            }
            s += ": ";
        }
        Acrescenta_Latin1(s, a.mensagem, r.utf8);
        s += " [";
        s += a.regra;
        s += ']';
    }
    s += r.fim_linha;
    Talvez_Esvazie(r);
}

void Relata_Resumo(Relator& r, const Resumo& resumo) {
    std::string& s = r.pendente;
    // In JSON the summary is one more line with an object of its own, told from the findings by
    // its "resumo" key.
    if (r.forma == Forma::JSON) {
        s += "{\"resumo\": {\"linhas\": ";
        Acrescenta_Numero(s, resumo.linhas);
        s += ", \"erros\": ";
        Acrescenta_Numero(s, resumo.erros);
        s += ", \"avisos\": ";
        Acrescenta_Numero(s, resumo.avisos);
        s += "}}";
        s += r.fim_linha;
    } else {
        s += "Linhas lidas: ";
        Acrescenta_Numero(s, resumo.linhas);
        s += r.fim_linha;
        s += "Erros:        ";
        Acrescenta_Numero(s, resumo.erros);
        s += r.fim_linha;
        s += "Avisos:       ";
        Acrescenta_Numero(s, resumo.avisos);
        s += r.fim_linha;
    }
    Talvez_Esvazie(r);
}

// For a failure of the run itself, not of a line: it carries no line number and leaves the
// summary's counts alone.
void Relata_Falha(Relator& r, std::string_view texto) {
    std::string& s = r.pendente;
    s += r.arquivo;
    s += ": erro: ";
    Acrescenta_Latin1(s, texto, r.utf8);
    s += r.fim_linha;
    Talvez_Esvazie(r);
}

bool Esvazia(Relator& r) {
    if (!r.pendente.empty() && !r.falhou) {
        // A failure sticks: later pieces are dropped, so the report has no gap in its middle, and
        // the last call still tells that something was lost.
        if (r.escreve == nullptr || !r.escreve(r.destino, r.pendente)) r.falhou = true;
    }
    // Cleared even after a failure, so a run whose report cannot be written does not pile its
    // findings up in memory.
    r.pendente.clear();
    return !r.falhou;
}

std::string_view Descreve(Leitura leitura) {
    switch (leitura) {
        case Leitura::Lido: return "arquivo lido";
        case Leitura::Inexistente: return "arquivo inexistente";
        case Leitura::Diretorio: return "é um diretório, não um arquivo";
        case Leitura::Sem_Permissao: return "sem permissão de leitura";
        case Leitura::Sem_Escritor: return "não é um arquivo regular, e nenhum programa o tem aberto para escrita";
        case Leitura::Falha: break;
    }
    return "não foi possível ler o arquivo";
}

namespace {

// primeiro: how the first block is read (a FIFO this library opened is refused there when no
// program writes to it).
Leitura Le_E_Verifica(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo,
                      std::ptrdiff_t (*primeiro)(std::intptr_t, char*, std::size_t)) {
    // Starts from zero because the caller's object may hold an earlier run, and line numbers come
    // from its count.
    resumo = {};
    Verificador v(relator, opcoes, resumo);
    const std::unique_ptr<char[]> buffer(new char[Tamanho_Bloco]);
    char* const base = buffer.get();
    size_t inicio = 0, fim = 0;
    bool descartando = false;  // inside a line too long to check, already reported
    // Only the first read goes through primeiro; from the second on it is Le_Bloco.
    for (auto le = primeiro;; le = plataforma::Le_Bloco) {
        const std::ptrdiff_t lidos = le(arquivo, base + fim, Tamanho_Bloco - fim);
        // Sem_Escritor is negative too, so it must be told apart before the general failure.
        if (lidos == plataforma::Sem_Escritor) return Leitura::Sem_Escritor;
        if (lidos < 0) return Leitura::Falha;
        if (lidos == 0) {
            // A last line without its line end is a line all the same.
            if (fim > inicio && !descartando) {
                const std::string_view resto(base + inicio, fim - inicio);
                Processa(v, resto, resto.size() > Maximo_Linha);
            }
            break;
        }
        fim += static_cast<size_t>(lidos);
        while (inicio < fim) {
            const char* const nl = static_cast<const char*>(std::memchr(base + inicio, '\n', fim - inicio));
            if (nl == nullptr) break;
            const size_t tamanho = static_cast<size_t>(nl - (base + inicio));
            // While a long line is being discarded, its rest up to the line end is passed over; it
            // was counted when reported, so later line numbers stay right.
            if (!descartando) Processa(v, std::string_view(base + inicio, tamanho), tamanho > Maximo_Linha);
            descartando = false;
            inicio += tamanho + 1;
        }
        // Still no line end: the whole buffer belongs to the long line and is dropped.
        if (descartando) {
            inicio = fim = 0;
        } else if (fim - inicio > Maximo_Linha) {
            // A line of 300 KiB fills the first block without a line end. It is reported here by
            // its start, and the next read skips to its end.
            Processa(v, std::string_view(base + inicio, fim - inicio), true);
            descartando = true;
            inicio = fim = 0;
        } else {
            // Moves the unfinished line to the front to make room. This overwrites the bytes that
            // views of earlier lines point to.
            std::memmove(base, base + inicio, fim - inicio);
            fim -= inicio;
            inicio = 0;
        }
    }
    Termina(v);
    return Leitura::Lido;
}

Leitura Leitura_De(plataforma::Falha_Abertura falha) {
    switch (falha) {
        case plataforma::Falha_Abertura::Inexistente: return Leitura::Inexistente;
        case plataforma::Falha_Abertura::Diretorio: return Leitura::Diretorio;
        case plataforma::Falha_Abertura::Sem_Permissao: return Leitura::Sem_Permissao;
        // What is left has no message of its own and reads as a plain failure.
        default: return Leitura::Falha;
    }
}

// Closes the handle on whichever return is taken. An invalid handle is passed over, so the guard
// may be set before the opening has been checked.
struct Fecha_Ao_Sair {
    std::intptr_t arquivo;
    ~Fecha_Ao_Sair() {
        if (arquivo != plataforma::Leitura_Invalida) plataforma::Fecha_Leitura(arquivo);
    }
};

}  // namespace

Leitura Verifica(const std::string& caminho, const Opcoes& opcoes, Relator& relator, Resumo& resumo) {
    // Cleared before the opening, so a file that cannot be opened leaves no counts of an earlier
    // run.
    resumo = {};
    plataforma::Falha_Abertura falha = plataforma::Falha_Abertura::Nenhuma;
    const std::intptr_t arquivo = plataforma::Abre_Leitura(caminho, falha);
    if (arquivo == plataforma::Leitura_Invalida) return Leitura_De(falha);
    const Fecha_Ao_Sair fecha{arquivo};
    return Le_E_Verifica(arquivo, opcoes, relator, resumo, plataforma::Le_Primeiro_Bloco);
}

// The handle stays the caller's: it is read from where it stands and is not closed here.
Leitura Verifica_Aberto(std::intptr_t arquivo, const Opcoes& opcoes, Relator& relator, Resumo& resumo) {
    return Le_E_Verifica(arquivo, opcoes, relator, resumo, plataforma::Le_Bloco);
}

int Verifica_Para_Relatorio(std::string_view caminho_arquivo, std::string_view diretorio_entrada,
                            std::string_view caminho_relatorio, std::span<const std::string> protegidos) {
    const std::string arquivo(caminho_arquivo);
    const std::string relatorio(caminho_relatorio);
    // -1 stands for a check that could not be completed; a completed one answers a count from 0
    // up.
    if (relatorio.empty()) return -1;
    const std::string lista = diretorio_entrada.empty()
                                  ? std::string()
                                  : std::string(diretorio_entrada) + plataforma::Separador_Caminho + "municipio.res";

    // The file is opened first, without waiting for it, so that the report is compared with the very
    // file that is read; then nothing is created, emptied or deleted until the report path is known
    // to lead to none of the files the call reads or that others keep.
    plataforma::Falha_Abertura falha = plataforma::Falha_Abertura::Nenhuma;
    const std::intptr_t aberto = plataforma::Abre_Leitura(arquivo, falha);
    const Fecha_Ao_Sair fecha{aberto};
    // The texts are compared first because Mesmo_Destino also answers false when it cannot tell;
    // equal names are refused even then.
    if (relatorio == arquivo || plataforma::Mesmo_Destino(relatorio, arquivo)) return -1;
    if (aberto != plataforma::Leitura_Invalida && plataforma::Mesmo_Arquivo(aberto, relatorio)) return -1;
    if (!lista.empty() && plataforma::Mesmo_Destino(relatorio, lista)) return -1;
    for (const std::string& protegido : protegidos) {
        if (relatorio == protegido || plataforma::Mesmo_Destino(relatorio, protegido)) return -1;
    }
    // Whatever stands at the report path goes, a link included, rather than being written through.
    if (!plataforma::Apaga_Arquivo(relatorio) && plataforma::Arquivo_Existe(relatorio)) return -1;

    Relator r;
    r.fim_linha = Fim_Linha;
    r.arquivo = caminho_arquivo;
    // Points to the local string, so r must not outlive this call. The callback casts it back to
    // const and does not change it.
    r.destino = const_cast<std::string*>(&relatorio);
    r.escreve = [](void* destino, std::string_view texto) {
        // A piece is appended as the buffer fills, and the first one creates the report.
        return plataforma::Acrescenta_Arquivo(*static_cast<const std::string*>(destino), texto);
    };

    std::vector<std::string> municipios;
    Opcoes opcoes;
    if (!lista.empty()) {
        std::string conteudo;
        if (!plataforma::Le_Arquivo(lista, conteudo)) {
            // The call fails without checking the file, but the report is written with the reason.
            Relata_Falha(r, "lista de municípios ilegível: " + lista);
            Esvazia(r);
            return -1;
        }
        municipios = Codigos_Municipios(conteudo);
        // Points to the local vector, which lives until the check is over. With no input folder it
        // stays null and Regra_Municipio is off.
        opcoes.municipios = &municipios;
    }
    Resumo resumo;
    // A failed opening is looked at only now, once the report can be written, so that its reason
    // reaches the report.
    const Leitura leitura = aberto == plataforma::Leitura_Invalida
                                ? Leitura_De(falha)
                                : Le_E_Verifica(aberto, opcoes, r, resumo, plataforma::Le_Primeiro_Bloco);
    if (leitura != Leitura::Lido) {
        Relata_Falha(r, Descreve(leitura));
        Esvazia(r);
        return -1;
    }
    Relata_Resumo(r, resumo);
    // A piece that failed earlier shows here too, so an incomplete report is not answered with a
    // count.
    if (!Esvazia(r)) return -1;
    // Warnings are not counted: a file with three warnings and no error answers 0. A count too big
    // for an int answers INT_MAX instead of turning negative.
    return resumo.erros > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(resumo.erros);
}

}  // namespace tavrel::verificacao
