// References: codes a line uses that must name what the file defines.
#include <algorithm>

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"
#include "escrita/validadores.h"

namespace tavrel::verificacao {

namespace {

// The natures a register admits: Patrimonial takes COD_NAT 01 to 03, Resultado takes 04, and
// Qualquer leaves the nature unchecked.
enum class Espera { Qualquer, Patrimonial, Resultado };

// What is wrong with the account a balance or an entry names, written into m; false when nothing
// is. recebem says what only analytic accounts receive in the register's message.
bool Conta_Errada(std::string& m, std::string_view registro, std::string_view codigo, const Conta* conta,
                  Espera espera, std::string_view recebem) {
    // The tests go from absent to not analytic to wrong nature, and the first that fails is the
    // only one told. The null test must stay first because the others read the account.
    if (conta == nullptr) {
        m += "conta ";
        Cita(m, codigo);
        m += " ausente do plano de contas (I050)";
        return true;
    }
    if (!conta->analitica) {
        m += "conta ";
        Cita(m, codigo);
        m += " é sintética; só contas analíticas recebem ";
        m += recebem;
        return true;
    }
    const std::string_view n = conta->Natureza();
    const bool patrimonial = n == "01" || n == "02" || n == "03";
    // Nothing has been written to m when this returns false. An account of nature 05 passes for
    // Qualquer but fails both other expectations.
    if (espera == Espera::Qualquer || (espera == Espera::Patrimonial && patrimonial) ||
        (espera == Espera::Resultado && n == "04")) {
        return false;
    }
    m += registro;
    m += espera == Espera::Patrimonial ? " só para contas patrimoniais (COD_NAT 01, 02 ou 03)"
                                       : " só para contas de resultado (COD_NAT 04)";
    m += "; a conta ";
    Cita(m, codigo);
    m += " tem COD_NAT ";
    Cita(m, n);
    return true;
}

}  // namespace

// Builds the chart and uses it. An I050 is stored in v.plano and becomes v.conta_i050, the current
// account that other rules read; an I155, I250 or I355 has its account looked up there. An account
// must therefore have been read before the lines that name it.
void Regra_Contas(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    const Leiaute& r = *l.perfil->leiaute;
    // Registers are told apart by the address of their layout object, not by comparing codes.
    if (&r == &RI050) {
        Conta c;
        const std::string_view natureza = l.Campo(v.pos.cod_nat_i050);
        // The limit of two bounds the copy into c.natureza: a COD_NAT of "011" is kept as "01",
        // and an empty one has size 0.
        c.tamanho_natureza = static_cast<std::uint8_t>(std::min<size_t>(natureza.size(), 2));
        std::copy_n(natureza.begin(), c.tamanho_natureza, c.natureza);
        // Two flags, because an IND_CTA that is neither "A" nor "S" must set neither;
        // Fim_Sintetica then does not take the account for a synthetic one.
        c.analitica = l.Campo(v.pos.ind_cta_i050) == "A";
        c.sintetica = l.Campo(v.pos.ind_cta_i050) == "S";
        const std::string_view nivel = l.Campo(v.pos.nivel_i050);
        // Nine digits reach at most 999999999, which fits 32 bits. A level that is empty, longer
        // or not numeric is not converted and stays 0, which Regra_Referencia treats as unknown.
        if (!nivel.empty() && nivel.size() <= 9 && So_Digitos(nivel)) {
            for (const char d : nivel) c.nivel = c.nivel * 10 + static_cast<std::uint32_t>(d - '0');
        }
        const std::string_view codigo = l.Campo(v.pos.cod_cta_i050);
        const auto achada = v.plano.find(codigo);
        c.linha = l.numero;
        // A repeated code is overwritten in place, so pointers already held in v.lembradas and
        // v.conta_i050 see the new data. The child mark is carried over, or children read earlier
        // would be forgotten.
        if (achada != v.plano.end()) {
            c.linha = achada->second.linha;  // a repeated code keeps its first line (unico says so)
            c.tem_filha = achada->second.tem_filha;
            achada->second = c;
            v.conta_i050 = &achada->second;
        } else {
            v.conta_i050 = &v.plano.emplace(std::string(codigo), c).first->second;
        }
        return;
    }
    int campo = 0;
    if (&r == &RI155) campo = v.pos.cod_cta_i155;
    else if (&r == &RI250) campo = v.pos.cod_cta_i250;
    else if (&r == &RI355) campo = v.pos.cod_cta_i355;
    else return;
    const std::string_view codigo = l.Campo(campo);
    // An FNV-1a hash chooses a slot in a small cache of recent accounts, sparing a chart search
    // when codes repeat. The cast to unsigned char keeps bytes above 127 from being sign-extended,
    // and the remainder keeps the index within the array.
    std::uint32_t h = 2166136261u;
    for (const char c : codigo) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    Verificador::Lembrada& lembrada = v.lembradas[h % v.lembradas.size()];
    const Conta* conta = lembrada.conta;
    // Different codes can share a slot, so the stored code is compared before its account is used.
    // A miss searches the chart and replaces the slot; an absent code is not remembered and is
    // searched again next time.
    if (conta == nullptr || lembrada.codigo != codigo) {
        const auto achada = v.plano.find(codigo);
        conta = achada != v.plano.end() ? &achada->second : nullptr;
        if (conta != nullptr) lembrada = {achada->first, conta};
    }
    const Espera espera = &r == &RI155 ? Espera::Patrimonial : &r == &RI355 ? Espera::Resultado : Espera::Qualquer;
    // The message is started before the outcome is known, and a return without Reporta leaves it
    // unreported.
    if (!Conta_Errada(Nova_Mensagem(v), r.codigo, codigo, conta, espera, "saldos e partidas")) return;
    Reporta(v, Contas, l, campo);
}

namespace {

// Returns a pointer into v.plano, or null when the code is absent; callers must handle null.
const Conta* Procura_Conta(const Verificador& v, std::string_view codigo) {
    const auto achada = v.plano.find(codigo);
    return achada != v.plano.end() ? &achada->second : nullptr;
}

// Takes a line number and profile instead of a Linha because the I051 centres are reported long
// after their lines have passed.
void Centro_Ausente(Verificador& v, std::uint64_t linha, const Perfil* perfil, int campo, std::string_view centro) {
    std::string& m = Nova_Mensagem(v);
    m += "centro de custos ";
    Cita(m, centro);
    m += " ausente dos centros de custos (I100)";
    Reporta(v, Referencia, linha, perfil, campo);
}

// The I051 come before I100: their cost centres are looked up once the I100 are all read.
void Confere_Centros_I051(Verificador& v) {
    // Called from many lines and again at the end of the file; the flag lets the work happen once.
    if (v.centros_i051_conferidos) return;
    v.centros_i051_conferidos = true;
    std::vector<std::pair<std::uint64_t, std::string_view>> ausentes;
    for (const auto& [centro, linha] : v.centros_i051) {
        if (!v.centros.contains(centro)) ausentes.emplace_back(linha, centro);
    }
    // Sorting by line number makes the messages follow the file, not the order of the container.
    std::sort(ausentes.begin(), ausentes.end());
    const Perfil* i051 = &v.perfis.De(leiautes::RI051);
    for (const auto& [linha, centro] : ausentes) Centro_Ausente(v, linha, i051, v.pos.cod_ccus_i051, centro);
    // Cleared only after the messages, since ausentes holds views of this container's keys.
    v.centros_i051.clear();
}

// Used for block M lines. It applies the same account tests as Regra_Contas, but reports under
// Referencia and searches the chart without the cache.
void Confere_Conta(Verificador& v, const Linha& l, int campo, bool patrimonial) {
    const std::string_view codigo = l.Campo(campo);
    if (!Conta_Errada(Nova_Mensagem(v), l.perfil->leiaute->codigo, codigo, Procura_Conta(v, codigo),
                      patrimonial ? Espera::Patrimonial : Espera::Resultado, "saldos")) {
        return;
    }
    Reporta(v, Referencia, l, campo);
}

}  // namespace

void Regra_Referencia(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.perfil == nullptr) return;
    const Leiaute& r = *l.perfil->leiaute;
    const auto& p = v.pos;
    const bool do_plano = &r == &RI050 || &r == &RI051 || &r == &RI075 || &r == &RI100;
    // The first line outside the four chart registers that is not an opening and has block number
    // 1 or more marks the I100 as finished. This stands before the test for a complete line,
    // because a damaged line marks the point just as well.
    if (!do_plano && !l.perfil->abertura && l.perfil->bloco >= 1) Confere_Centros_I051(v);
    if (!l.completa) return;
    if (&r == &RI050) {
        const std::string_view sup = l.Campo(p.cod_cta_sup);
        // Regra_Contas sets this account while handling the same I050, so it must run before this
        // rule.
        const Conta* conta = v.conta_i050;
        if (conta == nullptr || conta->nivel == 0) return;  // numero reports a level that is not a number
        std::string& m = Nova_Mensagem(v);
        if (conta->nivel == 1) {
            if (sup.empty()) return;
            m += "conta de nível 1 com conta superior ";
            Cita(m, sup);
            m += "; o nível 1 não tem COD_CTA_SUP";
        } else if (sup.empty()) {
            m += "conta de nível ";
            Acrescenta_Numero(m, conta->nivel);
            m += " sem conta superior (COD_CTA_SUP)";
        } else {
            // The chart holds only the accounts read so far, this one included. A parent that
            // comes later counts as absent.
            const Conta* pai = Procura_Conta(v, sup);
            if (pai == nullptr) {
                m += "conta superior ";
                Cita(m, sup);
                m += " ausente do plano de contas antes desta linha";
            } else if (pai->analitica) {
                m += "conta superior ";
                Cita(m, sup);
                m += " é analítica; a conta superior é sintética (IND_CTA \"S\")";
            } else if (pai->nivel != 0 && pai->nivel + 1 != conta->nivel) {
                m += "conta superior ";
                Cita(m, sup);
                m += " tem nível ";
                Acrescenta_Numero(m, pai->nivel);
                m += "; a conta de nível ";
                Acrescenta_Numero(m, conta->nivel);
                m += " fica um nível abaixo da sua";
            } else {
                return;
            }
        }
        Reporta(v, Referencia, l, p.cod_cta_sup);
    } else if (&r == &RI051) {
        const std::string_view centro = l.Campo(p.cod_ccus_i051);
        // Only the first line using each centre is kept, so a missing centre is reported once
        // however many I051 name it.
        if (!centro.empty() && !v.centros_i051.contains(centro)) v.centros_i051.emplace(std::string(centro), l.numero);
        const Conta* conta = v.conta_i050;
        if (conta == nullptr || !conta->analitica) return;  // hierarquia speaks of a synthetic one
        const std::string_view n = conta->Natureza();
        if (n == "01" || n == "02" || n == "03" || n == "04") return;
        std::string& m = Nova_Mensagem(v);
        m += "I051 sob conta de COD_NAT ";
        Cita(m, n);
        m += "; só contas de natureza 01 a 04 têm mapeamento referencial";
        Reporta(v, Referencia, l);
    } else if (&r == &RI155 || &r == &RI355 || &r == &RI250) {
        const int campo = &r == &RI155 ? p.cod_ccus_i155 : &r == &RI355 ? p.cod_ccus_i355 : p.cod_ccus_i250;
        const std::string_view centro = l.Campo(campo);
        // The I100 have been read by now, so the centre is checked at once. An empty centre is
        // allowed here; Regra_Centros decides whether the account demands one.
        if (!centro.empty() && !v.centros.contains(centro)) Centro_Ausente(v, l.numero, l.perfil, campo, centro);
        if (&r == &RI250) {
            const std::string_view historico = l.Campo(p.cod_hist_pad);
            if (!historico.empty() && !v.historicos.contains(historico)) {
                std::string& m = Nova_Mensagem(v);
                m += "histórico padronizado ";
                Cita(m, historico);
                m += " ausente da tabela de históricos (I075)";
                Reporta(v, Referencia, l, p.cod_hist_pad);
            }
        }
    } else if (&r == &RM025 || &r == &RM155 || &r == &RM355) {
        const int cta = &r == &RM025 ? p.cod_cta_m025 : &r == &RM155 ? p.cod_cta_m155 : p.cod_cta_m355;
        const int ccus = &r == &RM025 ? p.cod_ccus_m025 : &r == &RM155 ? p.cod_ccus_m155 : p.cod_ccus_m355;
        // M355 expects a result account, nature 04, while M025 and M155 expect natures 01 to 03.
        Confere_Conta(v, l, cta, &r != &RM355);
        const std::string_view centro = l.Campo(ccus);
        if (!centro.empty() && !v.centros.contains(centro)) Centro_Ausente(v, l.numero, l.perfil, ccus, centro);
    }
}

// Covers a file that ends before any line triggered the check; if it already ran, the flag makes
// this call do nothing.
void Fim_Referencia(Verificador& v) { Confere_Centros_I051(v); }

// Each I050 tells its parent it has a child; a parent that comes after its child learns it when it
// comes.
void Regra_Sintetica(Verificador& v, const Linha& l) {
    // Relies on Regra_Contas having stored this I050 already, since v.conta_i050 must be the
    // account of this very line.
    if (!l.completa || v.conta_i050 == nullptr) return;
    const std::string_view sup = l.Campo(v.pos.cod_cta_sup);
    if (!v.superiores_adiante.empty()) {
        // Settles children that came first. If "1.1" names "1" before "1" is read, the code "1"
        // waits in superiores_adiante; when its I050 arrives, it is marked as having a child and
        // the entry is removed.
        const auto adiante = v.superiores_adiante.find(l.Campo(v.pos.cod_cta_i050));
        if (adiante != v.superiores_adiante.end()) {
            v.conta_i050->tem_filha = true;
            v.superiores_adiante.erase(adiante);
        }
    }
    if (sup.empty()) return;
    const auto pai = v.plano.find(sup);
    if (pai != v.plano.end()) {
        pai->second.tem_filha = true;
    } else {
        v.superiores_adiante.emplace(std::string(sup), l.numero);
    }
}

// Can run only after the last I050, because a child anywhere in the file clears its parent. The
// accounts are gathered first and sorted by line so that messages follow the file.
void Fim_Sintetica(Verificador& v) {
    std::vector<std::pair<std::uint64_t, std::string_view>> sem;
    for (const auto& [codigo, conta] : v.plano) {
        if (conta.sintetica && !conta.tem_filha) sem.emplace_back(conta.linha, codigo);
    }
    std::sort(sem.begin(), sem.end());
    const Perfil& i050 = v.perfis.De(leiautes::RI050);
    for (const auto& [linha, codigo] : sem) {
        std::string& m = Nova_Mensagem(v);
        m += "conta sintética ";
        Cita(m, codigo);
        m += " sem nenhuma conta abaixo dela: uma conta sem subcontas é analítica (IND_CTA \"A\")";
        Reporta(v, Sintetica, linha, &i050, v.pos.ind_cta_i050);
    }
}

// The chart is read before block M: each account's referential accounts are known at its M025.
void Regra_Mapeamento(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.Do_Registro(RI050)) {
        // An incomplete I050 empties the current account, so the I051 after it are not credited to
        // the account before.
        v.conta_do_i051.assign(l.completa ? l.Campo(v.pos.cod_cta_i050) : std::string_view{});
        return;
    }
    if (!l.completa) return;
    if (l.Do_Registro(RI051)) {
        if (v.conta_do_i051.empty()) return;
        std::string& refs = v.referenciais[v.conta_do_i051];
        // The codes are kept as one string with a bar on both sides of each, such as "|A|B|",
        // which lets a whole code be found by a plain search.
        if (refs.empty()) refs = "|";
        refs += l.Campo(v.pos.cod_cta_ref_i051);
        refs += '|';
        return;
    }
    // Whatever gets here is read with the M025 positions, so the caller must pass no registers
    // besides I050, I051 and M025.
    const std::string_view ref = l.Campo(v.pos.cod_cta_ref_m025), conta = l.Campo(v.pos.cod_cta_m025);
    if (ref.empty()) return;
    const auto achada = v.referenciais.find(conta);
    if (achada == v.referenciais.end()) return;  // an account without I051: obrigatorio's
    const auto no_plano = v.plano.find(conta);
    const std::string_view natureza = no_plano != v.plano.end() ? no_plano->second.Natureza() : std::string_view{};
    if (natureza != "01" && natureza != "02" && natureza != "03") return;  // referencia's
    // The bars prevent partial matches: "|1.01|" is not found in "|1.01.02|", though "1.01" alone
    // would be.
    std::string procurada = "|";
    procurada += ref;
    procurada += '|';
    if (achada->second.find(procurada) != std::string::npos) return;
    std::string& m = Nova_Mensagem(v);
    m += "COD_CTA_REF ";
    Cita(m, ref);
    m += " não é conta referencial dos I051 da conta ";
    Cita(m, conta);
    m += ": ";
    // Drops the outer bars for the message: "|A|B|" has five characters, and three taken from
    // index 1 give "A|B".
    Cita(m, std::string_view(achada->second).substr(1, achada->second.size() - 2));
    Reporta(v, Mapeamento, l, v.pos.cod_cta_ref_m025);
}

// An account mapped by cost centre keeps its balances and items by the same centres. Nothing is
// looked up while no account is split (the chart comes first).
void Regra_Centros(Verificador& v, const Linha& l) {
    using namespace leiautes;
    // The profile is read without a null test, so only lines of a recognised register may be
    // passed.
    const Leiaute& r = *l.perfil->leiaute;
    if (&r == &RI050) {
        v.conta_dos_centros.assign(l.completa ? l.Campo(v.pos.cod_cta_i050) : std::string_view{});
        return;
    }
    if (!l.completa) return;
    if (&r == &RI051) {
        const std::string_view centro = l.Campo(v.pos.cod_ccus_i051);
        // An I051 without a centre adds nothing, so an account mapped without centres never enters
        // the map and is not judged later.
        if (centro.empty() || v.conta_dos_centros.empty()) return;
        std::string& centros = v.centros_das_contas[v.conta_dos_centros];
        if (centros.empty()) centros = "|";
        centros += centro;
        centros += '|';
        return;
    }
    if (v.centros_das_contas.empty()) return;
    // A line that is neither I155 nor I355 is taken for an I250, here and in the next choice.
    const int cta = &r == &RI155 ? v.pos.cod_cta_i155 : &r == &RI355 ? v.pos.cod_cta_i355 : v.pos.cod_cta_i250;
    const int ccus = &r == &RI155 ? v.pos.cod_ccus_i155 : &r == &RI355 ? v.pos.cod_ccus_i355 : v.pos.cod_ccus_i250;
    const auto achada = v.centros_das_contas.find(l.Campo(cta));
    if (achada == v.centros_das_contas.end()) return;
    // Centres of the I051 that I100 lacks are referencia's: an account with none left is not judged.
    bool algum_em_i100 = false;
    // Walks "|A|B|" from after its first bar: "A|B|" yields A, then "B|" yields B, then nothing is
    // left. The loop relies on the closing bar: without it find would return npos, barra + 1 would
    // wrap to zero and the view would never shrink.
    for (std::string_view resto = std::string_view(achada->second).substr(1); !resto.empty();) {
        const size_t barra = resto.find('|');
        algum_em_i100 |= v.centros.contains(resto.substr(0, barra));
        resto.remove_prefix(barra + 1);
    }
    if (!algum_em_i100) return;
    const std::string_view centro = l.Campo(ccus);
    // An empty centre skips the search and is reported, because an account split by centre needs
    // one on the line.
    if (!centro.empty()) {
        std::string procurado = "|";
        procurado += centro;
        procurado += '|';
        if (achada->second.find(procurado) != std::string::npos) return;
    }
    std::string& m = Nova_Mensagem(v);
    m += "a conta ";
    Cita(m, l.Campo(cta));
    m += " tem I051 por centro de custos (";
    Cita(m, std::string_view(achada->second).substr(1, achada->second.size() - 2));
    m += centro.empty() ? "): a linha leva um deles em COD_CCUS" : "), e este centro não é um deles: ";
    if (!centro.empty()) Cita(m, centro);
    Reporta(v, Centros, l, ccus);
}

// A child account of another nature than its parent's: the rule comes from the ECD and is unsettled
// in the FCONT, hence a warning. A parent not yet read is referencia's.
void Regra_Naturezasuperior(Verificador& v, const Linha& l) {
    if (!l.completa || v.conta_i050 == nullptr) return;
    const std::string_view sup = l.Campo(v.pos.cod_cta_sup);
    if (sup.empty()) return;
    const auto pai = v.plano.find(sup);
    if (pai == v.plano.end()) return;
    // A code outside the table is tabela's.
    constexpr auto Conhecida = [](std::string_view n) {
        return n == "01" || n == "02" || n == "03" || n == "04" || n == "05" || n == "09";
    };
    const std::string_view natureza = l.Campo(v.pos.cod_nat_i050);
    // Both natures must be in the table and differ: a child of 04 under a parent of 01 is
    // reported, while an empty COD_NAT on either side is passed over.
    if (!Conhecida(natureza) || !Conhecida(pai->second.Natureza()) || natureza == pai->second.Natureza()) return;
    std::string& m = Nova_Mensagem(v);
    m += "COD_NAT ";
    Cita(m, natureza);
    m += " difere do da conta superior ";
    Cita(m, sup);
    m += " (linha ";
    Acrescenta_Numero(m, pai->second.linha);
    m += "), ";
    Cita(m, pai->second.Natureza());
    Reporta(v, Naturezasuperior, l, v.pos.cod_nat_i050);
}

// The FCONT has no 0150 for a participant code to name (block 0 is the 0000 alone), so an I250's
// COD_PART has nothing to point at; the sources only infer it, hence a warning.
void Regra_Participante(Verificador& v, const Linha& l) {
    // No lookup is made: any filled value is reported. The position is I250's, so only I250 lines
    // may be passed.
    if (!l.completa) return;
    const std::string_view participante = l.Campo(v.pos.cod_part_i250);
    if (participante.empty()) return;
    std::string& m = Nova_Mensagem(v);
    Cita(m, participante);
    m += ": o FCONT não tem participantes (0150), COD_PART fica vazio";
    Reporta(v, Participante, l, v.pos.cod_part_i250);
}

}  // namespace tavrel::verificacao
