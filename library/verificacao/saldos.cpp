// Balances and counts: the closings' and 9900's counts, an entry's items against its amount, a
// balance against its movements, and each period's opening balances against the previous period's.
#include <algorithm>

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"

namespace tavrel::verificacao {

// The count in a closing register's field; false when it is not a number (numero reports that).
static bool Le_Contagem(std::string_view t, std::uint64_t& n) {
    // Nineteen digits is the longest count that cannot overflow: 9999999999999999999 is below the
    // 64-bit limit of 18446744073709551615, while some numbers of twenty digits are not. On false,
    // n keeps what the caller had in it.
    if (t.empty() || t.size() > 19 || !So_Digitos(t)) return false;
    n = 0;
    for (const char c : t) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
}

// Compares the count a closing declares with the one kept while reading, and is silent when they
// agree or the field cannot be read. Missing lines are offered as an explanation only for a
// declared count that is too high: 12 declared against 10 read may mean two lines lost, but 8
// declared against 10 cannot.
static void Confere_Contagem(Verificador& v, const Linha& l, std::uint64_t esperado, std::string_view o_que,
                             const Ocorrencias& nao_lidas, const Ocorrencias& faltas) {
    std::uint64_t n = 0;
    if (!Le_Contagem(l.Campo(v.pos.qtd_lin), n) || n == esperado) return;
    std::string& m = Nova_Mensagem(v);
    Acrescenta_Numero(m, n);
    m += " linhas informadas; ";
    m += o_que;
    m += " tem ";
    Acrescenta_Numero(m, esperado);
    Explica_Nao_Lidas(m, nao_lidas);
    if (n > esperado) Explica_Faltas(m, faltas, {});
    Reporta(v, Totais, l, v.pos.qtd_lin);
}

// Closings are judged as they arrive, against the counts v holds at that line. A 9900 is only
// recorded here, because the registers it totals may still have lines to come; Fim_Totais compares
// it.
void Regra_Totais(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    const Perfil& p = *l.perfil;
    const std::string_view codigo = p.leiaute->codigo;
    // The first character of the code names the block, so I990 is described as "o bloco I". 9990
    // is kept out because its block is not yet complete when it is read.
    if (p.fechamento && codigo != "9990") {
        std::string o_que = "o bloco ";
        o_que += codigo[0];
        const Estado_Bloco& b = v.blocos[static_cast<size_t>(p.bloco)];
        Confere_Contagem(v, l, b.linhas, o_que, b.nao_lidas, b.faltas);
    } else if (codigo == "9990") {
        // The 9999 that must follow is one of block 9's lines.
        Confere_Contagem(v, l, v.blocos[4].linhas + 1, "o bloco 9 (com o 9999)", v.blocos[4].nao_lidas, v.blocos[4].faltas);
    } else if (codigo == "9999") {
        Confere_Contagem(v, l, v.resumo.linhas, "o arquivo", {}, v.faltas);  // every line counts there
    } else if (l.Do_Registro(leiautes::R9900)) {
        // Noted before any check, so that even a 9900 of an unknown register can serve as the
        // place where Fim_Totais reports a missing one.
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
        Verificador::Total_9900& t = v.totais_9900[static_cast<size_t>(totalizado->slot)];
        // A line number of 0 means no 9900 has been seen for this register. A second one is
        // reported and dropped, so the first stays the one compared at the end.
        if (t.linha != 0) {
            m += "segundo 9900 do ";
            m += totalizado->leiaute->codigo;
            m += "; o primeiro está na linha ";
            Acrescenta_Numero(m, t.linha);
            Reporta(v, Totais, l, v.pos.reg_blc);
            return;
        }
        t.linha = l.numero;
        // With an unreadable count the line stays recorded but legivel is false: Fim_Totais then
        // neither calls the 9900 missing nor compares its number.
        t.legivel = Le_Contagem(l.Campo(v.pos.qtd_reg_blc), t.quantidade);
    }
}

// Sets each known register's lines against its 9900, and has to run after the last line, when
// por_tipo is final. With 40 lines of I250, no 9900 gives a missing one and a 9900 of 41 gives a
// mismatch; with no I250 at all, any 9900 for it is reported as being of an absent register.
void Fim_Totais(Verificador& v) {
    const auto& todos = v.perfis.todos;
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
            // A missing 9900 has no line of its own, so the finding goes to the last 9900 or, with
            // none in the file, to the last line. The floor of 1 keeps a line number of 0 out of
            // the report.
            Reporta(v, Totais, std::max<std::uint64_t>(v.ultima_9900 != 0 ? v.ultima_9900 : v.resumo.linhas, 1),
                    nullptr, 0);
        } else if (n == 0) {
            m += "9900 de um registro ausente do arquivo: ";
            m += p.leiaute->codigo;
            Explica_Nao_Lidas(m, v.nao_lidas_por_tipo[static_cast<size_t>(p.slot)]);
            Explica_Faltas(m, v.faltas_por_tipo[static_cast<size_t>(p.slot)], p.leiaute->codigo);
            Reporta(v, Totais, t.linha, &p9900, v.pos.reg_blc);
        } else if (t.legivel && t.quantidade != n) {
            Acrescenta_Numero(m, t.quantidade);
            m += " linhas informadas para o ";
            m += p.leiaute->codigo;
            m += "; o arquivo tem ";
            Acrescenta_Numero(m, n);
            Explica_Nao_Lidas(m, v.nao_lidas_por_tipo[static_cast<size_t>(p.slot)]);
            if (t.quantidade > n) Explica_Faltas(m, v.faltas_por_tipo[static_cast<size_t>(p.slot)], p.leiaute->codigo);
            Reporta(v, Totais, t.linha, &p9900, v.pos.qtd_reg_blc);
        }
    }
}

// Judges the open entry once its items are all in, and gives at most one finding for it. Clearing
// aberto first makes a second call harmless, so both the next register and the end of the file may
// call it.
static void Fecha_Lancamento(Verificador& v) {
    auto& e = v.lancamento;
    if (!e.aberto) return;
    e.aberto = false;
    const Perfil& p = v.perfis.De(leiautes::RI200);
    if (e.partidas == 0) {
        Nova_Mensagem(v) += "I200 sem nenhuma partida (I250): um lançamento debita e credita";
        Reporta(v, Lancamento, e.linha, &p, 0);
        return;
    }
    // One item that could not be read leaves the sums incomplete, and comparing them would report
    // a difference that may not exist.
    if (!e.legivel) return;
    if (!(e.debitos == e.creditos)) {
        std::string& m = Nova_Mensagem(v);
        m += "as partidas não fecham: débitos ";
        Acrescenta_Modulo(m, e.debitos);
        m += ", créditos ";
        Acrescenta_Modulo(m, e.creditos);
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

// Follows an entry across lines: I200 opens it, each I250 adds to one side, and any other register
// except I256 closes it. It must therefore see every line, in file order, and not just those of
// the entry.
void Regra_Lancamento(Verificador& v, const Linha& l) {
    using namespace leiautes;
    auto& e = v.lancamento;
    if (l.Do_Registro(RI250)) {
        if (!e.aberto) return;  // hierarquia reports it
        ++e.partidas;
        Decimal valor;
        const std::string_view natureza = l.Campo(v.pos.ind_dc);
        // The item has already been counted in partidas, so an entry whose only item is unreadable
        // is not reported as having none.
        if (!l.completa || !Le_Decimal(l.Campo(v.pos.vl_dc), valor) || (natureza != "D" && natureza != "C")) {
            e.legivel = false;
            return;
        }
        Soma(natureza == "D" ? e.debitos : e.creditos, valor);
        return;
    }
    // An I256 may stand between two items of the same entry, so it must not close it.
    if (l.Do_Registro(RI256)) return;
    // Comes before the reset below, because the next I200 is itself what closes the previous
    // entry.
    Fecha_Lancamento(v);
    if (!l.Do_Registro(RI200)) return;
    e = {};
    e.aberto = true;
    e.linha = l.numero;
    e.legivel = l.completa;
    // Kept apart from legivel: an unreadable VL_LCTO still lets debits be compared with credits.
    e.valor_legivel = l.completa && Le_Decimal(l.Campo(v.pos.vl_lcto), e.valor);
}

// The last entry has no following register to close it when the file ends on its items.
void Fim_Lancamento(Verificador& v) { Fecha_Lancamento(v); }

void Regra_Positivo(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    // Zero when no digit is other than 0 (an amount out of form is valor's finding).
    const std::string_view texto = l.Campo(v.pos.vl_dc);
    // "0,00" has nothing but zeros and the comma and is reported; "0,01" stops at its 1.
    if (texto.find_first_not_of("0,") != std::string_view::npos || !Forma_Valor(texto)) return;
    std::string& m = Nova_Mensagem(v);
    Cita(m, l.Campo(v.pos.vl_dc));
    m += ": uma partida tem valor maior que zero";
    Reporta(v, Positivo, l, v.pos.vl_dc);
}

// D counts up, C down.
bool Le_Saldo(std::string_view valor, std::string_view indicador, Decimal& d) {
    // d may already hold the amount when the indicator is refused, so it must not be used after
    // false.
    if (!Le_Decimal(valor, d) || (indicador != "D" && indicador != "C")) return false;
    // Credit balances become negative, so 150,00 C is held as -150,00 and plain sums and
    // comparisons work across both sides.
    if (indicador == "C") {
        Decimal zero;
        Subtrai(zero, d);
        d = zero;
    }
    return true;
}

// The inverse of Le_Saldo: the size without its sign, then the side the sign stands for, so
// -150,00 is written as 150,00 C.
void Acrescenta_Saldo(std::string& m, const Decimal& d) {
    Acrescenta_Modulo(m, d);
    m += Negativo(d) ? " C" : " D";
}

void Regra_Saldo(Verificador& v, const Linha& l) {
    if (!l.completa || !l.Do_Registro(leiautes::RI155)) return;
    const Posicoes& p = v.pos;
    Decimal inicial, debitos, creditos, final;
    if (!Le_Saldo(l.Campo(p.vl_sld_ini), l.Campo(p.ind_dc_ini), inicial) || !Le_Decimal(l.Campo(p.vl_deb), debitos) ||
        !Le_Decimal(l.Campo(p.vl_cred), creditos) || !Le_Saldo(l.Campo(p.vl_sld_fin), l.Campo(p.ind_dc_fin), final)) {
        return;
    }
    // From 100,00 D, with debits of 50,00 and credits of 200,00, the result is -50,00, so the
    // final balance has to read 50,00 C.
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

// Holds two sets of final balances, the previous I150's and the current one's, and checks each
// I155's opening balance against the first while filling the second.
void Regra_Continuidade(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.Do_Registro(RI150)) {
        // The swap must come before the clear, or the balances just gathered would be lost. A
        // period without I155 leaves an empty set, so the one after it has nothing to be compared
        // with.
        v.saldos_anteriores.swap(v.saldos_atuais);
        v.saldos_atuais.clear();
        return;
    }
    if (!l.completa || !l.Do_Registro(RI155)) return;
    const Posicoes& p = v.pos;
    Decimal inicial, final;
    if (!Le_Saldo(l.Campo(p.vl_sld_ini), l.Campo(p.ind_dc_ini), inicial) ||
        !Le_Saldo(l.Campo(p.vl_sld_fin), l.Campo(p.ind_dc_fin), final))
        return;
    std::string chave(l.Campo(p.cod_cta_i155));
    // The file's own field separator cannot occur inside a field, so account 1 with centre 23 and
    // account 12 with centre 3 get different keys.
    chave += '|';
    chave += l.Campo(p.cod_ccus_i155);
    const auto anterior = v.saldos_anteriores.find(chave);
    // An account with no balance in the previous period is accepted without a finding.
    if (anterior != v.saldos_anteriores.end() && !(anterior->second == inicial)) {
        std::string& m = Nova_Mensagem(v);
        m += "saldo inicial ";
        Acrescenta_Saldo(m, inicial);
        m += " difere do saldo final do período anterior, ";
        Acrescenta_Saldo(m, anterior->second);
        Reporta(v, Continuidade, l, p.vl_sld_ini);
    }
    // Stored even after a mismatch, so one break is not reported again in the following period.
    // The key is moved here because this is its last use.
    v.saldos_atuais.insert_or_assign(std::move(chave), final);
}

namespace {

// The balance of block M against the one of block I it reproduces: a warning naming both lines and
// both amounts (the official program rebuilds block M).
void Confere_Societario(Verificador& v, const Linha& l, int campo, const Decimal& valor, std::string_view o_que,
                        const Verificador::Saldo_Lido& de_i) {
    if (valor == de_i.valor) return;
    std::string& m = Nova_Mensagem(v);
    m += o_que;
    m += ' ';
    Acrescenta_Saldo(m, valor);
    m += " difere do da linha ";
    Acrescenta_Numero(m, de_i.linha);
    m += ", ";
    Acrescenta_Saldo(m, de_i.valor);
    Reporta(v, Societario, l, campo);
}

// Null when either the date or the key is absent; otherwise the pointer is into the map and lasts
// as long as that entry does.
const Verificador::Saldo_Lido* Procura_Saldo(const std::map<std::uint32_t, Verificador::Saldos_Por_Chave>& por_data,
                                             std::uint32_t data, std::string_view chave) {
    const auto dia = por_data.find(data);
    if (dia == por_data.end()) return nullptr;
    const auto achado = dia->second.find(chave);
    return achado != dia->second.end() ? &achado->second : nullptr;
}

}  // namespace

void Regra_Societario(Verificador& v, const Linha& l) {
    using namespace leiautes;
    const Leiaute& r = *l.perfil->leiaute;
    const Posicoes& p = v.pos;
    if (&r == &RI150 || &r == &RI350 || &r == &RM030) {
        std::uint32_t a = 0, b = 0;
        const bool legivel = l.completa && (&r == &RI150 ? Le_Data(l.Campo(p.dt_ini_i150), a) && Le_Data(l.Campo(p.dt_fin_i150), b)
                                            : &r == &RI350 ? Le_Data(l.Campo(p.dt_res), a)
                                                           : v.periodo);
        // A date of 0 stands for unknown and makes the I155 lines below be skipped; both dates are
        // set or cleared together, so testing one is enough there.
        if (&r == &RI150) v.inicio_i150_atual = legivel ? a : 0, v.fim_i150_atual = legivel ? b : 0;
        if (&r == &RI350) v.data_i350_atual = legivel ? a : 0;
        if (&r == &RM030) {
            // An IND_PER that is neither A00 nor T01 to T04 leaves both at 0, and the M155 and
            // M355 under it are not compared.
            v.inicio_m030 = v.fim_m030 = 0;
            const std::string_view per = legivel ? l.Campo(p.ind_per) : std::string_view{};
            if (per == "A00") {
                v.inicio_m030 = v.inicio, v.fim_m030 = v.fim;
            } else if (per.size() == 3 && per[0] == 'T' && per[1] == '0' && per[2] >= '1' && per[2] <= '4') {
                const std::uint32_t t = static_cast<std::uint32_t>(per[2] - '1');
                // For T02 of a period starting on 20100101, t is 1 and the dates are 20100401 and
                // 20100630. They are then cut to the period of the 0000: if it starts on 20100515,
                // so does this quarter.
                v.inicio_m030 = std::max(v.inicio, v.inicio / 10000 * 10000 + (t * 3 + 1) * 100 + 1);
                static constexpr std::uint32_t Fins[] = {331, 630, 930, 1231};
                v.fim_m030 = std::min(v.fim, v.inicio / 10000 * 10000 + Fins[t]);
            }
        }
        return;
    }
    if (!l.completa) return;
    const bool i155 = &r == &RI155, i355 = &r == &RI355, m155 = &r == &RM155;
    const int cta = i155 ? p.cod_cta_i155 : i355 ? p.cod_cta_i355 : m155 ? p.cod_cta_m155 : p.cod_cta_m355;
    const int ccus = i155 ? p.cod_ccus_i155 : i355 ? p.cod_ccus_i355 : m155 ? p.cod_ccus_m155 : p.cod_ccus_m355;
    std::string chave(l.Campo(cta));
    chave += '|';
    chave += l.Campo(ccus);
    Decimal a, b;
    if (i155) {
        if (v.inicio_i150_atual == 0 || !Le_Saldo(l.Campo(p.vl_sld_ini), l.Campo(p.ind_dc_ini), a) ||
            !Le_Saldo(l.Campo(p.vl_sld_fin), l.Campo(p.ind_dc_fin), b))
            return;
        // Opening balances go under the period's first day and closing ones under its last. With
        // twelve monthly I150, an annual M030 thus finds its opening balance in January's and its
        // closing one in December's, with no need to chain the months.
        v.iniciais_i155[v.inicio_i150_atual].insert_or_assign(chave, Verificador::Saldo_Lido{a, l.numero});
        v.finais_i155[v.fim_i150_atual].insert_or_assign(std::move(chave), Verificador::Saldo_Lido{b, l.numero});
    } else if (i355) {
        if (v.data_i350_atual == 0 || !Le_Saldo(l.Campo(p.vl_cta_i355), l.Campo(p.ind_dc_i355), a)) return;
        v.saldos_i355[v.data_i350_atual].insert_or_assign(std::move(chave), Verificador::Saldo_Lido{a, l.numero});
    } else if (v.fim_m030 != 0 && m155) {
        if (Le_Saldo(l.Campo(p.vl_sld_ini_soc_m155), l.Campo(p.ind_dc_ini_soc_m155), a)) {
            if (const auto* de_i = Procura_Saldo(v.iniciais_i155, v.inicio_m030, chave))
                Confere_Societario(v, l, p.vl_sld_ini_soc_m155, a, "saldo inicial societário", *de_i);
        }
        if (Le_Saldo(l.Campo(p.vl_sld_fin_soc_m155), l.Campo(p.ind_dc_fin_soc_m155), b)) {
            if (const auto* de_i = Procura_Saldo(v.finais_i155, v.fim_m030, chave))
                Confere_Societario(v, l, p.vl_sld_fin_soc_m155, b, "saldo final societário", *de_i);
        }
    } else if (v.fim_m030 != 0) {
        if (!Le_Saldo(l.Campo(p.vl_sld_fin_soc_m355), l.Campo(p.ind_dc_fin_soc_m355), a)) return;
        if (const auto* de_i = Procura_Saldo(v.saldos_i355, v.fim_m030, chave))
            Confere_Societario(v, l, p.vl_sld_fin_soc_m355, a, "saldo societário", *de_i);
    }
}

namespace {

// The quarter (0 to 3) of a date AAAAMMDD.
int Trimestre(std::uint32_t data) { return static_cast<int>((data / 100 % 100 - 1) / 3); }

// A negative campo means the register has no such column, and is tested first because it cannot be
// used to read a field. A linha_i250 of 0 means no item was found for the account, and the message
// then names no line.
void Confere_Coluna(Verificador& v, const Linha& l, int campo, std::string_view o_que, const Decimal& soma,
                    std::uint64_t linha_i250) {
    Decimal lido;
    if (campo < 0 || !Le_Decimal(l.Campo(campo), lido) || lido == soma) return;
    std::string& m = Nova_Mensagem(v);
    m += o_que;
    m += ' ';
    Cita(m, l.Campo(campo));
    m += " difere da soma das partidas, ";
    Acrescenta_Modulo(m, soma);
    if (linha_i250 != 0) {
        m += " (a última na linha ";
        Acrescenta_Numero(m, linha_i250);
        m += ')';
    }
    Reporta(v, Expurgo, l, campo);
}

}  // namespace

// Block M's expurgo and inclusion columns: the items of the X and F entries of the account and
// cost centre in the M030's period, by side. Sums are kept by account and quarter, so that a
// quarterly M030 takes its own and an annual one all four.
void Regra_Expurgo(Verificador& v, const Linha& l) {
    using namespace leiautes;
    const Leiaute& r = *l.perfil->leiaute;
    const Posicoes& p = v.pos;
    if (&r == &RI200) {
        // Set before anything can fail, so the items of an unreadable entry are not added under
        // the type of the previous one.
        v.tipo_expurgo = -1;
        std::uint32_t data = 0;
        if (!l.completa || !Le_Data(l.Campo(p.dt_lcto), data)) return;
        const std::string_view tipo = l.Campo(p.ind_lcto);
        // These are the first of a pair of columns, debit then credit. A credit item of an F entry
        // dated in May goes to quarter 1, column 2 + 1 = 3, the inclusion a crédito in Nomes.
        v.tipo_expurgo = tipo == "X" ? 0 : tipo == "F" ? 2 : -1;
        v.trimestre_expurgo = Trimestre(data);
        return;
    }
    if (&r == &RM030) {
        v.trimestres_m030 = 0;
        const std::string_view per = l.completa ? l.Campo(p.ind_per) : std::string_view{};
        // One bit for each quarter: A00 sets all four, T03 sets 1 << 2 = 4, and 0 leaves the lines
        // below unchecked.
        if (per == "A00") v.trimestres_m030 = 0xF;
        else if (per.size() == 3 && per[0] == 'T' && per[1] == '0' && per[2] >= '1' && per[2] <= '4')
            v.trimestres_m030 = 1u << (per[2] - '1');
        return;
    }
    if (!l.completa) return;
    const bool i250 = &r == &RI250, m155 = &r == &RM155;
    const int cta = i250 ? p.cod_cta_i250 : m155 ? p.cod_cta_m155 : p.cod_cta_m355;
    const int ccus = i250 ? p.cod_ccus_i250 : m155 ? p.cod_ccus_m155 : p.cod_ccus_m355;
    std::string chave(l.Campo(cta));
    chave += '|';
    chave += l.Campo(ccus);
    if (i250) {
        Decimal valor;
        const std::string_view lado = l.Campo(p.ind_dc);
        if (v.tipo_expurgo < 0 || !Le_Decimal(l.Campo(p.vl_dc), valor) || (lado != "D" && lado != "C")) return;
        auto& somas = v.somas_expurgo[chave];
        Soma(somas.colunas[v.trimestre_expurgo][v.tipo_expurgo + (lado == "C")], valor);
        somas.linha = l.numero;
        return;
    }
    if (v.trimestres_m030 == 0) return;
    Decimal colunas[4];
    std::uint64_t linha = 0;
    // An account without X or F items keeps four zero sums, so an amount declared in any of its
    // columns is still reported.
    if (const auto achada = v.somas_expurgo.find(chave); achada != v.somas_expurgo.end()) {
        for (int t = 0; t < 4; ++t)
            if (v.trimestres_m030 & (1u << t))
                for (int c = 0; c < 4; ++c) Soma(colunas[c], achada->second.colunas[t][c]);
        linha = achada->second.linha;
    }
    const int* campos = m155 ? p.expurgo_m155 : p.expurgo_m355;
    static constexpr std::string_view Nomes[] = {"expurgo a débito", "expurgo a crédito", "inclusão a débito", "inclusão a crédito"};
    for (int c = 0; c < 4; ++c) Confere_Coluna(v, l, campos[c], Nomes[c], colunas[c], linha);
}

}  // namespace tavrel::verificacao
