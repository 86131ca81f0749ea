/*
 * Tavrel: writes the SPED FCONT file register by register.
 *
 * Every text argument is a NUL-terminated 8-bit string owned by the caller, written into the files
 * unchanged (Windows-1252 text); a null pointer reads as empty text. Register writers answer 0
 * (written) or -1 (refused, or no run); Inicia_SPEDFCONT 0 (started), -1 (a run is already active)
 * or -2 (the start failed, no run active); validators 1 (valid) or 0 (invalid), one byte. No call
 * ever throws or aborts.
 *
 * One run at a time per loaded library; calls from several threads are serialised:
 *   Inicia_SPEDFCONT(saida, entrada); Registro0000(...); ...; Registro9999(); Finaliza_SPEDFCONT();
 * A message presenter may call back into the library.
 */
#ifndef TAVREL_H
#define TAVREL_H

#if defined(_WIN32) && !defined(_WIN64)
#define TAVREL_CALL __stdcall
#else
#define TAVREL_CALL
#endif

#if defined(_WIN32)
#if defined(TAVREL_BUILD)
#define TAVREL_API __declspec(dllexport)
#else
#define TAVREL_API __declspec(dllimport)
#endif
#elif defined(TAVREL_BUILD)
#define TAVREL_API __attribute__((visibility("default")))
#else
#define TAVREL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef const char *Tavrel_Texto;

/* Receives every message the library would show in a modal box (Windows-1252 text, valid during the
 * call), on the caller's thread, inside the call that has the message. */
typedef void(TAVREL_CALL *Tavrel_Exibidor_Mensagem)(const char *texto);

/* Run control */
/* 0: the run started. -1: a run is already active (it goes on unchanged). -2: the start failed (a
 * missing directory or municipio.res, or an older output file that cannot be deleted); the message
 * says which, and no run is active, so the host may put it right and call again. */
TAVREL_API int TAVREL_CALL Inicia_SPEDFCONT(Tavrel_Texto diretorio_saida, Tavrel_Texto diretorio_entrada);
/* Ends the run, writing its statistics to log.txt; the run ends even when they cannot be written. */
TAVREL_API void TAVREL_CALL Finaliza_SPEDFCONT(void);
TAVREL_API int TAVREL_CALL Info_Versao(void);
TAVREL_API void TAVREL_CALL Trata_SPEDFCONT(Tavrel_Texto linha);
/* Kept until replaced; a null presenter restores the default (standard error on Linux, a message box
 * on Windows). */
TAVREL_API void TAVREL_CALL Define_Exibidor_Mensagem(Tavrel_Exibidor_Mensagem exibidor);

/* Block 0 and block I */
TAVREL_API int TAVREL_CALL Registro0000(Tavrel_Texto dt_ini, Tavrel_Texto dt_fin, Tavrel_Texto nome,
                                        Tavrel_Texto cnpj, Tavrel_Texto uf, Tavrel_Texto ie,
                                        Tavrel_Texto cod_mun, Tavrel_Texto im, Tavrel_Texto ind_sit_esp,
                                        Tavrel_Texto ind_ini_per);
TAVREL_API int TAVREL_CALL RegistroI001(Tavrel_Texto ind_dad);
TAVREL_API int TAVREL_CALL RegistroI050(Tavrel_Texto dt_alt, Tavrel_Texto cod_nat, Tavrel_Texto ind_cta,
                                        Tavrel_Texto nivel, Tavrel_Texto cod_cta, Tavrel_Texto cod_cta_sup,
                                        Tavrel_Texto cta);
TAVREL_API int TAVREL_CALL RegistroI051(Tavrel_Texto cod_ent_ref, Tavrel_Texto cod_ccus,
                                        Tavrel_Texto cod_cta_ref);
TAVREL_API int TAVREL_CALL RegistroI075(Tavrel_Texto cod_hist, Tavrel_Texto descr_hist);
TAVREL_API int TAVREL_CALL RegistroI100(Tavrel_Texto dt_alt, Tavrel_Texto cod_ccus, Tavrel_Texto ccus);
TAVREL_API int TAVREL_CALL RegistroI150(Tavrel_Texto dt_ini, Tavrel_Texto dt_fin);
TAVREL_API int TAVREL_CALL RegistroI155(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto vl_sld_ini,
                                        Tavrel_Texto ind_dc_ini, Tavrel_Texto vl_deb, Tavrel_Texto vl_cred,
                                        Tavrel_Texto vl_sld_fin, Tavrel_Texto ind_dc_fin);
TAVREL_API int TAVREL_CALL RegistroI156(Tavrel_Texto cod_cta_ref, Tavrel_Texto vl_deb, Tavrel_Texto vl_cred);
TAVREL_API int TAVREL_CALL RegistroI200(Tavrel_Texto num_lcto, Tavrel_Texto dt_lcto, Tavrel_Texto vl_lcto,
                                        Tavrel_Texto ind_lcto);
TAVREL_API int TAVREL_CALL RegistroI250(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto vl_dc,
                                        Tavrel_Texto ind_dc, Tavrel_Texto num_arq, Tavrel_Texto cod_hist_pad,
                                        Tavrel_Texto hist, Tavrel_Texto cod_part);
TAVREL_API int TAVREL_CALL RegistroI256(Tavrel_Texto cod_cta_ref, Tavrel_Texto vl_dc, Tavrel_Texto ind_dc);
TAVREL_API int TAVREL_CALL RegistroI350(Tavrel_Texto dt_res);
TAVREL_API int TAVREL_CALL RegistroI355(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto vl_cta,
                                        Tavrel_Texto ind_dc);
TAVREL_API int TAVREL_CALL RegistroI356(Tavrel_Texto cod_cta_ref, Tavrel_Texto vl_cta, Tavrel_Texto ind_dc);

/* Block J */
TAVREL_API int TAVREL_CALL RegistroJ001(Tavrel_Texto ind_dad);
TAVREL_API int TAVREL_CALL RegistroJ930(Tavrel_Texto ident_nom, Tavrel_Texto ident_cpf_cnpj,
                                        Tavrel_Texto ident_qualif, Tavrel_Texto cod_assin,
                                        Tavrel_Texto ind_crc);

/* Block M */
TAVREL_API int TAVREL_CALL RegistroM001(Tavrel_Texto ind_dad);
TAVREL_API int TAVREL_CALL RegistroM020(Tavrel_Texto quali_pj, Tavrel_Texto tipo_escrit,
                                        Tavrel_Texto nro_rec_anterior, Tavrel_Texto id_escr_per_ant,
                                        Tavrel_Texto sit_sld_per_ant, Tavrel_Texto ind_lcto_inicio_sld,
                                        Tavrel_Texto forma_apur, Tavrel_Texto forma_trib,
                                        Tavrel_Texto trim_lucr_arb, Tavrel_Texto forma_trib_trim);
TAVREL_API int TAVREL_CALL RegistroM025(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto cod_cta_ref,
                                        Tavrel_Texto vl_sld_fin_fc, Tavrel_Texto ind_dc_fin_fc,
                                        Tavrel_Texto vl_sld_fin_soc, Tavrel_Texto ind_dc_fin_soc);
TAVREL_API int TAVREL_CALL RegistroM030(Tavrel_Texto ind_per, Tavrel_Texto vl_luc_liq, Tavrel_Texto ind_luc_liq);
TAVREL_API int TAVREL_CALL RegistroM155(
    Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4, Tavrel_Texto a5, Tavrel_Texto a6,
    Tavrel_Texto a7, Tavrel_Texto a8, Tavrel_Texto a9, Tavrel_Texto a10, Tavrel_Texto a11, Tavrel_Texto a12,
    Tavrel_Texto a13, Tavrel_Texto a14, Tavrel_Texto a15, Tavrel_Texto a16, Tavrel_Texto a17, Tavrel_Texto a18,
    Tavrel_Texto a19, Tavrel_Texto a20, Tavrel_Texto a21, Tavrel_Texto a22, Tavrel_Texto a23, Tavrel_Texto a24,
    Tavrel_Texto a25, Tavrel_Texto a26, Tavrel_Texto a27, Tavrel_Texto a28, Tavrel_Texto a29, Tavrel_Texto a30,
    Tavrel_Texto a31, Tavrel_Texto a32, Tavrel_Texto a33);
TAVREL_API int TAVREL_CALL RegistroM355(Tavrel_Texto a1, Tavrel_Texto a2, Tavrel_Texto a3, Tavrel_Texto a4,
                                        Tavrel_Texto a5, Tavrel_Texto a6, Tavrel_Texto a7, Tavrel_Texto a8,
                                        Tavrel_Texto a9, Tavrel_Texto a10, Tavrel_Texto a11);

/* Block closing and file totals */
TAVREL_API int TAVREL_CALL RegistroI990(void);
TAVREL_API int TAVREL_CALL RegistroJ990(void);
TAVREL_API int TAVREL_CALL RegistroM990(void);
TAVREL_API int TAVREL_CALL Registro9001(Tavrel_Texto ind_dad);
TAVREL_API int TAVREL_CALL Registro9900(void);
TAVREL_API int TAVREL_CALL Registro9990(void);
TAVREL_API int TAVREL_CALL Registro9999(void);

/* Identity and location validators */
TAVREL_API unsigned char TAVREL_CALL vCNPJ(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vCPF(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vInscEst(Tavrel_Texto inscricao, Tavrel_Texto uf);
TAVREL_API unsigned char TAVREL_CALL vUF(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vCEP(Tavrel_Texto valor);
/* The code must be followed by one more character, as in a formatted field ("2927408|"). */
TAVREL_API unsigned char TAVREL_CALL vCod_Municipio(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vCod_Leiaute(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vMovimento(Tavrel_Texto valor);

/* Indicator code validators */
TAVREL_API unsigned char TAVREL_CALL vIND_SIT_ESP(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIND_INI_PER(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIND_LCTO(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIND_DC(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vCOD_ASSIN(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vQUALI_PJ(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vTIPO_ESCRIT(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vSit_Saldo_Escrituracao(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIndicativo_Permissao(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vForma_Apuracao(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIND_CTA(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vForma_Tributacao(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIndicador_Situacao(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIND_PER(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIndicador_Lucro(Tavrel_Texto valor);
TAVREL_API unsigned char TAVREL_CALL vIND_MOV(Tavrel_Texto valor);

#ifdef __cplusplus
}
#endif

#endif /* TAVREL_H */
