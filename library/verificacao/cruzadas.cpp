// Cross-field and cross-register: fields and registers that must agree with each other.

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"
#include "escrita/validadores.h"

namespace tavrel::verificacao {

// The count in a closing register's field; false when it is not a number (numero reports that).
static bool Le_Contagem(std::string_view t, std::uint64_t& n) {
    // Nineteen digits is the cap because 9999999999999999999 still fits in 64 bits, so the loop
    // below cannot wrap. An empty field is unreadable, not zero.
    if (t.empty() || t.size() > 19 || !So_Digitos(t)) return false;
    n = 0;
    for (const char c : t) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
}

// Compares the count a closing register declares with the one kept in v, and stays silent when
// they agree or the field is unreadable. Reporta takes no text: the message is built through the
// reference that Nova_Mensagem returns from v, and this holds for every rule here.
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
    // Missing lines can only explain a declared count that is too high, so they are mentioned only
    // in that direction.
    if (n > esperado) Explica_Faltas(m, faltas, {});
    Reporta(v, Totais, l, v.pos.qtd_lin);
}

// Judges each closing register when it arrives, but only collects the 9900 lines. Their quantities
// can be compared only once the whole file has been counted, which Fim_Totais does.
void Regra_Totais(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    const Perfil& p = *l.perfil;
    const std::string_view codigo = p.leiaute->codigo;
    // 9990 is kept out of this branch because its expected count needs one line more than block 9
    // has so far.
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
    } else if (l.E(leiautes::R9900)) {
        // Set before any check, so that even an unknown or repeated 9900 moves the place where
        // Fim_Totais reports the missing ones.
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
        // One entry per register type, indexed by the profile's slot; linha 0 means no 9900 has
        // been seen for it. The first one wins, and a repeat is reported without touching the
        // stored quantity.
        Verificador::Total_9900& t = v.totais_9900[static_cast<size_t>(totalizado->slot)];
        if (t.linha != 0) {
            m += "segundo 9900 do ";
            m += totalizado->leiaute->codigo;
            m += "; o primeiro está na linha ";
            Acrescenta_Numero(m, t.linha);
            Reporta(v, Totais, l, v.pos.reg_blc);
            return;
        }
        t.linha = l.numero;
        // An unreadable quantity still leaves linha set, so Fim_Totais neither calls the 9900
        // missing nor compares its number.
        t.legivel = Le_Contagem(l.Campo(v.pos.qtd_reg_blc), t.quantidade);
    }
}

// Walks every known register type and compares the lines counted with the 9900 collected by
// Regra_Totais. It must run after the last line. Three findings are possible: lines without a
// 9900, a 9900 without lines, and differing quantities.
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
            // A missing 9900 has no line of its own, so the finding goes to the last 9900 seen, or
            // else to the last line of the file. The max keeps the line number at 1 or more.
            Reporta(v, Totais, std::max<std::uint64_t>(v.ultima_9900 != 0 ? v.ultima_9900 : v.resumo.linhas, 1),
                    nullptr, 0);
        } else if (n == 0) {
            // Reported whatever quantity was declared, even 0: here the presence of the 9900 is
            // the finding.
            m += "9900 de um registro ausente do arquivo: ";
            m += p.leiaute->codigo;
            Explica_Nao_Lidas(m, v.nao_lidas_por_tipo[static_cast<size_t>(p.slot)]);
            Explica_Faltas(m, v.faltas_por_tipo[static_cast<size_t>(p.slot)], p.leiaute->codigo);
            // No Linha is at hand at the end of the file, so the stored line number and the 9900
            // profile stand in for it.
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

// Judges the entry that is open, if there is one. Clearing aberto first makes a second call
// harmless, so both Regra_Lancamento and Fim_Lancamento can call it without reporting an entry
// twice.
static void Fecha_Lancamento(Verificador& v) {
    auto& e = v.lancamento;
    if (!e.aberto) return;
    e.aberto = false;
    // If the I200 or one of its items could not be read, the sums are partial and any difference
    // would mean nothing.
    if (!e.legivel) return;
    const Perfil& p = v.perfis.De(leiautes::RI200);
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

// Accumulates one entry at a time: an I200 opens it, each I250 adds to one side, and the next
// register other than I250 or I256 closes and judges it.
void Regra_Lancamento(Verificador& v, const Linha& l) {
    using namespace leiautes;
    auto& e = v.lancamento;
    if (l.E(RI250)) {
        if (!e.aberto) return;  // hierarquia reports it
        Decimal valor;
        const std::string_view natureza = l.Campo(v.pos.ind_dc);
        // A single unreadable item spoils the whole entry, because its amount is absent from the
        // sums. The flag stays false until the next I200.
        if (!l.completa || !Le_Decimal(l.Campo(v.pos.vl_dc), valor) || (natureza != "D" && natureza != "C")) {
            e.legivel = false;
            return;
        }
        Soma(natureza == "D" ? e.debitos : e.creditos, valor);
        return;
    }
    // An I256 may stand between the items of an entry, so it must return before the closing call
    // below.
    if (l.E(RI256)) return;
    Fecha_Lancamento(v);
    if (!l.E(RI200)) return;
    // The reset clears the sums of the previous entry, which must already have been judged by the
    // call above.
    e = {};
    e.aberto = true;
    e.linha = l.numero;
    e.legivel = l.completa;
    // Kept apart from legivel: an unreadable VL_LCTO drops only the comparison with that field,
    // and debits are still checked against credits.
    e.valor_legivel = l.completa && Le_Decimal(l.Campo(v.pos.vl_lcto), e.valor);
}

// An entry is otherwise closed by the register that follows it, so one still open when the lines
// run out needs this call.
void Fim_Lancamento(Verificador& v) { Fecha_Lancamento(v); }

// D counts up, C down.
static bool Le_Saldo(std::string_view valor, std::string_view indicador, Decimal& d) {
    // The indicator is required even for a zero amount; without D or C the balance is unreadable
    // and callers skip their check.
    if (!Le_Decimal(valor, d) || (indicador != "D" && indicador != "C")) return false;
    if (indicador == "C") {
        // The sign is changed by subtracting from a default Decimal, which is zero. A balance of
        // 20 C becomes -20, while 0 C stays zero and so equals 0 D.
        Decimal zero;
        Subtrai(zero, d);
        d = zero;
    }
    return true;
}

// Undoes the sign convention of Le_Saldo for display: -20 is written as its magnitude followed by
// C.
static void Acrescenta_Saldo(std::string& m, const Decimal& d) {
    Acrescenta_Modulo(m, d);
    m += Negativo(d) ? " C" : " D";
}

// Checks one I155 on its own with signed arithmetic. An opening 100 D with debits 30 and credits
// 150 gives 100 + 30 - 150 = -20, so the closing balance must be 20 C. If one of the four amounts
// or two indicators is unreadable, nothing is reported.
void Regra_Saldo(Verificador& v, const Linha& l) {
    if (!l.completa || !l.E(leiautes::RI155)) return;
    const Posicoes& p = v.pos;
    Decimal inicial, debitos, creditos, final;
    if (!Le_Saldo(l.Campo(p.vl_sld_ini), l.Campo(p.ind_dc_ini), inicial) || !Le_Decimal(l.Campo(p.vl_deb), debitos) ||
        !Le_Decimal(l.Campo(p.vl_cred), creditos) || !Le_Saldo(l.Campo(p.vl_sld_fin), l.Campo(p.ind_dc_fin), final)) {
        return;
    }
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

// Both ends of the period are allowed. Callers must test v.periodo first, since inicio and fim
// mean nothing without it; an unreadable date is passed over.
static void Confere_Data(Verificador& v, const Linha& l, int campo) {
    std::uint32_t data = 0;
    if (!Le_Data(l.Campo(campo), data) || (data >= v.inicio && data <= v.fim)) return;
    std::string& m = Nova_Mensagem(v);
    Cita(m, l.Campo(campo));
    m += " fora do período do 0000";
    Reporta(v, Periodo, l, campo);
}

// Reads the period of the 0000 into v and then holds the dates of I150, I200 and I350 against it.
// Other rules here also depend on v.periodo, inicio and fim, so the 0000 has to pass through this
// rule before they can judge.
void Regra_Periodo(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    const Posicoes& p = v.pos;
    if (l.E(R0000)) {
        std::uint32_t inicio = 0, fim = 0;
        if (!Le_Data(l.Campo(p.dt_ini_0000), inicio) || !Le_Data(l.Campo(p.dt_fin_0000), fim)) return;
        // An inverted period returns before v is touched, so it never becomes the reference for
        // other dates.
        if (inicio > fim) {
            Nova_Mensagem(v) += "o período termina antes de começar";
            Reporta(v, Periodo, l, p.dt_fin_0000);
            return;
        }
        // With more than one 0000 it is unclear which period rules, so periodo turns false and the
        // checks that need it fall silent.
        v.periodo = v.vezes_0000 <= 1;
        v.inicio = inicio;
        v.fim = fim;
        return;
    }
    if (l.E(RI150)) {
        std::uint32_t inicio = 0, fim = 0;
        // The order of the I150's own dates needs no 0000, so it is tested before v.periodo. An
        // inverted pair gives this one finding and skips the comparison with the file's period.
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

// Keeps the indicator of a block's opening register and judges it at the closing one, when the
// number of data lines is known.
void Regra_Movimento(Verificador& v, const Linha& l) {
    if (l.perfil == nullptr || l.perfil->bloco == 0) return;
    Estado_Bloco& b = v.blocos[static_cast<size_t>(l.perfil->bloco)];
    if (l.perfil->abertura) {
        // Only the first opening counts; a repeated one must not replace the indicator already
        // stored.
        if (b.aberturas > 1) return;
        const std::string_view ind = l.completa ? l.Campo(v.pos.ind_dad) : std::string_view{};
        // The null character marks an indicator that could not be read, which makes the closing
        // register leave the block alone.
        b.ind_dad = ind.size() == 1 ? ind[0] : '\0';
        return;
    }
    if (!l.perfil->fechamento || b.fechamentos > 1 || b.aberturas == 0) return;
    const bool com_dados = b.dados > 0;
    if ((b.ind_dad == '0' && com_dados) || (b.ind_dad == '1' && !com_dados)) return;
    if (b.ind_dad != '0' && b.ind_dad != '1') return;  // indicador reports it
    // Built from the block's letter, so J990 leads to J001. The result is dereferenced, so each
    // block with a closing register needs its 001 in the table of profiles.
    const Perfil& abertura = *v.perfis.Procura(std::string{l.perfil->leiaute->codigo[0]} + "001");
    std::string& m = Nova_Mensagem(v);
    if (com_dados) {
        m += "IND_DAD \"1\" (sem dados), mas o bloco tem ";
        Acrescenta_Numero(m, b.dados);
        m += b.dados == 1 ? " linha de dados; deve ser \"0\"" : " linhas de dados; deve ser \"0\"";
    } else {
        m += "IND_DAD \"0\" (com dados), mas o bloco só tem abertura e fechamento; deve ser \"1\"";
    }
    // The finding is known at the closing register but belongs to the opening one, where the
    // indicator is written.
    Reporta(v, Movimento, b.linha_abertura, &abertura, v.pos.ind_dad);
}

void Regra_Signatario(Verificador& v, const Linha& l) {
    // Remembered even when the line is incomplete, because Fim_Signatario only needs a place to
    // report.
    if (l.E(leiautes::RJ990)) v.linha_j990 = l.numero;
    if (!l.completa || !l.E(leiautes::RJ930) || l.Campo(v.pos.cod_assin) != "900") return;
    // Set before the CRC test: an accountant who signs without a CRC gets that finding alone, and
    // not also the one about having no accountant.
    v.contador = true;
    if (!l.Campo(v.pos.ind_crc).empty()) return;
    Nova_Mensagem(v) += "o contador (COD_ASSIN 900) assina sem o número do CRC";
    Reporta(v, Signatario, l, v.pos.ind_crc);
}

// The absence of an accountant is certain only after the last line. It is reported at the J990 or,
// without one, at the last line; an empty file gives no finding.
void Fim_Signatario(Verificador& v) {
    if (v.contador || v.resumo.linhas == 0) return;
    Nova_Mensagem(v) += "nenhum J930 do contador (COD_ASSIN 900)";
    Reporta(v, Signatario, v.linha_j990 != 0 ? v.linha_j990 : v.resumo.linhas, nullptr, 0);
}

// The type of bookkeeping and the previous receipt number must go together: type 1 needs the
// number and type 0 must not have it. Other types are not judged here.
void Regra_Retificadora(Verificador& v, const Linha& l) {
    if (!l.completa || !l.E(leiautes::RM020)) return;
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
    // Zero means that the quarters cannot be told, either because there is no usable period or
    // because it crosses years. Callers must treat it as unknown, not as no quarters.
    if (!v.periodo || v.inicio / 10000 != v.fim / 10000) return 0;
    std::uint32_t bits = 0;
    // Months 1 to 12 map to quarters 0 to 3 by (month - 1) / 3. From 20240215 to 20240810 the loop
    // runs from 0 to 2 and sets binary 0111.
    for (std::uint32_t t = (v.inicio / 100 % 100 - 1) / 3; t <= (v.fim / 100 % 100 - 1) / 3 && t < 4; ++t) bits |= 1u << t;
    return bits;
}

}  // namespace

// The M020 gives the form of assessment, and each later M030 is checked against it and against the
// M030 already seen. Paths that find nothing return early, so the single Reporta at the end runs
// only with a message ready.
void Regra_Apuracao(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    if (l.E(RM020)) {
        const std::string_view forma = l.Campo(v.pos.form_apur);
        // Any other code stores 0, which turns off the M030 checks that depend on the form.
        v.forma_apuracao = forma == "A" || forma == "T" ? forma[0] : 0;
        return;
    }
    if (!l.E(RM030) || v.forma_apuracao == 0) return;
    v.ultima_m030 = l.numero;
    const std::string_view per = l.Campo(v.pos.ind_per);
    std::string& m = Nova_Mensagem(v);
    if (v.forma_apuracao == 'A') {
        if (per != "A00") {
            m += "IND_PER ";
            Cita(m, per);
            m += " na apuração anual (FORM_APUR \"A\" no M020): o período é A00";
        } else if (v.trimestres_vistos & 16u) {
            // Bit 4 (value 16) marks the annual A00, clear of bits 0 to 3, which mark quarters T01
            // to T04.
            m += "segundo M030 A00; a apuração anual tem um só";
        } else {
            v.trimestres_vistos |= 16u;
            return;
        }
    } else {
        // T03 gives 3, and text of any other shape gives 0. The size test comes first so that the
        // indexing stays in range.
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
            // Marked as seen although misplaced, so Fim_Apuracao does not also call it missing.
            // ultimo_trimestre stays put: after T01, T03, T02 only T02 is reported, and T04 may
            // still follow.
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
    // Quarters of the period that no M030 covered. A period of binary 0111 with 0101 seen leaves
    // 0010, which is T02. An unknown period gives 0 and so no finding.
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

// The first two digits of a seven-digit IBGE municipality code are the state's code, so they must
// match the UF. With UF SP, code 3304557 is reported because 33 is not 35. A UF absent from the
// table runs through the loop without a finding.
void Regra_Uf_Municipio(Verificador& v, const Linha& l) {
    static constexpr std::pair<std::string_view, std::string_view> Estados[] = {
        {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
        {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
        {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
        {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"},
    };
    if (!l.completa || !l.E(leiautes::R0000)) return;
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

namespace {

// The day after AAAAMMDD.
std::uint32_t Dia_Seguinte(std::uint32_t data) {
    // Adds one to the day and lets Data_Existe decide whether the month has it, leap years
    // included. From 20231231, day 32 fails, the month passes 12, and the result is 20240101.
    std::uint32_t ano = data / 10000, mes = data / 100 % 100, dia = data % 100 + 1;
    if (!Data_Existe(dia, mes, ano)) {
        dia = 1;
        if (++mes > 12) mes = 1, ++ano;
    }
    return (ano * 100 + mes) * 100 + dia;
}

// Writes day/month/year, padding day and month to two digits: 20240305 becomes 05/03/2024.
void Acrescenta_Data(std::string& m, std::uint32_t data) {
    const std::uint32_t partes[] = {data % 100, data / 100 % 100};
    for (const std::uint32_t p : partes) {
        if (p < 10) m += '0';
        Acrescenta_Numero(m, p);
        m += '/';
    }
    Acrescenta_Numero(m, data / 10000);
}

}  // namespace

// The I150 periods must follow each other without gap or overlap from the first day of the 0000's
// period. Each start is compared with the day after the furthest end so far. If that end is
// 20240131, a start on 20240215 is a gap and one on 20240120 an overlap.
void Regra_Periodos(Verificador& v, const Linha& l) {
    if (!l.completa || !l.E(leiautes::RI150) || !v.periodo) return;
    std::uint32_t inicio = 0, fim = 0;
    if (!Le_Data(l.Campo(v.pos.dt_ini_i150), inicio) || !Le_Data(l.Campo(v.pos.dt_fin_i150), fim) || inicio > fim) return;
    const std::uint32_t esperado = v.i150s == 0 ? v.inicio : Dia_Seguinte(v.fim_i150);
    // The state moves on before the line is judged, so one misplaced period is reported once and
    // the next is measured from it.
    ++v.i150s;
    const std::uint64_t anterior = v.linha_i150;
    v.linha_i150 = l.numero;
    // The maximum keeps a period that lies inside an earlier one from pulling the covered end
    // backwards.
    v.fim_i150 = std::max(v.fim_i150, fim);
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

// Completes the chain at its far end: the last covered day must reach the end of the 0000's
// period. Without any readable I150 nothing is reported.
void Fim_Periodos(Verificador& v) {
    if (v.i150s == 0 || !v.periodo || v.fim_i150 >= v.fim) return;
    std::string& m = Nova_Mensagem(v);
    m += "os períodos de saldos (I150) acabam em ";
    Acrescenta_Data(m, v.fim_i150);
    m += ", antes do fim do período do 0000, ";
    Acrescenta_Data(m, v.fim);
    Reporta(v, Periodos, v.linha_i150, &v.perfis.De(leiautes::RI150), v.pos.dt_fin_i150);
}

// Compares the opening balance of each I155 with the closing balance of the same key under the
// previous I150. Two maps in v hold the previous and the current period.
void Regra_Continuidade(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.E(RI150)) {
        // The swap makes the finished period the previous one, and the clear drops the one before
        // it. It happens even for an incomplete I150, so balances of two periods do not mix.
        v.saldos_anteriores.swap(v.saldos_atuais);
        v.saldos_atuais.clear();
        return;
    }
    if (!l.completa || !l.E(RI155)) return;
    const Posicoes& p = v.pos;
    Decimal inicial, final;
    if (!Le_Saldo(l.Campo(p.vl_sld_ini), l.Campo(p.ind_dc_ini), inicial) ||
        !Le_Saldo(l.Campo(p.vl_sld_fin), l.Campo(p.ind_dc_fin), final))
        return;
    std::string chave(l.Campo(p.cod_cta_i155));
    // The separator keeps account and cost centre apart: 1 with 23 and 12 with 3 would otherwise
    // give the same key.
    chave += '|';
    chave += l.Campo(p.cod_ccus_i155);
    const auto anterior = v.saldos_anteriores.find(chave);
    // A key with no readable balance in the previous period has nothing to be compared with and
    // passes.
    if (anterior != v.saldos_anteriores.end() && !(anterior->second == inicial)) {
        std::string& m = Nova_Mensagem(v);
        m += "saldo inicial ";
        Acrescenta_Saldo(m, inicial);
        m += " difere do saldo final do período anterior, ";
        Acrescenta_Saldo(m, anterior->second);
        Reporta(v, Continuidade, l, p.vl_sld_ini);
    }
    // Stored even after a mismatch, so the next period is measured against what this line
    // declares. If a key repeats within a period, its last line wins.
    v.saldos_atuais.insert_or_assign(std::move(chave), final);
}

}  // namespace tavrel::verificacao

namespace tavrel::verificacao {

namespace {

// The last day of quarter t (1 to 4) of a year, as AAAAMMDD.
std::uint32_t Fim_Do_Trimestre(std::uint32_t ano, int t) {
    static constexpr std::uint32_t Fins[] = {331, 630, 930, 1231};
    // t must be from 1 to 4, as it indexes the table directly. Year 2024 with t = 2 gives 20240000
    // + 630 = 20240630.
    return ano * 10000 + Fins[t - 1];
}

// When the period of an assessment ends: a quarter's last day, or 0000's end if that comes first
// (an event closes the period).
std::uint32_t Fim_Da_Apuracao(const Verificador& v, int trimestre) {
    // The year is taken from the start of the period, which suits only a period within one year;
    // callers first make sure that Trimestres_Do_Periodo is not 0. With an end of 20241115,
    // quarter 4 ends on that day.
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

// Takes the date and line number instead of a Linha, because Regra_Encerramento also calls it for
// I350 lines that have long passed.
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

// In annual assessment, codes 3 and 4 are refused both in FORM_TRIBUT and in the quarterly vector.
// The two fields are judged separately, so one M020 can give two findings.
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
    // Only the first offending quarter is named: in 1131 the position is 2, reported as quarter 3
    // with code 3.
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

// Checks each quarter's code first against the period of the 0000 and then against FORM_TRIBUT,
// and stops at the first finding, so a vector is reported at most once.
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
        // The common start of the message is written on each turn; when the quarter turns out
        // fine, the text is left unreported and the next turn begins a new one.
        std::string& m = Nova_Mensagem(v);
        Cita(m, vetor);
        m += ": o trimestre ";
        Acrescenta_Numero(m, t + 1);
        const bool dentro = (do_periodo & (1u << t)) != 0;
        // Both period tests need a known period. When do_periodo is 0, a 0 code passes and the
        // other codes are still held against FORM_TRIBUT.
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

// Forms 2 and 4 require the quarters of arbitrated profit, and forms 1 and 3 forbid them. Only a
// field that passes both is measured, so a short text under form 1 is reported as out of place and
// not as short.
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
    if (!l.completa || !l.E(leiautes::RM020)) return;
    Confere_Tributacao(v, l);
    Confere_Trimestres(v, l);
    Confere_Arbitrado(v, l);
}

namespace {

// 0000's dates when both read and come in order (else data and periodo speak of them).
bool Datas_Do_0000(const Verificador& v, const Linha& l, std::uint32_t& inicio, std::uint32_t& fim) {
    // The tests run left to right, so inicio and fim are both filled only when the result is true.
    return l.completa && l.E(leiautes::R0000) && Le_Data(l.Campo(v.pos.dt_ini_0000), inicio) &&
           Le_Data(l.Campo(v.pos.dt_fin_0000), fim) && inicio <= fim;
}

void Confere_Ano(Verificador& v, const Linha& l, std::uint32_t inicio, std::uint32_t fim) {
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
    // The remainder by 10000 leaves month and day, so 1 January is 101. The start and the end are
    // judged independently, and one 0000 can give both findings.
    if (l.Campo(v.pos.ind_ini_per) == "0" && inicio % 10000 != 101) {
        std::string& m = Nova_Mensagem(v);
        m += "o período começa em ";
        Acrescenta_Data(m, inicio);
        m += ", mas IND_SIT_INI_PER \"0\" é o início normal, em 1 de janeiro; um início no curso do ano tem o "
             "código do seu evento";
        Reporta(v, Situacao, l, v.pos.dt_ini_0000);
    }
    if (l.Campo(v.pos.ind_sit_esp).empty() && fim % 10000 != 1231) {
        std::string& m = Nova_Mensagem(v);
        m += "o período termina em ";
        Acrescenta_Data(m, fim);
        m += " sem IND_SIT_ESP; só um evento (cisão, fusão, incorporação, extinção) o encerra antes de 31 de dezembro";
        Reporta(v, Situacao, l, v.pos.dt_fin_0000);
    }
}

// A file without any I350 is not judged: the register is conditional, and which files must carry it
// is unsettled; one that has them has them on every assessment date.
void Confere_Resultado(Verificador& v, const Linha& l) {
    // The I350 dates count only once an M020 has settled the form of assessment; before that no
    // M030 is judged here.
    if (!v.periodo || !v.datas_i350_conferidas || v.datas_i350.empty()) return;
    const std::string_view per = l.Campo(v.pos.ind_per);
    std::uint32_t fim = 0;
    // Finds the day on which this M030's period ends. A quarter outside the period of the 0000 is
    // left out, because no I350 can be expected for it.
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

// 0000's period, read once for ano and situacao.
void Regra_Ano(Verificador& v, const Linha& l) {
    std::uint32_t inicio = 0, fim = 0;
    // The dates are read from the line itself and not from v, so these checks do not depend on
    // Regra_Periodo having accepted the period.
    if (!Datas_Do_0000(v, l, inicio, fim)) return;
    Confere_Ano(v, l, inicio, fim);
    Confere_Situacao(v, l, inicio, fim);
}

// The assessment dates, for encerramento (the I350 judged once M020 tells the assessment) and
// resultado (each M030 against the I350).
void Regra_Encerramento(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    if (l.E(RM030)) {
        Confere_Resultado(v, l);
        return;
    }
    // Stays 0 until the stored I350 have been judged, which makes an I350 arriving earlier be kept
    // without a verdict.
    const char forma = v.datas_i350_conferidas ? v.forma_apuracao : 0;
    if (l.E(RI350)) {
        std::uint32_t data = 0;
        // Dates outside the period are not stored, so they cannot satisfy Confere_Resultado. Of
        // several I350 on one day only the first is kept and judged, which gives one finding per
        // date.
        if (!v.periodo || !Le_Data(l.Campo(v.pos.dt_res), data) || data < v.inicio || data > v.fim) return;
        // Within 0000's period, so a year's worth of days at most.
        if (v.datas_i350.emplace(data, l.numero).second && forma != 0) Confere_I350(v, forma, data, l.numero);
        return;
    }
    // The I350 come before M020: they are judged once it says how the company assesses (apuracao,
    // which runs before, has read its FORM_APUR).
    if (!l.E(RM020) || v.datas_i350_conferidas || !v.periodo || v.forma_apuracao == 0) return;
    // From here on a new I350 is judged on arrival, and a second M020 does not judge the stored
    // ones again.
    v.datas_i350_conferidas = true;
    for (const auto& [data, linha] : v.datas_i350) Confere_I350(v, v.forma_apuracao, data, linha);
}

}  // namespace tavrel::verificacao
