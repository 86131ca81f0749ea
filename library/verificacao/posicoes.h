// Where the fields the stateful rules read stand in their lines, found once by their layout names.
#pragma once

namespace tavrel::verificacao {

// Each member is a position to pass to Linha::Campo, on a line of the register it was looked up
// in. The members have no default values, so an object must be created with empty braces or filled
// completely before use.
struct Posicoes {
    int dt_ini_0000, dt_fin_0000, ind_dad;
    int cod_nat_i050, ind_cta_i050, cod_cta_i050;
    int dt_ini_i150, dt_fin_i150;
    int cod_cta_i155, vl_sld_ini, ind_dc_ini, vl_deb, vl_cred, vl_sld_fin, ind_dc_fin;
    int dt_lcto, vl_lcto;
    int cod_cta_i250, vl_dc, ind_dc;
    int dt_res, cod_cta_i355;
    int qtd_lin, reg_blc, qtd_reg_blc;
    int cod_assin, ind_crc;
    int ident_cpf, quali_pj;
    int ie, dt_alt_i050, dt_alt_i100, num_lcto;
    int cod_cta_ref_m025, vl_cta_i355, ind_dc_i355, vl_luc_liq, ind_luc_liq;
    int vl_sld_ini_soc_m155, ind_dc_ini_soc_m155, vl_sld_fin_soc_m155, ind_dc_fin_soc_m155;
    int vl_sld_fin_soc_m355, ind_dc_fin_soc_m355;
    // One index names the same column in both arrays.
    int expurgo_m155[4], expurgo_m355[4];  // VL_DEB_EXP, VL_CRED_EXP, VL_DEB_INC, VL_CRED_INC
    int uf, cod_mun, ind_sit_esp, ind_ini_per, cod_ent_ref;
    int tipo_escrit, nro_rec_anterior, form_apur, ind_per;
    int nivel_i050, cod_cta_sup, cod_ccus_i250, cod_hist_pad, cod_part_i250;
    int cod_ccus_i051, cod_hist_i075, cod_ccus_i100, cod_ccus_i155, cod_ccus_i355;
    int cod_cta_m025, cod_ccus_m025, cod_cta_m155, cod_ccus_m155, cod_cta_m355, cod_ccus_m355;
    int cod_cta_ref_i051;
    int ind_lcto, form_tribut, trim_luc_arb, form_trib_tri;
};

// Returns one shared constant table, built on the first call; callers may keep the reference.
const Posicoes& As_Posicoes();

}  // namespace tavrel::verificacao
