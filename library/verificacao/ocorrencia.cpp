// Occurrence: which registers, in which order, how many times, under which parent.
#include <algorithm>
#include <unordered_map>

#include "leitura/leitor.h"
#include "plataforma/plataforma.h"

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/tipos_leiaute.h"
#include "escrita/validadores.h"

namespace tavrel::verificacao {

// Places one line against the state earlier lines left: the 9999 first, then the 0000, then the
// order of blocks, then the block's own opening and closing. A test that returns early keeps its
// line out of the later counts, so the order of the steps decides what is recorded.
void Regra_Ordem(Verificador& v, const Linha& l) {
    // Stands before the test for a register, so that even an unreadable line after the 9999 is
    // reported. Nothing else is updated for such a line.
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
    if (l.Do_Registro(leiautes::R0000)) {
        // A repeated 0000 leaves here, so linha_0000 keeps the first one and the line is not
        // reported again as block 0 coming after a later block.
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
        // Set at the first register that comes without a 0000 before it, so the finding is given
        // once. Fim_Ordem reads it too, to avoid saying again that the 0000 is missing.
        v.primeira_avisada = true;
        std::string& m = Nova_Mensagem(v);
        m += "o arquivo deve começar pelo 0000";
        Explica_Linha_Anterior(m, v, l.numero);
        Reporta(v, Ordem, l);
    }
    // A line of an earlier block returns after this finding: it neither moves bloco_atual back nor
    // counts as an opening or closing of its block. An I050 met while block J is current is
    // reported here and changes nothing.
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
        // Going from block I (1) straight to block M (3) visits only 2, so J is reported as
        // missing at the first line of M. Block 0 is left out by the lower limit of 1, since the
        // 0000 has its own findings.
        for (int pulado = std::max(v.bloco_atual + 1, 1); pulado < p.bloco; ++pulado) {
            if (v.blocos[static_cast<size_t>(pulado)].visto) continue;
            // The mark keeps Fim_Ordem from reporting the same block at the end.
            // Confere_Obrigatorios reads the same flag.
            v.blocos[static_cast<size_t>(pulado)].visto = true;  // reported once
            std::string& m = Nova_Mensagem(v);
            m += "falta o bloco ";
            m += Blocos[static_cast<size_t>(pulado)];
            m += " antes deste registro";
            Reporta(v, Ordem, l);
        }
        // The block being left is judged here, at the first line of the next one; Fim_Ordem looks
        // only at the block that was current when the file ended, so the two do not repeat each
        // other. A block that never had its opening is not asked for its closing.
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
        v.bloco_atual = p.bloco;
        b.visto = true;
        // Being inside the change of block, this looks only at the first line of the block; the
        // lines after it are not reported for the same missing opening.
        if (p.bloco > 0 && !p.abertura) {
            std::string& m = Nova_Mensagem(v);
            m += "o bloco ";
            m += codigo[0];
            m += " deve começar pelo ";
            m += codigo[0];
            m += "001";
            Explica_Linha_Anterior(m, v, l.numero);
            Reporta(v, Ordem, l);
        }
    }
    if (p.abertura) {
        if (++b.aberturas > 1) {
            std::string& m = Nova_Mensagem(v);
            m += "segundo ";
            m += codigo;
            m += "; o bloco já foi aberto na linha ";
            Acrescenta_Numero(m, b.linha_abertura);
            Reporta(v, Ordem, l);
        } else {
            // Only the first opening sets the line, because Regra_Movimento places its finding
            // there and the message about a second opening quotes it.
            b.linha_abertura = l.numero;
        }
        return;
    }
    // The 9999 follows the 9990 inside the same block 9, so it is the one register let through
    // after a closing.
    if (b.fechamentos > 0 && !(codigo == "9999" && v.linha_9990 != 0)) {
        std::string& m = Nova_Mensagem(v);
        m += p.fechamento ? "segundo " : "registro depois do fechamento do bloco, ";
        m += codigo[0];
        m += "990 na linha ";
        Acrescenta_Numero(m, b.linha_fechamento);
        Reporta(v, Ordem, l);
        // A second closing stops here, so linha_fechamento and linha_9990 keep the first one.
        // Regra_Obrigatorio relies on that to check a block at its first closing only.
        if (p.fechamento) return;
    }
    if (p.fechamento) {
        ++b.fechamentos;
        b.linha_fechamento = l.numero;
        if (codigo == "9990") v.linha_9990 = l.numero;
    }
    if (codigo == "9999") v.linha_9999 = l.numero;
}

// Reports what no line could show while the file was being read: blocks never reached, the last
// block left open and the absent 9999. These findings carry no profile and no field, only a line
// number.
void Fim_Ordem(Verificador& v) {
    const std::uint64_t ultima = std::max<std::uint64_t>(v.resumo.linhas, 1);
    // An empty file gets this single finding; without the return it would also be told of its
    // missing blocks and its missing 9999.
    if (v.resumo.linhas == 0) {
        Nova_Mensagem(v) += "arquivo vazio: falta o 0000";
        Reporta(v, Ordem, 1, nullptr, 0);
        return;
    }
    // Regra_Ordem warns at the first register it sees without a 0000, so this is left for a file
    // that has lines but no register among them.
    if (v.vezes_0000 == 0 && !v.primeira_avisada) {
        Nova_Mensagem(v) += "falta o 0000";
        Reporta(v, Ordem, 1, nullptr, 0);
    }
    // If the file stops inside block J, J is reported as not closed and M and 9 as missing. Blocks
    // skipped on the way were marked as seen by Regra_Ordem and fall to the continue.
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

namespace {

// The registers that stand directly in their blocks, in the order the layout has them (the block's
// opening and closing are ordem's, the children hierarquia's).
constexpr std::string_view Sequencia_Dos_Blocos[] = {"I050", "I075", "I100", "I150", "I200", "I350",
                                                     "M020", "M025", "M030"};

// A code that is not in the list gets the list's length, 9, and so ranks after the registers that
// are in it.
size_t Posicao_Na_Sequencia(std::string_view codigo) {
    return static_cast<size_t>(std::find(std::begin(Sequencia_Dos_Blocos), std::end(Sequencia_Dos_Blocos), codigo) -
                               std::begin(Sequencia_Dos_Blocos));
}

}  // namespace

// Uses l.perfil without a test, so it must be given only lines that are registers; the lists built
// from the registry see to that through the registers its entry names.
void Regra_Sequencia(Verificador& v, const Linha& l) {
    const Perfil& p = *l.perfil;
    const Perfil* antes = v.sequencia_perfil;
    // The first register, a change of block, or a place equal to or after the last one is
    // accepted. Equal places must pass, since an I050 follows another I050 in any chart of
    // accounts.
    if (antes == nullptr || antes->bloco != p.bloco ||
        Posicao_Na_Sequencia(antes->leiaute->codigo) <= Posicao_Na_Sequencia(p.leiaute->codigo)) {
        // Only an accepted line becomes the new reference. After an I200, an I100 and then an I150
        // are both reported against that I200; if the I100 were stored, the I150 would pass.
        v.sequencia_perfil = &p;
        v.sequencia_linha = l.numero;
        return;
    }
    std::string& m = Nova_Mensagem(v);
    m += p.leiaute->codigo;
    m += " depois do ";
    m += antes->leiaute->codigo;
    m += " da linha ";
    Acrescenta_Numero(m, v.sequencia_linha);
    m += p.bloco == antes->bloco && p.leiaute->bloco == 'I' ? "; no bloco I a ordem é I050, I075, I100, I150, I200, I350"
                                                              : "; no bloco M a ordem é M020, M025, M030";
    Reporta(v, Sequencia, l);
}

// Judges a child by the line just before it, which must be its parent or an accepted sibling.
// v.anterior is set by Processa after the rules have run, and is null after a line that is no
// register, so a child right after an unreadable line is an orphan.
void Regra_Hierarquia(Verificador& v, const Linha& l) {
    using namespace leiautes;
    // Lines that follow an orphan as its siblings are orphans too: each is reported.
    const bool depois_de_orfao = v.linha_orfa != 0 && v.linha_orfa + 1 == l.numero;
    if (l.perfil == nullptr) return;
    const Leiaute& r = *l.perfil->leiaute;
    if (&r == &RI050) {
        // Three states: 1 analytic, 0 synthetic, -1 unknown because the line did not read whole.
        // Only 0 leads to a finding, so an I051 is not blamed for an I050 that could not be read.
        v.i050_analitica = l.completa ? (l.Campo(v.pos.ind_cta_i050) == "A" ? 1 : 0) : -1;
        return;
    }
    const Leiaute* pai = l.perfil->pai;
    auto irmaos = l.perfil->irmaos;
    // The writer's rows leave block M flat; the published levels put the M155 and M355 of a period
    // under its M030, in either order.
    if (&r == &RM155 || &r == &RM355) {
        pai = &RM030;
        irmaos = {&RM155, &RM355};
    }
    if (pai == nullptr) return;
    const Leiaute* antes = v.anterior != nullptr ? v.anterior->leiaute : nullptr;
    const bool sob_o_pai = antes != nullptr && (antes == pai || ((antes == irmaos[0] || antes == irmaos[1]) && !depois_de_orfao));
    std::string& m = Nova_Mensagem(v);
    if (!sob_o_pai) {
        v.linha_orfa = l.numero;
        if (!depois_de_orfao) v.orfaos_desde = v.ultima_nao_lida + 1 == l.numero ? v.ultima_nao_lida : 0;
        m += "fora de um ";
        m += pai->codigo;
        m += ": deve seguir o seu ";
        m += pai->codigo;
        if (v.orfaos_desde != 0) {
            m += " (depois da linha ";
            Acrescenta_Numero(m, v.orfaos_desde);
            m += ", que não pôde ser lida)";
        }
    } else if (&r == &RI051 && v.i050_analitica == 0) {
        // Reached only when the I051 stands properly under its I050, so i050_analitica speaks of
        // that same account.
        m += "sob uma conta sintética: só contas analíticas (IND_CTA \"A\") têm I051";
    } else {
        return;
    }
    Reporta(v, Hierarquia, l);
}

}  // namespace tavrel::verificacao

namespace tavrel::verificacao {
namespace {

// Adds the key; false, with the line that gave it first, when it was there already.
bool Chave_Nova(Linhas_Das_Chaves& chaves, std::string_view chave, std::uint64_t linha, std::uint64_t& primeira) {
    // The search goes by the view, and a string is built only for a new key. A repeated key leaves
    // the map as it was, so a third occurrence also names the first line, not the second.
    const auto achada = chaves.find(chave);
    if (achada != chaves.end()) {
        primeira = achada->second;
        return false;
    }
    chaves.emplace(std::string(chave), linha);
    return true;
}

// An account and cost centre as one key ("|" never stands inside a field).
std::string_view Par(std::string& destino, std::string_view conta, std::string_view centro) {
    // The result is a view of destino and lasts only until destino changes. The bar keeps account
    // "1" with centre "23" ("1|23") apart from account "12" with centre "3" ("12|3"); an empty
    // centre gives "1|".
    destino.assign(conta);
    destino += '|';
    destino += centro;
    return destino;
}

// onde brings its own leading space, and is empty where the code must be unique in the whole file.
void Repetida(Verificador& v, const Linha& l, int campo, std::string_view o_que, std::string_view codigo,
              std::string_view onde, std::uint64_t primeira) {
    std::string& m = Nova_Mensagem(v);
    m += o_que;
    m += ' ';
    Cita(m, codigo);
    m += " repetido";
    m += onde;
    m += ": já na linha ";
    Acrescenta_Numero(m, primeira);
    Reporta(v, Unico, l, campo);
}

}  // namespace

// Keys have one of two lifetimes. Those in historicos, centros, chaves_m025 and signatarios last
// for the whole file, while those in chaves_pai last until the next I050, I150, I350 or M030.
void Regra_Unico(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.perfil == nullptr) return;
    const Leiaute& r = *l.perfil->leiaute;
    // A new parent starts its own keys, whether its line reads or not.
    if (&r == &RI050 || &r == &RI150 || &r == &RI350 || &r == &RM030) v.chaves_pai.clear();
    // Comes after the clearing on purpose: an incomplete parent gives no key of its own, but its
    // children must not be compared with those of the parent before it.
    if (!l.completa) return;
    const auto& p = v.pos;
    std::uint64_t primeira = 0;
    std::string par;
    if (&r == &RI050) {
        // conta_i050 must already point to this line's account when the rule runs. If that entry
        // bears another line number, an earlier I050 created it and this one is the repetition.
        if (v.conta_i050 != nullptr && v.conta_i050->linha != l.numero) {
            Repetida(v, l, p.cod_cta_i050, "COD_CTA", l.Campo(p.cod_cta_i050), " no plano de contas", v.conta_i050->linha);
        }
    } else if (&r == &RI075) {
        if (!Chave_Nova(v.historicos, l.Campo(p.cod_hist_i075), l.numero, primeira))
            Repetida(v, l, p.cod_hist_i075, "COD_HIST", l.Campo(p.cod_hist_i075), "", primeira);
    } else if (&r == &RI100) {
        if (!Chave_Nova(v.centros, l.Campo(p.cod_ccus_i100), l.numero, primeira))
            Repetida(v, l, p.cod_ccus_i100, "COD_CCUS", l.Campo(p.cod_ccus_i100), "", primeira);
    } else if (&r == &RI051) {
        // An empty centre is a key like the others, so two I051 without a centre under one account
        // are reported.
        if (!Chave_Nova(v.chaves_pai, l.Campo(p.cod_ccus_i051), l.numero, primeira))
            Repetida(v, l, p.cod_ccus_i051, "COD_CCUS", l.Campo(p.cod_ccus_i051), " nos I051 desta conta", primeira);
    } else if (&r == &RI155 || &r == &RI355 || &r == &RM025 || &r == &RM155 || &r == &RM355) {
        int cta = 0, ccus = 0;
        std::string_view onde;
        // The parent's keys are the usual choice; the M025 replaces them with a map that is not
        // cleared here, so its accounts are compared across the whole file.
        Linhas_Das_Chaves* chaves = &v.chaves_pai;
        if (&r == &RI155) cta = p.cod_cta_i155, ccus = p.cod_ccus_i155, onde = " neste I150";
        if (&r == &RI355) cta = p.cod_cta_i355, ccus = p.cod_ccus_i355, onde = " neste I350";
        if (&r == &RM025) cta = p.cod_cta_m025, ccus = p.cod_ccus_m025, chaves = &v.chaves_m025;
        if (&r == &RM155) cta = p.cod_cta_m155, ccus = p.cod_ccus_m155, onde = " nos M155 deste M030";
        if (&r == &RM355) cta = p.cod_cta_m355, ccus = p.cod_ccus_m355, onde = " nos M355 deste M030";
        // M155 and M355 of one M030 keep their keys apart.
        std::string chave(r.codigo);
        // The register's code goes in front: account "1.01" with centre "CC1" becomes
        // "M1551.01|CC1" in an M155 and "M3551.01|CC1" in an M355, and the two do not collide.
        chave += Par(par, l.Campo(cta), l.Campo(ccus));
        if (!Chave_Nova(*chaves, chave, l.numero, primeira)) {
            std::string& m = Nova_Mensagem(v);
            m += "conta ";
            Cita(m, l.Campo(cta));
            if (!l.Campo(ccus).empty()) {
                m += " com o centro de custos ";
                Cita(m, l.Campo(ccus));
            }
            m += " repetida";
            m += onde;
            m += ": já na linha ";
            Acrescenta_Numero(m, primeira);
            Reporta(v, Unico, l, cta);
        }
    } else if (&r == &RJ930) {
        // The key is the pair, so one person may sign twice under different COD_ASSIN.
        if (!Chave_Nova(v.signatarios, Par(par, l.Campo(p.ident_cpf), l.Campo(p.cod_assin)), l.numero, primeira)) {
            std::string& m = Nova_Mensagem(v);
            m += "signatário repetido (mesmo IDENT_CPF_CNPJ e COD_ASSIN): já na linha ";
            Acrescenta_Numero(m, primeira);
            Reporta(v, Unico, l, p.ident_cpf);
        }
    } else if (&r == &RM020) {
        // Regra_Obrigatorio records the first complete M020. The comparison with l.numero lets
        // that first line pass whichever of the two rules runs first.
        if (v.linha_m020 != 0 && v.linha_m020 != l.numero) {
            std::string& m = Nova_Mensagem(v);
            m += "segundo M020; o arquivo tem um só, na linha ";
            Acrescenta_Numero(m, v.linha_m020);
            Reporta(v, Unico, l);
        }
    }
}

namespace {

// The registers the published rules require in the file, each in its block, are this rule's; the
// openings and closings, 0000 and 9999 are the order rule's, and a register with a parent (I155,
// I355) is required under each line of its parent (Fecha_Pai).
bool Obrigatorio_No_Bloco(const Perfil& p) {
    const Leiaute& l = *p.leiaute;
    return l.obrigatorio_publicado && l.pai == nullptr && !p.abertura && !p.fechamento && p.bloco != 0 &&
           l.desvio != Desvio::Total_Arquivo;
}

// A register found missing: the counts it leaves too high say so.
void Anota_Falta(Verificador& v, const Leiaute& faltante, std::uint64_t linha) {
    const Perfil& p = v.perfis.De(faltante);
    // The same absence goes into three tallies, for the file, the block and the register, and each
    // keeps the line of its first one.
    for (Ocorrencias* o : {&v.faltas, &v.blocos[static_cast<size_t>(p.bloco)].faltas, &v.faltas_por_tipo[static_cast<size_t>(p.slot)]}) {
        if (o->quantas++ == 0) o->primeira = linha;
    }
}

// An I150 or I350 that ended without its I155 or I355.
void Fecha_Pai(Verificador& v) {
    // pai_sem_filho holds the line number of the open I150 or I350, with 0 for none. It is zeroed
    // once reported, so the call at the end of the file cannot repeat a finding.
    if (v.pai_sem_filho == 0) return;
    const Perfil& pai = *v.perfil_pai_sem_filho;
    std::string& m = Nova_Mensagem(v);
    m += pai.leiaute->codigo;
    m += pai.leiaute == &leiautes::RI150 ? " sem nenhum I155: cada período de saldos tem os seus"
                                         : " sem nenhum I355: cada data de apuração tem os seus saldos";
    // Placed at the parent's own line with the parent's profile, since the line being read when
    // this is noticed is a later one.
    Reporta(v, Obrigatorio, v.pai_sem_filho, &pai, 0);
    Anota_Falta(v, pai.leiaute == &leiautes::RI150 ? leiautes::RI155 : leiautes::RI355, v.pai_sem_filho);
    v.pai_sem_filho = 0;
}

// At M020, QUALI_PJ says whether the chart is mapped: with "00" no I051 at all, otherwise each
// analytic account of nature 01 to 04 has its own (in the order of the chart's lines).
void Confere_I051(Verificador& v, const Linha& l) {
    const std::string_view quali = l.Campo(v.pos.quali_pj);
    if (quali == "00") {
        if (v.i051s == 0) return;
        std::string& m = Nova_Mensagem(v);
        m += "QUALI_PJ \"00\" não admite I051, e o arquivo tem ";
        Acrescenta_Numero(m, v.i051s);
        m += " (o primeiro na linha ";
        Acrescenta_Numero(m, v.primeira_i051);
        m += ')';
        Reporta(v, Obrigatorio, l, v.pos.quali_pj);
        return;
    }
    std::vector<std::pair<std::uint64_t, std::string_view>> sem;
    for (const auto& [codigo, conta] : v.plano) {
        const std::string_view n = conta.Natureza();
        if (conta.analitica && !conta.tem_i051 && (n == "01" || n == "02" || n == "03" || n == "04"))
            sem.emplace_back(conta.linha, codigo);
    }
    // The pairs compare by line first, so the findings follow the file whatever order the plan is
    // walked in. The codes are views of the plan's keys, so the plan must not change while this
    // list is in use.
    std::sort(sem.begin(), sem.end());
    const Perfil& i050 = v.perfis.De(leiautes::RI050);
    for (const auto& [linha, codigo] : sem) {
        std::string& m = Nova_Mensagem(v);
        m += "conta analítica ";
        Cita(m, codigo);
        m += " sem I051: com QUALI_PJ ";
        Cita(m, quali);
        m += " (M020 na linha ";
        Acrescenta_Numero(m, l.numero);
        m += ") cada conta analítica de natureza 01 a 04 tem o seu mapeamento referencial";
        Reporta(v, Obrigatorio, linha, &i050, v.pos.cod_cta_i050);
    }
}

// The required registers of a block, once: at its closing (none of them may come after it, and the
// block's count then knows what is missing), or at the end for a block never closed.
void Confere_Obrigatorios(Verificador& v, int bloco) {
    Estado_Bloco& b = v.blocos[static_cast<size_t>(bloco)];
    // A block never seen is left to Regra_Ordem and Fim_Ordem, which report it as a whole. The
    // second flag is what lets Fim_Obrigatorio go over all the blocks without repeating those
    // checked at their closing.
    if (!b.visto || b.obrigatorios_conferidos) return;
    b.obrigatorios_conferidos = true;
    for (const Perfil& p : v.perfis.todos) {
        // por_tipo is raised by Processa before the rules run, and also for lines that are not
        // complete: a register present but badly filled is not called missing.
        if (!Obrigatorio_No_Bloco(p) || p.bloco != bloco || v.por_tipo[static_cast<size_t>(p.slot)] != 0) continue;
        const std::string_view codigo = p.leiaute->codigo;
        std::string& m = Nova_Mensagem(v);
        m += "falta o registro ";
        m += codigo;
        m += ", obrigatório";
        if (b.linha_fechamento != 0) {
            m += " (bloco ";
            m += codigo[0];
            m += " fechado na linha ";
            Acrescenta_Numero(m, b.linha_fechamento);
            m += ')';
        }
        const std::uint64_t linha = b.linha_fechamento != 0 ? b.linha_fechamento : std::max<std::uint64_t>(v.resumo.linhas, 1);
        Reporta(v, Obrigatorio, linha, nullptr, 0);
        Anota_Falta(v, *p.leiaute, linha);
    }
}

}  // namespace

void Regra_Obrigatorio(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (l.perfil == nullptr) return;
    const Leiaute& r = *l.perfil->leiaute;
    // Without this the I051 under an unreadable I050 would be credited to the account before it,
    // which could then hide that account's own missing mapping.
    if (&r == &RI050 && !l.completa) v.conta_i050 = nullptr;
    if (&r == &RI155 || &r == &RI355) {
        // One child is enough to settle the parent, and the child need not be complete.
        v.pai_sem_filho = 0;
    } else if (r.pai != nullptr && r.pai->pai != nullptr) {
        // the children of a child
    } else if (v.pai_sem_filho != 0) {
        Fecha_Pai(v);
    }
    if (&r == &RI150 || &r == &RI350) {
        v.pai_sem_filho = l.numero;
        v.perfil_pai_sem_filho = l.perfil;
    } else if (&r == &RI051) {
        // Counts the I051 whether complete or not, as Confere_I051 needs only their number and the
        // first line.
        if (v.i051s++ == 0) v.primeira_i051 = l.numero;
        if (v.conta_i050 != nullptr) v.conta_i050->tem_i051 = true;
    } else if (&r == &RM020 && l.completa && v.linha_m020 == 0) {
        // Only the first complete M020 is recorded, so the accounts are checked against QUALI_PJ
        // once; Regra_Unico reports the others.
        v.linha_m020 = l.numero;
        Confere_I051(v, l);
    } else if (l.perfil->fechamento && v.blocos[static_cast<size_t>(l.perfil->bloco)].linha_fechamento == l.numero) {
        // Regra_Ordem must have stored this line as the closing already, so it has to run earlier
        // on the same line.
        Confere_Obrigatorios(v, l.perfil->bloco);
    }
}

void Fim_Obrigatorio(Verificador& v) {
    // The last I150 or I350 may have had no register after it to close it.
    Fecha_Pai(v);
    for (int bloco = 0; bloco < static_cast<int>(v.blocos.size()); ++bloco) Confere_Obrigatorios(v, bloco);
}

// Where this library's writer asks for more than the published rules: a file without these passes
// the rules, yet a run that writes it lists them in erro.txt as required registers missing.
void Fim_Escritor(Verificador& v) {
    using namespace leiautes;
    if (v.resumo.linhas == 0) return;
    const auto quantos = [&v](const Leiaute& l) { return v.por_tipo[static_cast<size_t>(v.perfis.De(l).slot)]; };
    const std::uint64_t ultima = v.resumo.linhas;
    // Asked for only where an I050 exists, matching the condition the message gives.
    if (quantos(RI050) != 0 && quantos(RI051) == 0) {
        Nova_Mensagem(v) += "nenhum I051: as regras publicadas não o exigem com QUALI_PJ \"00\", mas o escritor "
                            "desta biblioteca o exige depois de um I050 e o lista no erro.txt como obrigatório ausente";
        Reporta(v, Escritor, ultima, nullptr, 0);
    }
    if (v.blocos[3].visto && quantos(RM025) == 0) {
        Nova_Mensagem(v) += "nenhum M025: as regras publicadas não o exigem, mas o escritor desta biblioteca o "
                            "exige e o lista no erro.txt como obrigatório ausente";
        Reporta(v, Escritor, ultima, nullptr, 0);
    }
}

// Works in two steps: the opening stores the indicator, and the closing compares it with the data
// lines Processa has counted, which leave out openings and closings. It reads the opening counts
// that Regra_Ordem keeps, so it must run after that rule.
void Regra_Movimento(Verificador& v, const Linha& l) {
    if (l.perfil == nullptr || l.perfil->bloco == 0) return;
    Estado_Bloco& b = v.blocos[static_cast<size_t>(l.perfil->bloco)];
    if (l.perfil->abertura) {
        if (b.aberturas > 1) return;
        const std::string_view ind = l.completa ? l.Campo(v.pos.ind_dad) : std::string_view{};
        // An indicator that is absent, unreadable or longer than one character becomes a null
        // character, which is neither '0' nor '1' and so gives no finding here.
        b.ind_dad = ind.size() == 1 ? ind[0] : '\0';
        return;
    }
    if (!l.perfil->fechamento || b.fechamentos > 1 || b.aberturas == 0) return;
    const bool com_dados = b.dados > 0;
    if ((b.ind_dad == '0' && com_dados) || (b.ind_dad == '1' && !com_dados)) return;
    if (b.ind_dad != '0' && b.ind_dad != '1') return;  // indicador reports it
    // The opening's profile is found from the closing's letter: J990 gives "J" and then "J001".
    const Perfil& abertura = *v.perfis.Procura(std::string{l.perfil->leiaute->codigo[0]} + "001");
    std::string& m = Nova_Mensagem(v);
    if (com_dados) {
        m += "IND_DAD \"1\" (sem dados), mas o bloco tem ";
        Acrescenta_Numero(m, b.dados);
        m += b.dados == 1 ? " linha de dados; deve ser \"0\"" : " linhas de dados; deve ser \"0\"";
    } else {
        m += "IND_DAD \"0\" (com dados), mas o bloco só tem abertura e fechamento; deve ser \"1\"";
    }
    // The finding goes back to the opening line, where IND_DAD stands, though it can only be known
    // at the closing.
    Reporta(v, Movimento, b.linha_abertura, &abertura, v.pos.ind_dad);
}

void Regra_Signatario(Verificador& v, const Linha& l) {
    // Noted before the test for a complete line, so that a badly filled J990 still gives the end
    // rules a place to report a missing signatory.
    if (l.Do_Registro(leiautes::RJ990)) v.linha_j990 = l.numero;
    if (!l.completa || !l.Do_Registro(leiautes::RJ930)) return;
    if (l.Campo(v.pos.cod_assin) != "900") {
        v.representante = true;
        return;
    }
    // Set before the CRC is looked at: an accountant without a CRC gets that finding alone and is
    // not also called absent by Fim_Signatario.
    v.contador = true;
    if (!l.Campo(v.pos.ind_crc).empty()) return;
    Nova_Mensagem(v) += "o contador (COD_ASSIN 900) assina sem o número do CRC";
    Reporta(v, Signatario, l, v.pos.ind_crc);
}

void Regra_Crc(Verificador& v, const Linha& l) {
    // The register is not tested here, so the registry must send this rule only J930 lines. An
    // accountant's missing CRC belongs to Regra_Signatario; this is the opposite case.
    if (!l.completa || l.Campo(v.pos.cod_assin) == "900" || l.Campo(v.pos.ind_crc).empty()) return;
    std::string& m = Nova_Mensagem(v);
    m += "IND_CRC ";
    Cita(m, l.Campo(v.pos.ind_crc));
    m += " num signatário de COD_ASSIN ";
    Cita(m, l.Campo(v.pos.cod_assin));
    m += "; só o contador (900) informa o CRC";
    Reporta(v, Crc, l, v.pos.ind_crc);
}

// Counted by signatario, which reads every J930.
void Fim_Representante(Verificador& v) {
    // Where block J was never seen, the missing block is already reported by the order rule and
    // this finding is left out.
    if (v.representante || v.resumo.linhas == 0 || !v.blocos[2].visto) return;
    Nova_Mensagem(v) += "nenhum J930 de quem represente a pessoa jurídica: só o contador (COD_ASSIN 900) assina";
    Reporta(v, Representante, v.linha_j990 != 0 ? v.linha_j990 : v.resumo.linhas, nullptr, 0);
}

void Fim_Signatario(Verificador& v) {
    if (v.contador || v.resumo.linhas == 0) return;
    Nova_Mensagem(v) += "nenhum J930 do contador (COD_ASSIN 900)";
    Reporta(v, Signatario, v.linha_j990 != 0 ? v.linha_j990 : v.resumo.linhas, nullptr, 0);
}

namespace {

// A block of fingerprints: 1 MiB, whose pages the system gives only as they are written.
constexpr std::uint64_t Impressoes_Por_Bloco = std::uint64_t{1} << 16;

// A 64-bit fingerprint of a text: FNV-1a, whose last bytes a finaliser spreads over the whole word.
std::uint64_t Digital(std::string_view texto) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The cast matters: a plain char may be signed, and a byte from 0x80 up would then be extended
    // with ones and alter the upper bits of the hash.
    for (const char c : texto) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    // Ordena_Bloco spreads by the top 16 bits and is fast only if they are even, so the mixing of
    // shifts and multiplications is part of what the sort depends on.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

using Impressao = Verificador::Impressao;

// By fingerprint alone: the entries of one fingerprint are put in line order afterwards.
constexpr auto Antes = [](const Impressao& a, const Impressao& b) { return a.digital < b.digital; };

// A block in fingerprint order: spread by the top 16 bits (the fingerprints are uniform, so a block
// of 2^16 leaves about one in each place), then the few out of order put in place.
void Ordena_Bloco(Impressao* inicio, Impressao* fim, std::vector<Impressao>& rascunho, std::vector<std::uint32_t>& lugares) {
    const size_t n = static_cast<size_t>(fim - inicio);
    lugares.assign((size_t{1} << 16) + 1, 0);
    // Counting one place ahead makes the running sums give where each group starts. With top bits
    // 0, 0 and 2 the counts go to places 1, 1 and 3, and the sums 0, 2, 2, 3 start group 0 at 0
    // and group 2 at 2.
    for (const Impressao* p = inicio; p != fim; ++p) ++lugares[(p->digital >> 48) + 1];
    for (size_t i = 1; i < lugares.size(); ++i) lugares[i] += lugares[i - 1];
    rascunho.resize(n);
    for (const Impressao* p = inicio; p != fim; ++p) rascunho[lugares[p->digital >> 48]++] = *p;
    // The groups are already in order, so an entry moves only within its own group. The comparison
    // is strict, so equal fingerprints do not move past each other and many copies of one number
    // cost little.
    for (size_t i = 1; i < n; ++i) {
        const Impressao atual = rascunho[i];
        size_t j = i;
        for (; j > 0 && Antes(atual, rascunho[j - 1]); --j) rascunho[j] = rascunho[j - 1];
        rascunho[j] = atual;
    }
    std::copy(rascunho.begin(), rascunho.end(), inicio);
}

// Every fingerprint that more than one entry has, with the line of each such entry: each block
// sorted in place, then the blocks merged.
std::vector<Impressao> Digitais_Repetidas(Verificador& v) {
    const std::uint64_t n = v.quantas_impressoes;
    std::vector<std::pair<Impressao*, Impressao*>> faixas;
    std::vector<Impressao> rascunho;
    std::vector<std::uint32_t> lugares;
    for (size_t b = 0; b < v.impressoes.size(); ++b) {
        Impressao* inicio = v.impressoes[b].get();
        // The last block may be partly filled: of 70000 entries the first block has 65536 and the
        // second 4464. The rest of that block was never written and must not be read.
        Impressao* fim = inicio + std::min(Impressoes_Por_Bloco, n - b * Impressoes_Por_Bloco);
        Ordena_Bloco(inicio, fim, rascunho, lugares);
        if (inicio != fim) faixas.emplace_back(inicio, fim);
    }
    // The standard heap keeps the largest on top, so the comparison is reversed to bring up the
    // block whose next entry is smallest.
    const auto depois = [](const auto& a, const auto& b) { return Antes(*b.first, *a.first); };
    std::make_heap(faixas.begin(), faixas.end(), depois);
    std::vector<Impressao> repetidas;
    Impressao anterior;
    bool primeira = true, anterior_guardada = false;
    while (!faixas.empty()) {
        std::pop_heap(faixas.begin(), faixas.end(), depois);
        // Takes the smallest entry and moves its range forward; the range returns to the heap only
        // if something is left, because the comparison reads its first entry.
        const Impressao atual = *faixas.back().first++;
        if (faixas.back().first == faixas.back().second) {
            faixas.pop_back();
        } else {
            std::push_heap(faixas.begin(), faixas.end(), depois);
        }
        // Equal fingerprints come out of the merge together. For 5, 7, 7, 7, 9 the second 7 stores
        // itself and the one before it, and the third stores only itself, which is what
        // anterior_guardada ensures.
        if (!primeira && atual.digital == anterior.digital) {
            if (!anterior_guardada) repetidas.push_back(anterior);
            repetidas.push_back(atual);
            anterior_guardada = true;
        } else {
            anterior_guardada = false;
        }
        anterior = atual;
        primeira = false;
    }
    return repetidas;
}

// The NUM_LCTO of the I200 at the lines asked for (in order), read again from the file's start.
struct Releitura {
    // Must be in line order and not empty. textos fills in step with it, so the size of textos is
    // the index of the next line awaited.
    const std::vector<Impressao>* linhas;
    std::vector<std::string> textos;
    int campo;
    bool todas_i200 = true;
};

bool Rele(void* contexto, const Linha& l) {
    Releitura& r = *static_cast<Releitura*>(contexto);
    if (l.numero != (*r.linhas)[r.textos.size()].linha) return true;
    // A line that was an I200 in the first reading and is not a complete one now means the input
    // changed in between; the flag makes Fim_Numeracao give up comparing texts.
    if (!l.completa || !l.Do_Registro(leiautes::RI200)) r.todas_i200 = false;
    // A text is stored even for a line that failed, to keep the two lists in step.
    r.textos.emplace_back(l.completa ? l.Campo(r.campo) : std::string_view{});
    // False asks the reader to stop once the last text is in hand, and also keeps the index above
    // from passing the end of the list.
    return r.textos.size() < r.linhas->size();
}

}  // namespace

void Regra_Numeracao(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    const std::string_view numero = l.Campo(v.pos.num_lcto);
    if (numero.empty()) return;  // preenchido's finding
    const std::uint64_t bloco = v.quantas_impressoes / Impressoes_Por_Bloco;
    // Entry 70000 goes to block 1, place 4464. Adding a block leaves the earlier ones where they
    // are, so a large file needs no copying as the list grows.
    if (bloco == v.impressoes.size()) v.impressoes.emplace_back(new Impressao[Impressoes_Por_Bloco]);
    v.impressoes[bloco][v.quantas_impressoes % Impressoes_Por_Bloco] = {Digital(numero), l.numero};
    ++v.quantas_impressoes;
}

// Equal fingerprints are equal numbers but for a chance of about n^2 / 2^65: where the file can be
// read again, the texts behind them are compared; where it cannot (standard input, a pipe), the
// finding says it rests on the fingerprint.
void Fim_Numeracao(Verificador& v) {
    if (v.quantas_impressoes < 2) return;
    std::vector<Impressao> repetidas = Digitais_Repetidas(v);
    // The repeated entries are copies, so the blocks can be freed before the second reading.
    v.impressoes.clear();
    if (repetidas.empty()) return;
    // Rele waits for the lines in the order of the file, and the findings come out in that order
    // too.
    std::sort(repetidas.begin(), repetidas.end(), [](const Impressao& a, const Impressao& b) { return a.linha < b.linha; });
    Releitura r{&repetidas, {}, v.pos.num_lcto};
    r.textos.reserve(repetidas.size());
    // The steps depend on one another from left to right: a known starting position, the return to
    // it, a full reading, then one text for each entry with all lines still I200. If any fails,
    // the finding falls back on the fingerprint.
    const bool relido = v.inicio_arquivo >= 0 && plataforma::Volta_Leitura(v.arquivo, v.inicio_arquivo) &&
                        leitura::Le_Aberto(v.arquivo, &v.perfis, Rele, &r, plataforma::Le_Bloco) == Leitura::Lido &&
                        r.textos.size() == repetidas.size() && r.todas_i200;
    const Perfil& i200 = v.perfis.De(leiautes::RI200);
    std::unordered_map<std::uint64_t, std::vector<size_t>> anteriores;  // by fingerprint, in line order
    for (size_t i = 0; i < repetidas.size(); ++i) {
        std::vector<size_t>& mesmas = anteriores[repetidas[i].digital];
        // Finds the earliest entry with the same fingerprint and, when the file was read again,
        // the same text. Two different numbers that share a fingerprint therefore give no finding
        // after a second reading.
        const auto primeira = std::find_if(mesmas.begin(), mesmas.end(), [&](size_t j) { return !relido || r.textos[j] == r.textos[i]; });
        if (primeira != mesmas.end()) {
            std::string& m = Nova_Mensagem(v);
            if (relido) {
                m += "NUM_LCTO ";
                Cita(m, r.textos[i]);
                m += " repetido: já no I200 da linha ";
                Acrescenta_Numero(m, repetidas[*primeira].linha);
            } else {
                m += "NUM_LCTO repetido: o do I200 da linha ";
                Acrescenta_Numero(m, repetidas[*primeira].linha);
                m += " tem a mesma impressão digital de 64 bits (a entrada não pode ser relida para comparar os textos)";
            }
            Reporta(v, Numeracao, repetidas[i].linha, &i200, v.pos.num_lcto);
        }
        mesmas.push_back(i);
    }
}

}  // namespace tavrel::verificacao
