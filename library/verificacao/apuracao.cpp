// Assessment and taxation: M020's parameters, its M030 periods, the I350 assessment dates, and the
// kind of bookkeeping (original or rectifying).
#include <algorithm>

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"

namespace tavrel::verificacao {

void Regra_Retificadora(Verificador& v, const Linha& l) {
    if (!l.completa || !l.Do_Registro(leiautes::RM020)) return;
    const std::string_view tipo = l.Campo(v.pos.tipo_escrit);
    const bool recibo = !l.Campo(v.pos.nro_rec_anterior).empty();
    if (tipo == "1" && !recibo) {
        Nova_Mensagem(v) += "escrituração retificadora (TIPO_ESCRIT 1) sem o número do recibo anterior";
    } else if (tipo == "0" && recibo) {
        Nova_Mensagem(v) += "número de recibo anterior numa escrituração original (TIPO_ESCRIT 0); só a retificadora o tem";
    } else {
        return;
    }
    Reporta(v, Retificadora, l, v.pos.nro_rec_anterior);
}

namespace {

// The quarters (1 to 4) that 0000's period touches, as bits 0 to 3.
std::uint32_t Trimestres_Do_Periodo(const Verificador& v) {
    if (!v.periodo || v.inicio / 10000 != v.fim / 10000) return 0;
    std::uint32_t bits = 0;
    for (std::uint32_t t = (v.inicio / 100 % 100 - 1) / 3; t <= (v.fim / 100 % 100 - 1) / 3 && t < 4; ++t) bits |= 1u << t;
    return bits;
}

}  // namespace

void Regra_Apuracao(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    if (l.Do_Registro(RM020)) {
        const std::string_view forma = l.Campo(v.pos.form_apur);
        v.forma_apuracao = forma == "A" || forma == "T" ? forma[0] : 0;
        return;
    }
    if (!l.Do_Registro(RM030) || v.forma_apuracao == 0) return;
    v.ultima_m030 = l.numero;
    const std::string_view per = l.Campo(v.pos.ind_per);
    std::string& m = Nova_Mensagem(v);
    if (v.forma_apuracao == 'A') {
        if (per != "A00") {
            m += "IND_PER ";
            Cita(m, per);
            m += " na apuração anual (FORM_APUR \"A\" no M020): o período é A00";
        } else if (v.trimestres_vistos & 16u) {
            m += "segundo M030 A00; a apuração anual tem um só";
        } else {
            v.trimestres_vistos |= 16u;
            return;
        }
    } else {
        const int t = per.size() == 3 && per[0] == 'T' && per[1] == '0' && per[2] >= '1' && per[2] <= '4' ? per[2] - '0' : 0;
        const std::uint32_t do_periodo = Trimestres_Do_Periodo(v);
        if (t == 0) {
            m += "IND_PER ";
            Cita(m, per);
            m += " na apuração trimestral (FORM_APUR \"T\" no M020): os períodos são T01 a T04";
        } else if (v.trimestres_vistos & (1u << (t - 1))) {
            m += "trimestre ";
            Cita(m, per);
            m += " repetido";
        } else if (t < v.ultimo_trimestre) {
            m += "trimestre ";
            Cita(m, per);
            m += " depois de um posterior; os M030 vêm em ordem";
            v.trimestres_vistos |= 1u << (t - 1);
        } else if (do_periodo != 0 && !(do_periodo & (1u << (t - 1)))) {
            m += "trimestre ";
            Cita(m, per);
            m += " fora do período do 0000";
            v.trimestres_vistos |= 1u << (t - 1);
        } else {
            v.trimestres_vistos |= 1u << (t - 1);
            v.ultimo_trimestre = t;
            return;
        }
    }
    Reporta(v, Apuracao, l, v.pos.ind_per);
}

void Fim_Apuracao(Verificador& v) {
    // No M030 at all is obrigatorio's finding.
    if (v.forma_apuracao != 'T' || v.ultima_m030 == 0) return;
    const std::uint32_t faltam = Trimestres_Do_Periodo(v) & ~v.trimestres_vistos;
    if (faltam == 0) return;
    std::string& m = Nova_Mensagem(v);
    m += "apuração trimestral sem o M030 de";
    for (int t = 0; t < 4; ++t) {
        if (!(faltam & (1u << t))) continue;
        m += " T0";
        m += static_cast<char>('1' + t);
    }
    m += ", trimestre do período do 0000";
    Reporta(v, Apuracao, v.ultima_m030, &v.perfis.De(leiautes::RM030), 0);
}

namespace {

// The last day of quarter t (1 to 4) of a year, as AAAAMMDD.
std::uint32_t Fim_Do_Trimestre(std::uint32_t ano, int t) {
    static constexpr std::uint32_t Fins[] = {331, 630, 930, 1231};
    return ano * 10000 + Fins[t - 1];
}

// When the period of an assessment ends: a quarter's last day, or 0000's end if that comes first
// (an event closes the period).
std::uint32_t Fim_Da_Apuracao(const Verificador& v, int trimestre) {
    return std::min(Fim_Do_Trimestre(v.inicio / 10000, trimestre), v.fim);
}

// Whether an I350 may fall on the day: the assessment dates of M020's FORM_APUR.
bool Data_De_Apuracao(const Verificador& v, char forma, std::uint32_t data) {
    if (forma == 'A') return data == v.fim;
    const std::uint32_t trimestres = Trimestres_Do_Periodo(v);
    if (trimestres == 0) return true;  // a period across years is ano's finding
    for (int t = 1; t <= 4; ++t) {
        if ((trimestres & (1u << (t - 1))) && data == Fim_Da_Apuracao(v, t)) return true;
    }
    return false;
}

void Confere_I350(Verificador& v, char forma, std::uint32_t data, std::uint64_t linha) {
    if (Data_De_Apuracao(v, forma, data)) return;
    std::string& m = Nova_Mensagem(v);
    m += "DT_RES ";
    Acrescenta_Data(m, data);
    if (forma == 'A') {
        m += " não é a data da apuração anual (FORM_APUR \"A\" no M020), o fim do período do 0000, ";
        Acrescenta_Data(m, v.fim);
    } else {
        m += " não é data de apuração trimestral (FORM_APUR \"T\" no M020): o último dia de um trimestre do período";
    }
    Reporta(v, Encerramento, linha, &v.perfis.De(leiautes::RI350), v.pos.dt_res);
}

// M020's FORM_TRIB_TRI when it reads: four codes 0 to 4 (else codigo speaks of it).
bool Vetor_Legivel(std::string_view vetor) {
    return vetor.size() == 4 && vetor.find_first_not_of("01234") == std::string_view::npos;
}

void Confere_Tributacao(Verificador& v, const Linha& l) {
    if (l.Campo(v.pos.form_apur) != "A") return;
    const std::string_view forma = l.Campo(v.pos.form_tribut), vetor = l.Campo(v.pos.form_trib_tri);
    if (forma == "3" || forma == "4") {
        std::string& m = Nova_Mensagem(v);
        m += "FORM_TRIBUT ";
        Cita(m, forma);
        m += " é só da apuração trimestral, e FORM_APUR é \"A\" (anual)";
        Reporta(v, Tributacao, l, v.pos.form_tribut);
    }
    if (!Vetor_Legivel(vetor)) return;
    const size_t trimestral = vetor.find_first_of("34");
    if (trimestral == std::string_view::npos) return;
    std::string& m = Nova_Mensagem(v);
    Cita(m, vetor);
    m += ": o código ";
    m += vetor[trimestral];
    m += " do trimestre ";
    Acrescenta_Numero(m, trimestral + 1);
    m += " é só da apuração trimestral, e FORM_APUR é \"A\" (anual)";
    Reporta(v, Tributacao, l, v.pos.form_trib_tri);
}

void Confere_Trimestres(Verificador& v, const Linha& l) {
    const std::string_view vetor = l.Campo(v.pos.form_trib_tri);
    if (!Vetor_Legivel(vetor)) return;
    // The quarter codes each taxation form admits: real (1); arbitrated (2) where the form has it;
    // presumed (3) and inactive (4) in the forms of quarterly assessment.
    static constexpr std::string_view Admitidos[] = {"1", "12", "134", "1234"};
    const std::string_view forma = l.Campo(v.pos.form_tribut);
    const bool anual = l.Campo(v.pos.form_apur) == "A";
    const std::uint32_t do_periodo = Trimestres_Do_Periodo(v);
    for (size_t t = 0; t < 4; ++t) {
        const char c = vetor[t];
        std::string& m = Nova_Mensagem(v);
        Cita(m, vetor);
        m += ": o trimestre ";
        Acrescenta_Numero(m, t + 1);
        const bool dentro = (do_periodo & (1u << t)) != 0;
        if (do_periodo != 0 && dentro && c == '0') {
            m += " está no período do 0000 e tem 0 (sem escrituração)";
        } else if (do_periodo != 0 && !dentro && c != '0') {
            m += " está fora do período do 0000 e não tem 0";
        } else if (c == '0' || (anual && (c == '3' || c == '4'))) {  // the latter: tributacao's
            continue;
        } else if (forma.size() == 1 && forma[0] >= '1' && forma[0] <= '4' &&
                   Admitidos[forma[0] - '1'].find(c) == std::string_view::npos) {
            m += " tem o código ";
            m += c;
            m += ", que FORM_TRIBUT ";
            Cita(m, forma);
            m += " não admite";
        } else {
            continue;
        }
        Reporta(v, Trimestres, l, v.pos.form_trib_tri);
        return;
    }
}

void Confere_Arbitrado(Verificador& v, const Linha& l) {
    const std::string_view forma = l.Campo(v.pos.form_tribut), trimestres = l.Campo(v.pos.trim_luc_arb);
    std::string& m = Nova_Mensagem(v);
    if ((forma == "2" || forma == "4") && trimestres.empty()) {
        m += "FORM_TRIBUT ";
        Cita(m, forma);
        m += " tem lucro arbitrado, mas não diz em que trimestres";
    } else if ((forma == "1" || forma == "3") && !trimestres.empty()) {
        m += "trimestres de lucro arbitrado com FORM_TRIBUT ";
        Cita(m, forma);
        m += ", que não o tem";
    } else if (!trimestres.empty() && trimestres.size() < 4) {  // a longer one is tamanho's
        Cita(m, trimestres);
        m += " tem ";
        Acrescenta_Numero(m, trimestres.size());
        m += trimestres.size() == 1 ? " posição" : " posições";
        m += "; são 4, uma por trimestre";
    } else {
        return;
    }
    Reporta(v, Arbitrado, l, v.pos.trim_luc_arb);
}

}  // namespace

// M020's taxation parameters, read once for tributacao, trimestres and arbitrado: each line passes
// every rule of the registry, and these three only ever look at M020.
void Regra_Tributacao(Verificador& v, const Linha& l) {
    if (!l.completa || !l.Do_Registro(leiautes::RM020)) return;
    Confere_Tributacao(v, l);
    Confere_Trimestres(v, l);
    Confere_Arbitrado(v, l);
}

namespace {

// A file without any I350 is not judged: the register is conditional, and which files must carry it
// is unsettled; one that has them has them on every assessment date.
void Confere_Resultado(Verificador& v, const Linha& l) {
    if (!v.periodo || !v.datas_i350_conferidas || v.datas_i350.empty()) return;
    const std::string_view per = l.Campo(v.pos.ind_per);
    std::uint32_t fim = 0;
    if (v.forma_apuracao == 'A' && per == "A00") {
        fim = v.fim;
    } else if (v.forma_apuracao == 'T' && per.size() == 3 && per[0] == 'T' && per[1] == '0' && per[2] >= '1' &&
               per[2] <= '4' && (Trimestres_Do_Periodo(v) & (1u << (per[2] - '1')))) {
        fim = Fim_Da_Apuracao(v, per[2] - '0');
    } else {
        return;  // apuracao speaks of codes that do not fit
    }
    if (v.datas_i350.contains(fim)) return;
    std::string& m = Nova_Mensagem(v);
    m += "nenhum I350 em ";
    Acrescenta_Data(m, fim);
    m += ", o fim deste período de apuração: os saldos de resultado antes do encerramento vêm na data de cada apuração";
    Reporta(v, Resultado, l, v.pos.ind_per);
}

}  // namespace

// The assessment dates, for encerramento (the I350 judged once M020 tells the assessment) and
// resultado (each M030 against the I350).
void Regra_Encerramento(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    if (l.Do_Registro(RM030)) {
        Confere_Resultado(v, l);
        return;
    }
    const char forma = v.datas_i350_conferidas ? v.forma_apuracao : 0;
    if (l.Do_Registro(RI350)) {
        std::uint32_t data = 0;
        if (!v.periodo || !Le_Data(l.Campo(v.pos.dt_res), data) || data < v.inicio || data > v.fim) return;
        // Within 0000's period, so a year's worth of days at most.
        if (v.datas_i350.emplace(data, l.numero).second && forma != 0) Confere_I350(v, forma, data, l.numero);
        return;
    }
    // The I350 come before M020: they are judged once it says how the company assesses (apuracao,
    // which runs before, has read its FORM_APUR).
    if (!l.Do_Registro(RM020) || v.datas_i350_conferidas || !v.periodo || v.forma_apuracao == 0) return;
    v.datas_i350_conferidas = true;
    for (const auto& [data, linha] : v.datas_i350) Confere_I350(v, v.forma_apuracao, data, linha);
}

// The closing entries of the tax result (EF) fall on an assessment date. The I350 and M020 come after
// the entries, so their days are judged when the file ends.
void Regra_Lancamentoef(Verificador& v, const Linha& l) {
    std::uint32_t data = 0;
    if (!l.completa || l.Campo(v.pos.ind_lcto) != "EF" || !Le_Data(l.Campo(v.pos.dt_lcto), data)) return;
    v.datas_ef.emplace(data, l.numero);  // within a year's days, or periodo speaks of it
}

void Fim_Lancamentoef(Verificador& v) {
    for (const auto& [data, linha] : v.datas_ef) {
        if (v.datas_i350.contains(data)) continue;
        if (v.periodo && v.forma_apuracao != 0 && Data_De_Apuracao(v, v.forma_apuracao, data)) continue;
        if (!v.periodo || v.forma_apuracao == 0) {
            if (v.datas_i350.empty()) continue;  // no assessment date is known: nothing to compare with
        }
        std::string& m = Nova_Mensagem(v);
        m += "lançamento de encerramento (EF) em ";
        Acrescenta_Data(m, data);
        m += ", que não é data de apuração: nenhum I350 nessa data, nem um período de apuração do M020 termina nela";
        Reporta(v, Lancamentoef, linha, &v.perfis.De(leiautes::RI200), v.pos.dt_lcto);
    }
}

// The period's profit or loss is the net of the result balances before closing on its last day.
void Regra_Lucro(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.Do_Registro(RI350)) {
        std::uint32_t data = 0;
        v.liquido_atual = nullptr;
        if (!l.completa || !Le_Data(l.Campo(v.pos.dt_res), data) || !v.periodo || data < v.inicio || data > v.fim) return;
        auto [onde, novo] = v.liquidos_i350.try_emplace(data);
        if (novo) onde->second.linha = l.numero;
        v.liquido_atual = &onde->second;
        return;
    }
    if (l.Do_Registro(RI355)) {
        if (v.liquido_atual == nullptr) return;
        Decimal saldo;
        ++v.liquido_atual->saldos;
        if (!l.completa || !Le_Saldo(l.Campo(v.pos.vl_cta_i355), l.Campo(v.pos.ind_dc_i355), saldo)) {
            v.liquido_atual->legivel = false;
        } else {
            Soma(v.liquido_atual->valor, saldo);
        }
        return;
    }
    v.liquido_atual = nullptr;
    Decimal lucro;
    if (!l.completa || !v.periodo || !Le_Saldo(l.Campo(v.pos.vl_luc_liq), l.Campo(v.pos.ind_luc_liq), lucro)) return;
    const std::string_view per = l.Campo(v.pos.ind_per);
    std::uint32_t fim = 0;
    if (per == "A00") {
        fim = v.fim;
    } else if (per.size() == 3 && per[0] == 'T' && per[1] == '0' && per[2] >= '1' && per[2] <= '4') {
        fim = Fim_Da_Apuracao(v, per[2] - '0');
    } else {
        return;
    }
    const auto achado = v.liquidos_i350.find(fim);
    // A missing I350 is resultado's finding, one without I355 obrigatorio's.
    if (achado == v.liquidos_i350.end() || !achado->second.legivel || achado->second.saldos == 0) return;
    const Decimal& liquido = achado->second.valor;
    if (liquido == lucro) return;
    std::string& m = Nova_Mensagem(v);
    m += "VL_LUC_LIQ ";
    Acrescenta_Saldo(m, lucro);
    m += " difere do líquido dos I355 do I350 da linha ";
    Acrescenta_Numero(m, achado->second.linha);
    m += " (";
    Acrescenta_Data(m, fim);
    m += "): ";
    Acrescenta_Saldo(m, liquido);
    Reporta(v, Lucro, l, v.pos.vl_luc_liq);
}

}  // namespace tavrel::verificacao
