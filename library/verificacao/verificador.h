// The state of one check: what the rules remember between lines, and how they report.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "escrita/leiautes.h"
#include "leitura/linha.h"
#include "leitura/perfis.h"
#include "verificacao.h"
#include "verificacao/decimal.h"
#include "verificacao/posicoes.h"

namespace tavrel::verificacao {

// The checker reads with the shared reader: its lines, limits and profiles.
using leitura::Blocos;
using leitura::Info_Campo;
using leitura::Maximo_Campos_Lidos;
using leitura::Maximo_Linha;
using leitura::Os_Perfis;
using leitura::Perfil;
using leitura::Perfis;

struct Conta {
    char natureza[2] = {0, 0};
    std::uint8_t tamanho_natureza = 0;
    bool analitica = false;
    bool sintetica = false;  // IND_CTA "S" (a value that is neither is indicador's finding)
    bool tem_i051 = false;
    bool tem_filha = false;  // some I050 names it as its COD_CTA_SUP
    std::uint32_t nivel = 0;  // 0: not a number
    std::uint64_t linha = 0;  // of its first I050
    std::string_view Natureza() const { return std::string_view(natureza, tamanho_natureza); }
};

struct Hash_Texto {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A key and the line that first gave it.
using Linhas_Das_Chaves = std::unordered_map<std::string, std::uint64_t, Hash_Texto, std::equal_to<>>;

// Lines that upset a count: lines that could not be read as a register (they are in no count), or
// registers found missing. The count's finding names the first of them.
struct Ocorrencias {
    std::uint64_t quantas = 0, primeira = 0;
};

struct Estado_Bloco {
    std::uint64_t linhas = 0;       // lines of its registers
    std::uint64_t dados = 0;        // of those, neither its opening nor its closing
    std::uint64_t linha_abertura = 0, aberturas = 0;
    std::uint64_t linha_fechamento = 0, fechamentos = 0;
    bool visto = false;
    bool obrigatorios_conferidos = false;
    char ind_dad = 0;               // the opening's indicator
    Ocorrencias nao_lidas;          // of its registers, by their first field, or met inside it
    Ocorrencias faltas;             // children its parents lack (the line of each parent)
};

// The rules by their place in the registry (regras.def), which is the order they run in.
enum Id : std::uint8_t {
#define TAVREL_REGRA(id, ...) id,
#include "verificacao/regras.def"
    Quantas_Regras
};

// Kept per register type, by the type's place in leiautes::Todos().
template <typename T>
using Por_Tipo = std::array<T, leiautes::Quantos>;

struct Verificador {
    Relator& relator;
    const Opcoes& opcoes;
    Resumo& resumo;
    const Perfis& perfis = Os_Perfis();
    const Posicoes& pos = As_Posicoes();
    std::string mensagem;
    const Perfil* anterior = nullptr;
    std::uint64_t ultima_nao_lida = 0;
    std::uint64_t ultima_com_cr = 0;  // the last line with a CR that is not its line end

    // ordem
    std::uint64_t linha_0000 = 0, vezes_0000 = 0;
    int bloco_atual = -1;
    std::array<Estado_Bloco, Blocos.size()> blocos{};
    std::uint64_t linha_9990 = 0, linha_9999 = 0;
    bool primeira_avisada = false;

    // sequencia: the register of a block that came latest in the layout's order, and its line
    const Perfil* sequencia_perfil = nullptr;
    std::uint64_t sequencia_linha = 0;

    // hierarquia: what the last I050 said of its account (-1 unknown)
    int i050_analitica = -1;
    std::uint64_t linha_orfa = 0;  // the last child found out of its parent
    std::uint64_t orfaos_desde = 0;  // the unread line a run of orphans follows

    // totais
    Por_Tipo<std::uint64_t> por_tipo{};
    struct Total_9900 {
        std::uint64_t linha = 0, quantidade = 0;
        bool legivel = false;
    };
    Por_Tipo<Total_9900> totais_9900{};
    Por_Tipo<Ocorrencias> nao_lidas_por_tipo{}, faltas_por_tipo{};
    Ocorrencias faltas;  // in the whole file
    std::uint64_t ultima_9900 = 0;

    // contas; the cache remembers where recent codes are in the plan (its nodes never move)
    std::unordered_map<std::string, Conta, Hash_Texto, std::equal_to<>> plano;
    struct Lembrada {
        std::string_view codigo;
        const Conta* conta = nullptr;
    };
    std::array<Lembrada, 64> lembradas{};
    Conta* conta_i050 = nullptr;  // the account of the last I050
    // sintetica: parents named before their own I050 (referencia reports the order)
    std::unordered_map<std::string, std::uint64_t, Hash_Texto, std::equal_to<>> superiores_adiante;
    // referencia: the cost centres the I051 use, checked when I100 has come (they precede it)
    Linhas_Das_Chaves centros_i051;
    bool centros_i051_conferidos = false;

    // unico: the keys of the whole file, and those of the current parent (I050, I150, I350, M030)
    Linhas_Das_Chaves centros, historicos, chaves_m025, signatarios;
    Linhas_Das_Chaves chaves_pai;
    std::uint64_t linha_m020 = 0;

    // obrigatorio: the open parent that still lacks its children
    std::uint64_t pai_sem_filho = 0;
    const Perfil* perfil_pai_sem_filho = nullptr;
    std::uint64_t i051s = 0, primeira_i051 = 0;

    // lancamento: the entry being read
    struct {
        bool aberto = false, legivel = false, valor_legivel = false;
        std::uint64_t linha = 0, partidas = 0;
        Decimal valor, debitos, creditos;
    } lancamento;

    // periodo: 0000's, as AAAAMMDD
    bool periodo = false;
    std::uint32_t inicio = 0, fim = 0;

    // apuracao: M020's FORM_APUR ("A", "T", or 0 unknown) and the M030 seen
    char forma_apuracao = 0;
    std::uint32_t trimestres_vistos = 0;  // bit n: the quarter n+1 (bit 4: A00)
    int ultimo_trimestre = 0;
    std::uint64_t ultima_m030 = 0;

    // periodos and continuidade: the last I150's end, and the final balances of the I150 before the
    // current one and of the current one, by account and cost centre
    std::uint32_t fim_i150 = 0;
    std::uint64_t linha_i150 = 0, i150s = 0;
    std::unordered_map<std::string, Decimal, Hash_Texto, std::equal_to<>> saldos_anteriores, saldos_atuais;

    // codificacao: the first line with bytes beyond ASCII, and whether all such lines read as UTF-8
    std::uint64_t primeira_nao_ascii = 0;
    bool todas_utf8 = true;
    // and the first line with a UTF-8 sequence, with that sequence, in a file that is not all UTF-8
    std::uint64_t primeira_utf8 = 0;
    std::string sequencia_utf8;

    // signatario and representante
    bool contador = false, representante = false;
    std::uint64_t linha_j990 = 0;

    // encerramento and resultado: the days of 0000's period that an I350 names, with the line of the
    // first I350 of each (at most one a day: a year's worth)
    std::map<std::uint32_t, std::uint64_t> datas_i350;
    bool datas_i350_conferidas = false;  // against M020's FORM_APUR

    // numeracao: a 64-bit fingerprint of each I200's NUM_LCTO with its line, 16 bytes an entry, in
    // blocks of a fixed size (nothing is copied as they grow); the file and where it started, to read
    // it again and compare the texts behind equal fingerprints (-1: it cannot be read twice)
    struct Impressao {
        std::uint64_t digital = 0, linha = 0;
    };
    std::vector<std::unique_ptr<Impressao[]>> impressoes;
    std::uint64_t quantas_impressoes = 0;
    std::intptr_t arquivo = -1;
    std::int64_t inicio_arquivo = -1;

    // lancamentoef: the days of the EF entries, with the line of the first of each (a year's worth)
    std::map<std::uint32_t, std::uint64_t> datas_ef;

    // centros: the cost centres of the accounts whose I051 are split by them, "|" around each
    std::unordered_map<std::string, std::string, Hash_Texto, std::equal_to<>> centros_das_contas;
    std::string conta_dos_centros;  // the account of the last I050
    // societario: by account and cost centre ("conta|centro"), the I155 balances with their lines, by
    // the day their I150 starts (initial) or ends (final), and the I355 balances by their I350's day:
    // a chart's worth for each balance period and assessment date
    struct Saldo_Lido {
        Decimal valor;
        std::uint64_t linha = 0;
    };
    using Saldos_Por_Chave = std::unordered_map<std::string, Saldo_Lido, Hash_Texto, std::equal_to<>>;
    std::map<std::uint32_t, Saldos_Por_Chave> iniciais_i155, finais_i155, saldos_i355;
    std::uint32_t inicio_i150_atual = 0, fim_i150_atual = 0, data_i350_atual = 0;
    std::uint32_t inicio_m030 = 0, fim_m030 = 0;  // the current M030's period (0: unknown)
    // expurgo: by account and cost centre ("conta|centro"), the items of the X and F entries summed by
    // quarter and column (X debits, X credits, F debits, F credits), with the line of the last one
    struct Somas_Expurgo {
        Decimal colunas[4][4];
        std::uint64_t linha = 0;
    };
    std::unordered_map<std::string, Somas_Expurgo, Hash_Texto, std::equal_to<>> somas_expurgo;
    int tipo_expurgo = -1, trimestre_expurgo = 0;  // of the current I200: 0 X, 2 F, -1 another
    unsigned trimestres_m030 = 0;                  // the quarters of the current M030, one bit each
    // entidade: the first I051 of each referential entity (the I051 come before M020)
    std::map<std::string, std::uint64_t, std::less<>> entidades_i051;
    // mapeamento: the referential accounts each account's I051 name, "|" around each
    std::unordered_map<std::string, std::string, Hash_Texto, std::equal_to<>> referenciais;
    std::string conta_do_i051;  // the account of the last I050
    // lucro: the net balance of the I355 of each I350 day, with the I350's line (a year's worth)
    struct Liquido {
        std::uint64_t linha = 0;
        Decimal valor;
        bool legivel = true;
        std::uint64_t saldos = 0;
    };
    std::map<std::uint32_t, Liquido> liquidos_i350;
    Liquido* liquido_atual = nullptr;

    // the rules turned off, by their place in the registry
    std::array<bool, Quantas_Regras> desligada{};

    Verificador(Relator& r, const Opcoes& o, Resumo& s);
};


// Whether a rule whose registros (regras.def) say so reads the lines of a register (perfil null: the
// lines that are no register). A word that names nothing reads nothing.
bool Le_Linhas_De(std::string_view registros, const Perfil* perfil);
// Whether each word of registros names lines: "*", "-", "+", "+texto" ... or a register's code.
bool Registros_Validos(std::string_view registros, const Perfis& perfis);

// The required fields the preenchido rule names (formato.cpp) that name no field of their register
// ("I250 HIST"): none, when its table agrees with the rows.
std::vector<std::string> Obrigatorios_Desconhecidos(const Perfis& perfis);

// A balance and its D/C indicator as one signed amount, D up and C down; false when either does not read.
bool Le_Saldo(std::string_view valor, std::string_view indicador, Decimal& d);
// A signed amount as its magnitude and D or C.
void Acrescenta_Saldo(std::string& m, const Decimal& d);

std::string& Nova_Mensagem(Verificador& v);
// A finding about the line numbered linha, about one of its fields or (campo 0) the whole line.
void Reporta(Verificador& v, Id regra, std::uint64_t linha, const Perfil* perfil, int campo);
// The current line's finding.
void Reporta(Verificador& v, Id regra, const Linha& l, int campo = 0);
// The longest piece of a line or field a message quotes.
constexpr size_t Maximo_Citacao = 40;

// A quoted piece of the file: at most Maximo_Citacao bytes, control bytes as \xNN, so that the
// message stays one line.
void Cita(std::string& m, std::string_view texto);
// The quoted field and its length against the field's size: "\"...\" tem N caracteres; o máximo é M".
// Says which lines a count left out, when it left some out: " (a linha N, que não pôde ser lida, não
// foi contada)".
void Explica_Nao_Lidas(std::string& m, const Ocorrencias& n);
// Says which missing register a count that is too high follows from: " (segue da falta do I355
// relatada na linha N)"; tipo empty when the missing ones may be of several types.
void Explica_Faltas(std::string& m, const Ocorrencias& f, std::string_view tipo);
// Says which line right before a finding's line may hold what it misses: " (depois da linha N, que
// não pôde ser lida)", or " (depois da linha N, onde um CR solto une duas linhas)"; nothing when the
// line before read well.
void Explica_Linha_Anterior(std::string& m, const Verificador& v, std::uint64_t linha);
void Cita_Longo_Demais(std::string& m, std::string_view valor, int maximo);
bool So_Digitos(std::string_view t);
// A DDMMAAAA date as AAAAMMDD; false when it is not eight digits naming a real day.
bool Le_Data(std::string_view t, std::uint32_t& aaaammdd);
// AAAAMMDD as DD/MM/AAAA.
void Acrescenta_Data(std::string& m, std::uint32_t data);
// What each indicator validator accepts, for the message.
std::string_view Aceitos(bool (*aceita)(std::string_view));
// Whether the writer's validator accepts the field as it stands in the line.
bool Aceita(const Checagem& checagem, std::string_view valor);

}  // namespace tavrel::verificacao
