/*
 * Turns the layout names of registers and fields into the numeric positions with which the rules
 * read a line. As_Posicoes asks the profiles for each pair of register and name on its first call,
 * fills one Posicoes and returns that same constant object from then on. The rules reach positions
 * through v.pos, so they index fields directly and repeat no search by name. A position holds only
 * for the register it was looked up in, and a new field needs both a member in the struct and an
 * assignment here.
 */
#include "verificacao/posicoes.h"

#include "escrita/leiautes.h"
#include "leitura/perfis.h"

namespace tavrel::verificacao {

const Posicoes& As_Posicoes() {
    // A function-local static is initialised once, even if several threads make the first call
    // together, and the reference returned below stays valid after the call ends.
    static const Posicoes p = [] {
        using namespace leiautes;
        const leitura::Perfis& f = leitura::Os_Perfis();
        // The empty braces set each position to zero, so a member without an assignment below
        // would hold 0 and not an indeterminate value.
        Posicoes r{};
        r.dt_ini_0000 = f.Numero(R0000, "DT_INI");
        r.ie = f.Numero(R0000, "IE");
        r.num_lcto = f.Numero(RI200, "NUM_LCTO");
        r.vl_sld_ini_soc_m155 = f.Numero(RM155, "VL_SLD_INI_SOC");
        r.ind_dc_ini_soc_m155 = f.Numero(RM155, "IND_DC_INI_SOC");
        // M155 and M355 share this field name, but each register is asked separately because the
        // same name may stand at another position.
        r.vl_sld_fin_soc_m155 = f.Numero(RM155, "VL_SLD_FIN_SOC");
        r.ind_dc_fin_soc_m155 = f.Numero(RM155, "IND_DC_FIN_SOC");
        r.vl_sld_fin_soc_m355 = f.Numero(RM355, "VL_SLD_FIN_SOC");
        r.ind_dc_fin_soc_m355 = f.Numero(RM355, "IND_DC_FIN_SOC");
        // The order is a contract with the arrays in the struct: index 0 is VL_DEB_EXP and index 3
        // is VL_CRED_INC, in M155 and M355 alike. Reordering the names would silently swap the
        // columns for whoever indexes them.
        static constexpr const char* Colunas[] = {"VL_DEB_EXP", "VL_CRED_EXP", "VL_DEB_INC", "VL_CRED_INC"};
        for (int c = 0; c < 4; ++c) {
            r.expurgo_m155[c] = f.Numero(RM155, Colunas[c]);
            r.expurgo_m355[c] = f.Numero(RM355, Colunas[c]);
        }
        r.cod_cta_ref_m025 = f.Numero(RM025, "COD_CTA_REF");
        r.vl_cta_i355 = f.Numero(RI355, "VL_CTA");
        r.ind_dc_i355 = f.Numero(RI355, "IND_DC");
        r.vl_luc_liq = f.Numero(RM030, "VL_LUC_LIQ");
        r.ind_luc_liq = f.Numero(RM030, "IND_LUC_LIQ");
        r.dt_alt_i050 = f.Numero(RI050, "DT_ALT");
        r.dt_alt_i100 = f.Numero(RI100, "DT_ALT");
        r.dt_fin_0000 = f.Numero(R0000, "DT_FIN");
        r.ind_dad = f.Numero(RI001, "IND_DAD");
        r.cod_nat_i050 = f.Numero(RI050, "COD_NAT");
        r.ind_cta_i050 = f.Numero(RI050, "IND_CTA");
        r.cod_cta_i050 = f.Numero(RI050, "COD_CTA");
        r.dt_ini_i150 = f.Numero(RI150, "DT_INI");
        r.dt_fin_i150 = f.Numero(RI150, "DT_FIN");
        r.cod_cta_i155 = f.Numero(RI155, "COD_CTA");
        // The balance members without a register suffix belong to I155; using them on an M155 line
        // would read by the wrong layout.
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
        r.cod_part_i250 = f.Numero(RI250, "COD_PART");
        r.cod_ccus_i051 = f.Numero(RI051, "COD_CCUS");
        r.cod_hist_i075 = f.Numero(RI075, "COD_HIST");
        r.cod_ccus_i100 = f.Numero(RI100, "COD_CCUS");
        r.cod_ccus_i155 = f.Numero(RI155, "COD_CCUS");
        r.cod_ccus_i355 = f.Numero(RI355, "COD_CCUS");
        // This is the account of the chart, whereas cod_cta_ref_m025 is the referential one;
        // Regra_Mapeamento reads both from the same M025.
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
