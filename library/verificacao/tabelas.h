// The official code tables, as the tax authority publishes them: each code with the intervals in
// which it is valid. Read once per check from a folder (the shipped copy or another).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrel::verificacao {

struct Vigencia {
    std::uint32_t inicio = 0;         // AAAAMMDD
    std::uint32_t fim = 99999999;     // AAAAMMDD; an empty end date: still valid
    bool analitica = false;           // charts of accounts: an analytic account ("A")
};

enum class Validade : std::uint8_t {
    Valido,            // a row covers the whole period
    Fora_Da_Vigencia,  // the code exists, but no row of it covers the period
    Ausente,           // no row has the code
};

struct Tabela_Oficial {
    std::string arquivo;  // its file name, for the messages
    std::unordered_map<std::string, std::vector<Vigencia>> codigos;
    std::uint32_t primeira = 99999999;  // the earliest start of any row

    // The code's row that covers inicio..fim (AAAAMMDD), or why there is none. A table whose rows
    // all start after the period begins does not speak for it (a copy of a later version only):
    // every code it has counts as valid there, and any of its rows serves. Of the rows that serve,
    // achada is an analytic one when there is one: a chart may list a code twice over the same
    // years, once analytic and once synthetic (an account split in a new version).
    Validade Consulta(std::string_view codigo, std::uint32_t inicio, std::uint32_t fim,
                      const Vigencia** achada = nullptr) const;
};

struct Tabelas_Oficiais {
    Tabela_Oficial natureza_conta;            // I050 COD_NAT
    Tabela_Oficial qualificacao_assinante;    // J930 COD_ASSIN
    Tabela_Oficial situacao_especial;         // 0000 IND_SIT_ESP
    Tabela_Oficial indicador_inicio_periodo;  // 0000 IND_SIT_INI_PER
    Tabela_Oficial entidade_plano_referencial;  // I051 COD_ENT_REF
    Tabela_Oficial plano_referencial_pj_geral;  // I051 COD_CTA_REF, entity 10
    Tabela_Oficial plano_referencial_cosif;     // I051 COD_CTA_REF, entity 20
    Tabela_Oficial uf;                          // 0000 UF
};

// One table's text: a heading line, then code|name|start|end[|type|...] rows, dates DDMMAAAA.
// False, with the line at fault in erro, when a row does not read.
bool Le_Tabela(std::string_view conteudo, Tabela_Oficial& tabela, std::string& erro);

// The file names of the tables, as the folder holds them.
std::vector<std::string> Arquivos_Das_Tabelas();

enum class Carga : std::uint8_t { Lidas, Ausentes, Ilegiveis };

// The tables of the folder pasta (the "tabelas" folder beside municipio.res). Ausentes: the folder
// is not there at all; Ilegiveis: some file is missing or does not read (erro names it).
Carga Carrega_Tabelas(const std::string& pasta, Tabelas_Oficiais& tabelas, std::string& erro);

}  // namespace tavrel::verificacao
