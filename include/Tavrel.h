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

/* The version of this header; Tavrel_Versao() answers the loaded library's, so that a host can
 * compare the two. */
#define TAVREL_VERSAO_MAIOR 1
#define TAVREL_VERSAO_MENOR 0
#define TAVREL_VERSAO_CORRECAO 0
#define TAVREL_VERSAO "1.0.0"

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
 * missing directory or municipio.res, an output directory where no new file can be created, or an
 * older output file that cannot be deleted); the message says which, and no run is active, so the
 * host may put it right and call again. The start tries the output directory by creating a file of
 * a name no other file has and removing it again: it leaves nothing behind. */
TAVREL_API int TAVREL_CALL Inicia_SPEDFCONT(Tavrel_Texto diretorio_saida, Tavrel_Texto diretorio_entrada);
/* Ends the run, writing its statistics to log.txt; the run ends even when they cannot be written. */
TAVREL_API void TAVREL_CALL Finaliza_SPEDFCONT(void);
TAVREL_API int TAVREL_CALL Info_Versao(void);
TAVREL_API void TAVREL_CALL Trata_SPEDFCONT(Tavrel_Texto linha);
/* Kept until replaced; a null presenter restores the default (standard error on Linux, a message box
 * on Windows). */
TAVREL_API void TAVREL_CALL Define_Exibidor_Mensagem(Tavrel_Exibidor_Mensagem exibidor);
/* The mode of the next run, called before Inicia_SPEDFCONT. By default (continuo 0) every call opens
 * the output file, appends its lines and closes it again, so that nothing is held open between two
 * calls. With continuo nonzero the run that the next Inicia_SPEDFCONT starts is continuous: each
 * output file stays open from its first line until Finaliza_SPEDFCONT, which is much faster for a
 * host that writes many lines. Everything else is the same: the bytes written, the counts, the
 * messages, what a refused or failed call answers; each call still makes one write of its whole
 * lines, so they are in the file when the call returns, and other programs may read the files
 * during the run (on Windows they cannot write, delete or rename them until the run ends). A file
 * that another program deletes or replaces during the run is reported when the run ends, as a failed
 * write of that file, with its own message ("Arquivo apagado ou substitu\xEDdo por outro programa
 * durante a gera\xE7\xE3o: " in Windows-1252, and the path).
 * The choice holds for that one run: after Finaliza_SPEDFCONT the library is per call again.
 * Answers 0 when taken, -1 when a run is active (its mode stays as it started). */
TAVREL_API int TAVREL_CALL Define_Modo_Continuo(int continuo);

/* Register writers. The comment above each lists its parameters in order, named after the layout's
 * fields in lower case, with the kind and size that `tavrel leiaute CODIGO` shows:
 *   Texto          free text, cut at the size
 *   Inteiro        digits
 *   Valor          an amount with a decimal comma and no thousands separator: "1234,56"
 *   Data           DDMMAAAA digits: "31122011"
 *   Data regional  a date in the regional short format ("31/12/2011" under Brazilian settings),
 *                  written as DDMMAAAA
 *   Indicador      a code of the layout's list; the writer checks those it has a validator for
 * The writer keeps only digits and commas in Inteiro and Valor fields.
 */

/* Block 0 and block I */
/* dt_ini Data regional, dt_fin Data regional, nome Texto 255, cnpj Inteiro 14, uf Indicador 2, ie Texto 255,
 * cod_mun Inteiro 7, im Texto 255, ind_sit_esp Indicador 1, ind_ini_per Indicador 1. */
TAVREL_API int TAVREL_CALL Registro0000(Tavrel_Texto dt_ini, Tavrel_Texto dt_fin, Tavrel_Texto nome,
                                        Tavrel_Texto cnpj, Tavrel_Texto uf, Tavrel_Texto ie, Tavrel_Texto cod_mun,
                                        Tavrel_Texto im, Tavrel_Texto ind_sit_esp, Tavrel_Texto ind_ini_per);
/* ind_dad Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroI001(Tavrel_Texto ind_dad);
/* dt_alt Data, cod_nat Indicador 2, ind_cta Indicador 1, nivel Inteiro 255, cod_cta Texto 255,
 * cod_cta_sup Texto 255, cta Texto 255. */
TAVREL_API int TAVREL_CALL RegistroI050(Tavrel_Texto dt_alt, Tavrel_Texto cod_nat, Tavrel_Texto ind_cta,
                                        Tavrel_Texto nivel, Tavrel_Texto cod_cta, Tavrel_Texto cod_cta_sup,
                                        Tavrel_Texto cta);
/* cod_ent_ref Indicador 2, cod_ccus Texto 255, cod_cta_ref Texto 255. */
TAVREL_API int TAVREL_CALL RegistroI051(Tavrel_Texto cod_ent_ref, Tavrel_Texto cod_ccus, Tavrel_Texto cod_cta_ref);
/* cod_hist Texto 255, descr_hist Texto 255. */
TAVREL_API int TAVREL_CALL RegistroI075(Tavrel_Texto cod_hist, Tavrel_Texto descr_hist);
/* dt_alt Data, cod_ccus Texto 255, ccus Texto 255. */
TAVREL_API int TAVREL_CALL RegistroI100(Tavrel_Texto dt_alt, Tavrel_Texto cod_ccus, Tavrel_Texto ccus);
/* dt_ini Data regional, dt_fin Data regional. */
TAVREL_API int TAVREL_CALL RegistroI150(Tavrel_Texto dt_ini, Tavrel_Texto dt_fin);
/* cod_cta Texto 255, cod_ccus Texto 255, vl_sld_ini Valor 19, ind_dc_ini Indicador 1, vl_deb Valor 19,
 * vl_cred Valor 19, vl_sld_fin Valor 19, ind_dc_fin Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroI155(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto vl_sld_ini,
                                        Tavrel_Texto ind_dc_ini, Tavrel_Texto vl_deb, Tavrel_Texto vl_cred,
                                        Tavrel_Texto vl_sld_fin, Tavrel_Texto ind_dc_fin);
/* cod_cta_ref Texto 255, vl_deb Valor 19, vl_cred Valor 19. */
TAVREL_API int TAVREL_CALL RegistroI156(Tavrel_Texto cod_cta_ref, Tavrel_Texto vl_deb, Tavrel_Texto vl_cred);
/* num_lcto Texto 255, dt_lcto Data regional, vl_lcto Valor 19, ind_lcto Indicador 2. */
TAVREL_API int TAVREL_CALL RegistroI200(Tavrel_Texto num_lcto, Tavrel_Texto dt_lcto, Tavrel_Texto vl_lcto,
                                        Tavrel_Texto ind_lcto);
/* cod_cta Texto 255, cod_ccus Texto 255, vl_dc Valor 19, ind_dc Indicador 1, num_arq Texto 255,
 * cod_hist_pad Texto 255, hist Texto 255, cod_part Texto 255. */
TAVREL_API int TAVREL_CALL RegistroI250(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto vl_dc,
                                        Tavrel_Texto ind_dc, Tavrel_Texto num_arq, Tavrel_Texto cod_hist_pad,
                                        Tavrel_Texto hist, Tavrel_Texto cod_part);
/* cod_cta_ref Texto 255, vl_dc Valor 19, ind_dc Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroI256(Tavrel_Texto cod_cta_ref, Tavrel_Texto vl_dc, Tavrel_Texto ind_dc);
/* dt_res Data regional. */
TAVREL_API int TAVREL_CALL RegistroI350(Tavrel_Texto dt_res);
/* cod_cta Texto 255, cod_ccus Texto 255, vl_cta Valor 19, ind_dc Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroI355(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto vl_cta,
                                        Tavrel_Texto ind_dc);
/* cod_cta_ref Texto 255, vl_cta Valor 19, ind_dc Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroI356(Tavrel_Texto cod_cta_ref, Tavrel_Texto vl_cta, Tavrel_Texto ind_dc);

/* Block J */
/* ind_dad Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroJ001(Tavrel_Texto ind_dad);
/* ident_nom Texto 255, ident_cpf_cnpj Inteiro 11 or 14, ident_qualif Texto 255, cod_assin Indicador 3,
 * ind_crc Texto 255. */
TAVREL_API int TAVREL_CALL RegistroJ930(Tavrel_Texto ident_nom, Tavrel_Texto ident_cpf_cnpj,
                                        Tavrel_Texto ident_qualif, Tavrel_Texto cod_assin, Tavrel_Texto ind_crc);

/* Block M */
/* ind_dad Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroM001(Tavrel_Texto ind_dad);
/* quali_pj Indicador 2, tipo_escrit Indicador 1, nro_rec_anterior Texto 41, id_escr_per_ant Texto 40,
 * sit_sld_per_ant Indicador 1, ind_lcto_ini_sld Indicador 1, form_apur Indicador 1, form_tribut Indicador 1,
 * trim_luc_arb Texto 4, form_trib_tri Texto 4. */
TAVREL_API int TAVREL_CALL RegistroM020(Tavrel_Texto quali_pj, Tavrel_Texto tipo_escrit,
                                        Tavrel_Texto nro_rec_anterior, Tavrel_Texto id_escr_per_ant,
                                        Tavrel_Texto sit_sld_per_ant, Tavrel_Texto ind_lcto_ini_sld,
                                        Tavrel_Texto form_apur, Tavrel_Texto form_tribut, Tavrel_Texto trim_luc_arb,
                                        Tavrel_Texto form_trib_tri);
/* cod_cta Texto 255, cod_ccus Texto 255, cod_cta_ref Texto 255, vl_sld_fin_fc Valor 19, ind_dc_fin_fc Indicador 1,
 * vl_sld_fin_soc Valor 19, ind_dc_fin_soc Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroM025(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto cod_cta_ref,
                                        Tavrel_Texto vl_sld_fin_fc, Tavrel_Texto ind_dc_fin_fc,
                                        Tavrel_Texto vl_sld_fin_soc, Tavrel_Texto ind_dc_fin_soc);
/* ind_per Indicador 3, vl_luc_liq Valor 19, ind_luc_liq Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroM030(Tavrel_Texto ind_per, Tavrel_Texto vl_luc_liq, Tavrel_Texto ind_luc_liq);
/* cod_cta Texto 255, cod_ccus Texto 255, cod_cta_ref Texto 255, vl_sld_ini_soc Valor 19,
 * ind_dc_ini_soc Indicador 1, vl_deb_is Valor 19, vl_cred_is Valor 19, vl_sld_ini_soc_aj Valor 19,
 * ind_dc_ini_soc_aj Indicador 1, vl_sld_ini_fc Valor 19, ind_dc_ini_fc Indicador 1, vl_deb_if Valor 19,
 * vl_cred_if Valor 19, vl_sld_ini_fc_aj Valor 19, ind_dc_ini_fc_aj Indicador 1, vl_deb_cont Valor 19,
 * vl_cred_cont Valor 19, vl_deb_exp Valor 19, vl_cred_exp Valor 19, vl_deb_inc Valor 19, vl_cred_inc Valor 19,
 * vl_deb_tr Valor 19, vl_cred_tr Valor 19, vl_deb_tf Valor 19, vl_cred_tf Valor 19, vl_deb_ts Valor 19,
 * vl_cred_ts Valor 19, vl_deb_ef Valor 19, vl_cred_ef Valor 19, vl_sld_fin_fc Valor 19, ind_dc_fin_fc Indicador 1,
 * vl_sld_fin_soc Valor 19, ind_dc_fin_soc Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroM155(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto cod_cta_ref,
                                        Tavrel_Texto vl_sld_ini_soc, Tavrel_Texto ind_dc_ini_soc,
                                        Tavrel_Texto vl_deb_is, Tavrel_Texto vl_cred_is,
                                        Tavrel_Texto vl_sld_ini_soc_aj, Tavrel_Texto ind_dc_ini_soc_aj,
                                        Tavrel_Texto vl_sld_ini_fc, Tavrel_Texto ind_dc_ini_fc,
                                        Tavrel_Texto vl_deb_if, Tavrel_Texto vl_cred_if,
                                        Tavrel_Texto vl_sld_ini_fc_aj, Tavrel_Texto ind_dc_ini_fc_aj,
                                        Tavrel_Texto vl_deb_cont, Tavrel_Texto vl_cred_cont,
                                        Tavrel_Texto vl_deb_exp, Tavrel_Texto vl_cred_exp, Tavrel_Texto vl_deb_inc,
                                        Tavrel_Texto vl_cred_inc, Tavrel_Texto vl_deb_tr, Tavrel_Texto vl_cred_tr,
                                        Tavrel_Texto vl_deb_tf, Tavrel_Texto vl_cred_tf, Tavrel_Texto vl_deb_ts,
                                        Tavrel_Texto vl_cred_ts, Tavrel_Texto vl_deb_ef, Tavrel_Texto vl_cred_ef,
                                        Tavrel_Texto vl_sld_fin_fc, Tavrel_Texto ind_dc_fin_fc,
                                        Tavrel_Texto vl_sld_fin_soc, Tavrel_Texto ind_dc_fin_soc);
/* cod_cta Texto 255, cod_ccus Texto 255, cod_cta_ref Texto 255, vl_sld_fin_soc Valor 19,
 * ind_dc_fin_soc Indicador 1, vl_deb_exp Valor 19, vl_cred_exp Valor 19, vl_deb_inc Valor 19,
 * vl_cred_inc Valor 19, vl_sld_fin_fc Valor 19, ind_dc_fin_fc Indicador 1. */
TAVREL_API int TAVREL_CALL RegistroM355(Tavrel_Texto cod_cta, Tavrel_Texto cod_ccus, Tavrel_Texto cod_cta_ref,
                                        Tavrel_Texto vl_sld_fin_soc, Tavrel_Texto ind_dc_fin_soc,
                                        Tavrel_Texto vl_deb_exp, Tavrel_Texto vl_cred_exp, Tavrel_Texto vl_deb_inc,
                                        Tavrel_Texto vl_cred_inc, Tavrel_Texto vl_sld_fin_fc,
                                        Tavrel_Texto ind_dc_fin_fc);

/* Block closing and file totals */
/* No arguments: the library computes QTD_LIN_I. */
TAVREL_API int TAVREL_CALL RegistroI990(void);
/* No arguments: the library computes QTD_LIN_J. */
TAVREL_API int TAVREL_CALL RegistroJ990(void);
/* No arguments: the library computes QTD_LIN_M. */
TAVREL_API int TAVREL_CALL RegistroM990(void);
/* ind_dad Indicador 1. */
TAVREL_API int TAVREL_CALL Registro9001(Tavrel_Texto ind_dad);
/* No arguments: the library computes REG_BLC and QTD_REG_BLC. */
TAVREL_API int TAVREL_CALL Registro9900(void);
/* No arguments: the library computes QTD_LIN_9. */
TAVREL_API int TAVREL_CALL Registro9990(void);
/* No arguments: the library computes QTD_LIN. */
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

/* Checking a finished file. Checks any FCONT file (written by this library or not) against the
 * layout and the rules of `tavrel verificar`, and writes the report to caminho_relatorio (replaced),
 * in 8-bit text with CR LF line ends: one line per finding, "ARQUIVO:LINHA: erro: ... [regra]" or
 * "aviso", then the lines read and the counts. diretorio_entrada holds municipio.res, as for
 * Inicia_SPEDFCONT; an empty text skips the municipality check. Returns the number of errors (0: the
 * file passed; warnings are not counted), or -1 when the file or municipio.res cannot be read (a FIFO
 * that no program writes to is refused at once) or the report cannot be written. Needs no run, leaves
 * an active run as it was and shows no message. Refused with -1, nothing created, emptied or deleted:
 * a report path that leads, under any spelling or link (compared by file identity), to the checked
 * file, to diretorio_entrada's municipio.res or, during a run, to the run's SPEDFCONT.txt, erro.txt,
 * log.txt or municipio.res. */
TAVREL_API int TAVREL_CALL Verifica_Arquivo(Tavrel_Texto caminho_arquivo, Tavrel_Texto diretorio_entrada,
                                            Tavrel_Texto caminho_relatorio);

/* Refusal reasons and version */
/* Why the calling thread's last register call was refused: the lines it put in erro.txt under
 * "Erro(s) do Registro:", without their indentation, CR LF between them and none after the last
 * (Windows-1252 text). When its line could not be written, the one line is the message the presenter
 * got ("Erro ao tentar escrever no arquivo " and the path). The text is copied into buffer, cut to
 * fit and NUL-terminated when tamanho > 0 (a null buffer or tamanho 0 copies nothing); the answer is
 * the length of the whole text without the NUL. 0 when that call was accepted, when the thread has
 * made no register call in this run, or when no run is active (and when the library lacked the
 * memory to record the reasons). Per thread: another thread's calls do not replace it. It changes nothing a writer returns or writes. */
TAVREL_API int TAVREL_CALL Ultima_Recusa(char *buffer, int tamanho);
/* The loaded library's version, TAVREL_VERSAO when it was built ("1.0.0"); static text. Info_Versao
 * keeps answering 100. */
TAVREL_API const char *TAVREL_CALL Tavrel_Versao(void);

#ifdef __cplusplus
}
#endif

#endif /* TAVREL_H */
