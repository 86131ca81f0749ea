#include "leitura/perfis.h"

#include "escrita/campos.h"
#include "escrita/leiautes.h"
#include "escrita/validadores.h"

namespace tavrel::verificacao {
namespace {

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
    p.bloco = static_cast<int>(Blocos.find(l.bloco));
    p.abertura = l.codigo.substr(1) == "001";
    p.fechamento = l.codigo.substr(1) == "990";
    if (!l.constante.empty()) {
        Info_Campo c;
        c.nome = l.nome_constante;
        c.tamanho = static_cast<int>(l.constante.size());
        c.natureza = Natureza_Campo::Indicador;
        c.constante = l.constante;
        p.campos.push_back(c);
    }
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
            case Conferencia::Data: c.data_obrigatoria = !v.so_preenchido; break;
            case Conferencia::Municipio: c.municipio = true; break;
            default:
                for (const Checagem*& livre : c.checagens) {
                    if (livre == nullptr) {
                        livre = &v;
                        break;
                    }
                }
        }
    }
    for (size_t i = 0; i < p.campos.size(); ++i) {
        p.campos[i].numero = static_cast<int>(i) + 2;
        p.por_natureza[static_cast<size_t>(p.campos[i].natureza)].push_back(static_cast<std::uint8_t>(i));
    }
    p.total = p.campos.size() + 1;
    return p;
}

}  // namespace

Perfis::Perfis() {
    tabela.fill(-1);
    const auto linhas = leiautes::Todos();
    for (size_t i = 0; i < linhas.size(); ++i) {
        Perfil p = Monta_Perfil(*linhas[i], static_cast<int>(i));
        // Between a child and its parent's line may stand the child's siblings and their own
        // children: the I250 and I256 of an entry between its I200 and its next I250.
        p.pai = linhas[i]->pai;
        if (p.pai != nullptr) {
            p.irmaos[0] = linhas[i];
            for (const Leiaute* neto : linhas) {
                if (neto->pai == linhas[i]) p.irmaos[1] = neto;
            }
        }
        todos.push_back(std::move(p));
        size_t pos = Posicao(Chave(linhas[i]->codigo));
        while (tabela[pos] >= 0) pos = (pos + 1) % tabela.size();
        tabela[pos] = static_cast<std::int8_t>(i);
    }
}
const Perfis& Os_Perfis() {
    static const Perfis perfis;
    return perfis;
}

const Posicoes& As_Posicoes() {
    static const Posicoes p = [] {
        using namespace leiautes;
        const Perfis& f = Os_Perfis();
        Posicoes r{};
        r.dt_ini_0000 = f.Numero(R0000, "DT_INI");
        r.dt_fin_0000 = f.Numero(R0000, "DT_FIN");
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
        r.ident_cpf = f.Numero(RJ930, "IDENT_CPF_CNPJ");
        r.quali_pj = f.Numero(RM020, "QUALI_PJ");
        r.nivel_i050 = f.Numero(RI050, "NIVEL");
        r.tipo_escrit = f.Numero(RM020, "TIPO_ESCRIT");
        r.nro_rec_anterior = f.Numero(RM020, "NRO_REC_ANTERIOR");
        r.form_apur = f.Numero(RM020, "FORM_APUR");
        r.ind_per = f.Numero(RM030, "IND_PER");
        r.uf = f.Numero(R0000, "UF");
        r.cod_mun = f.Numero(R0000, "COD_MUN");
        r.ind_sit_esp = f.Numero(R0000, "IND_SIT_ESP");
        r.ind_ini_per = f.Numero(R0000, "IND_INI_PER");
        r.cod_ent_ref = f.Numero(RI051, "COD_ENT_REF");
        r.cod_cta_sup = f.Numero(RI050, "COD_CTA_SUP");
        r.cod_ccus_i250 = f.Numero(RI250, "COD_CCUS");
        r.cod_hist_pad = f.Numero(RI250, "COD_HIST_PAD");
        r.cod_ccus_i051 = f.Numero(RI051, "COD_CCUS");
        r.cod_hist_i075 = f.Numero(RI075, "COD_HIST");
        r.cod_ccus_i100 = f.Numero(RI100, "COD_CCUS");
        r.cod_ccus_i155 = f.Numero(RI155, "COD_CCUS");
        r.cod_ccus_i355 = f.Numero(RI355, "COD_CCUS");
        r.cod_cta_m025 = f.Numero(RM025, "COD_CTA");
        r.cod_ccus_m025 = f.Numero(RM025, "COD_CCUS");
        r.cod_cta_m155 = f.Numero(RM155, "COD_CTA");
        r.cod_ccus_m155 = f.Numero(RM155, "COD_CCUS");
        r.cod_cta_m355 = f.Numero(RM355, "COD_CTA");
        r.cod_ccus_m355 = f.Numero(RM355, "COD_CCUS");
        r.cod_cta_ref_i051 = f.Numero(RI051, "COD_CTA_REF");
        r.ind_lcto = f.Numero(RI200, "IND_LCTO");
        r.form_tribut = f.Numero(RM020, "FORM_TRIBUT");
        r.trim_luc_arb = f.Numero(RM020, "TRIM_LUC_ARB");
        r.form_trib_tri = f.Numero(RM020, "FORM_TRIB_TRI");
        return r;
    }();
    return p;
}


}  // namespace tavrel::verificacao
