// Dates and periods: the file's dates inside 0000's period, the balance periods (I150) covering it,
// and the period within one calendar year.
#include <algorithm>

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"

namespace tavrel::verificacao {

// Compares the field with the closed range v.inicio to v.fim, both as AAAAMMDD integers, so the
// first and last day pass. A date that Le_Data cannot read passes without a message. Callers test
// v.periodo first, because the bounds mean nothing until Regra_Periodo has stored them.
static void Confere_Data(Verificador& v, const Linha& l, int campo) {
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
    if (l.Do_Registro(R0000)) {
        std::uint32_t inicio = 0, fim = 0;
        if (!Le_Data(l.Campo(p.dt_ini_0000), inicio) || !Le_Data(l.Campo(p.dt_fin_0000), fim)) return;
        // An inverted 0000 returns before the assignments below, so v.periodo, v.inicio and v.fim
        // keep what they held.
        if (inicio > fim) {
            Nova_Mensagem(v) += "o período termina antes de começar";
            Reporta(v, Periodo, l, p.dt_fin_0000);
            return;
        }
        // A repeated 0000 turns the flag off, and the rules that depend on one known period then
        // stay quiet.
        v.periodo = v.vezes_0000 <= 1;
        v.inicio = inicio;
        v.fim = fim;
        return;
    }
    if (l.Do_Registro(RI150)) {
        std::uint32_t inicio = 0, fim = 0;
        // Order is judged only when both dates read. With one unreadable, control falls through
        // and the other is still held against 0000's period.
        if (Le_Data(l.Campo(p.dt_ini_i150), inicio) && Le_Data(l.Campo(p.dt_fin_i150), fim) && inicio > fim) {
            Nova_Mensagem(v) += "o período do I150 termina antes de começar";
            Reporta(v, Periodo, l, p.dt_fin_i150);
            return;
        }
        // The order of an I150's own dates needs no 0000, but the range check below does.
        if (!v.periodo) return;
        Confere_Data(v, l, p.dt_ini_i150);
        Confere_Data(v, l, p.dt_fin_i150);
    } else if (v.periodo && l.Do_Registro(RI200)) {
        Confere_Data(v, l, p.dt_lcto);
    } else if (v.periodo && l.Do_Registro(RI350)) {
        Confere_Data(v, l, p.dt_res);
    }
}

// The I050 and I100 come after 0000, whose period is known by then.
void Regra_Alteracao(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa || !v.periodo) return;
    // Whatever is not an I050 is read with the I100 position, so the caller must pass only these
    // two registers.
    const int campo = l.Do_Registro(RI050) ? v.pos.dt_alt_i050 : v.pos.dt_alt_i100;
    std::uint32_t data = 0;
    // Only the upper limit counts: a change dated before the period, or on its last day, is
    // accepted.
    if (!Le_Data(l.Campo(campo), data) || data <= v.fim) return;
    std::string& m = Nova_Mensagem(v);
    m += "DT_ALT ";
    Acrescenta_Data(m, data);
    m += " depois do fim do período do 0000, ";
    Acrescenta_Data(m, v.fim);
    m += ": a alteração vem no máximo no último dia do arquivo";
    Reporta(v, Alteracao, l, campo);
}

namespace {

// The day after AAAAMMDD.
std::uint32_t Dia_Seguinte(std::uint32_t data) {
    // Adds one to the day and carries only if that date does not exist: 20080228 gives 20080229,
    // while 20081231 gives day 32, then month 13, and ends as 20090101.
    std::uint32_t ano = data / 10000, mes = data / 100 % 100, dia = data % 100 + 1;
    if (!Data_Existe(dia, mes, ano)) {
        dia = 1;
        if (++mes > 12) mes = 1, ++ano;
    }
    return (ano * 100 + mes) * 100 + dia;
}


}  // namespace

void Regra_Periodos(Verificador& v, const Linha& l) {
    if (!l.completa || !l.Do_Registro(leiautes::RI150) || !v.periodo) return;
    std::uint32_t inicio = 0, fim = 0;
    if (!Le_Data(l.Campo(v.pos.dt_ini_i150), inicio) || !Le_Data(l.Campo(v.pos.dt_fin_i150), fim) || inicio > fim) return;
    // The first I150 must start with 0000's period, later ones the day after the furthest end so
    // far. After an end of 20080331 the expected start is 20080401: 20080315 overlaps and 20080415
    // leaves a gap.
    const std::uint32_t esperado = v.i150s == 0 ? v.inicio : Dia_Seguinte(v.fim_i150);
    ++v.i150s;
    // Saved before the next line overwrites it, since the message names the previous I150; zero
    // means there was none.
    const std::uint64_t anterior = v.linha_i150;
    v.linha_i150 = l.numero;
    // The maximum keeps a short period nested in an earlier one from pulling the end back: after
    // 20080630, an end of 20080228 leaves 20080630.
    v.fim_i150 = std::max(v.fim_i150, fim);
    // The state is already updated here, so the next I150 is measured against this one whether or
    // not it is reported.
    if (inicio == esperado || inicio < v.inicio || inicio > v.fim) return;  // periodo speaks of dates outside
    std::string& m = Nova_Mensagem(v);
    if (anterior == 0) {
        m += "o primeiro I150 começa em ";
        Acrescenta_Data(m, inicio);
        m += "; os períodos de saldos começam no início do período do 0000, ";
    } else {
        m += inicio < esperado ? "período sobreposto ao do I150 da linha " : "lacuna depois do período do I150 da linha ";
        Acrescenta_Numero(m, anterior);
        m += ": este deveria começar em ";
    }
    Acrescenta_Data(m, esperado);
    Reporta(v, Periodos, l, v.pos.dt_ini_i150);
}

void Fim_Periodos(Verificador& v) {
    // A file with no I150 gets no message here, and an end beyond 0000's is not this check's
    // concern.
    if (v.i150s == 0 || !v.periodo || v.fim_i150 >= v.fim) return;
    std::string& m = Nova_Mensagem(v);
    m += "os períodos de saldos (I150) acabam em ";
    Acrescenta_Data(m, v.fim_i150);
    m += ", antes do fim do período do 0000, ";
    Acrescenta_Data(m, v.fim);
    Reporta(v, Periodos, v.linha_i150, &v.perfis.De(leiautes::RI150), v.pos.dt_fin_i150);
}

namespace {

// 0000's dates when both read and come in order (else data and periodo speak of them).
bool Datas_Do_0000(const Verificador& v, const Linha& l, std::uint32_t& inicio, std::uint32_t& fim) {
    // The tests run left to right and stop at the first failure, so inicio and fim may be only
    // partly filled when this returns false.
    return l.completa && l.Do_Registro(leiautes::R0000) && Le_Data(l.Campo(v.pos.dt_ini_0000), inicio) &&
           Le_Data(l.Campo(v.pos.dt_fin_0000), fim) && inicio <= fim;
}

void Confere_Ano(Verificador& v, const Linha& l, std::uint32_t inicio, std::uint32_t fim) {
    // Dividing AAAAMMDD by 10000 leaves the year: 20081231 gives 2008.
    if (inicio / 10000 == fim / 10000) return;
    std::string& m = Nova_Mensagem(v);
    m += "o período vai de ";
    Acrescenta_Data(m, inicio);
    m += " a ";
    Acrescenta_Data(m, fim);
    m += "; um arquivo cobre um só ano-calendário";
    Reporta(v, Ano, l, v.pos.dt_fin_0000);
}

void Confere_Situacao(Verificador& v, const Linha& l, std::uint32_t inicio, std::uint32_t fim) {
    if (inicio / 10000 != fim / 10000) return;  // ano's finding
    // The remainder by 10000 is month and day, so 20080301 gives 301, not 101, and is reported.
    // Indicators other than "0" allow any start.
    if (l.Campo(v.pos.ind_ini_per) == "0" && inicio % 10000 != 101) {
        std::string& m = Nova_Mensagem(v);
        m += "o período começa em ";
        Acrescenta_Data(m, inicio);
        m += ", mas IND_SIT_INI_PER \"0\" é o início normal, em 1 de janeiro; um início no curso do ano tem o "
             "código do seu evento";
        Reporta(v, Situacao, l, v.pos.dt_ini_0000);
    }
    // Independent of the start check, so one 0000 can receive both messages. Any filled
    // IND_SIT_ESP permits an early end.
    if (l.Campo(v.pos.ind_sit_esp).empty() && fim % 10000 != 1231) {
        std::string& m = Nova_Mensagem(v);
        m += "o período termina em ";
        Acrescenta_Data(m, fim);
        m += " sem IND_SIT_ESP; só um evento (cisão, fusão, incorporação, extinção) o encerra antes de 31 de dezembro";
        Reporta(v, Situacao, l, v.pos.dt_fin_0000);
    }
}

}  // namespace

// 0000's period, read once for ano and situacao.
void Regra_Ano(Verificador& v, const Linha& l) {
    std::uint32_t inicio = 0, fim = 0;
    if (!Datas_Do_0000(v, l, inicio, fim)) return;
    Confere_Ano(v, l, inicio, fim);
    Confere_Situacao(v, l, inicio, fim);
}

}  // namespace tavrel::verificacao
