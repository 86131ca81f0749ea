// The registry: every rule, in the order they run on each line. A rule's name is what reports and
// --sem carry (hosts parse it: a name never changes); its family is the file that holds it; its
// label and tag name the published rules it follows, as the rule digest the checker was written
// from labels them ([V] read in an official text, [C] two sources agree, [K] the rule of the
// accounting layout block I copies, [?] unsettled); "leiaute" marks what the register rows
// themselves say.
#include "verificacao/familias.h"
#include "verificacao/verificador.h"

namespace tavrel::verificacao {
namespace {

// Binds each rule's name to its severity, to the function that judges a line and to the one that
// judges what is known only once all lines have been read. The table is constant data private to
// this source: callers get it whole through Regras, to walk it in order, or one row through
// Procura_Regra, by name. Both give views of the same rows, so an address from one can be compared
// with an address from the other. Adding a rule takes a row here, its function declared in
// familias.h, and the expected count that the assertion below compares.
constexpr Gravidade Erro = Gravidade::Erro;
// Severity belongs to the row, not to the function that finds the fault. That is why one reading
// of a line can serve an error and a warning: tributacao is an Erro, while trimestres and
// arbitrado, judged in the same reading of M020, have rows of their own as Aviso.
constexpr Gravidade Aviso = Gravidade::Aviso;

// The first pointer of a row judges a line, the second judges at the end, and either may be null,
// so code that walks the table must test each before calling it. escritor has only the second,
// since a register's absence shows only after the last line. A row with both null is still a rule,
// with a name to look up and a severity, but its findings come from another row's function. Where
// a description takes two literals the compiler joins them with nothing between, hence the space
// that ends the first.
constexpr Regra Registro_De_Regras[] = {
    {"sintaxe", Erro, Regra_Sintaxe, nullptr, "formato", "A.2", "K",
     "\"|\" nas duas pontas, linha de tamanho razoável"},
    {"registro", Erro, Regra_Registro, nullptr, "formato", "A.3", "C",
     "um dos registros do FCONT"},
    {"campos", Erro, Regra_Campos, nullptr, "formato", "B", "leiaute",
     "tantos campos quanto o leiaute do registro"},
    {"ordem", Erro, Regra_Ordem, Fim_Ordem, "ocorrencia", "A.3, A.4", "C",
     "0000 primeiro, blocos em ordem, cada um aberto e fechado uma vez, 9999 por último"},
    {"tamanho", Erro, Regra_Tamanho, nullptr, "formato", "B", "leiaute",
     "texto dentro do tamanho do campo"},
    {"numero", Erro, Regra_Numero, nullptr, "formato", "A.2", "K",
     "campos numéricos só com dígitos, dentro do tamanho"},
    {"valor", Erro, Regra_Valor, nullptr, "formato", "A.2", "K",
     "valores: dígitos e uma vírgula decimal"},
    {"data", Erro, Regra_Data, nullptr, "formato", "A.2", "K",
     "datas DDMMAAAA de um dia que existe"},
    {"indicador", Erro, Regra_Indicador, nullptr, "codigos", "C", "leiaute",
     "códigos que o validador do escritor aceita"},
    {"documento", Erro, Regra_Documento, nullptr, "formato", "R-0000-CNPJ, R-J930-CPF", "K",
     "dígitos verificadores de CNPJ e CPF"},
    {"municipio", Erro, Regra_Municipio, nullptr, "codigos", "R-0000-MUN", "K",
     "município do 0000 na lista de municípios"},
    {"hierarquia", Erro, Regra_Hierarquia, nullptr, "ocorrencia", "A.3", "K",
     "cada registro filho sob o seu pai; I051 só sob conta analítica"},
    {"obrigatorio", Erro, Regra_Obrigatorio, Fim_Obrigatorio, "ocorrencia", "A.4, R-I051-QUALI, R-I051-NAT", "V",
     "registros obrigatórios presentes; I051 para cada conta analítica de natureza 01 a 04, nenhum com QUALI_PJ 00"},
    {"totais", Erro, Regra_Totais, Fim_Totais, "cruzadas", "R-9900, R-9990, R-9999, A.5", "K",
     "contagens do X990, 9900, 9990 e 9999"},
    {"conta", Erro, Regra_Contas, nullptr, "referencias", "D.1, D.2", "K",
     "contas no plano (I050), analíticas, da natureza certa"},
    {"lancamento", Erro, Regra_Lancamento, Fim_Lancamento, "cruzadas", "R-I200-PARTIDAS", "K",
     "débitos, créditos e valor de um lançamento conferem"},
    {"saldo", Erro, Regra_Saldo, nullptr, "cruzadas", "R-I155-SALDO", "K",
     "I155: saldo final = inicial + débitos - créditos"},
    {"periodo", Erro, Regra_Periodo, nullptr, "cruzadas", "D.7", "K",
     "datas dentro do período do 0000"},
    {"movimento", Erro, Regra_Movimento, nullptr, "cruzadas", "R-IND-DAD, A.5", "K",
     "o X001 (I001, J001, M001 e 9001) diz se o seu bloco tem dados"},
    {"signatario", Aviso, Regra_Signatario, Fim_Signatario, "cruzadas", "R-J930-CRC, R-J930-MIN", "V",
     "o contador assina, com o número do CRC"},
    {"unico", Erro, Regra_Unico, nullptr, "ocorrencia",
     "R-I050-UNICO, R-I155-UNICO, I075, I100, I355, M025, M155, M355, J930, M020", "K",
     "chaves sem repetição: no arquivo (contas, centros de custos, históricos, M025, signatários) e sob o pai"},
    {"escritor", Aviso, nullptr, Fim_Escritor, "ocorrencia", "A.4", "K",
     "registros que o escritor desta biblioteca exige e as regras publicadas não (I051, M025)"},
    {"referencia", Erro, Regra_Referencia, Fim_Referencia, "referencias", "R-I050-SUP, R-I051-NAT, D.1, D.2", "K",
     "conta superior sintética um nível acima; contas do bloco M no plano; centros de custos em I100; "
     "históricos em I075"},
    {"tabela", Erro, Regra_Tabela, nullptr, "codigos", "C.1, C.5, C.6, C.7, C.8, R-0000-UF", "K",
     "COD_NAT, COD_ASSIN, IND_SIT_ESP, IND_INI_PER, UF e COD_ENT_REF nas tabelas oficiais, válidos no período"},
    {"retificadora", Erro, Regra_Retificadora, nullptr, "cruzadas", "R-M020-RETIF", "V",
     "TIPO_ESCRIT 1 (retificadora) com NRO_REC_ANTERIOR, 0 sem ele"},
    {"apuracao", Erro, Regra_Apuracao, Fim_Apuracao, "cruzadas", "R-M030-PER", "C",
     "M030: A00 uma vez na apuração anual; T01 a T04 na trimestral, um por trimestre do período, em ordem"},
    {"estado", Erro, Regra_Uf_Municipio, nullptr, "cruzadas", "R-0000-MUN, C.9", "K",
     "os dois primeiros dígitos de COD_MUN são o código IBGE da UF do 0000"},
    {"periodos", Erro, Regra_Periodos, Fim_Periodos, "cruzadas", "D.7", "K",
     "os I150 cobrem o período do 0000, em ordem, sem lacuna nem sobreposição"},
    {"continuidade", Erro, Regra_Continuidade, nullptr, "cruzadas", "R-I155-CONTINUIDADE", "K",
     "o saldo inicial de uma conta num I150 é o final do I150 anterior"},
    {"casas", Aviso, Regra_Casas, nullptr, "formato", "A.2", "K",
     "valores com no máximo 2 casas decimais"},
    {"controle", Aviso, Regra_Controle, nullptr, "formato", "A.2", "K",
     "nenhum byte de controle (abaixo de 0x20, ou 0x7F) dentro de um campo de texto"},
    {"codificacao", Aviso, Regra_Codificacao, Fim_Codificacao, "formato", "A.2", "K",
     "arquivo em Latin-1: um arquivo cujos bytes não ASCII formam UTF-8 válido ganha um aviso"},
    {"referencial", Erro, Regra_Referencial, nullptr, "codigos", "R-I051-REF", "K",
     "COD_CTA_REF do I051: conta analítica do plano referencial da sua entidade (10 Receita, 20 Cosif), válida no período"},
    {"codigo", Erro, Regra_Codigo, nullptr, "codigos", "C.2, C.4, C.10, R-M020-QUALI, R-I200-TIPO", "C",
     "IND_LCTO do I200, QUALI_PJ e FORM_TRIB_TRI do M020 nas tabelas do leiaute"},
    {"tributacao", Erro, Regra_Tributacao, nullptr, "cruzadas", "R-M020-TRIB, R-M020-VETOR, C.3, C.4", "K",
     "FORM_TRIBUT 3 e 4 e os códigos 3 e 4 de FORM_TRIB_TRI só na apuração trimestral"},
    // trimestres and arbitrado are judged in tributacao's reading of M020, situacao in ano's of 0000,
    // resultado in encerramento's of M030: one call a line for each group.
    {"trimestres", Aviso, nullptr, nullptr, "cruzadas", "R-M020-VETOR", "K",
     "FORM_TRIB_TRI: 0 só nos trimestres fora do período do 0000, os outros conforme FORM_TRIBUT"},
    {"arbitrado", Aviso, nullptr, nullptr, "cruzadas", "R-M020-ARB", "K",
     "TRIM_LUC_ARB, de 4 posições, preenchido com FORM_TRIBUT 2 ou 4, vazio com 1 ou 3"},
    {"ano", Erro, Regra_Ano, nullptr, "cruzadas", "R-0000-DATAS, A.1", "K",
     "o período do 0000 fica num só ano-calendário"},
    {"situacao", Aviso, nullptr, nullptr, "cruzadas", "R-0000-DATAS, C.5, C.6", "K",
     "o período do 0000 começa em 1 de janeiro salvo IND_SIT_INI_PER diferente de 0, e termina em 31 de "
     "dezembro salvo IND_SIT_ESP"},
    {"encerramento", Erro, Regra_Encerramento, nullptr, "cruzadas", "R-I350-DATA", "V",
     "I350 só nas datas de apuração: o fim do período do 0000 na anual, o fim de cada trimestre na trimestral"},
    {"resultado", Aviso, nullptr, nullptr, "cruzadas", "R-I350-DATA, D.8", "K",
     "cada M030 tem um I350 na data em que o seu período de apuração termina"},
};
// A row added or dropped without changing Quantas_Regras stops the build here. Only the number is
// compared: two rows exchanged still pass, so the order, which is also the order of running, has
// to be kept by hand.
static_assert(std::size(Registro_De_Regras) == Quantas_Regras);

}  // namespace

// The array has static storage, so the span and the address of any row in it stay valid for the
// whole run, and nobody has to free or copy them.
std::span<const Regra> Regras() { return Registro_De_Regras; }

// Walks the rows from the first and gives the first whose name is equal. The result points into
// the table and is null for a name no row has, so the caller must test it before use.
const Regra* Procura_Regra(std::string_view nome) {
    for (const Regra& r : Regras()) {
        // The whole name must match, letter case included: "periodo" does not find "periodos", and
        // "Totais" finds nothing. The loop variable has to stay a reference, because the address
        // returned is that of the row itself; with a copy it would dangle.
        if (r.nome == nome) return &r;
    }
    // An empty name ends here too, as no row has one.
    return nullptr;
}

}  // namespace tavrel::verificacao
