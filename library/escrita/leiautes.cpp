// Register rows: data only. Labels are stored unpadded; each row's width pads them in the log.
// Messages end where the failed field's formatted value is appended.
#include "leiautes.h"

#include "campos.h"
#include "validadores.h"

namespace tavrel::leiautes {
namespace {

using enum Tipo_Campo;
// Marks the dates of 0000, I150, I200 and I350. The DT_ALT fields of I050 and I100 leave this last
// member out, so they keep the default that Campo gives it.
constexpr Data Convertida = Data::Convertida;
// A field carries two separate classifications: its Tipo_Campo and its Natureza_Campo. IND_DAD in
// I001 and VL_LCTO in I200 are both Numerico, yet one is Indicador and the other Valor, so neither
// can be derived from the other.
constexpr Natureza_Campo Texto = Natureza_Campo::Texto;
constexpr Natureza_Campo Inteiro = Natureza_Campo::Inteiro;
// In these tables a Valor field is always declared Numerico with size 19; a new amount column
// should follow the same pair.
constexpr Natureza_Campo Valor = Natureza_Campo::Valor;
// Natureza_Campo's enumerator is called Data, like the type that Convertida comes from. The alias
// lets a row name the date nature without qualifying it and without confusing the two.
constexpr Natureza_Campo DDMMAAAA = Natureza_Campo::Data;
// Being an Indicador does not bring a check with it: COD_NAT in I050 and COD_ENT_REF in I051 have
// this nature but no entry in a check table. A value is validated only where a Checagem names its
// position.
constexpr Natureza_Campo Indicador = Natureza_Campo::Indicador;

constexpr bool Sempre_Preenchido = false;  // checked also when the field is empty
// With this flag an empty CNPJ in 0000 is passed over, while an empty DT_INI, flagged
// Sempre_Preenchido, still reaches Valida_Data.
constexpr bool So_Preenchido = true;

// The signatory's number is a CNPJ when it has more than 11 digits, a CPF otherwise.
bool Aceita_CNPJ_Signatario(std::string_view v) { return Filtra_Numerico(v).size() <= 11 || vCNPJ(v); }
// Counterpart of Aceita_CNPJ_Signatario. J930 runs both over the same field, so each one must
// accept what belongs to the other; otherwise one bad number would raise two messages, or a good
// one would raise the wrong message.
bool Aceita_CPF_Signatario(std::string_view v) {
    // The length is measured on the filtered text, so punctuation does not move a number from one
    // kind to the other, while vCPF below still receives the text as given.
    const size_t digitos = Filtra_Numerico(v).size();
    // With 11 digits vCPF decides; with 14 the second test accepts at once and vCNPJ decides in
    // the other function. With no digits both functions accept, so a blank number raises neither
    // message. The split stays at 11 in both places: changing one alone would leave some lengths
    // checked twice or not at all.
    return digitos == 0 || digitos > 11 || vCPF(v);
}

// ---- 0000 -------------------------------------------------------------------------------------
constexpr Campo Campos_0000[] = {
    {"DT_INI", "Data inicial:", Numerico, 8, DDMMAAAA, Convertida},
    {"DT_FIN", "Data final:", Numerico, 8, DDMMAAAA, Convertida},
    {"NOME", "Nome empresarial :", Alfanumerico, 255, Texto},
    {"CNPJ", "Número de inscrição  no CNPJ:", Numerico, 14, Inteiro},
    {"UF", "Sigla da unidade da federação:", Alfanumerico, 2, Indicador},
    {"IE", "Inscrição Estadual da pessoa:", Alfanumerico, 255, Texto},
    {"COD_MUN", "Código do município do domicílio fiscal:", Numerico, 7, Inteiro},
    {"IM", "Inscrição Municipal da pessoa:", Alfanumerico, 255, Texto},
    {"IND_SIT_ESP", "Indicador de situação especial :", Numerico, 1, Indicador},
    {"IND_INI_PER", "Indicador de início de período :", Numerico, 1, Indicador},
};
// The number after each message is a zero-based position in Campos_0000: 3 is CNPJ, 4 is UF, 0 is
// DT_INI. It is a bare index, so a field inserted before CNPJ would turn 3 into 4 and shift every
// later position too. The entries follow the message numbers, not the field order.
constexpr Checagem Checagens_0000[] = {
    {"-2   CNPJ Inválido : ", 3, vCNPJ, So_Preenchido},
    {"-3   Unidade da Federação Inválida : ", 4, vUF, So_Preenchido},
    {"-4   Data Inicial Inválida (DDMMAAAA) : ", 0, Valida_Data, Sempre_Preenchido},
    {"-5   Data Final Inválida (DDMMAAAA) : ", 1, Valida_Data, Sempre_Preenchido},
    {"-6   Código do município do domicílio fiscal Inválido : ", 6, vCod_Municipio, So_Preenchido},
    {"-7   Indicador de situação especial Inválido : ", 8, vIND_SIT_ESP, So_Preenchido},
    {"-8   Indicador de início de período Inválido : ", 9, vIND_INI_PER, Sempre_Preenchido},
};

// ---- I001 ... I156 ----------------------------------------------------------------------------
constexpr Campo Campos_I001[] = {{"IND_DAD", "Indicador de movimento:", Numerico, 1, Indicador}};
// I001 is checked by vMovimento, while J001, M001 and 9001 use vIND_MOV. Look at both validators
// when the accepted movement values change.
constexpr Checagem Checagens_I001[] = {
    {"-2   Indicador de movimento inválido : ", 0, vMovimento, Sempre_Preenchido},
};

// Adding a written field to a table like this also changes what Argumentos_Do_Escritor gives for
// its row, and the build stops until the count in exportacoes.def agrees.
constexpr Campo Campos_I050[] = {
    {"DT_ALT", "Data da atualização (inclusão/ alteração).", Numerico, 8, DDMMAAAA},
    {"COD_NAT", "Código da natureza da conta/grupo de contas", Alfanumerico, 2, Indicador},
    {"IND_CTA", "Indicador do tipo de conta", Alfanumerico, 1, Indicador},
    {"NIVEL", "Nível da conta analítica/grupo de contas.", Numerico, 255, Inteiro},
    {"COD_CTA", "Código da conta analítica/grupo de contas", Alfanumerico, 255, Texto},
    {"COD_CTA_SUP", "Código da conta sintética /grupo de contas de nível imediatamente superior", Alfanumerico, 255, Texto},
    {"CTA", "Nome da conta analítica/grupo de contas.", Alfanumerico, 255, Texto},
};
// Positions 0 and 2 are DT_ALT and IND_CTA. COD_NAT, at position 1, sits between them without a
// check, so these numbers cannot be read as a running sequence.
constexpr Checagem Checagens_I050[] = {
    {"-2   Data da atualização (inclusão/alteração) da conta Inválida (DDMMAAAA) : ", 0, Valida_Data, Sempre_Preenchido},
    {"-3   Indicador do tipo de conta inválido: ", 2, vIND_CTA, Sempre_Preenchido},
};

// No check table goes with these fields; the RI051 row passes Nenhuma instead, so even
// COD_ENT_REF, with its size of 2, is not compared with a list of codes here.
constexpr Campo Campos_I051[] = {
    {"COD_ENT_REF", "Código da instituição responsável pela manutenção do plano de contas referencial", Alfanumerico, 2, Indicador},
    {"COD_CCUS", "Código do centro de custo.", Alfanumerico, 255, Texto},
    {"COD_CTA_REF", "Código da conta de acordo com o plano de contas referencial", Alfanumerico, 255, Texto},
};

constexpr Campo Campos_I075[] = {
    {"COD_HIST", "Código do histórico padronizado:", Alfanumerico, 255, Texto},
    {"DESCR_HIST", "Descrição do histórico padronizado:", Alfanumerico, 255, Texto},
};

constexpr Campo Campos_I100[] = {
    {"DT_ALT", "Data da inclusão/alteração:", Numerico, 8, DDMMAAAA},
    {"COD_CCUS", "Código do centro de custos:", Alfanumerico, 255, Texto},
    {"CCUS", "Nome do centro de custos:", Alfanumerico, 255, Texto},
};
// Message numbers are local to a register: the date message is -1 here, -2 in I050 and -4 in 0000.
// The text, not the number, tells which check failed.
constexpr Checagem Checagens_I100[] = {
    {"-1   Data da inclusão/alteração do centro de custos Inválida (DDMMAAAA) : ", 0, Valida_Data, Sempre_Preenchido},
};

// Both dates are marked Convertida, as in 0000; a date added here without the mark would be
// handled by Campo's default instead.
constexpr Campo Campos_I150[] = {
    {"DT_INI", "Data de início do período:", Numerico, 8, DDMMAAAA, Convertida},
    {"DT_FIN", "Data de fim do período:", Numerico, 8, DDMMAAAA, Convertida},
};
constexpr Checagem Checagens_I150[] = {
    {"-2   Data de início do período Inválida (DDMMAAAA) : ", 0, Valida_Data, Sempre_Preenchido},
    {"-3   Data de fim do período Inválida (DDMMAAAA) : ", 1, Valida_Data, Sempre_Preenchido},
};

// Each opening or closing balance is followed directly by its indicator, at 2 and 3 and again at 6
// and 7. The debit and credit totals between them have no indicator, since the column itself gives
// the side.
constexpr Campo Campos_I155[] = {
    {"COD_CTA", "Código da conta analítica.", Alfanumerico, 255, Texto},
    {"COD_CCUS", "Código do centro de custos.", Alfanumerico, 255, Texto},
    {"VL_SLD_INI", "Valor do saldo inicial do período.", Numerico, 19, Valor},
    {"IND_DC_INI", "Indicador da situação do saldo inicial.", Alfanumerico, 1, Indicador},
    {"VL_DEB", "Valor total dos débitos no período.", Numerico, 19, Valor},
    {"VL_CRED", "Valor total dos créditos no período.", Numerico, 19, Valor},
    {"VL_SLD_FIN", "Valor do saldo final do período.", Numerico, 19, Valor},
    {"IND_DC_FIN", "Indicador da situação do saldo final.", Alfanumerico, 1, Indicador},
};
// Both entries use the same validator and the same message number, so only the wording separates
// opening from closing. So_Preenchido lets a balance go without an indicator, unlike the
// indicators of M025, M155 and M355, which are examined even when blank.
constexpr Checagem Checagens_I155[] = {
    {"-1   Indicador da situação do saldo inicial Inválido : ", 3, vIndicador_Situacao, So_Preenchido},
    {"-1   Indicador da situação do saldo final Inválido : ", 7, vIndicador_Situacao, So_Preenchido},
};

constexpr Campo Campos_I156[] = {
    {"COD_CTA_REF", "Código da conta referencial.", Alfanumerico, 255, Texto},
    {"VL_DEB", "Valor total dos débitos no período.", Numerico, 19, Valor},
    {"VL_CRED", "Valor total dos créditos no período.", Numerico, 19, Valor},
};

// ---- I200 ... I356 ----------------------------------------------------------------------------
constexpr Campo Campos_I200[] = {
    {"NUM_LCTO", "Número ou Código de identificação \"única\" do lançamento contábil:", Alfanumerico, 255, Texto},
    {"DT_LCTO", "Data do lançamento:", Numerico, 8, DDMMAAAA, Convertida},
    {"VL_LCTO", "Valor do lançamento:", Numerico, 19, Valor},
    {"IND_LCTO", "Tipo lançamento:", Alfanumerico, 2, Indicador},
};
// Position 1 is the date, because NUM_LCTO comes first in this register; in I050, I100, I150 and
// I350 the first date stands at 0.
constexpr Checagem Checagens_I200[] = {
    {"-1   Data do lançamento Inválida (DDMMAAAA) : ", 1, Valida_Data, Sempre_Preenchido},
    {"-1   Tipo lançamento inválido: ", 3, vIND_LCTO, Sempre_Preenchido},
};

// A single VL_DC holds the amount, and IND_DC right after it tells debit from credit, so the two
// fields have to be read together.
constexpr Campo Campos_I250[] = {
    {"COD_CTA", "Código da conta analítica debitada/creditada.", Alfanumerico, 255, Texto},
    {"COD_CCUS", "Código do centro de custos.", Numerico, 255, Texto},
    {"VL_DC", "Valor da partida.", Numerico, 19, Valor},
    {"IND_DC", "Indicador da natureza da partida:", Alfanumerico, 1, Indicador},
    {"NUM_ARQ", "Número, Código ou caminho de localização dos documentos arquivados.", Alfanumerico, 255, Texto},
    {"COD_HIST_PAD", "Código do histórico padrão, conforme tabela I075.", Alfanumerico, 255, Texto},
    {"HIST", "Histórico completo da partida ou histórico complementar.", Alfanumerico, 255, Texto},
    {"COD_PART", "Código de identificação do participante na partida conforme tabela 0150", Alfanumerico, 255, Texto},
};
// The indicator is examined even when blank, since the amount in VL_DC has no side without it.
// COD_CTA, COD_HIST_PAD and COD_PART refer to other tables and get no lookup here.
constexpr Checagem Checagens_I250[] = {
    {"-1   Indicador da natureza da partida Inválido : ", 3, vIND_DC, Sempre_Preenchido},
};

// Same amount and indicator pair as I250, but without the cost centre, so IND_DC moves from
// position 3 to 2 and the check below uses 2.
constexpr Campo Campos_I256[] = {
    {"COD_CTA_REF", "Código da conta referencial.", Alfanumerico, 255, Texto},
    {"VL_DC", "Valor da partida.", Numerico, 19, Valor},
    {"IND_DC", "Indicador da natureza da partida:", Alfanumerico, 1, Indicador},
};
constexpr Checagem Checagens_I256[] = {
    {"-1   Indicador da natureza da partida Inválido : ", 2, vIND_DC, Sempre_Preenchido},
};

// A register with one field still needs the array form, because the row takes its fields as a
// sequence.
constexpr Campo Campos_I350[] = {{"DT_RES", "Data da apuração do resultado;", Numerico, 8, DDMMAAAA, Convertida}};
constexpr Checagem Checagens_I350[] = {
    {"-1   Data da apuração do resultado Inválida (DDMMAAAA) : ", 0, Valida_Data, Sempre_Preenchido},
};

constexpr Campo Campos_I355[] = {
    {"COD_CTA", "Código da conta analítica de resultado", Alfanumerico, 255, Texto},
    {"COD_CCUS", "Código do centro de custos.", Numerico, 255, Texto},
    {"VL_CTA", "Valor do saldo final antes do lançamento de encerramento.", Numerico, 19, Valor},
    {"IND_DC", "Indicador da situação do saldo final", Alfanumerico, 1, Indicador},
};
// The debit/credit checks of I250, I256, I355 and I356 go through vIND_DC, while those of I155 and
// block M use vIndicador_Situacao. A change to the accepted letters has to consider both.
constexpr Checagem Checagens_I355[] = {
    {"-1   Indicador da situação do saldo final Inválido : ", 3, vIND_DC, Sempre_Preenchido},
};

constexpr Campo Campos_I356[] = {
    {"COD_CTA_REF", "Código da conta referencial.", Alfanumerico, 255, Texto},
    {"VL_CTA", "Valor do Saldo Final", Numerico, 19, Valor},
    {"IND_DC", "Indicador da natureza da partida:", Alfanumerico, 1, Indicador},
};
constexpr Checagem Checagens_I356[] = {
    {"-1   Indicador da natureza da partida Inválido : ", 2, vIND_DC, Sempre_Preenchido},
};

// ---- J ----------------------------------------------------------------------------------------
constexpr Campo Campos_J001[] = {{"IND_DAD", "Indicador de movimento:", Alfanumerico, 1, Indicador}};
constexpr Checagem Checagens_J001[] = {
    {"-2   Indicador de movimento inválido: ", 0, vIND_MOV, Sempre_Preenchido},
};

// IDENT_CPF_CNPJ is the one field of type CPF_CNPJ. Its size is 0 because no single length fits: a
// CPF has 11 digits and a CNPJ 14.
constexpr Campo Campos_J930[] = {
    {"IDENT_NOM", "Nome do signatário:", Alfanumerico, 255, Texto},
    {"IDENT_CPF_CNPJ", "CPF/CNPJ do signatário:", CPF_CNPJ, 0, Inteiro},
    {"IDENT_QUALIF", "Qualificação do signatário:", Alfanumerico, 255, Texto},
    {"COD_ASSIN", "Código de qualificação do signatário:", Alfanumerico, 3, Indicador},
    {"IND_CRC", "Número de inscrição do contabilista no CRC:", Alfanumerico, 255, Texto},
};
// Two entries point at position 1 on purpose. The Aceita functions divide the lengths between
// them, so at most one of the two messages can appear for a number. Sempre_Preenchido calls them
// on a blank field as well, and they accept it themselves.
constexpr Checagem Checagens_J930[] = {
    {"-1   CNPJ Inválido : ", 1, Aceita_CNPJ_Signatario, Sempre_Preenchido},
    {"-2   CPF Inválido : ", 1, Aceita_CPF_Signatario, Sempre_Preenchido},
    {"-3   Código de qualificação do signatário Inválido : ", 3, vCOD_ASSIN, Sempre_Preenchido},
};

// ---- M ----------------------------------------------------------------------------------------
constexpr Campo Campos_M001[] = {{"IND_DAD", "Indicador de movimento:", Numerico, 1, Indicador}};
constexpr Checagem Checagens_M001[] = {
    {"-2   Indicador de movimento inválido : ", 0, vIND_MOV, Sempre_Preenchido},
};

// TRIM_LUC_ARB and FORM_TRIB_TRI have size 4, one position for each quarter of the year. They are
// Texto rather than Indicador because the value is a string of positions, not one code.
constexpr Campo Campos_M020[] = {
    {"QUALI_PJ", "Qualificação da Pessoa Jurídica", Alfanumerico, 2, Indicador},
    {"TIPO_ESCRIT", "Tipo de Escrituração", Numerico, 1, Indicador},
    {"NRO_REC_ANTERIOR", "Número do recibo da escrituração anterior a ser retificada", Alfanumerico, 41, Texto},
    {"ID_ESCR_PER_ANT", "Identificação da escrituração do período anterior utilizada para a recuperação de saldos.", Alfanumerico, 40, Texto},
    {"SIT_SLD_PER_ANT", "Situação do saldo da escrituração do período anterior", Alfanumerico, 1, Indicador},
    {"IND_LCTO_INI_SLD", "Indicativo de permissão de lançamentos do tipo  inicialização  (IS / IF) para ajuste dos saldos iniciais",
     Numerico, 1, Indicador},
    {"FORM_APUR", "Forma de apuração", Alfanumerico, 1, Indicador},
    {"FORM_TRIBUT", "Forma de Tributação", Numerico, 1, Indicador},
    {"TRIM_LUC_ARB", "Identificação dos trimestres com Lucro arbitrado.", Alfanumerico, 4, Texto},
    {"FORM_TRIB_TRI", "Vetor posicional contendo a forma de tributação para cada trimestre:", Alfanumerico, 4, Texto},
};
// Positions jump from 1 to 4 because the receipt number and the previous bookkeeping's
// identification, at 2 and 3, have no check here. Only SIT_SLD_PER_ANT is excused when blank; the
// other five entries reach their validator even without a value.
constexpr Checagem Checagens_M020[] = {
    {"-2   Qualificação da Pessoa Jurídica inválido: ", 0, vQUALI_PJ, Sempre_Preenchido},
    {"-3   Tipo de Escrituração inválido: ", 1, vTIPO_ESCRIT, Sempre_Preenchido},
    {"-4   Situação do saldo da escrituração do período anterior inválido: ", 4, vSit_Saldo_Escrituracao,
     So_Preenchido},
    {"-5   Indicativo de permissão de lançamentos inválido: ", 5, vIndicativo_Permissao, Sempre_Preenchido},
    {"-6   Forma de apuração inválido: ", 6, vForma_Apuracao, Sempre_Preenchido},
    {"-7   Forma de Tributação inválido: ", 7, vForma_Tributacao, Sempre_Preenchido},
};

// The fiscal and the corporate balance stand side by side, each followed by its own indicator, so
// the checks point at 4 and 6.
constexpr Campo Campos_M025[] = {
    {"COD_CTA", "Código da conta analítica.", Alfanumerico, 255, Texto},
    {"COD_CCUS", "Código do centro de custos.", Alfanumerico, 255, Texto},
    {"COD_CTA_REF", "Código da conta no plano de contas referencial, conforme tabela publicada", Alfanumerico, 255, Texto},
    {"VL_SLD_FIN_FC", "Valor do saldo final fiscal recuperado do período anterior.", Numerico, 19, Valor},
    {"IND_DC_FIN_FC", "Indicador da situação do saldo fiscal final: D - Devedor; C - Credor.", Alfanumerico, 1, Indicador},
    {"VL_SLD_FIN_SOC", "Valor do saldo final societário recuperado do período anterior.", Numerico, 19, Valor},
    {"IND_DC_FIN_SOC", "Indicador da situação do saldo Societário final: D - Devedor; C - Credor.", Alfanumerico, 1, Indicador},
};
constexpr Checagem Checagens_M025[] = {
    {"-1   Indicador da situação do saldo fiscal inválido: ", 4, vIndicador_Situacao, Sempre_Preenchido},
    {"-2   Indicador da situação do saldo Societário inválido: ", 6, vIndicador_Situacao, Sempre_Preenchido},
};

constexpr Campo Campos_M030[] = {
    {"IND_PER", "Período Apuração", Alfanumerico, 3, Indicador},
    {"VL_LUC_LIQ", "Valor do lucro líquido (ou do prejuízo) societário do período.", Numerico, 19, Valor},
    {"IND_LUC_LIQ", "Indicador do resultado do período", Alfanumerico, 1, Indicador},
};
// IND_LUC_LIQ goes through the same validator as the balance indicators, so widening
// vIndicador_Situacao for balances would also widen what is accepted for the period's result.
constexpr Checagem Checagens_M030[] = {
    {"-1   Período Apuração inválido: ", 0, vIND_PER, Sempre_Preenchido},
    {"-2   Indicador do resultado do período inválido: ", 2, vIndicador_Situacao, Sempre_Preenchido},
};

// Shared by M155 and M355 so that both logs show the same words. The two literals are joined by
// the compiler, and the space ending the first keeps "campo" apart from "COD_ENT_REF". At 117
// characters it is the longest label of either table; the label widths 118 and 120 in their rows
// have to stay above it.
constexpr std::string_view Conta_Referencial_Publicada =
    "Código da conta no plano de contas referencial, conforme tabela publicada pelos órgãos indicados no campo "
    "COD_ENT_REF";

// Thirty-three fields in a strict order: three account codes, then balances each followed by an
// indicator, and movements as debit and credit pairs without one. Fiscal (FC) and corporate (SOC)
// balances alternate, and the _AJ fields repeat an opening balance after its IS or IF movements.
// When inserting a field, keep the pairs together and recount the positions used below.
constexpr Campo Campos_M155[] = {
    {"COD_CTA", "Código da conta analítica. Recuperado do Registro I155 e M025", Alfanumerico, 255, Texto},
    {"COD_CCUS", "Código do centro de custos. Recuperado do Registro I155 e M025.", Alfanumerico, 255, Texto},
    {"COD_CTA_REF", Conta_Referencial_Publicada, Alfanumerico, 255, Texto},
    {"VL_SLD_INI_SOC", "Valor do saldo inicial societário.", Numerico, 19, Valor},
    {"IND_DC_INI_SOC", "Indicador da situação do saldo inicial societário:", Alfanumerico, 1, Indicador},
    {"VL_DEB_IS", "Valor dos lançamentos de débito do Tipo \"IS\"", Numerico, 19, Valor},
    {"VL_CRED_IS", "Valor dos lançamentos de crédito do Tipo \"IS\"", Numerico, 19, Valor},
    {"VL_SLD_INI_SOC_AJ", "Valor do saldo inicial societário.", Numerico, 19, Valor},
    {"IND_DC_INI_SOC_AJ", "Indicador da situação do saldo inicial societário:", Alfanumerico, 1, Indicador},
    {"VL_SLD_INI_FC", "Valor do saldo fiscal inicial.", Numerico, 19, Valor},
    {"IND_DC_INI_FC", "Indicador da situação do saldo inicial:", Alfanumerico, 1, Indicador},
    {"VL_DEB_IF", "Valor dos lançamentos de débito do Tipo \"IF\"", Numerico, 19, Valor},
    {"VL_CRED_IF", "Valor dos lançamentos de crédito do Tipo \"IF\"", Numerico, 19, Valor},
    {"VL_SLD_INI_FC_AJ", "Valor do saldo fiscal inicial.", Numerico, 19, Valor},
    {"IND_DC_INI_FC_AJ", "Indicador da situação do saldo inicial:", Alfanumerico, 1, Indicador},
    {"VL_DEB_CONT", "Lançamentos contábeis de débito.", Numerico, 19, Valor},
    {"VL_CRED_CONT", "Lançamentos contábeis de crédito.", Numerico, 19, Valor},
    {"VL_DEB_EXP", "Valor dos lançamentos de expurgos devedores.", Numerico, 19, Valor},
    {"VL_CRED_EXP", "Valor dos lançamentos de expurgos credores.", Numerico, 19, Valor},
    {"VL_DEB_INC", "Valor dos lançamentos de inclusão devedores.", Numerico, 19, Valor},
    {"VL_CRED_INC", "Valor dos lançamentos de inclusão credores.", Numerico, 19, Valor},
    {"VL_DEB_TR", "Valor dos lançamentos de débito do Tipo \"TR\"", Numerico, 19, Valor},
    {"VL_CRED_TR", "Valor dos lançamentos de crédito do Tipo \"TR\"", Numerico, 19, Valor},
    {"VL_DEB_TF", "Valor dos lançamentos de débito do Tipo \"TF\"", Numerico, 19, Valor},
    {"VL_CRED_TF", "Valor dos lançamentos de crédito do Tipo \"TF\"", Numerico, 19, Valor},
    {"VL_DEB_TS", "Valor dos lançamentos de débito do Tipo \"TS\"", Numerico, 19, Valor},
    {"VL_CRED_TS", "Valor dos lançamentos de crédito do Tipo \"TS\"", Numerico, 19, Valor},
    {"VL_DEB_EF", "Valor dos lançamentos de débito do Tipo \"EF\"", Numerico, 19, Valor},
    {"VL_CRED_EF", "Valor dos lançamentos de crédito do Tipo \"EF\"", Numerico, 19, Valor},
    {"VL_SLD_FIN_FC", "Valor do saldo fiscal final do período.", Numerico, 19, Valor},
    {"IND_DC_FIN_FC", "Indicador da situação do saldo final:", Alfanumerico, 1, Indicador},
    {"VL_SLD_FIN_SOC", "Valor do saldo final societário.", Numerico, 19, Valor},
    {"IND_DC_FIN_SOC", "Indicador da situação do saldo Final societário:", Alfanumerico, 1, Indicador},
};
// The six positions are the indicators that follow the balances at 3, 7, 9, 13, 29 and 31. The gap
// between 14 and 30 is made of seven debit/credit pairs, 15 to 28, plus the final fiscal balance
// at 29. A new movement pair in that gap would move 30 and 32 to 32 and 34.
constexpr Checagem Checagens_M155[] = {
    {"-1   Indicador da situação do saldo inicial societário Inválido : ", 4, vIndicador_Situacao, Sempre_Preenchido},
    {"-2   Indicador da situação do saldo inicial societário inválido: ", 8, vIndicador_Situacao, Sempre_Preenchido},
    {"-3   Indicador da situação do saldo inicial inválido: ", 10, vIndicador_Situacao, Sempre_Preenchido},
    {"-4   Indicador da situação do saldo inicial inválido: ", 14, vIndicador_Situacao, Sempre_Preenchido},
    {"-5   Indicador da situação do saldo final inválido: ", 30, vIndicador_Situacao, Sempre_Preenchido},
    {"-6   Indicador da situação do saldo Final societário inválido: ", 32, vIndicador_Situacao, Sempre_Preenchido},
};

// Shorter relative of M155 for result accounts: it has no opening balance, so the corporate
// closing balance comes first, then exclusions and inclusions, then the fiscal closing balance.
constexpr Campo Campos_M355[] = {
    {"COD_CTA", "Código da conta analítica. Recuperado do Registro I355", Alfanumerico, 255, Texto},
    {"COD_CCUS", "Código do centro de custos. Recuperado do Registro I355.", Alfanumerico, 255, Texto},
    {"COD_CTA_REF", Conta_Referencial_Publicada, Alfanumerico, 255, Texto},
    {"VL_SLD_FIN_SOC", "Valor do saldo final societário.", Numerico, 19, Valor},
    {"IND_DC_FIN_SOC", "Indicador da situação do saldo inicial societário:", Alfanumerico, 1, Indicador},
    {"VL_DEB_EXP", "Valor dos lançamentos de expurgos devedores.", Numerico, 19, Valor},
    {"VL_CRED_EXP", "Valor dos lançamentos de expurgos credores.", Numerico, 19, Valor},
    {"VL_DEB_INC", "Valor dos lançamentos de inclusão devedores.", Numerico, 19, Valor},
    {"VL_CRED_INC", "Valor dos lançamentos de inclusão credores.", Numerico, 19, Valor},
    {"VL_SLD_FIN_FC", "Valor do saldo referencial fiscal final.", Numerico, 19, Valor},
    {"IND_DC_FIN_FC", "Indicador da situação do saldo final:", Alfanumerico, 1, Indicador},
};
// Positions 4 and 10 follow the balances at 3 and 9; the four adjustment amounts between them, 5
// to 8, have no indicator to check.
constexpr Checagem Checagens_M355[] = {
    {"-1   Indicador da situação do saldo inicial societário inválido : ", 4, vIndicador_Situacao, Sempre_Preenchido},
    {"-2   Indicador da situação do saldo final inválido: ", 10, vIndicador_Situacao, Sempre_Preenchido},
};

// ---- Closing registers ------------------------------------------------------------------------
constexpr Campo Campos_I990[] = {{"QTD_LIN_I", "Quantidade total de linhas do Bloco I:", Numerico, 255, Inteiro}};
// The closing registers hold nothing but a count. Their rows therefore carry Nenhuma for the
// checks and a Desvio that marks the count as coming from the library's own tally.
constexpr Campo Campos_J990[] = {{"QTD_LIN_J", "Quantidade total de linhas do Bloco J:", Numerico, 255, Inteiro}};
constexpr Campo Campos_M990[] = {{"QTD_LIN_M", "Quantidade total de linhas do Bloco M:", Numerico, 255, Inteiro}};
constexpr Campo Campos_9990[] = {{"QTD_LIN_9", "Quantidade total de linhas do Bloco 9:", Numerico, 255, Inteiro}};
// Counts the lines of the whole file, not of one block, which is why its row uses Total_Arquivo
// where the other closing registers use Contagem_Bloco.
constexpr Campo Campos_9999[] = {{"QTD_LIN", "Quantidade total de linhas do arquivo digital:", Numerico, 255, Inteiro}};

constexpr Campo Campos_9001[] = {{"IND_DAD", "Indicador de movimento:", Numerico, 1, Indicador}};
constexpr Checagem Checagens_9001[] = {
    {"-2   Indicador de movimento inválido: ", 0, vIND_MOV, Sempre_Preenchido},
};

// REG_BLC has size 4, the length of every register code in the rows below.
constexpr Campo Campos_9900[] = {
    {"REG_BLC", "Registro que será totalizado no próximo campo:", Alfanumerico, 4, Texto},
    {"QTD_REG_BLC", "Total de registros do tipo informado no campo anterior:", Numerico, 255, Inteiro},
};

// An empty span lets rows without checks fill the same column as the others, so a loop over a
// row's checks runs zero times and needs no special case. The other tables convert to spans too:
// the rows only point at them, which works because the arrays live as long as the program.
constexpr std::span<const Checagem> Nenhuma{};
// Short names for the two neighbouring "required" columns, first the writer's own demand and then
// the published rule. They can differ, so copying one into the other would lose information.
constexpr bool Sim = true, Nao = false;

}  // namespace

// clang-format off
// The columns: code, heading, fixed field and its name, label width, fields, checks; block, parent;
// the layout's occurrence class and the writer's limit; required by the writer, by the published rules;
// then the departure from the common path, if any.
constexpr Leiaute R0000 = {"0000", "REGISTRO 0000 LFPD", "LALU", "NOME_ESC",  43, Campos_0000, Checagens_0000, '0', nullptr, "1",   Pela_Ocorrencia, Sim, Sim};
// The header has already declared each row extern, which gives these constants external linkage; a
// constexpr variable without that declaration would be private to this source. A new row therefore
// needs its entry in exportacoes.def before other sources can use it.
constexpr Leiaute RI001 = {"I001", "REGISTRO I001",      "",     "",          24, Campos_I001, Checagens_I001, 'I', nullptr, "1",   1,              Sim, Sim};
// Exige_I051 ties this row to the one below: accounts written here are expected to be followed by
// their I051, although the I051 row itself is required in neither column.
constexpr Leiaute RI050 = {"I050", "REGISTRO I050",      "",     "",          78, Campos_I050, Checagens_I050, 'I', nullptr, "V",   0,              Sim, Sim, Desvio::Exige_I051};
// A parent is given by address, not by code, so comparing it with another row's address identifies
// the register directly. It names only the immediate parent; a longer chain is found by following
// the pointers.
constexpr Leiaute RI051 = {"I051", "REGISTRO I051",      "",     "",          81, Campos_I051, Nenhuma,        'I', &RI050, "1:N", 0,              Nao, Nao};
constexpr Leiaute RI075 = {"I075", "REGISTRO I075",      "",     "",          40, Campos_I075, Nenhuma,        'I', nullptr, "V",   0,              Nao, Nao};
constexpr Leiaute RI100 = {"I100", "REGISTRO I100",      "",     "",          48, Campos_I100, Checagens_I100, 'I', nullptr, "V",   0,              Nao, Nao};
// Up to four balance periods a year, one per quarter.
constexpr Leiaute RI150 = {"I150", "REGISTRO I150",      "",     "",          47, Campos_I150, Checagens_I150, 'I', nullptr, "V",   4,              Sim, Sim, Desvio::Nenhuma, 0,
    "-1   Só deve haver 4(quatro) RegistroI150 no arquivo do SPEDFCONT : Função RegistroI150 chamada mais de 4(quatro) vezes"};
constexpr Leiaute RI155 = {"I155", "REGISTRO I155",      "",     "",          40, Campos_I155, Checagens_I155, 'I', &RI150, "1:N", 0,              Sim, Sim};
// Third level of a chain: I156 hangs from I155, and I155 from I150. Rows with a nullptr parent
// start such a chain or stand alone.
constexpr Leiaute RI156 = {"I156", "REGISTRO I156",      "",     "",          40, Campos_I156, Nenhuma,        'I', &RI155, "V",   0,              Nao, Nao};
constexpr Leiaute RI200 = {"I200", "REGISTRO I200",      "",     "",          67, Campos_I200, Checagens_I200, 'I', nullptr, "V",   0,              Nao, Nao};
// I200, I250 and I256 form the entry chain, each one pointing at the level above, just as I350,
// I355 and I356 do for results.
constexpr Leiaute RI250 = {"I250", "REGISTRO I250",      "",     "",          74, Campos_I250, Checagens_I250, 'I', &RI200, "1:N", 0,              Nao, Nao};
constexpr Leiaute RI256 = {"I256", "REGISTRO I256",      "",     "",          57, Campos_I256, Checagens_I256, 'I', &RI250, "V",   0,              Nao, Nao};
constexpr Leiaute RI350 = {"I350", "REGISTRO I350",      "",     "",          53, Campos_I350, Checagens_I350, 'I', nullptr, "V",   0,              Nao, Nao};
// The two required columns differ here: the writer does not insist on I355, while the published
// rules do. R9900 has the same combination.
constexpr Leiaute RI355 = {"I355", "REGISTRO I355",      "",     "",          67, Campos_I355, Checagens_I355, 'I', &RI350, "V",   0,              Nao, Sim};
constexpr Leiaute RI356 = {"I356", "REGISTRO I356",      "",     "",          57, Campos_I356, Checagens_I356, 'I', &RI355, "V",   0,              Nao, Nao};
constexpr Leiaute RI990 = {"I990", "REGISTRO I990",      "",     "",           0, Campos_I990, Nenhuma,        'I', nullptr, "1",   1,              Sim, Sim, Desvio::Contagem_Bloco, 1};
constexpr Leiaute RJ001 = {"J001", " REGISTRO J001",     "",     "",          24, Campos_J001, Checagens_J001, 'J', nullptr, "1",   1,              Sim, Sim};
// The layout's occurrence class and the writer's limit are separate columns: here the class is "1"
// and the limit 0, whereas J001 and J990 have 1 in both.
constexpr Leiaute RJ930 = {"J930", " REGISTRO J930",     "",     "",          71, Campos_J930, Checagens_J930, 'J', nullptr, "1",   0,              Sim, Sim};
constexpr Leiaute RJ990 = {"J990", "REGISTRO J990",      "",     "",           0, Campos_J990, Nenhuma,        'J', nullptr, "1",   1,              Sim, Sim, Desvio::Contagem_Bloco, 1};
constexpr Leiaute RM001 = {"M001", " REGISTRO M001",     "",     "",          41, Campos_M001, Checagens_M001, 'M', nullptr, "1",   1,              Sim, Sim};
constexpr Leiaute RM020 = {"M020", " REGISTRO M020",     "",     "",         110, Campos_M020, Checagens_M020, 'M', nullptr, "1",   1,              Sim, Sim};
// The reverse of I355: required by the writer but not by the published rules. Its occurrence class
// is empty, the only row without one.
constexpr Leiaute RM025 = {"M025", " REGISTRO M025",     "",     "",          74, Campos_M025, Checagens_M025, 'M', nullptr, "",    0,              Sim, Nao};
constexpr Leiaute RM030 = {"M030", " REGISTRO M030",     "",     "",          63, Campos_M030, Checagens_M030, 'M', nullptr, "V",   0,              Sim, Sim};
constexpr Leiaute RM155 = {"M155", " REGISTRO M155",     "",     "",         118, Campos_M155, Checagens_M155, 'M', nullptr, "V",   0,              Nao, Nao};
constexpr Leiaute RM355 = {"M355", " REGISTRO M355",     "",     "",         120, Campos_M355, Checagens_M355, 'M', nullptr, "V",   0,              Nao, Nao};
constexpr Leiaute RM990 = {"M990", "REGISTRO M990",      "",     "",           0, Campos_M990, Nenhuma,        'M', nullptr, "1",   1,              Sim, Sim, Desvio::Contagem_Bloco, 1};
constexpr Leiaute R9001 = {"9001", " REGISTRO 9001",     "",     "",           0, Campos_9001, Checagens_9001, '9', nullptr, "1",   1,              Sim, Sim};
// Totais_9900 takes this register off the common path, since it reports totals of other registers.
// It must come before 9990, whose count includes the 9900 lines.
constexpr Leiaute R9900 = {"9900", " REGISTRO 9900",     "",     "",          57, Campos_9900, Nenhuma,        '9', nullptr, "V",   0,              Nao, Sim, Desvio::Totais_9900};
// Beyond block 9's lines: its own line and the 9999 still to come.
constexpr Leiaute R9990 = {"9990", " REGISTRO 9990",     "",     "",           0, Campos_9990, Nenhuma,        '9', nullptr, "1",   1,              Sim, Sim, Desvio::Contagem_Bloco, 2};
// Beyond the file's lines: its own line.
constexpr Leiaute R9999 = {"9999", "",                   "",     "",           0, Campos_9999, Nenhuma,        '9', nullptr, "1",   1,              Sim, Sim, Desvio::Total_Arquivo, 1};
// clang-format on

namespace {
// Holds addresses rather than copies, so an entry here is the same object as RI050 or the parent
// pointer that refers to it. The order is the slot order that per-register storage relies on; a
// new row goes where its slot is, not at the end.
constexpr const Leiaute* Linhas[] = {
    &R0000, &RI001, &RI050, &RI051, &RI075, &RI100, &RI150, &RI155, &RI156, &RI200, &RI250, &RI256, &RI350, &RI355, &RI356,
    &RI990, &RJ001, &RJ930, &RJ990, &RM001, &RM020, &RM025, &RM030, &RM155, &RM355, &RM990, &R9001, &R9900, &R9990, &R9999,
};
}  // namespace

// Each writer of the export list takes as many texts as its row has written fields.
#define TAVREL_ESCRITOR(nome, linha, argumentos, ...)                 \
    static_assert(Argumentos_Do_Escritor(linha) == (argumentos), \
                  #nome ": the export list's argument count differs from the row's fields");
#include "exportacoes.def"

// Quantos grows by one for each writer added to exportacoes.def, so the build stops until Linhas
// gains its row. The comparison is between two counts, so placing the new row in the right slot
// remains up to whoever adds it.
static_assert(std::size(Linhas) == Quantos, "every row of the export list stands in the slot order, once");

// The span looks into the constant array above, so it stays valid for the whole run and the caller
// has nothing to release.
std::span<const Leiaute* const> Todos() { return Linhas; }

// Searches the rows in slot order and compares the whole code, letter case included: "I050" finds
// RI050, while "i050" or "I05" finds nothing. A linear scan is enough for thirty rows.
const Leiaute* Procura(std::string_view codigo) {
    for (const Leiaute* l : Linhas) {
        // Returns the row's own address, so the result can be compared directly with &RI050 or
        // with another row's parent.
        if (l->codigo == codigo) return l;
    }
    // An unknown code, an empty one included, ends here, so callers must test the pointer before
    // reading the row.
    return nullptr;
}

}  // namespace tavrel::leiautes
