// Code tables: coded fields against the values their tables allow.

#include <algorithm>

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"
#include "escrita/validadores.h"
#include "verificacao/tabelas.h"

namespace tavrel::verificacao {

void Regra_Indicador(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Indicador)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        std::string& m = Nova_Mensagem(v);
        if (!c.constante.empty()) {
            if (valor == c.constante) continue;
            Cita(m, valor);
            m += " não é ";
            m += c.constante;
        } else if (valor.size() > static_cast<size_t>(c.tamanho)) {
            Cita_Longo_Demais(m, valor, c.tamanho);
        } else {
            const Checagem* recusou = nullptr;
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

// The state registration by its unit's own form and check digits, as the writer's vInscEst reads
// it: empty, "ISENTO" or a unit that is none of the 27 pass (the UF is indicador's finding).
void Regra_Inscricao(Verificador& v, const Linha& l) {
    if (!l.completa || !l.Do_Registro(leiautes::R0000)) return;
    const std::string_view ie = l.Campo(v.pos.ie), uf = l.Campo(v.pos.uf);
    if (ie.empty() || vInscEst(ie, uf)) return;
    std::string& m = Nova_Mensagem(v);
    Cita(m, ie);
    m += " não é uma inscrição estadual válida para a UF ";
    Cita(m, uf);
    m += ": forma ou dígitos verificadores errados";
    Reporta(v, Inscricao, l, v.pos.ie);
}

void Regra_Municipio(Verificador& v, const Linha& l) {
    if (!l.completa || v.opcoes.municipios == nullptr || !l.Do_Registro(leiautes::R0000)) return;
    for (const Info_Campo& c : l.perfil->campos) {
        if (!c.municipio) continue;
        const std::string_view valor = l.Campo(c.numero);
        if (valor.empty() || !So_Digitos(valor) || Municipio_Listado(*v.opcoes.municipios, valor)) continue;
        std::string& m = Nova_Mensagem(v);
        Cita(m, valor);
        m += " não está na lista de municípios";
        Reporta(v, Municipio, l, c.numero);
    }
}

namespace {

// Whether the writer's own validator refuses the field: then it is indicador's finding already.
bool Recusado_Pelo_Validador(const Linha& l, int campo) {
    for (const Checagem* checagem : l.perfil->campos[static_cast<size_t>(campo - 2)].checagens) {
        if (checagem != nullptr && !Aceita(*checagem, l.Campo(campo))) return true;
    }
    return false;
}

// The field's code against its official table, for 0000's period (the period is not known before
// 0000 reads: then a code of the table in any of its versions passes).
void Confere_Tabela(Verificador& v, const Linha& l, int campo, const Tabela_Oficial& tabela, std::string_view nome) {
    if (Recusado_Pelo_Validador(l, campo)) return;
    const std::string_view codigo = l.Campo(campo);
    const std::uint32_t inicio = v.periodo ? v.inicio : 0, fim = v.periodo ? v.fim : 0;
    const Validade validade = tabela.Consulta(codigo, inicio, fim);
    if (validade == Validade::Valido) return;
    std::string& m = Nova_Mensagem(v);
    Cita(m, codigo);
    m += validade == Validade::Ausente ? " não está na tabela de " : " não vale no período do arquivo, pela tabela de ";
    m += nome;
    m += " (";
    m += tabela.arquivo;
    m += ')';
    Reporta(v, Tabela, l, campo);
}

}  // namespace

void Regra_Tabela(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa || v.opcoes.tabelas == nullptr) return;
    const Tabelas_Oficiais& t = *v.opcoes.tabelas;
    const auto& p = v.pos;
    const Leiaute& r = *l.perfil->leiaute;
    if (&r == &R0000) {
        Confere_Tabela(v, l, p.uf, t.uf, "unidades da federação");
        if (!l.Campo(p.ind_sit_esp).empty())
            Confere_Tabela(v, l, p.ind_sit_esp, t.situacao_especial, "situações especiais");
        Confere_Tabela(v, l, p.ind_ini_per, t.indicador_inicio_periodo, "indicadores de início de período");
    } else if (&r == &RI050) {
        Confere_Tabela(v, l, p.cod_nat_i050, t.natureza_conta, "naturezas de conta");
    } else if (&r == &RI051) {
        Confere_Tabela(v, l, p.cod_ent_ref, t.entidade_plano_referencial, "entidades responsáveis pelo plano referencial");
    } else if (&r == &RJ930) {
        Confere_Tabela(v, l, p.cod_assin, t.qualificacao_assinante, "qualificações de assinante");
    }
}

// An I051 maps its account to an account of the referential chart its entity keeps: the Receita's
// (10) or the Banco Central's Cosif (20). The mapping feeds balances and results into the chart's
// lines, so it must name an analytic account that exists in the file's period. An entity of
// neither chart is tabela's finding.
void Regra_Referencial(Verificador& v, const Linha& l) {
    if (!l.completa || v.opcoes.tabelas == nullptr || !l.Do_Registro(leiautes::RI051)) return;
    const Tabelas_Oficiais& t = *v.opcoes.tabelas;
    const std::string_view entidade = l.Campo(v.pos.cod_ent_ref);
    const Tabela_Oficial* plano = entidade == "10"   ? &t.plano_referencial_pj_geral
                                  : entidade == "20" ? &t.plano_referencial_cosif
                                                     : nullptr;
    if (plano == nullptr) return;
    const int campo = v.pos.cod_cta_ref_i051;
    const std::string_view codigo = l.Campo(campo);
    if (codigo.empty()) return;  // a required field left empty: preenchido's finding
    // Before 0000 has given the period, a code of the chart in any of its versions passes.
    const std::uint32_t inicio = v.periodo ? v.inicio : 0, fim = v.periodo ? v.fim : 0;
    const Vigencia* linha = nullptr;
    const Validade validade = plano->Consulta(codigo, inicio, fim, &linha);
    if (validade == Validade::Valido && linha->analitica) return;
    std::string& m = Nova_Mensagem(v);
    Cita(m, codigo);
    if (validade == Validade::Ausente) {
        m += " não está no plano referencial da entidade ";
    } else if (validade == Validade::Fora_Da_Vigencia) {
        m += " não vale no período do arquivo, pelo plano referencial da entidade ";
    } else {
        m += " é conta sintética do plano referencial da entidade ";
    }
    m += entidade;
    m += " (";
    m += plano->arquivo;
    m += ')';
    if (validade == Validade::Valido) m += ": o I051 aponta uma conta analítica";
    Reporta(v, Referencial, l, campo);
}

namespace {

// Whether the field is too long, or the writer's validator refuses it: then indicador or tamanho has
// reported it.
bool Recusado_Pelo_Escritor(const Linha& l, int campo) {
    const Info_Campo& c = l.perfil->campos[static_cast<size_t>(campo - 2)];
    return l.Campo(campo).size() > static_cast<size_t>(c.tamanho) || Recusado_Pelo_Validador(l, campo);
}

template <size_t N>
bool Um_De(std::string_view valor, const std::string_view (&codigos)[N]) {
    return std::find(std::begin(codigos), std::end(codigos), valor) != std::end(codigos);
}

}  // namespace

// The tables the layout lists itself, with no official file behind them. The writer's validators
// read these fields loosely (the entry type once its punctuation is dropped, any two characters as
// the qualification), so a value they let through can still be outside the table.
void Regra_Codigo(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    static constexpr std::string_view Tipos_Lancamento[] = {"X", "F", "TR", "TF", "TS", "EF", "IF", "IS"};
    static constexpr std::string_view Qualificacoes[] = {"00", "10", "20"};
    const Posicoes& p = v.pos;
    if (l.Do_Registro(RI200)) {
        const std::string_view tipo = l.Campo(p.ind_lcto);
        if (Um_De(tipo, Tipos_Lancamento) || Recusado_Pelo_Escritor(l, p.ind_lcto)) return;
        std::string& m = Nova_Mensagem(v);
        Cita(m, tipo);
        m += " não é um tipo de lançamento do FCONT: X, F, TR, TF, TS, EF, IF ou IS";
        Reporta(v, Codigo, l, p.ind_lcto);
        return;
    }
    if (!l.Do_Registro(RM020)) return;
    const std::string_view quali = l.Campo(p.quali_pj);
    if (!Um_De(quali, Qualificacoes) && !Recusado_Pelo_Escritor(l, p.quali_pj)) {
        std::string& m = Nova_Mensagem(v);
        Cita(m, quali);
        m += " não é uma qualificação da pessoa jurídica: 00 (plano da SUSEP), 10 (PJ em geral) ou 20 (Cosif)";
        Reporta(v, Codigo, l, p.quali_pj);
    }
    // One code a quarter, when filled (when it must be is unsettled).
    const std::string_view vetor = l.Campo(p.form_trib_tri);
    if (vetor.empty() || Recusado_Pelo_Escritor(l, p.form_trib_tri)) return;
    std::string& m = Nova_Mensagem(v);
    if (vetor.size() != 4) {
        Cita(m, vetor);
        m += " tem ";
        Acrescenta_Numero(m, vetor.size());
        m += vetor.size() == 1 ? " posição" : " posições";
        m += "; são 4, uma por trimestre";
    } else {
        const size_t fora = vetor.find_first_not_of("01234");
        if (fora == std::string_view::npos) return;
        Cita(m, vetor);
        m += ": a posição do trimestre ";
        Acrescenta_Numero(m, fora + 1);
        m += " não é 0, 1, 2, 3 nem 4";
    }
    Reporta(v, Codigo, l, p.form_trib_tri);
}

void Regra_Uf_Municipio(Verificador& v, const Linha& l) {
    static constexpr std::pair<std::string_view, std::string_view> Estados[] = {
        {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
        {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
        {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
        {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"},
    };
    if (!l.completa || !l.Do_Registro(leiautes::R0000)) return;
    const std::string_view uf = l.Campo(v.pos.uf), municipio = l.Campo(v.pos.cod_mun);
    if (municipio.size() != 7 || !So_Digitos(municipio)) return;  // numero and municipio speak of it
    for (const auto& [sigla, codigo] : Estados) {
        if (sigla != uf) continue;
        if (municipio.substr(0, 2) == codigo) return;
        std::string& m = Nova_Mensagem(v);
        m += "município ";
        Cita(m, municipio);
        m += " não é da UF ";
        Cita(m, uf);
        m += ", cujo código IBGE é ";
        m += codigo;
        Reporta(v, Uf_Municipio, l, v.pos.cod_mun);
        return;
    }
}

// QUALI_PJ says whose referential chart the company maps to: the Receita's for companies in general
// (10), the Banco Central's Cosif (20). The I051 come before M020 and are judged at it.
void Regra_Entidade(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    if (l.Do_Registro(leiautes::RI051)) {
        const std::string_view entidade = l.Campo(v.pos.cod_ent_ref);
        if (entidade != "10" && entidade != "20") return;  // another entity is tabela's
        if (!v.entidades_i051.contains(entidade)) v.entidades_i051.emplace(std::string(entidade), l.numero);
        return;
    }
    const std::string_view quali = l.Campo(v.pos.quali_pj);
    if (quali != "10" && quali != "20") return;  // 00 has no I051 (obrigatorio), others are codigo's
    for (const auto& [entidade, linha] : v.entidades_i051) {
        if (entidade == quali) continue;
        std::string& m = Nova_Mensagem(v);
        m += "QUALI_PJ ";
        Cita(m, quali);
        m += quali == "10" ? " (PJ em geral) mapeia para o plano referencial da Receita (COD_ENT_REF 10)"
                           : " (Cosif) mapeia para o plano do Banco Central (COD_ENT_REF 20)";
        m += ", mas o I051 da linha ";
        Acrescenta_Numero(m, linha);
        m += " tem COD_ENT_REF ";
        Cita(m, entidade);
        Reporta(v, Entidade, l, v.pos.quali_pj);
    }
}

}  // namespace tavrel::verificacao
